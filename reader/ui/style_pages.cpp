/*
 * Builds the dialog's pages from toolkit widgets and moves settings between those widgets and a
 * Style. BINDINGS drives both directions: loadStylePage and storeStylePage walk the whole table,
 * look up each row's field by key and its control by id, and skip rows whose control the given
 * page lacks. The build functions must therefore create their controls under the ids the table
 * uses. Nothing is kept here between calls: edits live in the widgets until storeStylePage writes
 * them. Load a page before storing it, since a store writes whatever its controls hold.
 */
#include "reader/ui/style_pages.h"

#include <algorithm>
#include <string>
#include <utility>

#include "reader/core/style.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/file_select_field.h"
#include "toolkit/dialogs/font_button.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/group_box.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"

namespace {

constexpr int TR_GROUP_STYLE = 4;
// Ids of texts in that group; 1205 is also the id of the drop-down list whose choices this text
// holds.
constexpr int TR_DAKUTEN_CHOICES = 1205;
constexpr int TR_CHARACTERS_HELP = 1305;
constexpr int TR_DASHES = 1306;
constexpr int SPACING = 6;
// The width of the text fields, in digits.
constexpr int TEXT_FIELD_CHARS = 28;
// Labels and pattern lists alternate, parted by tabs; semicolons part the patterns of one label.
constexpr const char IMAGE_FILTER[] = "Image files (BMP/PNG/JPEG)\t*.bmp;*.png;*.jpg;*.jpeg\tAll files\t*";

// Turns a null text into an empty one, so the result can go straight to the widget constructors
// and to str_list_field.
const char *text(int id)
{
    const char *t = tr_group_text(TR_GROUP_STYLE, id);
    return t ? t : "";
}

// How a control holds its field.
enum class Bind : uint8_t {
    NUMBER, // a number field inside [min, max]
    CHECK,  // a check for the bits of mask
    RADIO,  // a radio button for the value of the bits of mask
    COLOUR, // a colour button
    FONT,   // a font button
    PATH,   // a file field
    CHOICE, // a drop-down list whose position is the value
    SET,    // a check (checkId) and a field: a set or its default marker
    LIST,   // a field: a list or none
};

// One row joins a control to a field. Rows may share a key, as the flags checks and the radio
// pairs do, so such a row must change only its own bits. Members that a bind does not use keep
// their defaults. Keep the member order in step with the designated initializers below, which must
// follow it.
struct Binding {
    int id;
    Bind bind;
    const char *key;
    int64_t min = 0, max = 0; // NUMBER
    bool fieldRange = false;  // NUMBER: the field's own range, not min and max
    uint32_t mask = 0;        // CHECK, RADIO
    uint32_t value = 0;       // RADIO
    int checkId = 0;          // SET
    // Read for SET alone, to fetch the built-in text; in other rows the default is just a filler.
    StyleSetKind kind = STYLE_NOHEAD;
};

constexpr Binding number(int id, const char *key, int64_t min, int64_t max)
{
    return {.id = id, .bind = Bind::NUMBER, .key = key, .min = min, .max = max};
}
// A number field that takes its field's range.
constexpr Binding number(int id, const char *key)
{
    return {.id = id, .bind = Bind::NUMBER, .key = key, .fieldRange = true};
}
constexpr Binding check(int id, const char *key, uint32_t mask)
{
    return {.id = id, .bind = Bind::CHECK, .key = key, .mask = mask};
}
constexpr Binding radio(int id, const char *key, uint32_t mask, uint32_t value)
{
    return {.id = id, .bind = Bind::RADIO, .key = key, .mask = mask, .value = value};
}
constexpr Binding plain(int id, Bind bind, const char *key) { return {.id = id, .bind = bind, .key = key}; }
constexpr Binding set(int id, const char *key, int checkId, StyleSetKind kind)
{
    return {.id = id, .bind = Bind::SET, .key = key, .checkId = checkId, .kind = kind};
}

// Covers the low byte, so a radio pair on a plain number replaces that number: with pages at 1 and
// button 1001 checked, (1 & ~0xFF) | 2 stores 2.
constexpr uint32_t ALL = 0xFF;

// Every control of the four pages; the ids are unique across them, most of
// them the id of the control's text.
// clang-format off
constexpr Binding BINDINGS[] = {
    // basic
    radio( 1000, "pages",     ALL, 1),
    radio( 1001, "pages",     ALL, 2),
    number(1002, "chars",     3,    200),
    number(1003, "charspace", -200, 200),
    number(1004, "lines",     3,    200),
    number(1005, "linespace", 0,    1000),
    check( 1006, "flags",     STYLE_HANGING),
    check( 1007, "flags",     STYLE_ILLUSTRATIONS),
    check( 1008, "flags",     STYLE_STRAIGHT_LINES),
    check( 1009, "fit",       1),
    check( 1010, "compress",  1),
    check( 1011, "justify",   1),
    check( 1012, "boldheadings", 1),
    number(1013, "tcydigits"),
    check( 1014, "largeheadings", 1),
    // screen
    number(1101, "mgleft",    0,    1000),
    number(1102, "mgtop",     0,    1000),
    number(1103, "mgright",   0,    1000),
    number(1104, "mgbottom",  0,    1000),
    number(1105, "pagespace", 0,    1000),
    plain( 1107, Bind::COLOUR, "colbkgnd"),
    plain( 1120, Bind::PATH,   "bkgndfile"),
    radio( 1109, "flags",     STYLE_TILE_BACKGROUND, 0),
    radio( 1110, "flags",     STYLE_TILE_BACKGROUND, STYLE_TILE_BACKGROUND),
    // fonts
    plain( 1200, Bind::FONT,   "fontmain"),
    plain( 1201, Bind::FONT,   "fontruby"),
    plain( 1202, Bind::FONT,   "fontbold"),
    plain( 1203, Bind::FONT,   "fontinfo"),
    plain( 1208, Bind::FONT,   "fontgothic"),
    plain( 1210, Bind::COLOUR, "coltext"),
    plain( 1211, Bind::COLOUR, "colruby"),
    plain( 1213, Bind::COLOUR, "colinfo"),
    plain( 1205, Bind::CHOICE, "dakuten"),
    check( 1206, "flags",     STYLE_PRINT_FORMS),
    // characters
    set(   110,  "nohead",    100, STYLE_NOHEAD),
    set(   111,  "nobottom",  101, STYLE_NOBOTTOM),
    set(   112,  "hanging",   102, STYLE_HANGING_SET),
    set(   113,  "nosep",     103, STYLE_NOSEP),
    set(   115,  "dashes",    104, STYLE_DASHES),
    plain( 114,  Bind::LIST,  "replace"),
};
// clang-format on

// The least and greatest value of a number field.
std::pair<int64_t, int64_t> rangeOf(const Binding &b, const StyleField &f)
{
    return b.fieldRange ? std::pair(f.min, f.max) : std::pair(b.min, b.max);
}

// Callers take null to mean that this page has no such control. The type counts as well as the id:
// 100 is a push button on the fonts page and a set's check on the characters page.
template <class T> T *control(Widget *page, int id) { return widget_as<T>(widget_find_by_id(page, id)); }

// A line break typed or pasted into a field would end its line of
// styles.conf early; other control characters have no place in these texts.
std::string withoutControls(std::string s)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-ASCII letter would be erased. Tabs go too.
    std::erase_if(s, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    return s;
}

// An absent field and an empty one both give an empty string, so a caller about to overwrite a
// setting must first check that the control exists.
std::string fieldText(Widget *page, int id)
{
    LineEdit *e = control<LineEdit>(page, id);
    return e ? withoutControls(line_edit_text(e)) : std::string();
}

// Shows chars in an enabled field for a custom set, or the built-in set in a disabled one. The
// disabled text is for reading only: store writes the default marker instead of it.
void showSetField(Widget *page, const Binding &b, bool custom, const std::string &chars)
{
    LineEdit *e = control<LineEdit>(page, b.id);
    if (!e)
        return;
    line_edit_set_text(e, custom ? chars.c_str() : styleDefaultSetText(b.kind));
    widget_enable(e, custom ? 1 : 0);
}

// Moves one field into its control and does nothing if the page lacks it.
void load(Widget *page, const Style *style, const Binding &b, const StyleField &f)
{
    // Text and set fields have no number to read, so they get 0, which their cases never use. The
    // value stays signed here because charspace may be as low as -200.
    const int64_t value = f.kind == STYLE_FIELD_DECIMAL || f.kind == STYLE_FIELD_HEX ? styleFieldNumber(style, f) : 0;
    switch (b.bind) {
    case Bind::NUMBER:
        if (LineEdit *e = control<LineEdit>(page, b.id)) {
            // A value outside the range is shown at the nearest limit, and a later store writes
            // that limit: chars at 1 appears as 3 and is saved as 3.
            const auto [min, max] = rangeOf(b, f);
            line_edit_set_number(e, int(std::clamp(value, min, max)));
        }
        break;
    case Bind::CHECK:
        if (CheckButton *c = control<CheckButton>(page, b.id))
            check_set_quiet(c, (uint32_t(value) & b.mask) != 0);
        break;
    // Each button of a pair compares the same masked bits with its own value. For the tile bit,
    // 1109 is checked when the bit is clear and 1110 when it is set.
    case Bind::RADIO:
        if (CheckButton *c = control<CheckButton>(page, b.id))
            check_set_quiet(c, (uint32_t(value) & b.mask) == b.value);
        break;
    case Bind::COLOUR:
        if (ColourButton *c = control<ColourButton>(page, b.id))
            colour_button_set(c, uint32_t(value));
        break;
    case Bind::FONT:
        if (FontButton *fb = control<FontButton>(page, b.id))
            font_button_set_text(fb, styleFieldText(style, f).c_str());
        break;
    // Both binds fill a line edit; a list must first be turned into text. The strings live until
    // the call ends, so passing c_str() is sound.
    case Bind::PATH:
    case Bind::LIST:
        if (LineEdit *e = control<LineEdit>(page, b.id))
            line_edit_set_text(e, b.bind == Bind::PATH ? styleFieldText(style, f).c_str()
                                                       : styleSetToText(styleFieldSet(style, f)).c_str());
        break;
    case Bind::CHOICE:
        if (ComboBox *c = control<ComboBox>(page, b.id))
            combo_set_selected(c, int(value));
        break;
    case Bind::SET: {
        const StyleSet &s = styleFieldSet(style, f);
        // Every state except DEFAULT counts as custom, so the check comes on for those sets.
        const bool custom = s.state != StyleSet::DEFAULT;
        if (CheckButton *c = control<CheckButton>(page, b.checkId))
            check_set_quiet(c, custom);
        showSetField(page, b, custom, styleSetToText(s));
        break;
    }
    }
}

// The last limit for all numeric stores: even a value already held to the dialog's range is
// clamped to what the field itself accepts.
void storeNumber(Style *style, const StyleField &f, int64_t value)
{
    styleSetFieldNumber(style, f, styleFieldClamp(f, value));
}

// The button's description, unless it names the font the style's text
// names already: a text written another way is no change to lay out for.
void storeFont(const FontButton *button, std::string *description)
{
    // The old description is parsed and written out again, so both sides of the comparison are in
    // the toolkit's own spelling. If they match, the style's text stays exactly as it was.
    StrHolder chosen, before;
    font_button_get_text(button, chosen.get());
    FontInfoHolder old;
    fontinfo_set_text(old.get(), description->c_str());
    fontinfo_get_text(old.get(), before.get());
    if (std::string(chosen.s.c_str()) != before.s.c_str())
        *description = withoutControls(chosen.s.c_str());
}

// The reverse of load for one row. A missing control leaves the field alone, so storing one page
// cannot wipe settings shown on another.
void store(Widget *page, Style *style, const Binding &b, const StyleField &f)
{
    // Read afresh for each row, so rows that share a field build on each other: the second flags
    // check starts from the flags the first one has just stored. Unsigned, for the bit masks
    // below.
    const uint32_t value =
        f.kind == STYLE_FIELD_DECIMAL || f.kind == STYLE_FIELD_HEX ? uint32_t(styleFieldNumber(style, f)) : 0;
    switch (b.bind) {
    case Bind::NUMBER:
        if (LineEdit *e = control<LineEdit>(page, b.id)) {
            const auto [min, max] = rangeOf(b, f);
            storeNumber(style, f, std::clamp<int64_t>(line_edit_get_number(e), min, max));
        }
        break;
    // Sets or clears the mask's bits and keeps the rest, so flags that belong to other pages
    // survive.
    case Bind::CHECK:
        if (CheckButton *c = control<CheckButton>(page, b.id))
            storeNumber(style, f, check_is_checked(c) ? value | b.mask : value & ~b.mask);
        break;
    // Only the checked button writes. The unchecked one must stay silent, or it would undo its
    // partner's value.
    case Bind::RADIO:
        if (CheckButton *c = control<CheckButton>(page, b.id); c && check_is_checked(c))
            storeNumber(style, f, (value & ~b.mask) | b.value);
        break;
    // The mask keeps the low 24 bits and drops whatever the button returns above them.
    case Bind::COLOUR:
        if (ColourButton *c = control<ColourButton>(page, b.id))
            storeNumber(style, f, colour_button_get(c) & 0xFFFFFF);
        break;
    case Bind::FONT:
        if (FontButton *fb = control<FontButton>(page, b.id))
            storeFont(fb, &styleFieldText(style, f));
        break;
    // The control is looked up before its text is read: on other pages fieldText would return an
    // empty string and erase the path.
    case Bind::PATH:
        if (control<LineEdit>(page, b.id))
            styleFieldText(style, f) = fieldText(page, b.id);
        break;
    // A negative position means that nothing is selected; the old value then stays.
    case Bind::CHOICE:
        if (ComboBox *c = control<ComboBox>(page, b.id); c && combo_get_selected(c) >= 0)
            storeNumber(style, f, combo_get_selected(c));
        break;
    // The check decides, not the field: when it is clear the field shows the built-in set, and
    // storing that text would turn the default into a custom set.
    case Bind::SET:
        if (CheckButton *c = control<CheckButton>(page, b.checkId)) {
            StyleSet &s = styleFieldSet(style, f);
            if (check_is_checked(c))
                styleSetFromText(&s, fieldText(page, b.id).c_str());
            else
                styleSetFromText(&s, STYLE_SET_DEFAULT_TEXT);
        }
        break;
    // There is no check here, so the field's text is stored as it stands. The lookup guards other
    // pages, as for a path.
    case Bind::LIST:
        if (control<LineEdit>(page, b.id))
            styleSetFromText(&styleFieldSet(style, f), fieldText(page, b.id).c_str());
        break;
    }
}

// Building the pages.

Container *grid(Widget *parent, int columns) { return grid_new(parent, columns, SPACING, SPACING, 0, 0); }

Label *label(Widget *parent, int id) { return label_new(parent, LAYOUT_CENTER_V, 0, LABEL_VCENTRE, text(id)); }

// Adds two cells to parent, a label and a spin field, so a grid of four columns holds two numbers
// in a row.
void numberField(Widget *parent, int id, int widthChars, const char *unit)
{
    label(parent, id);
    LineEdit *e = line_edit_new(parent, id, 0, 0, LINE_EDIT_SPIN);
    if (!e)
        return;
    // The limits come from the same table row that load and store use, so the field and the stored
    // value cannot disagree. An id without a row gets no limits.
    for (const Binding &b : BINDINGS)
        if (const StyleField *f = b.id == id ? styleFieldOf(b.key) : nullptr) {
            const auto [min, max] = rangeOf(b, *f);
            line_edit_set_number_range(e, int(min), int(max), 0);
        }
    line_edit_set_width_chars(e, widthChars);
    if (unit)
        line_edit_set_unit(e, unit);
}

void textField(Widget *parent, int id)
{
    if (LineEdit *e = line_edit_new(parent, id, LAYOUT_FILL_W, 0, 0))
        line_edit_set_width_chars(e, TEXT_FIELD_CHARS);
}

// The buttons take the ids first and first + 1, which are also their text ids. The group start
// flag on the first one begins a new group, and the shared row keeps the pair together.
void radioPair(Widget *parent, int first)
{
    Container *row = hbox_new(parent, SPACING * 2, 0, 0);
    check_new(row, first, 0, 0, CHECK_STYLE_RADIO | CHECK_STYLE_GROUP_START, text(first), false);
    check_new(row, first + 1, 0, 0, CHECK_STYLE_RADIO, text(first + 1), false);
}

void checks(Widget *parent, int first, int last)
{
    for (int id = first; id <= last; id++)
        check_new(parent, id, 0, 0, 0, text(id), false);
}

void buildBasic(Widget *page)
{
    radioPair(page, 1000);
    Container *counts = grid(page, 4);
    numberField(counts, 1002, 5, nullptr);
    numberField(counts, 1003, 8, "px");
    numberField(counts, 1004, 5, nullptr);
    numberField(counts, 1005, 8, "%");
    // Two calls, because 1013 in between is a number field, not a check.
    checks(page, 1006, 1012);
    checks(page, 1014, 1014);
    Container *digits = hbox_new(page, SPACING, 0, 0);
    numberField(digits, 1013, 3, nullptr);
}

void buildScreen(Widget *page)
{
    GroupBox *margins = group_box_new(page, 0, LAYOUT_FILL_W, 0, text(1100));
    Container *sides = grid(margins, 4);
    for (int id = 1101; id <= 1104; id++)
        numberField(sides, id, 6, nullptr);
    Container *centre = hbox_new(page, SPACING, 0, 0);
    numberField(centre, 1105, 6, nullptr);
    GroupBox *background = group_box_new(page, 0, LAYOUT_FILL_W, 0, text(1106));
    Container *rows = grid(background, 2);
    label(rows, 1107);
    colour_button_new(rows, 1107, 0, 0, COLOUR_BUTTON_DIALOG, 0);
    label(rows, 1108);
    // The id differs from the label's text id, 1108; the PATH row looks for its line edit under
    // this one.
    FileSelectField *file = file_select_field(rows, STYLE_BACKGROUND_FILE, IMAGE_FILTER, false);
    if (file && file->edit)
        line_edit_set_width_chars(file->edit, TEXT_FIELD_CHARS);
    radioPair(background, 1109);
}

void buildFonts(Widget *page)
{
    Container *rows = grid(page, 3);
    // The gothic face beside the bold one: both are set at the text's size.
    constexpr int FONT_ROWS[] = {1200, 1201, 1202, 1208, 1203};
    // Runs parallel to FONT_ROWS: 1200 pairs with 1210, 1201 with 1211 and 1203 with 1213. 0 marks
    // a font without a colour of its own.
    constexpr int COLOUR_OF[] = {1210, 1211, 0, 0, 1213};
    for (int i = 0; i < 5; i++) {
        label(rows, FONT_ROWS[i]);
        FontButton *b = font_button_new(rows, FONT_ROWS[i], true);
        if (b)
            b->layoutFlags |= LAYOUT_FILL_W;
        // A font without a colour still needs something in the third column, or the next row's
        // label would move up into it.
        if (COLOUR_OF[i])
            colour_button_new(rows, COLOUR_OF[i], 0, 0, COLOUR_BUTTON_DIALOG, 0);
        else
            label_new(rows, 0, 0, 0, "");
    }
    button_new(page, STYLE_UNIFY_FONTS, 0, 0, 0, text(1207));
    Container *dakuten = hbox_new(page, SPACING, 0, 0);
    label(dakuten, 1204);
    if (ComboBox *c = combo_new(dakuten, 1205, 0, 0, 0)) {
        // One text holds all six choices, and str_list_field picks them out by position.
        const char *choices = text(TR_DAKUTEN_CHOICES);
        for (int i = 0; i < 6; i++) {
            // A missing choice still adds an empty item. Skipping it would shift the later ones,
            // and the position is the value that gets stored.
            const char *choice = str_list_field(choices, i);
            combo_add_item_copy(c, choice ? choice : "", i);
        }
        combo_set_width_from_items(c);
    }
    checks(page, 1206, 1206);
}

void buildCharacters(Widget *page)
{
    Container *rows = grid(page, 2);
    // Checks 100 to 103 stand beside fields 110 to 113. Dashes are built apart because their field
    // is 115: 114 belongs to the replacement list.
    for (int i = 0; i < 4; i++) {
        check_new(rows, STYLE_SET_CHECK_FIRST + i, LAYOUT_CENTER_V, 0, 0, text(1300 + i), false);
        textField(rows, STYLE_SET_FIELD_FIRST + i);
    }
    check_new(rows, STYLE_DASHES_CHECK, LAYOUT_CENTER_V, 0, 0, text(TR_DASHES), false);
    textField(rows, STYLE_DASHES_FIELD);
    label(rows, 1304);
    textField(rows, STYLE_REPLACE_FIELD);
    label_new(page, LAYOUT_FILL_W, 0, 0, text(TR_CHARACTERS_HELP));
}

} // namespace

// Returns null if the box cannot be made; otherwise the box is the page to hand to the load and
// store functions.
Widget *buildStylePage(Widget *parent, StylePage page)
{
    Container *box = vbox_new(parent, SPACING, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    if (!box)
        return nullptr;
    container_set_padding(box, 8);
    switch (page) {
    case STYLE_PAGE_BASIC: buildBasic(box); break;
    case STYLE_PAGE_SCREEN: buildScreen(box); break;
    case STYLE_PAGE_FONTS: buildFonts(box); break;
    case STYLE_PAGE_CHARACTERS: buildCharacters(box); break;
    }
    return box;
}

void loadStylePage(Widget *page, const Style *style)
{
    for (const Binding &b : BINDINGS)
        if (const StyleField *f = styleFieldOf(b.key))
            load(page, style, b, *f);
}

void storeStylePage(Widget *page, Style *style)
{
    for (const Binding &b : BINDINGS)
        if (const StyleField *f = styleFieldOf(b.key))
            store(page, style, b, *f);
}

void styleSetCheckChanged(Widget *page, int checkId)
{
    // Finds the row that owns the check, then redraws its field. Clearing the check discards the
    // typed text, because the built-in set replaces it.
    for (const Binding &b : BINDINGS)
        if (b.bind == Bind::SET && b.checkId == checkId)
            if (CheckButton *c = control<CheckButton>(page, checkId)) {
                const bool custom = check_is_checked(c);
                // Setting the check keeps the text, so the built-in set
                // can be edited.
                showSetField(page, b, custom, fieldText(page, b.id));
            }
}

void unifyStyleFonts(Widget *page)
{
    FontButton *main = control<FontButton>(page, STYLE_MAIN_FONT);
    if (!main)
        return;
    // Covers 1201 to 1203. The gothic font, 1208, lies outside this run and keeps its own face.
    for (int id = STYLE_MAIN_FONT + 1; id <= STYLE_MAIN_FONT + 3; id++)
        if (FontButton *b = control<FontButton>(page, id)) {
            // Starts from the button's own font and replaces just the face, so its other settings
            // go back unchanged.
            FontInfoHolder info;
            font_button_get_info(b, info.get());
            fontinfo_copy_face(info.get(), &main->info);
            font_button_set_info(b, info.get());
        }
}
