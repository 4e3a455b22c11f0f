// Writing a drawn picture as a PNG file and the same PNG bytes as a C++
// source file that a program compiles in (the window icon, the bookmark
// tool bar icons).
#pragma once

struct Image;

// Writes image to pngPath, then cppPath with a comment line naming tool,
// an include of header and the arrays "<array>[]" and "<array>_SIZE".
// False, with a message on standard error, when a file cannot be written.
bool write_png_and_source(const Image *image, const char *pngPath, const char *cppPath, const char *tool,
                          const char *header, const char *array);

// A strip of count square icons of cell pixels side by side, black on
// white: icons holds count × cell rows of cell characters, icon after icon,
// '#' for black. Written as write_png_and_source does.
bool write_icon_strip(const char *const *icons, int cell, int count, const char *pngPath, const char *cppPath,
                      const char *tool, const char *header, const char *array);
