// Drawing 1- and 2-bit images (glyph bitmaps, check marks, small icons).
#include "toolkit/graphics/pixbuf.h"

#include <cstdint>

namespace {

uint8_t *at(const PixBuf *pb, int32_t px, int32_t py)
{
    // Takes buffer coordinates with the origin already added and does not check them; draw_bits
    // passes only positions from the visible rectangle.
    return pb->pixels + static_cast<int64_t>(py) * pb->bytes_per_line + static_cast<int64_t>(px) * pb->bytes_per_pixel;
}

// Walks the visible part of a w x h bit image at (x, y), each source pixel
// a factor x factor square; value(row, col) gives the pixel value of source
// pixel (col, row).
template <typename Value>
void draw_bits(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, int32_t factor, Value value)
{
    Rect v;
    // The order of tests matters: the 64-bit products are checked before w * factor and h * factor
    // are computed in 32 bits, and a factor of 0 never reaches the divisions below.
    if (factor < 1 || w < 0 || h < 0 || int64_t(w) * factor > INT32_MAX || int64_t(h) * factor > INT32_MAX ||
        !pixbuf_visible_rect(pb, x, y, w * factor, h * factor, &v))
        return;
    // The unclipped corner of the image, which may lie outside the buffer. Source pixels are
    // counted from here, so clipping does not shift the picture.
    int64_t left = static_cast<int64_t>(x) + pb->origin_x;
    int64_t top = static_cast<int64_t>(y) + pb->origin_y;
    for (int32_t py = v.y1; py <= v.y2; py++) {
        int64_t row = (py - top) / factor;
        uint8_t *p = at(pb, v.x1, py);
        for (int32_t px = v.x1; px <= v.x2; px++, p += pb->bytes_per_pixel) {
            // px is never left of left, so the division rounds down. With left = -4 and factor 3,
            // px = 0 and 1 show column 1, and px = 2 starts column 2.
            uint32_t pixel = value(row, (px - left) / factor);
            if (pixel != PIXEL_NONE)
                pb->put(p, pixel);
        }
    }
}

} // namespace

void pixbuf_draw_bits1(PixBuf *pb, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h, uint32_t pixel0,
                       uint32_t pixel1)
{
    pixbuf_draw_bits1_enlarged(pb, x, y, bits, w, h, pixel0, pixel1, 1);
}

void pixbuf_draw_bits1_enlarged(PixBuf *pb, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                                uint32_t pixel0, uint32_t pixel1, int32_t factor)
{
    if (!bits)
        return;
    // Rows are padded to whole bytes: w = 10 takes 17 / 8 = 2 bytes.
    int64_t stride = (static_cast<int64_t>(w) + 7) / 8;
    draw_bits(pb, x, y, w, h, factor, [&](int64_t row, int64_t col) {
        // Column 10 is found in byte 1 of its row, at bit 2.
        uint8_t byte = bits[row * stride + (col >> 3)];
        return (byte >> (col & 7)) & 1 ? pixel1 : pixel0;
    });
}

void pixbuf_draw_bits2(PixBuf *pb, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                       const uint32_t palette[4])
{
    pixbuf_draw_bits2_enlarged(pb, x, y, bits, w, h, palette, 1);
}

void pixbuf_draw_bits2_enlarged(PixBuf *pb, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                                const uint32_t palette[4], int32_t factor)
{
    if (!bits || !palette)
        return;
    // Four pixels share a byte, so w = 5 takes 8 / 4 = 2 bytes per row.
    int64_t stride = (static_cast<int64_t>(w) + 3) / 4;
    draw_bits(pb, x, y, w, h, factor, [&](int64_t row, int64_t col) {
        // Column 6 is in byte 1, shifted down by 4. The mask keeps the index within the four
        // palette entries, and an entry of PIXEL_NONE is transparent.
        uint8_t byte = bits[row * stride + (col >> 2)];
        return palette[(byte >> ((col & 3) * 2)) & 3];
    });
}
