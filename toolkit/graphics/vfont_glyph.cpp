// Loading characters and glyphs in vertical layout: the vert substitution,
// sideways turning, ruby and NLC forms, line characters stretched down their
// advance, synthetic bold, squeezed horizontal runs, embedded bitmaps.
#include "toolkit/graphics/vfont.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Where an outline goes in its cell besides the vertical origin.
struct Placement {
    bool turn = false;          // a quarter turn clockwise
    bool fill = false;          // stretched along the column over the whole advance
    FT_Fixed x_scale = 0x10000; // horizontal scale of an upright outline (16.16)
    FT_Pos x_shift = 0;         // then moved right by this much (26.6)
};

constexpr uint32_t LINE_CHARS[] = {0x2014, 0x2015, 0x2500, 0x2501, 0x2E3A, 0x2E3B};

// Height of the centre of the em box above the baseline in font units: the
// middle between the typographic ascender and descender, which CJK fonts set
// to their ideographic em box, else between the face's ascender and
// descender.
FT_Pos em_box_centre(FT_Face face)
{
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->sTypoAscender > os2->sTypoDescender)
        return (os2->sTypoAscender + os2->sTypoDescender) / 2;
    return (face->ascender + face->descender) / 2;
}

// Thickens the outline by a 24th of the em, as FreeType's own emboldening of
// glyph slots does, keeping it centred where it was.
void embolden(FT_Face face, FT_Outline *outline)
{
    const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
    FT_Outline_EmboldenXY(outline, strength, strength);
    FT_Outline_Translate(outline, -strength / 2, -strength / 2);
}

// Stretches the outline along the column so that its ink runs from the top
// of the cell (y = 0) down to the advance, edges on whole pixels.
void fill_advance(FT_Outline *outline, int advance)
{
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    const FT_Pos height = box.yMax - box.yMin;
    if (height <= 0 || advance <= 0)
        return;
    FT_Outline_Translate(outline, 0, -box.yMax);
    FT_Matrix stretch {0x10000, 0, 0, FT_DivFix(static_cast<FT_Long>(advance) * 64, height)};
    FT_Outline_Transform(outline, &stretch);
}

bool load_glyph(Font *font, uint32_t glyph, uint32_t flags, const Placement &place, VGlyph *out)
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
    const VerticalFontData *data = vfont_data(font);
    const bool synthetic_bold = data && data->synthetic_bold;
    out->h_advance = font_round_26_6(slot->metrics.horiAdvance);

    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if ((font->draw_flags & FONTDRAW_EMBOLDEN) || synthetic_bold) {
            FT_GlyphSlot_Own_Bitmap(slot);
            FT_Bitmap_Embolden(font->system->library, &slot->bitmap, 64, 0);
        }
        out->flags |= VGLYPH_BITMAP;
        int h = font->pixel_size / 2;
        if (flags & VGLYPH_SIDEWAYS) {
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

    FT_Outline *outline = &slot->outline;
    const FT_Size_Metrics &size = face->size->metrics;
    // Synthetic bold takes the place of the lighter emboldening that
    // fontconfig may ask for, rather than adding to it.
    if (synthetic_bold)
        embolden(face, outline);
    else if (font->draw_flags & FONTDRAW_EMBOLDEN)
        FT_Outline_Embolden(outline, 32);
    if (font->draw_flags & FONTDRAW_MATRIX)
        FT_Outline_Transform(outline, &font->matrix);
    if (place.turn) {
        // (x, y) -> (y, -x): a quarter turn clockwise about the horizontal
        // origin, the baseline then running down the column; the centre of
        // the em box goes to the middle of the column, as vertical
        // alternates of rotated glyphs are drawn.
        FT_Matrix quarter {0, 0x10000, -0x10000, 0};
        FT_Outline_Transform(outline, &quarter);
        const FT_Pos centre = FT_MulFix(em_box_centre(face), size.y_scale);
        FT_Outline_Translate(outline, static_cast<FT_Pos>(font->pixel_size) * 32 - centre, 0);
    } else {
        int origin_y = face->ascender;
        if (data && glyph <= 0xffff)
            vorg_lookup(&data->vorg, static_cast<uint16_t>(glyph), &origin_y);
        FT_Outline_Translate(outline, 0, FT_MulFix(-origin_y, size.y_scale));
        if (place.x_scale != 0x10000) {
            FT_Matrix squeeze {place.x_scale, 0, 0, 0x10000};
            FT_Outline_Transform(outline, &squeeze);
        }
        if (place.x_shift)
            FT_Outline_Translate(outline, place.x_shift, 0);
    }
    out->advance = place.turn ? out->h_advance : font_round_26_6(slot->advance.y);
    if (place.fill)
        fill_advance(outline, out->advance);
    if (FT_Render_Glyph(slot, font->render_mode) != 0)
        return false;
    out->left = slot->bitmap_left;
    out->top = -slot->bitmap_top;
    return true;
}

} // namespace

bool vfont_is_line_char(uint32_t cp)
{
    for (uint32_t c : LINE_CHARS)
        if (c == cp)
            return true;
    return false;
}

bool vfont_load_char(Font *font, uint32_t cp, uint32_t flags, VGlyph *out)
{
    if (!font) {
        *out = VGlyph {};
        return false;
    }
    const VerticalFontData *data = vfont_data(font);
    const bool sideways = flags & VGLYPH_SIDEWAYS;
    const uint32_t glyph = FT_Get_Char_Index(font->face, cp);
    uint32_t g = glyph;
    bool vertical_form = false;
    if (data && glyph <= 0xffff) {
        // The forms of vert are upright ones for vertical text; a sideways
        // character takes them only from a font with vrt2, whose forms are
        // turned already. Without vrt2 the horizontal glyph is turned here,
        // as in every other font.
        if (!sideways || data->has_vrt2) {
            g = glyph_map_lookup(data->vert_map.get(), static_cast<uint16_t>(glyph));
            vertical_form = g != glyph;
        }
        if (sideways && vertical_form)
            flags |= VGLYPH_SUBSTITUTED;
        if (flags & VGLYPH_NLC)
            g = glyph_map_lookup(data->nlck_map.get(), static_cast<uint16_t>(g));
        if (flags & VGLYPH_RUBY)
            g = glyph_map_lookup(data->ruby_map.get(), static_cast<uint16_t>(g));
    }
    Placement place;
    place.fill = (flags & VGLYPH_LINE) || vfont_is_line_char(cp);
    place.turn = sideways ? !vertical_form : place.fill && !vertical_form;
    return load_glyph(font, g, flags, place, out);
}

bool vfont_load_glyph(Font *font, uint32_t glyph, uint32_t flags, VGlyph *out)
{
    Placement place;
    place.turn = (flags & VGLYPH_SIDEWAYS) && !(flags & VGLYPH_SUBSTITUTED);
    return load_glyph(font, glyph, flags, place, out);
}

bool vfont_load_glyph_squeezed(Font *font, uint32_t glyph, FT_Fixed x_scale, FT_Pos x_shift, VGlyph *out)
{
    Placement place;
    place.x_scale = x_scale;
    place.x_shift = x_shift;
    return load_glyph(font, glyph, 0, place, out);
}
