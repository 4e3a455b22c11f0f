// Writing PixBufs and Images to PNG files.
#pragma once

#include "toolkit/graphics/image.h"
#include "toolkit/graphics/pixbuf.h"

// Writes the visible size of the buffer as 8-bit RGB. Result codes: 0, 3 the
// file cannot be created, 1 writing failed, 2 out of memory, 14 libpng error.
int pixbuf_write_png(const PixBuf *pixbuf, const char *path);
// Writes the image as 8-bit RGB or RGBA, by its bytes per pixel.
int image_write_png(const Image *image, const char *path);
