// GSUB single substitutions (lookup type 1, formats 1 and 2) collected into
// one sorted GlyphMap per feature.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

namespace {

constexpr int LOOKUP_SINGLE = 1;

// Coverage glyphs and range records examined per map. Real fonts need a few
// tens of thousands; a table built to make the walk run for ever stops here.
constexpr uint32_t WORK_BUDGET = 1u << 22;

struct Builder {
    GlyphMap *map;
    uint32_t work;
};

bool spend(Builder *b, uint32_t n)
{
    if (n > WORK_BUDGET - b->work)
        return false;
    b->work += n;
    return true;
}

void add_pair(Builder *b, uint16_t from, uint16_t to)
{
    if (b->map->pairs.size() < GLYPH_MAP_MAX_PAIRS)
        b->map->pairs.push_back({from, to});
}

bool full(const Builder *b) { return b->map->pairs.size() >= GLYPH_MAP_MAX_PAIRS; }

int single_subst(OtLayout *layout, int lookup_type, uint32_t start, void *user)
{
    if (lookup_type != LOOKUP_SINGLE)
        return 0;
    auto *b = static_cast<Builder *>(user);
    OtReader &r = layout->reader;
    uint16_t format, coverage_offset;
    if (!r.u16(&format) || (format != 1 && format != 2) || !r.u16(&coverage_offset))
        return RESULT_MALFORMED;
    int16_t delta = 0;
    uint16_t substitutes = 0;
    uint32_t substitute_ids = 0;
    if (format == 1) {
        if (!r.s16(&delta))
            return RESULT_MALFORMED;
    } else {
        if (!r.u16(&substitutes) || !r.has(static_cast<uint64_t>(substitutes) * 2))
            return RESULT_MALFORMED;
        substitute_ids = r.pos;
    }
    // The substitute for coverage index `i` of glyph `g`; false past the array.
    auto substitute = [&](uint32_t i, uint16_t g, uint16_t *to) {
        if (format == 1) {
            *to = static_cast<uint16_t>(g + delta);
            return true;
        }
        if (i >= substitutes)
            return false;
        *to = r.u16_at(substitute_ids + i * 2);
        return true;
    };

    uint16_t coverage_format, count;
    if (!r.seek(static_cast<uint64_t>(start) + coverage_offset) || !r.u16(&coverage_format) ||
        (coverage_format != 1 && coverage_format != 2) || !r.u16(&count))
        return RESULT_MALFORMED;
    if (coverage_format == 1) {
        if (!r.has(static_cast<uint64_t>(count) * 2))
            return RESULT_MALFORMED;
        if (!spend(b, count))
            return RESULT_MALFORMED;
        uint32_t glyphs = r.pos;
        for (uint32_t i = 0; i < count && !full(b); i++) {
            uint16_t g = r.u16_at(glyphs + i * 2);
            uint16_t to;
            if (!substitute(i, g, &to))
                return RESULT_MALFORMED;
            add_pair(b, g, to);
        }
        return 0;
    }
    if (!r.has(static_cast<uint64_t>(count) * 6))
        return RESULT_MALFORMED;
    if (!spend(b, count))
        return RESULT_MALFORMED;
    uint32_t ranges = r.pos;
    for (uint32_t i = 0; i < count && !full(b); i++) {
        uint32_t rec = ranges + i * 6;
        uint16_t first = r.u16_at(rec);
        uint16_t last = r.u16_at(rec + 2);
        uint16_t base = r.u16_at(rec + 4);
        if (last < first)
            continue;
        if (!spend(b, static_cast<uint32_t>(last - first) + 1))
            return RESULT_MALFORMED;
        for (uint32_t g = first; g <= last && !full(b); g++) {
            uint16_t to;
            if (!substitute(base + (g - first), static_cast<uint16_t>(g), &to))
                return RESULT_MALFORMED;
            add_pair(b, static_cast<uint16_t>(g), to);
        }
    }
    return 0;
}

} // namespace

int ot_build_single_subst(OtLayout *layout, const OtListRef *feature, GlyphMapPtr *out)
{
    out->reset();
    auto map = std::make_unique<GlyphMap>();
    map->pairs.reserve(512);
    Builder b {map.get(), 0};
    int rc = ot_for_each_subtable(layout, feature, single_subst, &b);
    if (rc != 0)
        return rc;
    map->pairs.shrink_to_fit();
    glyph_map_sort(map.get());
    *out = std::move(map);
    return RESULT_OK;
}
