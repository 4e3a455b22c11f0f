// The main window's 48x48 icon: a PNG image with alpha, drawn at build time
// by tools/yomite-icon and carried by the program.
#pragma once

#include <cstddef>

extern const unsigned char WINDOW_ICON_PNG[];
extern const size_t WINDOW_ICON_PNG_SIZE;
