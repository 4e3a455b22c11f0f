// Vertical advances of characters, with the kana advance cache of ruby.
#include "toolkit/graphics/vfont.h"

namespace {

bool is_kana(uint32_t cp) { return cp >= VFONT_KANA_FIRST && cp <= VFONT_KANA_LAST; }

} // namespace

// False means only that no full-em advance has been noted, not that the character is narrower.
bool vfont_kana_cached(const Font *font, uint32_t cp)
{
    const VerticalFontData *data = vfont_data(font);
    if (!data || !is_kana(cp))
        return false;
    uint32_t i = cp - VFONT_KANA_FIRST;
    // One bit per kana: offset 37 from the first is bit 5 of word 1.
    return data->kana_full[i / 32] & (1u << (i % 32));
}

int vfont_chars_advance(Font *font, const uint32_t *cps, int count, uint32_t flags)
{
    if (!font || !cps || count <= 0)
        return 0;
    VerticalFontData *data = vfont_data(font);
    int total = 0;
    for (int i = 0; i < count; i++) {
        uint32_t cp = cps[i];
        // The bits do not record flags, so calls without the ruby flag neither read nor set them.
        bool cacheable = (flags & VGLYPH_RUBY) && data && is_kana(cp);
        if (cacheable && vfont_kana_cached(font, cp)) {
            total += font->pixel_size;
            continue;
        }
        const int advance = vfont_char_advance(font, cp, flags);
        total += advance;
        // A bit can only stand for an advance of exactly pixel_size; kana with another advance are
        // measured again on each call.
        if (cacheable && advance == font->pixel_size) {
            uint32_t k = cp - VFONT_KANA_FIRST;
            data->kana_full[k / 32] |= 1u << (k % 32);
        }
    }
    return total;
}
