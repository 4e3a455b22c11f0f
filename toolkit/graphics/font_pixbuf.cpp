// GlyphDrawOps over a PixBuf and the text drawing calls that use them.
#include "toolkit/graphics/font_pixbuf.h"

namespace {

// Draws glyphs into a PixBuf in two ways. The op functions serve the generic text calls, which
// receive PIXBUF_GLYPH_OPS together with a PixBufGlyphTarget as the user pointer;
// pixbuf_draw_glyph_bitmap instead takes a whole FreeType bitmap and blends it by rows or boxes.
// Both use the target's two forms of the colour: the ready pixel value for solid pixels and the
// RGB value for blending.
void op_pixel(int x, int y, void *user)
{
    auto *t = static_cast<PixBufGlyphTarget *>(user);
    pixbuf_set_pixel(t->pixbuf, x, y, t->pixel);
}

void op_alpha(int x, int y, int coverage, void *user)
{
    auto *t = static_cast<PixBufGlyphTarget *>(user);
    pixbuf_blend_pixel(t->pixbuf, x, y, t->colour, coverage);
}

void op_subpixel(int x, int y, int r, int g, int b, void *user)
{
    auto *t = static_cast<PixBufGlyphTarget *>(user);
    pixbuf_blend_pixel_lcd(t->pixbuf, x, y, t->colour, r, g, b);
}

void op_box(int x, int y, int w, int h, void *user)
{
    auto *t = static_cast<PixBufGlyphTarget *>(user);
    pixbuf_fill_box(t->pixbuf, x, y, w, h, t->pixel);
}

} // namespace

// The initialisers are positional, so their order must match the members of GlyphDrawOps.
const GlyphDrawOps PIXBUF_GLYPH_OPS = {op_pixel, op_alpha, op_subpixel, op_box};

PixBufGlyphTarget pixbuf_glyph_target(PixBuf *pixbuf, uint32_t colour)
{
    // The top 8 bits of colour are dropped. The pixel value is computed once here and not again
    // for each dot; it suits this pixbuf's format only.
    return PixBufGlyphTarget {pixbuf, colour & 0xffffff, pixbuf_rgb_to_pixel(pixbuf, colour & 0xffffff)};
}

// Draws into pb and takes only the colours from target, so target must have been made for a pixbuf
// of the same format.
void pixbuf_draw_glyph_bitmap(PixBuf *pb, int x, int y, const FT_Bitmap *bitmap, bool bgr,
                              const PixBufGlyphTarget *target)
{
    if (!pb || !bitmap || !target || !bitmap->buffer)
        return;
    const FT_Bitmap &bm = *bitmap;
    const int rows = static_cast<int>(bm.rows);
    const int width = static_cast<int>(bm.width);
    const long pitch = bm.pitch;
    // Address of memory row r counted from the top of the glyph.
    auto row = [&](int r) -> const uint8_t * {
        // With a negative pitch the top row is the last in memory: for 3 rows and pitch -4, row 0
        // starts at byte 8.
        long at = pitch >= 0 ? r * pitch : (rows - 1 - r) * -pitch;
        return bm.buffer + at;
    };
    const uint32_t colour = target->colour;
    switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_GRAY: pixbuf_prefetch_box(pb, x, y, width, rows); break;
    // The box is in pixels, while LCD bitmaps count subpixels, so one dimension is divided by 3.
    case FT_PIXEL_MODE_LCD: pixbuf_prefetch_box(pb, x, y, width / 3, rows); break;
    case FT_PIXEL_MODE_LCD_V: pixbuf_prefetch_box(pb, x, y, width, rows / 3); break;
    default: break;
    }
    switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        for (int r = 0; r < rows; r++) {
            const uint8_t *p = row(r);
            for (int c = 0; c < width; c++)
                if (p[c >> 3] & (0x80 >> (c & 7)))
                    pixbuf_set_pixel(pb, x + c, y + r, target->pixel);
        }
        break;
    // row(0) is the top row for either sign of pitch, and adding the signed pitch leads one row
    // down.
    case FT_PIXEL_MODE_GRAY: pixbuf_blend_grey_box(pb, x, y, colour, row(0), pitch, width, rows); break;
    case FT_PIXEL_MODE_LCD:
        for (int r = 0; r < rows; r++) {
            const uint8_t *p = row(r);
            // The three channels are interleaved, so each pointer advances by 3; bgr swaps the
            // outer two and leaves the middle one.
            pixbuf_blend_span(pb, x, y + r, colour, bgr ? p + 2 : p, p + 1, bgr ? p : p + 2, 3, width / 3);
        }
        break;
    case FT_PIXEL_MODE_LCD_V:
        for (int r = 0; r < rows / 3; r++) {
            const uint8_t *p0 = row(r * 3);
            const uint8_t *p1 = row(r * 3 + 1);
            const uint8_t *p2 = row(r * 3 + 2);
            // Here each channel has a memory row of its own, so the step is 1 and the full width
            // counts.
            pixbuf_blend_span(pb, x, y + r, colour, bgr ? p2 : p0, p1, bgr ? p0 : p2, 1, width);
        }
        break;
    default: break;
    }
}

int pixbuf_draw_text(Font *font, PixBuf *pixbuf, int x, int y, const char *text, int64_t length, uint32_t colour)
{
    // With nothing to draw on, the start position is returned unchanged; the two variants below do
    // the same.
    if (!pixbuf)
        return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text(font, x, y, text, length, &PIXBUF_GLYPH_OPS, &t);
}

int pixbuf_draw_text_accel(Font *font, PixBuf *pixbuf, int x, int y, const char *text, int64_t length, uint32_t colour)
{
    if (!pixbuf)
        return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text_accel(font, x, y, text, length, &PIXBUF_GLYPH_OPS, &t);
}

int pixbuf_draw_text_u32(Font *font, PixBuf *pixbuf, int x, int y, const uint32_t *text, int64_t count, uint32_t colour)
{
    if (!pixbuf)
        return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text_u32(font, x, y, text, count, &PIXBUF_GLYPH_OPS, &t);
}
