// The pieces of the rendered-glyph cache of page fonts that rendering the
// noted misses of several fonts together shares with the cache itself.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/graphics/vfont.h"

// A character rendered for the cache: the glyph and its bitmap rows, top to
// bottom.
struct VCacheEntry {
    VCachedGlyph glyph;
    std::vector<uint8_t> pixels;
    bool kept = false; // false: not cacheable, load it each time
};

// The character loaded and rendered by vfont_load_char, copied out of the
// font's glyph slot. Both the font's own cache misses and the renderings of
// noted misses come from here, so the two give the same bitmaps.
VCacheEntry vfont_cache_render(Font *font, uint32_t cp, uint32_t flags);

// The characters the font noted while collecting misses (cp << 32 | flags,
// in the order they were first met); collecting ends and the list empties.
std::vector<uint64_t> vfont_cache_take_noted(Font *font);
// Stores an entry rendered for the key (as vfont_cache_render made it for
// the font in its present state) unless the cache holds one already.
void vfont_cache_store(Font *font, uint64_t key, VCacheEntry &&entry);

// vfont_render_noted with the number of threads given (at least one, the
// calling thread), whatever the CPUs and the amount of work.
void vfont_render_noted_on(Font *const *fonts, int count, int threads);
