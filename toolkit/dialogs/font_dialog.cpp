/*
 * Runs the modal font dialog on a FontRun that lives on the stack of font_dialog_run and is
 * reached by the event handler through the window's userPtr. The controls are built for the
 * requested options, filled from the caller's description by show_start, and read back by
 * build_info, both for each preview update and once more after OK. A control pointer that is null
 * means its part was not requested, and the functions test for that. The caller's description is
 * read throughout the run and replaced only at the end.
 */
#include "toolkit/dialogs/font_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/unicode.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/dialogs/font_file_dialog.h"
#include "toolkit/dialogs/font_preview.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_match.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/property_list.h"

namespace {

constexpr const char *DEFAULT_ROW = "(default)";
constexpr int SYNTHETIC_BOLD = 200, REGULAR = 80, ITALIC = 100;

// One entry per item of the style list; the item's parameter is the index into styleRows, so list
// and vector have to be refilled together.
struct StyleRow {
    std::string name;
    int weight, slant;
    bool synthetic; // "Bold" made by emboldening
};

// The choices are separated by tabs, and the first one means that the option is not set. Choice n
// above 0 stands for the value n - 1. choose_details and show_start address the rows by position 0
// to 4, so a new or moved row needs changes in both.
struct DetailRow {
    const char *name, *choices;
};
constexpr DetailRow DETAIL_ROWS[] = {
    {"hinting", "(default)\tnone\tslight\tmedium\tfull"},
    {"rendering", "(default)\tmono\tgray\tLCD-RGB\tLCD-BGR\tLCD-VRGB\tLCD-VBGR"},
    {"LCD filter", "(default)\tnone\tdefault\tlight"},
    {"autohint", "(default)\tfalse\ttrue"},
    {"embedded bitmap", "(default)\tfalse\ttrue"},
};

struct FontRun {
    uint32_t options = 0;
    const FontInfo *start = nullptr; // the caller's description
    Window *dialog = nullptr;
    ListView *families = nullptr, *styles = nullptr;
    CheckButton *italic = nullptr, *detailsToggle = nullptr;
    LineEdit *size = nullptr;
    ComboBox *unit = nullptr;
    Container *column = nullptr;
    PropertyList *details = nullptr;
    FontPreview *preview = nullptr;
    CheckButton *fileCheck = nullptr;
    LineEdit *filePath = nullptr;
    Button *fileButton = nullptr;
    // Belongs to the path in filePath: both are set together, from the caller's description or
    // from the file dialog.
    int32_t fileIndex = 0;
    std::vector<StyleRow> styleRows;
};

// Gives an empty string when no item has the focus, which fill_styles and build_info treat like
// the default row.
std::string focus_text(const ListView *v)
{
    const ListItem *it = list_view_get_focus(v);
    return it ? it->text : std::string();
}

bool start_has_file(const FontRun *run) { return (run->start->mask & FONTINFO_FILE) && run->start->file.len > 0; }

// Whether the choice is a file: the check with a path, or without the file
// part a file the caller's description already names.
bool has_file(const FontRun *run)
{
    // Without the file part the user cannot drop a file that the caller named, so it stays the
    // choice.
    if (!run->fileCheck)
        return start_has_file(run);
    return check_is_checked(run->fileCheck) && !line_edit_is_empty(run->filePath);
}

// The file check enables the path and "..." and disables the family part.
void show_file_choice(FontRun *run)
{
    const bool file = run->fileCheck ? check_is_checked(run->fileCheck) : start_has_file(run);
    if (run->fileCheck) {
        widget_enable(run->filePath, file ? 1 : 0);
        widget_enable(run->fileButton, file ? 1 : 0);
    }
    // A file already fixes the face, so family, style and italics are disabled while one is
    // chosen. Size and details stay usable.
    widget_enable(run->families, file ? 0 : 1);
    if (run->styles)
        widget_enable(run->styles, file ? 0 : 1);
    if (run->italic)
        widget_enable(run->italic, file ? 0 : 1);
}

// The style rows of a family, each item's parameter its row index.
void fill_styles(FontRun *run, const std::string &family)
{
    // Cleared before any early return, so rows of the previous family can never be taken for those
    // of the new one.
    run->styleRows.clear();
    if (!run->styles)
        return;
    list_view_clear(run->styles);
    if (family.empty() || family == DEFAULT_ROW)
        return;
    font_list_styles(
        family.c_str(),
        [](const char *style, int weight, int slant, void *user) {
            static_cast<FontRun *>(user)->styleRows.push_back({style, weight, slant, false});
            return 0;
        },
        run);
    // Any weight above 100 counts as a bold of the family's own. A family with only weight 80 gets
    // the extra "Bold" row, one with 80 and 180 does not. An empty style list gets the row too,
    // since any_of is false for an empty range.
    const bool heavy =
        std::any_of(run->styleRows.begin(), run->styleRows.end(), [](const StyleRow &r) { return r.weight > 100; });
    if (!heavy)
        run->styleRows.push_back({"Bold", SYNTHETIC_BOLD, 0, true});
    for (size_t i = 0; i < run->styleRows.size(); i++)
        list_view_add_item(run->styles, run->styleRows[i].name.c_str(), -1, 0, static_cast<int64_t>(i));
}

// Returns the index of the first matching row or -1. The matchers are plain function pointers and
// cannot capture, so a value to compare with travels through arg.
int style_row_where(const FontRun *run, bool (*match)(const StyleRow &, const void *), const void *arg)
{
    for (size_t i = 0; i < run->styleRows.size(); i++)
        if (match(run->styleRows[i], arg))
            return static_cast<int>(i);
    return -1;
}

// Falls back to row 0 when no row is regular and upright; that row exists only if styleRows is not
// empty, which the callers check first.
int regular_or_first(const FontRun *run)
{
    const int r = style_row_where(
        run, [](const StyleRow &s, const void *) { return s.weight == REGULAR && s.slant == 0; }, nullptr);
    return std::max(r, 0);
}

// Tries the caller's style name first, then a bold given by weight alone, then the regular row.
// The second step is the way back from build_info, which stores the synthetic row as weight 200
// without a style name; a real style of weight 200 matches as well.
void select_start_style(FontRun *run)
{
    if (!run->styles || run->styleRows.empty())
        return;
    const FontInfo *fi = run->start;
    int row = -1;
    if ((fi->mask & FONTINFO_STYLE) && fi->style.len > 0)
        row = style_row_where(
            run, [](const StyleRow &s, const void *name) { return s.name == static_cast<const char *>(name); },
            fi->style.c_str());
    if (row < 0 && (fi->mask & FONTINFO_WEIGHT) && fi->weight == SYNTHETIC_BOLD)
        row = style_row_where(
            run, [](const StyleRow &s, const void *) { return s.weight == SYNTHETIC_BOLD; }, nullptr);
    list_view_set_focus(run->styles, row >= 0 ? row : regular_or_first(run));
}

// Null when there is no style list, no focused item or no row for its parameter. The pointer goes
// into styleRows and holds only until fill_styles runs again.
const StyleRow *chosen_style(const FontRun *run)
{
    const ListItem *it = run->styles ? list_view_get_focus(run->styles) : nullptr;
    if (!it || it->param < 0 || static_cast<size_t>(it->param) >= run->styleRows.size())
        return nullptr;
    return &run->styleRows[static_cast<size_t>(it->param)];
}

// Only adds bits, so out must come in with its rendering fields empty. A row left at choice 0
// keeps its bit in render_mask clear and so stays unspecified. "slight" is choice 2 of the first
// row and gives hinting 1.
void choose_details(const FontRun *run, FontInfo *out)
{
    out->mask |= FONTINFO_RENDER;
    auto choice = [run](int row) { return property_list_get(run->details, row)->choice; };
    if (int c = choice(0)) {
        out->render_mask |= RENDER_HINTING;
        out->hinting = c - 1;
    }
    if (int c = choice(1)) {
        out->render_mask |= RENDER_RENDERING;
        out->rendering = c - 1;
    }
    if (int c = choice(2)) {
        out->render_mask |= RENDER_LCDFILTER;
        out->lcdfilter = c - 1;
    }
    if (int c = choice(3)) {
        // The two yes/no rows need mask and flag: choice 1 sets the mask alone and means an
        // explicit false, choice 2 sets the flag too.
        out->render_mask |= RENDER_AUTOHINT;
        if (c == 2)
            out->render_flags |= RENDER_FLAG_AUTOHINT;
    }
    if (int c = choice(4)) {
        out->render_mask |= RENDER_EMBEDDEDBITMAP;
        if (c == 2)
            out->render_flags |= RENDER_FLAG_EMBEDDEDBITMAP;
    }
}

// The description the controls show, built from an empty one.
void build_info(const FontRun *run, FontInfo *out)
{
    // Starting from nothing means that a part without a control, such as the size when it was not
    // requested, is left out of the result instead of being carried over from the caller.
    fontinfo_free(out);
    *out = FontInfo {};
    if (has_file(run) && run->fileCheck) {
        str_set(&out->file, line_edit_text(run->filePath).c_str());
        out->index = run->fileIndex;
        out->mask |= FONTINFO_FILE;
    } else if (has_file(run)) {
        // The face comes from the caller's description because no control shows it, so run->start
        // must still be intact here.
        fontinfo_copy_face(out, run->start);
    } else {
        const std::string family = focus_text(run->families);
        if (!family.empty() && family != DEFAULT_ROW) {
            str_set(&out->family, family.c_str());
            out->mask |= FONTINFO_FAMILY;
        }
        // The synthetic row is not a style the family has, so it is recorded as a weight and its
        // name is not stored.
        if (const StyleRow *s = chosen_style(run)) {
            if (s->synthetic) {
                out->weight = SYNTHETIC_BOLD;
                out->mask |= FONTINFO_WEIGHT;
            } else {
                str_set(&out->style, s->name.c_str());
                out->mask |= FONTINFO_STYLE;
            }
        }
        if (run->italic && check_is_checked(run->italic)) {
            out->slant = ITALIC;
            out->mask |= FONTINFO_SLANT;
        }
    }
    if (run->size) {
        // The field counts in tenths, and the sign carries the unit: 105 gives 10.5 with "pt" and
        // -10.5 with "px".
        const double pt = line_edit_get_number(run->size) / 10.0;
        out->size = combo_get_selected(run->unit) == 1 ? -pt : pt;
        out->mask |= FONTINFO_SIZE;
    }
    if (run->details)
        choose_details(run, out);
}

void update_preview(FontRun *run, bool reopen)
{
    if (!run->preview)
        return;
    FontInfoHolder info;
    build_info(run, info.get());
    font_preview_set(run->preview, info.get(), reopen);
}

// The column and the details list share one place in the row, and exactly one of them is visible.
// The layout is redone from their common parent, since both change.
void show_details(FontRun *run, bool on)
{
    widget_show(run->column, on ? 0 : 1);
    widget_show(run->details, on ? 1 : 0);
    widget_relayout(run->column->parent);
}

void choose_file(FontRun *run)
{
    Str path {};
    line_edit_get_text(run->filePath, &path);
    int32_t face = 0;
    // On Cancel the field, the face index and the preview stay as they were. On OK the path and
    // index are both stored before the preview is built from them.
    if (font_file_dialog(run->dialog, &path, &face)) {
        line_edit_set_text(run->filePath, path.c_str());
        run->fileIndex = face;
        update_preview(run, true);
    }
    str_free(&path);
}

// Returns 1 for the notifications it deals with; everything else, including the OK and Cancel
// buttons, goes to the common dialog handler.
int font_event(Widget *w, Event *ev)
{
    auto *run = static_cast<FontRun *>(w->userPtr);
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        switch (n->senderId) {
        case FONT_DIALOG_FAMILIES:
            if (n->notifyType != LIST_VIEW_NOTIFY_FOCUS)
                return 1;
            // The styles must be refilled before the preview, because build_info looks up the
            // focused style in styleRows. The new family starts at its regular style, not at the
            // one chosen before.
            fill_styles(run, focus_text(run->families));
            if (run->styles && !run->styleRows.empty())
                list_view_set_focus(run->styles, regular_or_first(run));
            update_preview(run, true);
            return 1;
        case FONT_DIALOG_STYLES:
        case FONT_DIALOG_ITALIC:
        case FONT_DIALOG_SIZE_FIELD:
        case FONT_DIALOG_UNIT: update_preview(run, true); return 1;
        // Rendering options can be applied to fonts that are already open, so the preview does not
        // reopen them.
        case FONT_DIALOG_DETAILS_LIST: update_preview(run, false); return 1;
        case FONT_DIALOG_DETAILS_TOGGLE: show_details(run, check_is_checked(run->detailsToggle)); return 1;
        case FONT_DIALOG_FILE_CHECK:
            show_file_choice(run);
            update_preview(run, true);
            return 1;
        case FONT_DIALOG_FILE_BUTTON: choose_file(run); return 1;
        default: break;
        }
    }
    return dialog_ok_cancel_handler(w, ev);
}

// Yields one field more than there are tabs, so even an empty string gives one field and the
// result is never empty. show_start relies on this when it clamps to size - 1.
std::vector<std::string> tab_fields(const std::string &tabbed)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t tab; (tab = tabbed.find('\t', start)) != std::string::npos; start = tab + 1)
        out.push_back(tabbed.substr(start, tab - start));
    out.push_back(tabbed.substr(start));
    return out;
}

int add_family(const char *name, void *user)
{
    static_cast<std::vector<std::string> *>(user)->push_back(name);
    return 0;
}

void build_lists(FontRun *run, Container *row)
{
    const int line = widget_font_height(row);
    run->families = list_view_new(row, FONT_DIALOG_FAMILIES, LAYOUT_FILL, 0, 0, SCROLL_AREA_FRAME);
    run->families->minHintHeight = static_cast<uint16_t>(line * 18);
    run->families->minHintWidth = static_cast<uint16_t>(line * 14);
    // Added ahead of the sorted names so that it is row 0, the row show_start falls back to.
    list_view_add_item(run->families, DEFAULT_ROW, -1, 0, 0);
    std::vector<std::string> names;
    font_list_families(add_family, &names);
    std::sort(names.begin(), names.end(),
              [](const std::string &a, const std::string &b) { return str_compare_natural(a.c_str(), b.c_str()) < 0; });
    // unique drops only neighbouring duplicates, so it has to come after the sort.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &n : names)
        list_view_add_item(run->families, n.c_str(), -1, 0, 0);

    // Column and details list get the same width, so switching between them does not change the
    // space they ask for. The larger factor applies when the details list is present.
    const int width = line * ((run->options & FONT_DIALOG_DETAILS) ? 12 : 10);
    run->column = vbox_new(row, 4, LAYOUT_FILL_H, 0);
    run->column->fixedHintWidth = static_cast<uint16_t>(width);
    if (run->options & FONT_DIALOG_STYLE) {
        label_new(run->column, 0, 0, 0, tr_group_text(-1, 22));
        run->styles = list_view_new(run->column, FONT_DIALOG_STYLES, LAYOUT_FILL, 0, 0, SCROLL_AREA_FRAME);
        run->italic = check_new(run->column, FONT_DIALOG_ITALIC, 0, 0, 0, tr_group_text(-1, 23), false);
    }
    if (run->options & FONT_DIALOG_SIZE) {
        label_new(run->column, 0, 0, 0, tr_group_text(-1, 24));
        Container *sizes = hbox_new(run->column, 4, LAYOUT_FILL_W, 0);
        run->size =
            line_edit_new(sizes, FONT_DIALOG_SIZE_FIELD, LAYOUT_FILL_W, 0, LINE_EDIT_SPIN | LINE_EDIT_NOTIFY_CHANGES);
        // In tenths: 1 to 10000 is 0.1 to 1000 units, and a step of 10 is one whole unit.
        line_edit_set_number_range(run->size, 1, 10000, 1);
        line_edit_set_step(run->size, 10);
        line_edit_set_width_chars(run->size, 5);
        run->unit = combo_new(sizes, FONT_DIALOG_UNIT, 0, 0, 0);
        // The order matters: build_info and show_start take position 1 as pixels.
        combo_add_item(run->unit, "pt", 0);
        combo_add_item(run->unit, "px", 1);
        combo_set_width_from_items(run->unit);
    }
    if (run->options & FONT_DIALOG_DETAILS) {
        run->details = property_list_new(row, FONT_DIALOG_DETAILS_LIST, LAYOUT_FILL_H, 0);
        run->details->fixedHintWidth = static_cast<uint16_t>(width);
        for (const DetailRow &d : DETAIL_ROWS)
            property_list_add_choice(run->details, d.name, d.choices, 0, PROPERTY_CHOICE, 0);
        // Starts hidden because the column has the place until the toggle is pressed.
        widget_show(run->details, 0);
    }
}

void show_start(FontRun *run)
{
    const FontInfo *fi = run->start;
    int family = 0;
    // A negative result for a family that is not in the list becomes row 0, the default row.
    if ((fi->mask & FONTINFO_FAMILY) && fi->family.len > 0)
        family = std::max(list_view_find_text(run->families, fi->family.c_str()), 0);
    list_view_set_focus(run->families, family);
    list_view_scroll_to_focus(run->families);
    // Needs the family focus set above, and select_start_style in turn needs the rows filled here.
    fill_styles(run, focus_text(run->families));
    select_start_style(run);
    if (run->italic)
        check_set(run->italic, (fi->mask & FONTINFO_SLANT) && fi->slant != 0 ? 1 : 0);
    if (run->size) {
        // A missing or zero size starts as 10 pt. A size of -12 shows 120 tenths with "px"
        // selected; the added 0.5 rounds to the nearest tenth.
        const double size = (fi->mask & FONTINFO_SIZE) && fi->size != 0 ? fi->size : 10.0;
        line_edit_set_number(run->size, static_cast<int>(std::abs(size) * 10 + 0.5));
        combo_set_selected(run->unit, size < 0 ? 1 : 0);
    }
    if (run->details) {
        const bool given = fi->mask & FONTINFO_RENDER;
        // The inverse of choose_details, in the order of DETAIL_ROWS: 0 for an option not given,
        // otherwise the value plus 1. An autohint given as false becomes 1, as true 2.
        const int positions[] = {
            given && (fi->render_mask & RENDER_HINTING) ? fi->hinting + 1 : 0,
            given && (fi->render_mask & RENDER_RENDERING) ? fi->rendering + 1 : 0,
            given && (fi->render_mask & RENDER_LCDFILTER) ? fi->lcdfilter + 1 : 0,
            given && (fi->render_mask & RENDER_AUTOHINT) ? 1 + !!(fi->render_flags & RENDER_FLAG_AUTOHINT) : 0,
            given && (fi->render_mask & RENDER_EMBEDDEDBITMAP) ? 1 + !!(fi->render_flags & RENDER_FLAG_EMBEDDEDBITMAP)
                                                               : 0,
        };
        for (int i = 0; i < 5; i++) {
            Property &p = run->details->props[static_cast<size_t>(i)];
            const std::vector<std::string> names = tab_fields(p.choices);
            // Values beyond the known choices end at the last one: hinting 7 would be position 8
            // and is clamped to 4, "full". The choice is stored along with the shown text because
            // choose_details reads only the choice.
            p.choice = std::clamp(positions[i], 0, static_cast<int>(names.size()) - 1);
            property_list_set_value(run->details, i, names[static_cast<size_t>(p.choice)].c_str());
        }
    }
    if (run->fileCheck && start_has_file(run)) {
        check_set(run->fileCheck, 1);
        line_edit_set_text(run->filePath, fi->file.c_str());
        run->fileIndex = fi->index;
    }
    // Comes last because it reads the file check, which may just have been set.
    show_file_choice(run);
}

} // namespace

bool font_dialog_run(Window *parent, uint32_t options, FontInfo *info)
{
    FontRun run;
    run.options = options;
    run.start = info;
    Window *d = dialog_frame_new(parent, tr_group_text(-1, 21), 8, 10, true);
    if (!d)
        return false;
    Container *body = dialog_frame_body(d);
    run.dialog = d;
    if (options & FONT_DIALOG_FILE) {
        Container *files = hbox_new(body, 4, LAYOUT_FILL_W, 0);
        run.fileCheck = check_new(files, FONT_DIALOG_FILE_CHECK, LAYOUT_CENTER_V, 0, 0, tr_group_text(-1, 25), false);
        run.filePath = line_edit_new(files, FONT_DIALOG_FILE_PATH, LAYOUT_FILL_W | LAYOUT_CENTER_V, 0, 0);
        run.fileButton = button_new(files, FONT_DIALOG_FILE_BUTTON, LAYOUT_CENTER_V, 0, BUTTON_STYLE_COMPACT_W, "...");
    }
    Container *row = hbox_new(body, 8, LAYOUT_FILL, 0);
    build_lists(&run, row);
    if (options & FONT_DIALOG_PREVIEW)
        run.preview = font_preview_new(body, FONT_DIALOG_PREVIEW_AREA, tr_group_text(-1, 27));
    Container *buttons = hbox_new(body, 4, LAYOUT_FILL_W, 0);
    if (options & FONT_DIALOG_DETAILS)
        run.detailsToggle = check_new(buttons, FONT_DIALOG_DETAILS_TOGGLE, LAYOUT_EXPAND_W, 0, CHECK_STYLE_PUSH,
                                      tr_group_text(-1, 26), false);
    ok_cancel_row_new(buttons, 0)->layoutFlags |= LAYOUT_EXPAND_W;
    // Set before the handler, which uses the pointer without testing it. run outlives the window,
    // since the window is destroyed before this function returns.
    d->userPtr = &run;
    d->onEvent = font_event;
    show_start(&run);
    update_preview(&run, true);
    const bool ok = dialog_frame_run(d, run.families) == 1;
    if (ok) {
        // Built apart from info, because run.start points to info and build_info may still copy
        // the face from it. Releasing info first would lose that face.
        FontInfoHolder chosen;
        build_info(&run, chosen.get());
        fontinfo_free(info);
        fontinfo_copy(info, chosen.get());
    }
    // Only now, since build_info reads the controls of the window.
    widget_destroy(d);
    return ok;
}
