// The subset of OpenType layout that vertical text needs: the GSUB (or GPOS)
// script, language system, feature and lookup lists, single substitutions,
// and the VORG vertical origins. The table bytes stay owned by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/graphics/glyph_map.h"
#include "toolkit/graphics/opentype_records.h"

// One open GSUB or GPOS table.
struct OtLayout {
    MemReader table; // the whole table; records are read at offsets into it
    uint16_t script_list = 0;
    uint16_t feature_list = 0;
    uint16_t lookup_list = 0;
    uint8_t is_gpos = 0;
    OtArray<OtU16> lookups; // the LookupList's offsets, checked when opened
};

// A located list inside the table.
struct OtListRef {
    uint32_t position = 0; // first element, from the start of the table
    uint32_t count = 0;    // element count
    uint32_t owner = 0;    // offset of the table that holds the list
    uint32_t tag = 0;      // tag of the chosen record
    uint16_t extra = 0;    // script: defaultLangSys offset; langsys: requiredFeatureIndex
};

// Called per subtable with its offset in layout->table (an Extension already
// followed to the subtable it points at, lookup_type then being its type);
// a non-zero result ends the walk.
using OtSubtableFunc = int (*)(OtLayout *layout, int lookup_type, uint32_t subtable_offset, void *user);

// Tables of 4 GiB or more are refused: offsets inside are 32-bit.
int ot_layout_open(const uint8_t *table, size_t length, bool is_gpos, OtLayout *out);
void ot_layout_close(OtLayout *layout);

// `wanted` is a zero-terminated array of script tags.
int ot_find_script(OtLayout *layout, const uint32_t *wanted, uint32_t *tag_out);
int ot_select_feature(OtLayout *layout, uint32_t script_tag, uint32_t language_tag, uint32_t feature_tag,
                      OtListRef *out);
int ot_for_each_subtable(OtLayout *layout, const OtListRef *feature, OtSubtableFunc func, void *user);
int ot_build_single_subst(OtLayout *layout, const OtListRef *feature, GlyphMapPtr *out);

struct VertOrigin {
    uint16_t glyph;
    int16_t origin_y;
};

struct VertOrigins {
    std::vector<VertOrigin> entries; // in the table's order
    int16_t default_origin = 0;
    uint8_t present = 0;
};

int vorg_parse(const uint8_t *table, size_t length, VertOrigins *out);
bool vorg_lookup(const VertOrigins *origins, uint16_t glyph, int *y_out);
