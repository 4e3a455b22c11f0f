// The style dialog's tool bar icons: six 16x16 cells of one 96x16
// black-on-white PNG image, drawn at build time by tools/style-icons.
#pragma once

#include <cstddef>

constexpr int STYLE_ICON_SIZE = 16;

enum : int {
    STYLE_ICON_ADD = 0,
    STYLE_ICON_DELETE = 1,
    STYLE_ICON_COPY = 2,
    STYLE_ICON_RENAME = 3,
    STYLE_ICON_DOWN = 4,
    STYLE_ICON_UP = 5,
};

extern const unsigned char STYLE_ICONS_PNG[];
extern const size_t STYLE_ICONS_PNG_SIZE;
