// Loading characters and glyphs in vertical layout: the vert substitution,
// sideways turning, ruby and NLC forms, embedded bitmaps.
#include "toolkit/graphics/vfont.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

bool vfont_load_char(Font *font, uint32_t cp, uint32_t flags, VGlyph *out)
{
    if (!font)
        return false;
    const VerticalFontData *data = vfont_data(font);
    uint32_t glyph = FT_Get_Char_Index(font->face, cp);
    uint32_t g = glyph;
    if (data && glyph <= 0xffff) {
        g = glyph_map_lookup(data->vert_map.get(), static_cast<uint16_t>(glyph));
        if ((flags & VGLYPH_SIDEWAYS) && data->has_vrt2 && g != glyph)
            flags |= VGLYPH_SUBSTITUTED;
        if (flags & VGLYPH_NLC)
            g = glyph_map_lookup(data->nlck_map.get(), static_cast<uint16_t>(g));
        if (flags & VGLYPH_RUBY)
            g = glyph_map_lookup(data->ruby_map.get(), static_cast<uint16_t>(g));
    }
    return vfont_load_glyph(font, g, flags, out);
}

bool vfont_load_glyph(Font *font, uint32_t glyph, uint32_t flags, VGlyph *out)
{
    *out = VGlyph {};
    out->flags = flags;
    out->glyph = glyph;
    if (!font)
        return false;
    FT_Face face = font->face;
    if (FT_Load_Glyph(face, glyph, font->load_flags | FT_LOAD_VERTICAL_LAYOUT) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    const bool sideways = flags & VGLYPH_SIDEWAYS;
    out->h_advance = font_round_26_6(slot->metrics.horiAdvance);

    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (font->draw_flags & FONTDRAW_EMBOLDEN) {
            FT_GlyphSlot_Own_Bitmap(slot);
            FT_Bitmap_Embolden(font->system->library, &slot->bitmap, 64, 0);
        }
        out->flags |= VGLYPH_BITMAP;
        int h = font->pixel_size / 2;
        if (sideways) {
            out->left = slot->bitmap_top;
            out->top = h + slot->bitmap_left;
            out->advance = out->h_advance;
        } else {
            out->left = h + slot->bitmap_left;
            out->top = slot->bitmap_top;
            out->advance = font_round_26_6(slot->advance.y);
        }
        return true;
    }
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        out->advance = font_round_26_6(slot->advance.y);
        return true;
    }

    const VerticalFontData *data = vfont_data(font);
    int origin_y = face->ascender;
    if (data && glyph <= 0xffff)
        vorg_lookup(&data->vorg, static_cast<uint16_t>(glyph), &origin_y);
    if (font->draw_flags & FONTDRAW_EMBOLDEN)
        FT_Outline_Embolden(&slot->outline, 32);
    if (font->draw_flags & FONTDRAW_MATRIX)
        FT_Outline_Transform(&slot->outline, &font->matrix);
    const bool turn = sideways && !(out->flags & VGLYPH_SUBSTITUTED);
    if (turn) {
        // (x, y) -> (y, -x): a quarter turn clockwise about the horizontal origin.
        FT_Matrix quarter {0, 0x10000, -0x10000, 0};
        FT_Outline_Transform(&slot->outline, &quarter);
    } else {
        FT_Outline_Translate(&slot->outline, 0, FT_MulFix(-origin_y, face->size->metrics.y_scale));
    }
    if (FT_Render_Glyph(slot, font->render_mode) != 0)
        return false;
    out->left = slot->bitmap_left;
    out->top = -slot->bitmap_top;
    out->advance = turn ? out->h_advance : font_round_26_6(slot->advance.y);
    return true;
}
