// Text drawing into a PixBuf: the toolkit's GlyphDrawOps for pixel buffers.
#pragma once

#include <cstdint>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/pixbuf.h"

// The `user` of PIXBUF_GLYPH_OPS.
struct PixBufGlyphTarget {
    PixBuf *pixbuf;
    uint32_t colour; // 0xRRGGBB, for blending
    uint32_t pixel;  // the colour as the buffer's pixel value
};

extern const GlyphDrawOps PIXBUF_GLYPH_OPS;

PixBufGlyphTarget pixbuf_glyph_target(PixBuf *pixbuf, uint32_t colour);

// Draws a glyph bitmap with its top left at (x, y), the same as
// font_draw_glyph_bitmap with PIXBUF_GLYPH_OPS would draw it from the glyph
// slot (bgr: LCD triples in blue, green, red order); grey and LCD bitmaps are
// blended a row at a time.
void pixbuf_draw_glyph_bitmap(PixBuf *pixbuf, int x, int y, const FT_Bitmap *bitmap, bool bgr,
                              const PixBufGlyphTarget *target);

int pixbuf_draw_text(Font *font, PixBuf *pixbuf, int x, int y, const char *text, int64_t length, uint32_t colour);
int pixbuf_draw_text_accel(Font *font, PixBuf *pixbuf, int x, int y, const char *text, int64_t length, uint32_t colour);
int pixbuf_draw_text_u32(Font *font, PixBuf *pixbuf, int x, int y, const uint32_t *text, int64_t count,
                         uint32_t colour);
