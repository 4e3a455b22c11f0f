// Short horizontal runs inside a vertical line (tate-chu-yoko) with their
// half- and third-width forms, squeezed to the em when still too wide.
#include "toolkit/graphics/vfont.h"

#include <algorithm>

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

// Substitution flags of a run of `count` characters: a pair takes half-width
// forms, three take third-width ones (half-width where a character has none),
// longer runs half-width forms. Measuring and drawing use the same glyphs.
uint32_t run_flags(int count, uint32_t flags)
{
    if (count == 3)
        return flags | VGLYPH_THIRDWIDTH | VGLYPH_HALFWIDTH;
    if (count >= 2)
        return flags | VGLYPH_HALFWIDTH;
    return flags;
}

// Rounded horizontal advance of a glyph; 0 when it cannot be loaded.
int advance_of(Font *font, uint32_t glyph)
{
    if (FT_Load_Glyph(font->face, glyph, font->load_flags) != 0)
        return 0;
    return font_round_26_6(font->face->glyph->advance.x);
}

// Width of the run set solid in its chosen forms.
int natural_width(Font *font, const char *ascii, int count, uint32_t flags)
{
    int width = 0;
    for (int i = 0; i < count; i++)
        width += advance_of(font, tcy_glyph(font, static_cast<unsigned char>(ascii[i]), flags));
    return width;
}

} // namespace

int vfont_tcy_width(Font *font, const char *ascii, int count, uint32_t flags)
{
    if (!font || !ascii || count <= 0)
        return 0;
    int *kept = vfont_tcy_width_slot(font, ascii, count, flags);
    if (kept && *kept >= 0)
        return *kept;
    const int width = natural_width(font, ascii, count, run_flags(count, flags));
    const int squeezed = std::min(width, std::max(font->pixel_size, 1));
    if (kept)
        *kept = squeezed;
    return squeezed;
}

void vfont_draw_tcy(Font *font, PixBuf *pixbuf, int x, int y, const char *ascii, int count, uint32_t colour,
                    uint32_t flags)
{
    if (!font || !pixbuf || !ascii || count <= 0)
        return;
    flags = run_flags(count, flags);
    // A run wider than the em is squeezed to it; the pen then moves in
    // fractions of a pixel, which each outline takes as a shift.
    const int width = natural_width(font, ascii, count, flags);
    const int em = std::max(font->pixel_size, 1);
    const FT_Fixed scale = width > em ? FT_DivFix(em, width) : 0x10000;
    PixBufGlyphTarget target = pixbuf_glyph_target(pixbuf, colour);
    FT_Pos pen = 0; // 26.6, from x
    for (int i = 0; i < count; i++) {
        const uint32_t glyph = tcy_glyph(font, static_cast<unsigned char>(ascii[i]), flags);
        const int advance = advance_of(font, glyph);
        VGlyph g;
        if (vfont_load_glyph_squeezed(font, glyph, scale, pen & 63, &g))
            pixbuf_draw_glyph_bitmap(pixbuf, x + static_cast<int>(pen >> 6) + g.left, y + g.top,
                                     &font->face->glyph->bitmap, font->draw_flags & FONTDRAW_BGR, &target);
        pen += FT_MulFix(static_cast<FT_Long>(advance) * 64, scale);
    }
}
