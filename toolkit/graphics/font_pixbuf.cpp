// GlyphDrawOps over a PixBuf and the text drawing calls that use them.
#include "toolkit/graphics/font_pixbuf.h"

namespace {

void op_pixel(int x, int y, void* user)
{
    auto* t = static_cast<PixBufGlyphTarget*>(user);
    pixbuf_set_pixel(t->pixbuf, x, y, t->pixel);
}

void op_alpha(int x, int y, int coverage, void* user)
{
    auto* t = static_cast<PixBufGlyphTarget*>(user);
    pixbuf_blend_pixel(t->pixbuf, x, y, t->colour, coverage);
}

void op_subpixel(int x, int y, int r, int g, int b, void* user)
{
    auto* t = static_cast<PixBufGlyphTarget*>(user);
    pixbuf_blend_pixel_lcd(t->pixbuf, x, y, t->colour, r, g, b);
}

void op_box(int x, int y, int w, int h, void* user)
{
    auto* t = static_cast<PixBufGlyphTarget*>(user);
    pixbuf_fill_box(t->pixbuf, x, y, w, h, t->pixel);
}

} // namespace

const GlyphDrawOps PIXBUF_GLYPH_OPS = {op_pixel, op_alpha, op_subpixel, op_box};

PixBufGlyphTarget pixbuf_glyph_target(PixBuf* pixbuf, uint32_t colour)
{
    return PixBufGlyphTarget{pixbuf, colour & 0xffffff, pixbuf_rgb_to_pixel(pixbuf, colour & 0xffffff)};
}

int pixbuf_draw_text(Font* font, PixBuf* pixbuf, int x, int y, const char* text, int64_t length,
                     uint32_t colour)
{
    if (!pixbuf) return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text(font, x, y, text, length, &PIXBUF_GLYPH_OPS, &t);
}

int pixbuf_draw_text_accel(Font* font, PixBuf* pixbuf, int x, int y, const char* text,
                           int64_t length, uint32_t colour)
{
    if (!pixbuf) return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text_accel(font, x, y, text, length, &PIXBUF_GLYPH_OPS, &t);
}

int pixbuf_draw_text_u32(Font* font, PixBuf* pixbuf, int x, int y, const uint32_t* text,
                         int64_t count, uint32_t colour)
{
    if (!pixbuf) return x;
    PixBufGlyphTarget t = pixbuf_glyph_target(pixbuf, colour);
    return font_draw_text_u32(font, x, y, text, count, &PIXBUF_GLYPH_OPS, &t);
}
