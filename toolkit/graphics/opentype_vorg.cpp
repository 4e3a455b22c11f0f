// VORG: the vertical origin of each glyph, with a default for the rest.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

int vorg_parse(const uint8_t *table, size_t length, VertOrigins *out)
{
    *out = VertOrigins {};
    OtReader r;
    if (!ot_reader_init(&r, table, length))
        return RESULT_MALFORMED;
    uint32_t version;
    if (!r.u32(&version))
        return RESULT_MALFORMED;
    if (version != 0x00010000)
        return RESULT_INVALID;
    int16_t default_origin;
    if (!r.s16(&default_origin))
        return RESULT_MALFORMED;
    out->default_origin = default_origin;
    out->present = 1;
    uint16_t count;
    if (!r.u16(&count) || !r.has(static_cast<uint64_t>(count) * 4))
        return RESULT_MALFORMED;
    out->entries.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        uint32_t at = r.pos + i * 4;
        out->entries.push_back({r.u16_at(at), static_cast<int16_t>(r.u16_at(at + 2))});
    }
    return RESULT_OK;
}

bool vorg_lookup(const VertOrigins *origins, uint16_t glyph, int *y_out)
{
    if (!origins || !origins->present)
        return false;
    size_t lo = 0;
    size_t hi = origins->entries.size();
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
