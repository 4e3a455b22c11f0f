// The four pages of the style dialog: building a page's controls, and
// loading a style into them and storing them back through one table that
// ties each control to its styles.conf field.
#pragma once

struct Style;
struct Widget;

// Tabs, in tab bar order.
enum StylePage : int { STYLE_PAGE_BASIC, STYLE_PAGE_SCREEN, STYLE_PAGE_FONTS, STYLE_PAGE_CHARACTERS };
constexpr int STYLE_PAGE_COUNT = 4;

// Controls of the pages that the dialog acts on.
enum : int {
    STYLE_UNIFY_FONTS = 100, // the fonts page's button
    STYLE_SET_CHECK_FIRST = 100,
    STYLE_DASHES_CHECK = 104,
    STYLE_SET_CHECK_LAST = 104, // the characters page's checks
    STYLE_SET_FIELD_FIRST = 110,
    STYLE_REPLACE_FIELD = 114,
    STYLE_DASHES_FIELD = 115,
    STYLE_CHARS_FIELD = 1002,
    STYLE_LINES_FIELD = 1004,
    STYLE_TCY_DIGITS_FIELD = 1013,
    STYLE_LARGE_HEADINGS_CHECK = 1014,
    STYLE_GOTHIC_FONT = 1208,
    STYLE_MAIN_FONT = 1200,
    STYLE_BACKGROUND_COLOUR = 1107,
    STYLE_BACKGROUND_FILE = 1120,
};

// A vertical box in parent holding the page's controls.
Widget *buildStylePage(Widget *parent, StylePage page);
// The style's settings into the controls of page (a page of buildStylePage).
void loadStylePage(Widget *page, const Style *style);
// The controls' settings into the style: numbers kept inside their ranges,
// texts without line breaks, a set whose check is clear at its default.
void storeStylePage(Widget *page, Style *style);
// A check of the characters page changed: its field follows it, and shows
// the built-in set again when the check was cleared.
void styleSetCheckChanged(Widget *page, int checkId);
// The ruby, bold and page-information fonts take the main font's face,
// keeping their sizes and rendering settings.
void unifyStyleFonts(Widget *page);
