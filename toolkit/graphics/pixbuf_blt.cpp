// Copying between PixBufs of one pixel format.
#include <algorithm>
#include <cstring>

#include "toolkit/graphics/pixbuf.h"

// A negative w or h stands for the whole width or height of the source. Clipping happens first
// against dst, then against src, and what remains is copied row by row without format conversion,
// which is why both must have equal bytes per pixel.
void pixbuf_blt(PixBuf *dst, int32_t x, int32_t y, const PixBuf *src, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (!dst || !src || !src->pixels || src->bytes_per_pixel != dst->bytes_per_pixel)
        return;
    if (w < 0)
        w = static_cast<int32_t>(std::min<uint32_t>(src->width, INT32_MAX));
    if (h < 0)
        h = static_cast<int32_t>(std::min<uint32_t>(src->height, INT32_MAX));
    Rect v;
    if (!pixbuf_visible_rect(dst, x, y, w, h, &v))
        return;
    // Source column of the first visible target column: with x = -5, sx = 0 and both origins 0,
    // v.x1 is 0 and the copy starts at source column 5.
    int64_t fx = static_cast<int64_t>(sx) + (v.x1 - (static_cast<int64_t>(x) + dst->origin_x)) + src->origin_x;
    int64_t fy = static_cast<int64_t>(sy) + (v.y1 - (static_cast<int64_t>(y) + dst->origin_y)) + src->origin_y;
    if (fx < 0 || fy < 0 || fx >= src->width || fy >= src->height)
        return;
    // Only what lies inside the source too.
    int64_t cw = std::min<int64_t>(v.x2 - v.x1 + 1, src->width - fx);
    int64_t ch = std::min<int64_t>(v.y2 - v.y1 + 1, src->height - fy);
    size_t bytes = static_cast<size_t>(cw) * dst->bytes_per_pixel;
    const uint8_t *s = src->pixels + fy * src->bytes_per_line + fx * src->bytes_per_pixel;
    uint8_t *d = dst->pixels + static_cast<int64_t>(v.y1) * dst->bytes_per_line +
                 static_cast<int64_t>(v.x1) * dst->bytes_per_pixel;
    if (src == dst && d > s) {
        // Overlapping copy downwards within one buffer: last row first.
        for (int64_t row = ch - 1; row >= 0; row--)
            std::memmove(d + row * dst->bytes_per_line, s + row * src->bytes_per_line, bytes);
        return;
    }
    // Forward order suits separate buffers and upward moves. memmove is still needed, as a
    // leftward move within one row overlaps itself.
    for (int64_t row = 0; row < ch; row++)
        std::memmove(d + row * dst->bytes_per_line, s + row * src->bytes_per_line, bytes);
}
