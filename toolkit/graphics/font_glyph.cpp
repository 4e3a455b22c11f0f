// Horizontal glyph loading, delivery of rendered bitmaps through
// GlyphDrawOps, and whole SFNT tables.
#include "toolkit/graphics/font.h"

#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "toolkit/base/result.h"

// Loads one glyph at a time into the face's glyph slot and hands its rendered pixels to drawing
// callbacks. font_load_glyph leaves the finished bitmap in the slot and reports its offsets from
// the line's top; font_draw_glyph_bitmap reads that same slot, so it must follow a successful load
// with no other load on the face in between. Raw SFNT tables are fetched on their own path,
// measured first and then read.
bool font_load_glyph(Font *font, uint32_t glyph, int *left, int *top, int *advance)
{
    *left = *top = *advance = 0;
    if (!font)
        return false;
    FT_Face face = font->face;
    if (FT_Load_Glyph(face, glyph, font->load_flags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
        if (font->draw_flags & FONTDRAW_EMBOLDEN) {
            // The slot's bitmap may belong to the font driver, so the slot takes its own copy
            // before it is changed. Strengths are in 26.6 units: 64 widens by one pixel, 0 keeps
            // the height.
            FT_GlyphSlot_Own_Bitmap(slot);
            FT_Bitmap_Embolden(font->system->library, &slot->bitmap, 64, 0);
        }
        *top = font->ascender - slot->bitmap_top;
    } else if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Moves the ascender line to y 0, so the matrix below pivots there and top is just the
        // negated bitmap_top. With a 12 pixel ascender, a glyph reaching 9 above the baseline ends
        // at -3, giving top 3, as the bitmap branch computes from 12 - 9.
        FT_Outline_Translate(&slot->outline, 0, FT_MulFix(-face->ascender, face->size->metrics.y_scale));
        if (font->draw_flags & FONTDRAW_EMBOLDEN)
            FT_Outline_Embolden(&slot->outline, 32);
        if (font->draw_flags & FONTDRAW_MATRIX)
            FT_Outline_Transform(&slot->outline, &font->matrix);
        if (FT_Render_Glyph(slot, font->render_mode) != 0)
            return false;
        *top = -slot->bitmap_top;
    }
    *left = slot->bitmap_left;
    *advance = font_round_26_6(slot->advance.x);
    return true;
}

void font_draw_glyph_bitmap(Font *font, int x, int y, const GlyphDrawOps *ops, void *user)
{
    if (!font || !ops)
        return;
    const FT_Bitmap &bm = font->face->glyph->bitmap;
    if (!bm.buffer)
        return;
    const int rows = static_cast<int>(bm.rows);
    const int width = static_cast<int>(bm.width);
    const long pitch = bm.pitch;
    // Address of memory row r counted from the top of the glyph.
    auto row = [&](int r) {
        // A negative pitch means the bottom row comes first in memory: with 3 rows and pitch -4,
        // row 0 starts at byte 8 and row 2 at byte 0.
        long at = pitch >= 0 ? r * pitch : (rows - 1 - r) * -pitch;
        return bm.buffer + at;
    };
    const bool bgr = font->draw_flags & FONTDRAW_BGR;
    switch (bm.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        for (int r = 0; r < rows; r++) {
            const unsigned char *p = row(r);
            for (int c = 0; c < width; c++)
                if (p[c >> 3] & (0x80 >> (c & 7)))
                    ops->pixel(x + c, y + r, user);
        }
        break;
    case FT_PIXEL_MODE_GRAY:
        for (int r = 0; r < rows; r++) {
            const unsigned char *p = row(r);
            for (int c = 0; c < width; c++)
                if (p[c])
                    ops->alpha(x + c, y + r, p[c], user);
        }
        break;
    case FT_PIXEL_MODE_LCD:
        for (int r = 0; r < rows; r++) {
            const unsigned char *p = row(r);
            // Three bytes make one pixel, so width 12 covers 4 pixels.
            for (int c = 0; c < width / 3; c++) {
                int c0 = p[c * 3], c1 = p[c * 3 + 1], c2 = p[c * 3 + 2];
                if (!(c0 | c1 | c2))
                    continue;
                if (bgr)
                    ops->subpixel(x + c, y + r, c2, c1, c0, user);
                else
                    ops->subpixel(x + c, y + r, c0, c1, c2, user);
            }
        }
        break;
    case FT_PIXEL_MODE_LCD_V:
        for (int r = 0; r < rows / 3; r++) {
            const unsigned char *p0 = row(r * 3);
            const unsigned char *p1 = row(r * 3 + 1);
            const unsigned char *p2 = row(r * 3 + 2);
            for (int c = 0; c < width; c++) {
                int c0 = p0[c], c1 = p1[c], c2 = p2[c];
                if (!(c0 | c1 | c2))
                    continue;
                if (bgr)
                    ops->subpixel(x + c, y + r, c2, c1, c0, user);
                else
                    ops->subpixel(x + c, y + r, c0, c1, c2, user);
            }
        }
        break;
    default: break;
    }
}

int font_load_sfnt_table(Font *font, uint32_t tag, std::vector<uint8_t> *out)
{
    out->clear();
    if (!font || !FT_IS_SFNT(font->face))
        return RESULT_UNSUPPORTED;
    FT_ULong length = 0;
    // Without a buffer the call only reports the length, so the limit is checked before memory is
    // allocated.
    if (FT_Load_Sfnt_Table(font->face, tag, 0, nullptr, &length) != 0)
        return RESULT_NOT_FOUND;
    if (length > FONT_SFNT_TABLE_MAX)
        return RESULT_FAILED;
    std::vector<uint8_t> table(length);
    // A table of length 0 needs no second read and succeeds with out empty.
    if (length && FT_Load_Sfnt_Table(font->face, tag, 0, table.data(), &length) != 0)
        return RESULT_FAILED;
    *out = std::move(table);
    return RESULT_OK;
}
