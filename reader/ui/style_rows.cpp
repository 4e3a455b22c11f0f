/*
 * Keeps the styles as an ordered list of owned objects with one selected row and a flag for
 * changes to the list. styleRowsOpen fills it and must come first; the add, delete, copy, rename
 * and move functions then edit it in memory. styleRowsSave writes the rows out, and styleRowsApply
 * hands the selected style to the current one. Neither of these two alters the rows or clears the
 * flag.
 */
#include "reader/ui/style_rows.h"

#include "reader/core/style.h"
#include "toolkit/base/ini_reader.h"

namespace {

// Lets a unique_ptr close the reader however styleRowsOpen leaves its loop.
struct IniFree {
    void operator()(IniReader *ini) const { ini_free(ini); }
};

// Bytes from 0x80 up pass, so names may hold UTF-8 letters.
bool unwritableInName(unsigned char c) { return c < 0x20 || c == 0x7F || c == ']'; }

bool validRow(const StyleRows *rows, int index) { return index >= 0 && index < styleRowCount(rows); }

// Takes over the style and selects it as the last row.
void appendAndSelect(StyleRows *rows, std::unique_ptr<Style> style)
{
    rows->rows.push_back(std::move(style));
    rows->selected = styleRowCount(rows) - 1;
    rows->listChanged = true;
}

} // namespace

// Destroying the rows deletes Style objects, which needs the complete type that style.h supplies
// here.
StyleRows::StyleRows() = default;
StyleRows::~StyleRows() = default;

void styleRowsOpen(StyleRows *rows, const char *configDir, const char *currentName)
{
    rows->rows.clear();
    rows->selected = -1;
    rows->listChanged = false;
    int count = 0;
    std::unique_ptr<IniReader, IniFree> ini(stylesOpenRead(configDir, &count));
    // Every style of the file is kept, more than can be added here too: OK
    // writes the whole list back.
    for (int i = 0; ini && i < count; i++) {
        // Stops instead of skipping, so row numbers equal group numbers; the selection below
        // relies on that.
        if (!ini_select_group_number(ini.get(), i) || !ini_get_raw(ini.get(), "name", nullptr))
            break;
        auto style = std::make_unique<Style>();
        styleReadGroup(ini.get(), style.get());
        // Among equal names the first wins. Without a match, row 0 is chosen after the loop.
        if (rows->selected < 0 && currentName && style->name == currentName)
            rows->selected = i;
        rows->rows.push_back(std::move(style));
    }
    // With nothing read, one default style stands in, so an opened list has at least one row;
    // styleRowsDelete keeps it so.
    if (rows->rows.empty()) {
        rows->rows.push_back(std::make_unique<Style>());
        styleInitDefault(rows->rows.back().get(), "default");
    }
    if (rows->selected < 0)
        rows->selected = 0;
}

// The list owns the result. Moving or adding rows leaves the pointer valid; deleting the row or
// reopening the list ends it.
Style *styleRowsSelected(StyleRows *rows)
{
    return validRow(rows, rows->selected) ? rows->rows[size_t(rows->selected)].get() : nullptr;
}

int styleRowCount(const StyleRows *rows) { return int(rows->rows.size()); }

// The index is not checked: it must be from 0 to the row count less one.
const std::string &styleRowName(const StyleRows *rows, int index) { return rows->rows[size_t(index)]->name; }

// index names the row to leave out, so that a style does not clash with itself; -1 compares with
// all rows. Case matters in the comparison.
StyleNameProblem styleNameProblem(const StyleRows *rows, const std::string &name, int index)
{
    if (name.empty())
        return StyleNameProblem::EMPTY;
    for (char c : name)
        if (unwritableInName(static_cast<unsigned char>(c)))
            return StyleNameProblem::UNWRITABLE;
    for (int i = 0; i < styleRowCount(rows); i++)
        if (i != index && styleRowName(rows, i) == name)
            return StyleNameProblem::EXISTS;
    return StyleNameProblem::NONE;
}

// A file may already hold more than the limit; adding is then refused until enough rows are
// deleted.
bool styleRowsCanAdd(const StyleRows *rows) { return styleRowCount(rows) < STYLE_ROWS_MAX; }

StyleNameProblem styleRowsAdd(StyleRows *rows, const std::string &name)
{
    if (!styleRowsCanAdd(rows))
        return StyleNameProblem::LIST_FULL;
    const StyleNameProblem problem = styleNameProblem(rows, name, -1);
    if (problem != StyleNameProblem::NONE)
        return problem;
    auto style = std::make_unique<Style>();
    styleInitDefault(style.get(), name.c_str());
    appendAndSelect(rows, std::move(style));
    return StyleNameProblem::NONE;
}

bool styleRowsDelete(StyleRows *rows)
{
    if (!validRow(rows, rows->selected) || styleRowCount(rows) < 2)
        return false;
    // The next row slides into the freed index. Deleting index 2 of three leaves two rows, so the
    // selection falls back to 1.
    rows->rows.erase(rows->rows.begin() + rows->selected);
    if (rows->selected >= styleRowCount(rows))
        rows->selected = styleRowCount(rows) - 1;
    rows->listChanged = true;
    return true;
}

bool styleRowsCopy(StyleRows *rows)
{
    const Style *source = styleRowsSelected(rows);
    if (!source || !styleRowsCanAdd(rows))
        return false;
    auto copy = std::make_unique<Style>();
    styleCopy(copy.get(), source);
    copy->name = source->name + "-copy";
    appendAndSelect(rows, std::move(copy));
    return true;
}

StyleNameProblem styleRowsRename(StyleRows *rows, const std::string &name)
{
    Style *style = styleRowsSelected(rows);
    // NONE here also means that nothing was done, and the list is not marked as changed.
    if (!style || style->name == name)
        return StyleNameProblem::NONE;
    const StyleNameProblem problem = styleNameProblem(rows, name, rows->selected);
    if (problem != StyleNameProblem::NONE)
        return problem;
    style->name = name;
    rows->listChanged = true;
    return StyleNameProblem::NONE;
}

bool styleRowsMove(StyleRows *rows, int step)
{
    // Only the sign of step counts: 5 moves one row down, and 0 or less moves one row up.
    const int to = rows->selected + (step > 0 ? 1 : -1);
    if (!validRow(rows, rows->selected) || !validRow(rows, to))
        return false;
    // Swaps the owning pointers; the Style objects stay where they are in memory.
    std::swap(rows->rows[size_t(rows->selected)], rows->rows[size_t(to)]);
    rows->selected = to;
    rows->listChanged = true;
    return true;
}

bool styleRowsSave(const StyleRows *rows, const char *configDir)
{
    // Borrowed pointers in row order, so the file follows the order on screen.
    std::vector<const Style *> styles;
    for (const auto &row : rows->rows)
        styles.push_back(row.get());
    return stylesWriteAll(configDir, styles.data(), int(styles.size()));
}

int styleRowsApply(const StyleRows *rows, Style *current, const StyleFontEnv *env)
{
    int result = rows->listChanged ? STYLE_DIALOG_LIST_CHANGED : 0;
    if (!validRow(rows, rows->selected) || !current)
        return result;
    // A 2 from styleApply asks for a new layout as well as a redraw, a 1 for a redraw alone. After
    // a rename, a 1 gives the list and redraw bits together.
    switch (styleApply(current, rows->rows[size_t(rows->selected)].get(), env)) {
    case 2: result |= STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT; break;
    case 1: result |= STYLE_DIALOG_REDRAW; break;
    default: break;
    }
    return result;
}
