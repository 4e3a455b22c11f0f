// Drawing Images into PixBufs: copies, tiles and box-filtered scaling.
#pragma once

#include <cstdint>

#include "toolkit/base/rect.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/pixbuf.h"

// Copies the w x h part of the image at (sx, sy) to (x, y); a negative w or
// h means the image's width or height. Only the part inside the image is
// drawn.
void pixbuf_draw_image(PixBuf *pixbuf, int32_t x, int32_t y, const Image *image, int32_t sx, int32_t sy, int32_t w,
                       int32_t h);
// Covers the rectangle with copies of the image anchored at the origin.
void pixbuf_tile_image(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, const Image *image);
// Draws the whole image stretched to the rectangle, each pixel the average
// of n x n samples (n is kept within 1 .. 64).
void pixbuf_draw_image_scaled(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, const Image *image, int n);
// On entry rect's width and height are the image size; on return x, y,
// width, height place it inside a box of box_w x box_h at (0, 0), keeping
// the aspect ratio and, with no_enlarge, not growing an image that fits.
void image_fit_rect(Box *rect, int32_t box_w, int32_t box_h, bool no_enlarge);
