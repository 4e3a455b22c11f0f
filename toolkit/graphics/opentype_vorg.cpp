// VORG: the vertical origin of each glyph, with a default for the rest.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

// The output is reset first, so after a failed parse no values from an earlier table remain.
int vorg_parse(const uint8_t *table, size_t length, VertOrigins *out)
{
    *out = VertOrigins {};
    if ((!table && length) || length > UINT32_MAX)
        return RESULT_MALFORMED;
    const MemReader r(table, length);
    OtVersion version;
    if (!ot_record(r, 0, &version))
        return RESULT_MALFORMED;
    // The version is read on its own before the full header, so a 4-byte table marked 2.0 gives
    // RESULT_INVALID, not RESULT_MALFORMED.
    if (version.major != 1 || version.minor != 0)
        return RESULT_INVALID;
    OtVorgHeader header;
    if (!ot_record(r, 0, &header))
        return RESULT_MALFORMED;
    // The default alone already answers for every glyph.
    out->default_origin = header.default_origin;
    // Set before the records are read: if the list is cut short, the call returns
    // RESULT_MALFORMED, yet vorg_lookup still answers with the default.
    out->present = 1;
    OtArray<OtVertOriginRecord> records;
    if (!ot_counted_array(r, OtVorgHeader::SIZE, &records))
        return RESULT_MALFORMED;
    out->entries.reserve(records.count);
    for (uint32_t i = 0; i < records.count; i++) {
        OtVertOriginRecord rec = records[i];
        out->entries.push_back({rec.glyph, rec.origin_y});
    }
    return RESULT_OK;
}

bool vorg_lookup(const VertOrigins *origins, uint16_t glyph, int *y_out)
{
    if (!origins || !origins->present)
        return false;
    size_t lo = 0;
    size_t hi = origins->entries.size();
    // The range lo to hi excludes hi, and entries must be in ascending glyph order. With glyphs 3,
    // 7 and 9, looking up 8 tries 7, then 9, and falls through to the default.
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        uint16_t g = origins->entries[mid].glyph;
        if (g == glyph) {
            *y_out = origins->entries[mid].origin_y;
            return true;
        }
        if (g < glyph)
            lo = mid + 1;
        else
            hi = mid;
    }
    *y_out = origins->default_origin;
    return true;
}
