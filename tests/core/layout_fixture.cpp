/*
 * Lays out test documents with fixed glyph measures, so that expected positions are whole numbers.
 * The constructor builds a context over the text it takes in, with these operations in place of
 * real fonts; layout() then fills the page list from that context. The drawing operations paint
 * nothing, so pages can also be drawn without a font.
 */
#include "tests/core/layout_fixture.h"

#include "toolkit/graphics/vfont.h"

namespace {

// The ruby flag is tested first, so a reading is 5 per character whatever the font. Sideways ASCII
// is half the font size: five letters at size 10 are 25. A null font counts as size 10.
int fixedAdvance(Font *font, const uint32_t *cps, int count, uint32_t flags)
{
    // A font that tells its size (the larger one of a test) is that long.
    const int size = font && font->pixel_size > 0 ? font->pixel_size : FS;
    int total = 0;
    for (int i = 0; i < count; i++) {
        if (flags & VGLYPH_RUBY)
            total += FS / 2;
        else if ((flags & VGLYPH_SIDEWAYS) && cps[i] < 0x80)
            total += size / 2;
        else
            total += size;
    }
    return total;
}
int fixedTcyWidth(Font *, const char *, int count, uint32_t) { return count * FS / 2; }
int noDrawChars(Font *, PixBuf *, int, int, const uint32_t *, int, uint32_t, uint32_t) { return 0; }
void noDrawTcy(Font *, PixBuf *, int, int, const char *, int, uint32_t, uint32_t) { }
void noDrawU32(Font *, PixBuf *, int, int, uint32_t, uint32_t) { }
void noDrawText(Font *, PixBuf *, int, int, const char *, uint32_t) { }
int noTextWidth(Font *, const char *) { return 0; }
void noVline(PixBuf *, int, int, int, uint32_t) { }
void noPixel(PixBuf *, int, int, uint32_t) { }
uint32_t samePixel(PixBuf *, uint32_t rgb) { return rgb; }

// Filled by position, so the order has to follow the members of GlyphOps.
const GlyphOps FIXED_OPS = {fixedAdvance, fixedTcyWidth, noDrawChars, noDrawTcy, noDrawU32,
                            noDrawText,   noTextWidth,   noVline,     noPixel,   samePixel};

} // namespace

const GlyphOps *fixedGlyphOps() { return &FIXED_OPS; }

LayoutFixture::LayoutFixture(std::vector<uint8_t> text, int32_t chars, int32_t lines, uint8_t pages, uint32_t flags)
    : doc(std::move(text))
{
    LayoutStyle style;
    style.chars = chars;
    style.lines = lines;
    style.linespace = 100; // pitch 2 * FS
    style.pages = pages;
    style.flags = flags;
    LayoutFonts fonts;
    fonts.fsMain = fonts.fsBold = FS;
    fonts.fsRuby = fonts.fsEmphasis = FS / 2;
    // The sets of a new style; fixed metrics instead of its fonts.
    Style defaults;
    styleInitDefault(&defaults, "test");
    initLayoutContextFromStyle(ctx, &defaults, nullptr, fixedGlyphOps());
    // Comes after the defaults so that the given page size and metrics are the ones that stay.
    initLayoutContext(ctx, style, fonts, fixedGlyphOps());
    // text has been moved from; doc holds the bytes now.
    setLayoutText(ctx, doc.data(), doc.size(), list.widthCache);
}

void LayoutFixture::layout() { layoutDocumentWith(&list, ctx, LayoutProgress()); }
