// The program's 48x48 icon, drawn in code: an open book with vertical
// columns of text.
#pragma once

#include <cstdint>

constexpr int ICON_SIZE = 48;

// Fills rgba (48 * 48 * 4 bytes, R, G, B, A per pixel, rows top to bottom).
void drawIcon(uint8_t *rgba);
