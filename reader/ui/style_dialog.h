// The style settings dialog: the list of named styles of styles.conf with
// its tool bar, and the settings of the selected style on four pages. OK
// saves every style, makes the selected one the current style and says how
// much of the display must be made again.
#pragma once

struct Style;
struct StyleFontEnv;
struct Window;

// Controls of the dialog itself.
enum : int {
    STYLE_DIALOG_ADD = 20,
    STYLE_DIALOG_DELETE = 21,
    STYLE_DIALOG_COPY = 22,
    STYLE_DIALOG_RENAME = 23,
    STYLE_DIALOG_DOWN = 24,
    STYLE_DIALOG_UP = 25,
    STYLE_DIALOG_LIST = 10,
    STYLE_DIALOG_TABS = 11,
    STYLE_DIALOG_TOOL_BAR = 12,
};

// Runs the dialog modally over parent on the styles of configDir, starting
// at the current style. The result bits of style_rows.h: 0 on Cancel.
// Problems (a name refused, a background image that cannot be read,
// styles.conf that cannot be written) are told in message boxes.
int runStyleDialog(Window *parent, const char *configDir, Style *current, const StyleFontEnv *env);
