// Short horizontal runs inside a vertical line (tate-chu-yoko) with their
// half- and third-width forms.
#include "toolkit/graphics/vfont.h"

#include "toolkit/graphics/font_pixbuf.h"

namespace {

uint32_t tcy_glyph(Font *font, unsigned char c, uint32_t flags)
{
    uint32_t glyph = FT_Get_Char_Index(font->face, c);
    const VerticalFontData *data = vfont_data(font);
    if (!data || glyph > 0xffff)
        return glyph;
    uint16_t g = static_cast<uint16_t>(glyph);
    if (flags & VGLYPH_THIRDWIDTH) {
        uint16_t t = glyph_map_lookup(data->twid_map.get(), g);
        if ((flags & VGLYPH_HALFWIDTH) && t == g)
            return glyph_map_lookup(data->hwid_map.get(), g);
        return t;
    }
    if (flags & VGLYPH_HALFWIDTH)
        return glyph_map_lookup(data->hwid_map.get(), g);
    return glyph;
}

} // namespace

int vfont_tcy_width(Font *font, const char *ascii, int count, uint32_t flags)
{
    if (!font || !ascii || count <= 0)
        return 0;
    if (count == 2)
        flags |= VGLYPH_HALFWIDTH;
    if (count == 3)
        flags |= VGLYPH_THIRDWIDTH;
    int width = 0;
    for (int i = 0; i < count; i++) {
        int left, top, advance;
        if (font_load_glyph(font, tcy_glyph(font, static_cast<unsigned char>(ascii[i]), flags), &left, &top, &advance))
            width += advance;
    }
    return width;
}

void vfont_draw_tcy(Font *font, PixBuf *pixbuf, int x, int y, const char *ascii, int count, uint32_t colour,
                    uint32_t flags)
{
    if (!font || !pixbuf || !ascii || count <= 0)
        return;
    if (count == 2)
        flags |= VGLYPH_HALFWIDTH;
    if (count == 3)
        flags |= VGLYPH_THIRDWIDTH | VGLYPH_HALFWIDTH;
    PixBufGlyphTarget target = pixbuf_glyph_target(pixbuf, colour);
    int pen = x;
    for (int i = 0; i < count; i++) {
        VGlyph g;
        uint32_t glyph = tcy_glyph(font, static_cast<unsigned char>(ascii[i]), flags);
        if (!vfont_load_glyph(font, glyph, 0, &g))
            continue;
        pixbuf_draw_glyph_bitmap(pixbuf, pen + g.left, y + g.top, &font->face->glyph->bitmap,
                                 font->draw_flags & FONTDRAW_BGR, &target);
        pen += g.h_advance;
    }
}
