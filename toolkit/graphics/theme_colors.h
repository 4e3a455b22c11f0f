// The toolkit's 31 theme colours, each as 0xRRGGBB and as a display pixel
// value, and the shared style file "qz-ruv-style.conf" that overrides them.
// Kept in the graphics layer so that the themed elements and the backend can
// use them below the widgets.
#pragma once

#include <cstdint>
#include <string>

enum ThemeColor : int {
    THEME_WHITE = 0,
    THEME_FACE,
    THEME_FACE_DISABLE,
    THEME_FACE_SELECT,
    THEME_FACE_SELECT_UNFOCUS,
    THEME_FACE_SELECT_LIGHT,
    THEME_FACE_TEXTBOX,
    THEME_FACE_DARK,
    THEME_FRAME,
    THEME_FRAME_BOX,
    THEME_FRAME_FOCUS,
    THEME_FRAME_DISABLE,
    THEME_GRID,
    THEME_TEXT,
    THEME_TEXT_DISABLE,
    THEME_TEXT_SELECT,
    THEME_BUTTON_FACE,
    THEME_BUTTON_FACE_PRESS,
    THEME_BUTTON_FACE_DEFAULT,
    THEME_SCROLLBAR_FACE,
    THEME_SCROLLBAR_GRIP,
    THEME_MENU_FACE,
    THEME_MENU_FRAME,
    THEME_MENU_SEP,
    THEME_MENU_SELECT,
    THEME_MENU_TEXT,
    THEME_MENU_TEXT_DISABLE,
    THEME_MENU_TEXT_SHORTCUT,
    THEME_TOOLTIP_FACE,
    THEME_TOOLTIP_FRAME,
    THEME_TOOLTIP_TEXT,
    THEME_COUNT
};

uint32_t theme_rgb(int index);
uint32_t theme_pixel(int index);
void theme_set_rgb(int index, uint32_t rgb);
void theme_reset();
// Key name of a colour in the style file (none for index 0).
const char *theme_color_name(int index);
uint32_t theme_default_rgb(int index);
// Convert every colour to a pixel value with the display's conversion.
void theme_convert_with(uint32_t (*rgb_to_pixel)(uint8_t r, uint8_t g, uint8_t b));

// What a style file gave besides colours.
struct StyleFileResult {
    bool found;
    bool hasFont;
    std::string font;
    bool hasIconTheme;
    std::string iconTheme;
};

// Read one style file: colours go into the theme table; the font and icon
// theme into the result. A missing or unreadable file sets found = false.
// A colour value that is not a hexadecimal number, or is above 0xffffff,
// keeps the default.
StyleFileResult theme_read_style_file(const char *path);
