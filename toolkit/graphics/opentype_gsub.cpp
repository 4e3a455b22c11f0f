// GSUB single substitutions (lookup type 1, formats 1 and 2) collected into
// one sorted GlyphMap per feature.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

namespace {

// Turns the single substitutions of one feature into a sorted list of glyph pairs.
// ot_build_single_subst starts the walk in ot_for_each_subtable, which calls single_subst back for
// each subtable; that matches covered glyphs with their substitutes and appends them through the
// shared Builder. Malformed data ends the walk with an error, while a full map just stops growing.
constexpr int LOOKUP_SINGLE = 1;

// Coverage glyphs and range records examined per map. Real fonts need a few
// tens of thousands; a table built to make the walk run for ever stops here.
constexpr uint32_t WORK_BUDGET = 1u << 22;

// Lives for one walk, so work adds up over all subtables of the feature; the map is borrowed from
// ot_build_single_subst.
struct Builder {
    GlyphMap *map;
    uint32_t work;
};

bool spend(Builder *b, uint32_t n)
{
    // work never exceeds the budget, so the subtraction cannot wrap, whereas adding n first could.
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
    // Zero lets the walk go on, so lookups of other types in the same feature are passed over.
    if (lookup_type != LOOKUP_SINGLE)
        return 0;
    auto *b = static_cast<Builder *>(user);
    const MemReader &table = layout->table;
    OtSingleSubst subst;
    if (!ot_record(table, start, &subst) || (subst.format != 1 && subst.format != 2))
        return RESULT_MALFORMED;
    OtArray<OtU16> substitutes;
    // Only format 2 stores an array, right after the header; for format 1 the same field is the
    // delta.
    if (subst.format == 2 &&
        !ot_array(table, uint64_t {start} + OtSingleSubst::SIZE, subst.delta_or_count, &substitutes))
        return RESULT_MALFORMED;
    // The substitute for coverage index `i` of glyph `g`; false past the array.
    auto substitute = [&](uint32_t i, uint16_t g, uint16_t *to) {
        if (subst.format == 1) {
            *to = static_cast<uint16_t>(g + subst.delta());
            // The sum wraps at 16 bits: glyph 65530 with delta 10 becomes 4.
            return true;
        }
        if (i >= substitutes.count)
            return false;
        *to = substitutes[i].value;
        return true;
    };

    // Counted from the start of the subtable, and kept in 64 bits so the sum cannot wrap back into
    // the table.
    const uint64_t coverage_offset = uint64_t {start} + subst.coverage;
    OtCoverageHeader coverage;
    if (!ot_record(table, coverage_offset, &coverage) || (coverage.format != 1 && coverage.format != 2))
        return RESULT_MALFORMED;
    if (coverage.format == 1) {
        OtArray<OtU16> glyphs;
        if (!ot_array(table, coverage_offset + OtCoverageHeader::SIZE, coverage.count, &glyphs) ||
            !spend(b, glyphs.count))
            return RESULT_MALFORMED;
        // In this format a glyph's place in the list is its coverage index.
        for (uint32_t i = 0; i < glyphs.count && !full(b); i++) {
            uint16_t g = glyphs[i].value;
            uint16_t to;
            if (!substitute(i, g, &to))
                return RESULT_MALFORMED;
            add_pair(b, g, to);
        }
        return 0;
    }
    OtArray<OtRangeRecord> ranges;
    if (!ot_array(table, coverage_offset + OtCoverageHeader::SIZE, coverage.count, &ranges) || !spend(b, ranges.count))
        return RESULT_MALFORMED;
    for (uint32_t i = 0; i < ranges.count && !full(b); i++) {
        OtRangeRecord range = ranges[i];
        if (range.last < range.first)
            continue;
        // Charged by full width before any glyph is visited; 64 ranges covering all 65536 glyphs
        // would use up the whole budget.
        if (!spend(b, static_cast<uint32_t>(range.last - range.first) + 1))
            return RESULT_MALFORMED;
        // A 32-bit counter, since a 16-bit one would wrap and never pass a last glyph of 65535.
        for (uint32_t g = range.first; g <= range.last && !full(b); g++) {
            uint16_t to;
            // With first 20 and start_index 7, glyph 23 has coverage index 10.
            if (!substitute(range.start_index + (g - range.first), static_cast<uint16_t>(g), &to))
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
    // The partial map is dropped, and the caller's pointer stays null from the reset above.
    if (rc != 0)
        return rc;
    map->pairs.shrink_to_fit();
    // Pairs arrive in lookup and coverage order, so sorting waits until the last one is in.
    glyph_map_sort(map.get());
    *out = std::move(map);
    return RESULT_OK;
}
