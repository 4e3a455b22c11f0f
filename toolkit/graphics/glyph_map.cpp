// Glyph substitution maps: sorting, bisection lookup and merging.
#include "toolkit/graphics/glyph_map.h"

#include <algorithm>

// The sort is stable, so pairs with the same `from` keep their order. glyph_map_lookup and map_has
// bisect, so this must run after pairs are appended and before either is used.
void glyph_map_sort(GlyphMap *map)
{
    if (!map)
        return;
    std::stable_sort(map->pairs.begin(), map->pairs.end(),
                     [](const GlyphPair &a, const GlyphPair &b) { return a.from < b.from; });
}

uint16_t glyph_map_lookup(const GlyphMap *map, uint16_t glyph)
{
    if (!map)
        return glyph;
    // The candidates are the half-open range [lo, hi), which shrinks on each pass; an empty map
    // skips the loop and gives the glyph back.
    size_t lo = 0;
    size_t hi = map->pairs.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        uint16_t from = map->pairs[mid].from;
        if (from == glyph)
            return map->pairs[mid].to;
        if (from < glyph)
            lo = mid + 1;
        else
            hi = mid;
    }
    return glyph;
}

namespace {

bool map_has(const GlyphMap &map, uint16_t glyph)
{
    auto it = std::lower_bound(map.pairs.begin(), map.pairs.end(), glyph,
                               [](const GlyphPair &p, uint16_t g) { return p.from < g; });
    return it != map.pairs.end() && it->from == glyph;
}

} // namespace

GlyphMapPtr glyph_map_merge(GlyphMapPtr first, GlyphMapPtr second)
{
    if (!first)
        return second;
    if (!second)
        return first;
    std::vector<GlyphPair> rest;
    for (const GlyphPair &p : second->pairs) {
        // map_has bisects `first`, which must therefore be sorted and not yet moved from.
        if (p.from != 0 && !map_has(*first, p.from))
            rest.push_back(p);
    }
    if (rest.empty())
        return first;
    auto merged = std::make_unique<GlyphMap>();
    // The min keeps the unsigned subtraction from wrapping: 65530 pairs in `first` leave room for
    // 5, and 65535 or more leave none.
    size_t room = GLYPH_MAP_MAX_PAIRS - std::min<size_t>(first->pairs.size(), GLYPH_MAP_MAX_PAIRS);
    if (rest.size() > room)
        rest.resize(room);
    merged->pairs.reserve(first->pairs.size() + rest.size());
    merged->pairs = std::move(first->pairs);
    merged->pairs.insert(merged->pairs.end(), rest.begin(), rest.end());
    glyph_map_sort(merged.get());
    return merged;
}
