#include "tests/core/layout_fixture.h"

#include "reader/core/layout_glyph_flags.h"

namespace {

int fixedAdvance(Font*, const uint32_t* cps, int count, uint32_t flags) {
    int total = 0;
    for (int i = 0; i < count; i++) {
        if (flags & LAYOUT_GLYPH_RUBY)
            total += FS / 2;
        else if ((flags & LAYOUT_GLYPH_SIDEWAYS) && cps[i] < 0x80)
            total += FS / 2;
        else
            total += FS;
    }
    return total;
}
int fixedTcyWidth(Font*, const char*, int count, uint32_t) { return count * FS / 2; }
int noDrawChars(Font*, PixBuf*, int, int, const uint32_t*, int, uint32_t, uint32_t) { return 0; }
void noDrawTcy(Font*, PixBuf*, int, int, const char*, int, uint32_t, uint32_t) {}
void noDrawU32(Font*, PixBuf*, int, int, uint32_t, uint32_t) {}
void noDrawText(Font*, PixBuf*, int, int, const char*, uint32_t) {}
int noTextWidth(Font*, const char*) { return 0; }
void noVline(PixBuf*, int, int, int, uint32_t) {}
void noPixel(PixBuf*, int, int, uint32_t) {}
uint32_t samePixel(PixBuf*, uint32_t rgb) { return rgb; }

const GlyphOps FIXED_OPS = {fixedAdvance, fixedTcyWidth, noDrawChars, noDrawTcy, noDrawU32,
                            noDrawText,   noTextWidth,   noVline,     noPixel,   samePixel};

}  // namespace

const GlyphOps* fixedGlyphOps() { return &FIXED_OPS; }

std::vector<uint32_t> defaultNohead() {
    return {0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019,
            0x3017, 0x3001, 0x3002, 0xFF0C, 0xFF0E, 0x30FB, 0xFF1A, 0xFF1B, 0x0021, 0x003F,
            0xFF01, 0xFF1F, 0x203C, 0x2047, 0x2048, 0x2049, 0x30FD, 0x30FE, 0x309D, 0x309E,
            0x3005, 0x303B, 0x309C, 0x2019, 0x201D, 0x309B, 0x301F, 0x30FC, 0x3041, 0x3043,
            0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1, 0x30A3,
            0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};
}
std::vector<uint32_t> defaultNobottom() {
    return {0xFF3B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E,
            0x3010, 0x3018, 0x3016, 0x301D, 0x2018, 0x201C};
}
std::vector<uint32_t> defaultHanging() { return {0x3001, 0x3002, 0xFF0C, 0xFF0E}; }
std::vector<uint32_t> defaultNosep() { return {0x2026, 0x2025}; }

LayoutFixture::LayoutFixture(std::vector<uint8_t> text, int32_t chars, int32_t lines, uint8_t pages,
                             uint32_t flags)
    : doc(std::move(text)) {
    LayoutStyle style;
    style.chars = chars;
    style.lines = lines;
    style.linespace = 100;  // pitch 2 * FS
    style.pages = pages;
    style.flags = flags;
    LayoutFonts fonts;
    fonts.fsMain = fonts.fsBold = FS;
    fonts.fsRuby = fonts.fsEmphasis = FS / 2;
    initLayoutContext(ctx, style, fonts, fixedGlyphOps());
    setLayoutSets(ctx, defaultNohead(), defaultNobottom(), defaultHanging(), defaultNosep(), {});
    setLayoutText(ctx, doc.data(), doc.size(), list.widthCache);
}

void LayoutFixture::layout() { layoutDocumentWith(&list, ctx, LayoutProgress()); }
