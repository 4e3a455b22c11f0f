// Sorted glyph-to-glyph substitution maps built from OpenType single
// substitutions. A missing map (null) behaves as the identity.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct GlyphPair {
    uint16_t from;
    uint16_t to;
};

// At most GLYPH_MAP_MAX_PAIRS pairs, sorted by `from` in ascending order.
struct GlyphMap {
    std::vector<GlyphPair> pairs;

    uint16_t count() const { return static_cast<uint16_t>(pairs.size()); }
};

using GlyphMapPtr = std::unique_ptr<GlyphMap>;

constexpr uint32_t GLYPH_MAP_MAX_PAIRS = 65535;

// Sorts the pairs of `map` by their from glyph.
void glyph_map_sort(GlyphMap *map);

// The substitute of `glyph`, or `glyph` itself when the map has none.
uint16_t glyph_map_lookup(const GlyphMap *map, uint16_t glyph);

// Merges two maps, consuming both. For a glyph in both maps the first map's
// substitute wins; pairs of the second map from glyph 0 are dropped.
GlyphMapPtr glyph_map_merge(GlyphMapPtr first, GlyphMapPtr second);
