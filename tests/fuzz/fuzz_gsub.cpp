// The GSUB reader on a table buffer: scripts, features and single
// substitution maps as the page fonts build them, then the same table read
// as GPOS.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "toolkit/base/result.h"
#include "toolkit/graphics/opentype.h"

namespace {

// Reads the input as a GSUB table, builds and looks up glyph maps, then opens the same bytes as
// GPOS and walks one feature's subtables. This helper gives a null map when the feature is not
// found or not built; otherwise it aborts if the map is over its size limit or its pairs are not
// in ascending order. Null maps go on into merging and lookup, so those are exercised with missing
// features too.
GlyphMapPtr featureMap(OtLayout *layout, uint32_t feature, uint32_t language)
{
    static const uint32_t wanted[] = {ot_tag("hani"), ot_tag("kana"), ot_tag("hang"), 0};
    uint32_t script = 0;
    ot_find_script(layout, wanted, &script);
    OtListRef ref;
    GlyphMapPtr map;
    if (ot_select_feature(layout, script, language, feature, &ref) == RESULT_OK)
        ot_build_single_subst(layout, &ref, &map);
    if (map) {
        if (map->pairs.size() > GLYPH_MAP_MAX_PAIRS)
            std::abort();
        for (size_t i = 1; i < map->pairs.size(); i++)
            if (map->pairs[i - 1].from > map->pairs[i].from)
                std::abort();
    }
    return map;
}

int countSubtable(OtLayout *, int, uint32_t, void *user)
{
    ++*static_cast<int *>(user);
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input size, so a read past the table is caught.
    std::vector<uint8_t> table(data, data + size);
    OtLayout layout;
    if (ot_layout_open(table.data(), table.size(), false, &layout) == RESULT_OK) {
        GlyphMapPtr vert = featureMap(&layout, ot_tag("vert"), 0);
        GlyphMapPtr vrt2 = featureMap(&layout, ot_tag("vrt2"), 0);
        // Merging takes over both maps, so vert and vrt2 are not used after it.
        GlyphMapPtr both = glyph_map_merge(std::move(vrt2), std::move(vert));
        GlyphMapPtr ruby = featureMap(&layout, ot_tag("ruby"), ot_tag("JAN "));
        // Glyph numbers from both ends of the 16-bit range, so lookups also miss before the first
        // pair and after the last.
        for (uint32_t g : {0u, 1u, 2u, 100u, 0xFFFFu}) {
            glyph_map_lookup(both.get(), uint16_t(g));
            glyph_map_lookup(ruby.get(), uint16_t(g));
        }
        for (uint32_t feature : {ot_tag("hwid"), ot_tag("twid"), ot_tag("nlck")})
            featureMap(&layout, feature, 0);
        ot_layout_close(&layout);
    }
    // The flag selects GPOS. It does not depend on the GSUB pass, so a table refused there is
    // still tried here.
    if (ot_layout_open(table.data(), table.size(), true, &layout) == RESULT_OK) {
        uint32_t script = 0;
        static const uint32_t latn[] = {ot_tag("latn"), ot_tag("DFLT"), 0};
        ot_find_script(&layout, latn, &script);
        OtListRef ref;
        int n = 0;
        if (ot_select_feature(&layout, script, 0, ot_tag("vkrn"), &ref) == RESULT_OK)
            ot_for_each_subtable(&layout, &ref, countSubtable, &n);
        ot_layout_close(&layout);
    }
    return 0;
}
