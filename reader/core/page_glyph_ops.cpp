// The glyph and pixel operations of real pages: the vertical glyph layer,
// text drawing into pixel buffers and the buffer's lines and pixels.
#include "reader/core/layout_context.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/vfont.h"

namespace {

// The result is a distance down the column; placeRuby asks for one character at a time with
// VGLYPH_RUBY and stacks readings by it.
int charsAdvance(Font *font, const uint32_t *cps, int count, uint32_t flags)
{
    return vfont_chars_advance(font, cps, count, flags);
}
int tcyWidth(Font *font, const char *chars, int count, uint32_t flags)
{
    return vfont_tcy_width(font, chars, count, flags);
}
int drawChars(Font *font, PixBuf *pb, int x, int y, const uint32_t *cps, int count, uint32_t rgb, uint32_t flags)
{
    return vfont_draw_chars(font, pb, x, y, cps, count, rgb, flags);
}
void drawTcy(Font *font, PixBuf *pb, int x, int y, const char *chars, int count, uint32_t rgb, uint32_t flags)
{
    vfont_draw_tcy(font, pb, x, y, chars, count, rgb, flags);
}
void drawTextU32(Font *font, PixBuf *pb, int x, int y, uint32_t cp, uint32_t rgb)
{
    // The parameter's own address serves as an array of one character, good only during this call.
    pixbuf_draw_text_u32(font, pb, x, y, &cp, 1, rgb);
}
void drawText(Font *font, PixBuf *pb, int x, int y, const char *utf8, uint32_t rgb)
{
    pixbuf_draw_text(font, pb, x, y, utf8, -1, rgb);
}
// The -1 matches drawText, so a caption trimmed by this width is measured over the same text that
// is drawn.
int textWidth(Font *font, const char *utf8) { return font_text_width(font, utf8, -1); }
// Takes a pixel value from rgbToPixel, not the rgb the text calls take.
void vline(PixBuf *pb, int x, int y, int h, uint32_t pixel) { pixbuf_vline(pb, x, y, h, pixel); }
void setPixel(PixBuf *pb, int x, int y, uint32_t pixel) { pixbuf_set_pixel(pb, x, y, pixel); }
uint32_t rgbToPixel(PixBuf *pb, uint32_t rgb) { return pixbuf_rgb_to_pixel(pb, rgb); }

// Entries go by position in GlyphOps; no two share a signature, so swapping two fails to compile.
const GlyphOps PAGE_GLYPH_OPS = {charsAdvance, tcyWidth,  drawChars, drawTcy,  drawTextU32,
                                 drawText,     textWidth, vline,     setPixel, rgbToPixel};

} // namespace

// The table is static and constant, so callers share it and never free it.
const GlyphOps *pageGlyphOps() { return &PAGE_GLYPH_OPS; }
