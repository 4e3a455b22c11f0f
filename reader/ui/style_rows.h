// The style dialog's list of named styles: one row per style of
// styles.conf in file order, each owning its settings (no fonts, no image),
// the selected row and whether the list itself changed. The dialog's
// widgets show and edit it; everything here works without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct Style;
struct StyleFontEnv;

// The most styles adding and copying make (the style submenu has as many
// items); a longer styles.conf keeps all of its styles.
constexpr int STYLE_ROWS_MAX = 50;

struct StyleRows {
    std::vector<std::unique_ptr<Style>> rows;
    int selected = -1;
    bool listChanged = false;

    StyleRows();
    ~StyleRows();
    StyleRows(const StyleRows &) = delete;
    StyleRows &operator=(const StyleRows &) = delete;
};

// What is wrong with a name a user typed for a style.
enum class StyleNameProblem {
    NONE,
    EMPTY,
    EXISTS,     // another row has exactly that name
    UNWRITABLE, // a line break, another control character or "]": styles.conf
                // keeps a name on one line, and the group syntax ends at "]"
    LIST_FULL,  // no row can be added
};

// Dialog result bits.
enum : int {
    STYLE_DIALOG_REDRAW = 0x01,
    STYLE_DIALOG_RELAYOUT = 0x02,
    STYLE_DIALOG_LIST_CHANGED = 0x04,
};

// The rows of styles.conf in configDir, up to the first missing group or a
// group without "name"; one row "default" with a new style's defaults when
// there is none. The row named currentName (the first one) is selected, or
// the first row.
void styleRowsOpen(StyleRows *rows, const char *configDir, const char *currentName);
Style *styleRowsSelected(StyleRows *rows);
int styleRowCount(const StyleRows *rows);
const std::string &styleRowName(const StyleRows *rows, int index);

// The problem with name for the row at index (-1: a new row).
StyleNameProblem styleNameProblem(const StyleRows *rows, const std::string &name, int index);
// Appends a row with a new style's defaults and selects it; the problem
// when the name is refused or the list is full.
StyleNameProblem styleRowsAdd(StyleRows *rows, const std::string &name);
bool styleRowsCanAdd(const StyleRows *rows);
// Removes the selected row when another one is left, and selects the row
// that takes its place (the last row after the end); false when refused.
bool styleRowsDelete(StyleRows *rows);
// Appends a copy of the selected row named "<name>-copy" and selects it.
// Copies are not checked against other names.
bool styleRowsCopy(StyleRows *rows);
// Renames the selected row; NONE also when the name is unchanged.
StyleNameProblem styleRowsRename(StyleRows *rows, const std::string &name);
// Moves the selected row one place down (step 1) or up (-1).
bool styleRowsMove(StyleRows *rows, int step);

// Writes every row into styles.conf in list order; the old file stays
// whole when the new one cannot be written (false).
bool styleRowsSave(const StyleRows *rows, const char *configDir);
// Applies the selected row onto the current style: the result bits
// STYLE_DIALOG_REDRAW and STYLE_DIALOG_RELAYOUT, with
// STYLE_DIALOG_LIST_CHANGED when the list changed.
int styleRowsApply(const StyleRows *rows, Style *current, const StyleFontEnv *env);
