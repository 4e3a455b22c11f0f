// Drawing characters down a column into a PixBuf, with sideways embedded
// bitmaps turned pixel by pixel.
#include "toolkit/graphics/vfont.h"

#include <algorithm>

#include "toolkit/graphics/font_pixbuf.h"

namespace {

// Draws the 1-bit bitmap of the glyph slot a quarter turn clockwise: the top
// row goes to the rightmost column.
void draw_turned_bitmap(Font *font, int x, int y, PixBufGlyphTarget *target)
{
    const FT_Bitmap &bm = font->face->glyph->bitmap;
    if (!bm.buffer)
        return;
    const int rows = static_cast<int>(bm.rows);
    const int width = static_cast<int>(bm.width);
    const long pitch = bm.pitch;
    const long stride = pitch < 0 ? -pitch : pitch;
    // 1-bit rows hold (width + 7) / 8 bytes; read no further than the row.
    const int bits = static_cast<int>(std::min<long>(width, stride * 8));
    for (int r = 0; r < rows; r++) {
        const unsigned char *p = bm.buffer + (pitch >= 0 ? r * pitch : (rows - 1 - r) * stride);
        for (int c = 0; c < bits; c++)
            if (p[c >> 3] & (0x80 >> (c & 7)))
                PIXBUF_GLYPH_OPS.pixel(x + rows - 1 - r, y + c, target);
    }
}

} // namespace

int vfont_draw_chars(Font *font, PixBuf *pixbuf, int x, int y, const uint32_t *cps, int count, uint32_t colour,
                     uint32_t flags)
{
    if (!font || !pixbuf || !cps)
        return 0;
    PixBufGlyphTarget target = pixbuf_glyph_target(pixbuf, colour);
    int pen = y;
    const bool bgr = font->draw_flags & FONTDRAW_BGR;
    for (int i = 0; i < count; i++) {
        if (const VCachedGlyph *c = vfont_cached_char(font, cps[i], flags)) {
            if (!c->loaded)
                continue;
            const VGlyph &g = c->glyph;
            int below = (g.flags & VGLYPH_BELOW) ? static_cast<int>(c->bitmap.rows) : 0;
            pixbuf_draw_glyph_bitmap(pixbuf, x + g.left, pen + g.top + below, &c->bitmap, bgr, &target);
            pen += g.advance;
            continue;
        }
        VGlyph g;
        if (!vfont_load_char(font, cps[i], flags, &g))
            continue;
        if ((g.flags & VGLYPH_BITMAP) && (g.flags & VGLYPH_SIDEWAYS)) {
            draw_turned_bitmap(font, x + g.left, pen + g.top, &target);
        } else {
            int below = (g.flags & VGLYPH_BELOW) ? static_cast<int>(font->face->glyph->bitmap.rows) : 0;
            pixbuf_draw_glyph_bitmap(pixbuf, x + g.left, pen + g.top + below, &font->face->glyph->bitmap, bgr, &target);
        }
        pen += g.advance;
    }
    return pen - y;
}
