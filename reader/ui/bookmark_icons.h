// The bookmark window's tool bar icons: seven 15x15 cells of one 105x15
// black-on-white PNG image, drawn at build time by tools/bookmark-icons.
#pragma once

#include <cstddef>

constexpr int BOOKMARK_ICON_SIZE = 15;

enum : int {
    BOOKMARK_ICON_ADD = 0,
    BOOKMARK_ICON_DELETE = 1,
    BOOKMARK_ICON_COMMENT = 2,
    BOOKMARK_ICON_GO = 3,
    BOOKMARK_ICON_LOAD = 4,
    BOOKMARK_ICON_SAVE = 5,
    BOOKMARK_ICON_CLEAR = 6,
};

extern const unsigned char BOOKMARK_ICONS_PNG[];
extern const size_t BOOKMARK_ICONS_PNG_SIZE;
