// The main window's 48x48 icon, drawn by the program: an open book with
// vertical columns of text.
#pragma once

#include <cstdint>

constexpr int WINDOW_ICON_SIZE = 48;

// Fills rgba (48 * 48 * 4 bytes, R, G, B, A per pixel, rows top to bottom).
void drawWindowIcon(uint8_t* rgba);
