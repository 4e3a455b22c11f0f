// GSUB/GPOS header, ScriptList, LangSys and FeatureList selection, and the
// walk over the subtables of a feature's lookups.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

namespace {

// The walk over lookups and subtables visits at most this many subtables;
// a feature that lists more (for instance one lookup thousands of times) is
// refused as malformed.
constexpr uint32_t MAX_SUBTABLE_VISITS = 65536;

constexpr uint16_t EXTENSION_GSUB = 7;
constexpr uint16_t EXTENSION_GPOS = 9;
constexpr uint32_t TAG_DFLT = ot_tag("DFLT");

// Positions the reader at `at` and reads a 16-bit count followed by
// count * `item` bytes. The list begins right after the count.
bool read_list(OtReader &r, uint64_t at, uint32_t item, uint16_t *count, uint32_t *first)
{
    if (!r.seek(at) || !r.u16(count))
        return false;
    if (!r.has(static_cast<uint64_t>(*count) * item))
        return false;
    *first = r.pos;
    return true;
}

// Script table location chosen for `script_tag` (or DFLT, or the first).
int locate_script(OtLayout *layout, uint32_t script_tag, uint32_t *script_offset, uint32_t *tag)
{
    OtReader &r = layout->reader;
    uint16_t count;
    uint32_t first;
    if (!read_list(r, layout->script_list, 6, &count, &first) || count == 0)
        return RESULT_MALFORMED;
    int chosen = -1;
    int dflt = -1;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t t = r.u32_at(first + i * 6);
        if (t == script_tag && chosen < 0)
            chosen = static_cast<int>(i);
        if (t == TAG_DFLT && dflt < 0)
            dflt = static_cast<int>(i);
    }
    if (chosen < 0)
        chosen = dflt >= 0 ? dflt : 0;
    uint32_t rec = first + static_cast<uint32_t>(chosen) * 6;
    *tag = r.u32_at(rec);
    *script_offset = layout->script_list + r.u16_at(rec + 4);
    return RESULT_OK;
}

} // namespace

int ot_layout_open(const uint8_t *table, size_t length, bool is_gpos, OtLayout *out)
{
    OtLayout layout;
    if (!ot_reader_init(&layout.reader, table, length))
        return RESULT_UNSUPPORTED;
    OtReader &r = layout.reader;
    uint16_t major, minor;
    if (!r.u16(&major) || !r.u16(&minor) || major != 1)
        return RESULT_UNSUPPORTED;
    if (!r.u16(&layout.script_list) || !r.u16(&layout.feature_list) || !r.u16(&layout.lookup_list))
        return RESULT_MALFORMED;
    uint16_t lookups;
    uint32_t first;
    if (!read_list(r, layout.lookup_list, 2, &lookups, &first))
        return RESULT_MALFORMED;
    layout.lookup_count = lookups;
    layout.is_gpos = is_gpos ? 1 : 0;
    r.pos = 0;
    *out = layout;
    return RESULT_OK;
}

void ot_layout_close(OtLayout *layout)
{
    if (layout)
        *layout = OtLayout {};
}

int ot_find_script(OtLayout *layout, const uint32_t *wanted, uint32_t *tag_out)
{
    *tag_out = 0;
    OtReader &r = layout->reader;
    uint16_t count;
    uint32_t first;
    if (!read_list(r, layout->script_list, 6, &count, &first) || count == 0)
        return RESULT_MALFORMED;
    for (const uint32_t *w = wanted; w && *w; w++) {
        for (uint32_t i = 0; i < count; i++) {
            if (r.u32_at(first + i * 6) == *w) {
                *tag_out = *w;
                return RESULT_OK;
            }
        }
    }
    return RESULT_NOT_FOUND;
}

int ot_select_feature(OtLayout *layout, uint32_t script_tag, uint32_t language_tag, uint32_t feature_tag,
                      OtListRef *out)
{
    OtReader &r = layout->reader;
    *out = OtListRef {};

    // Script.
    uint32_t script, chosen_script;
    int rc = locate_script(layout, script_tag, &script, &chosen_script);
    if (rc != RESULT_OK)
        return rc;
    uint16_t default_langsys, langsys_count;
    if (!r.seek(script) || !r.u16(&default_langsys) || !r.u16(&langsys_count) ||
        !r.has(static_cast<uint64_t>(langsys_count) * 6))
        return RESULT_MALFORMED;
    uint32_t records = r.pos;

    // Language system.
    uint64_t langsys = 0;
    bool found = false;
    for (uint32_t i = 0; i < langsys_count && !found; i++) {
        if (r.u32_at(records + i * 6) == language_tag) {
            langsys = script + r.u16_at(records + i * 6 + 4);
            found = true;
        }
    }
    if (!found && default_langsys != 0) {
        langsys = script + default_langsys;
        found = true;
    }
    if (!found && langsys_count > 0) {
        langsys = script + r.u16_at(records + 4);
        found = true;
    }
    if (!found)
        return RESULT_MALFORMED;
    uint16_t required, index_count;
    if (!r.seek(langsys) || !r.has(6) || !r.skip(2) || !r.u16(&required) || !r.u16(&index_count) ||
        !r.has(static_cast<uint64_t>(index_count) * 2))
        return RESULT_MALFORMED;
    uint32_t indices = r.pos;

    // Feature.
    uint16_t feature_count;
    uint32_t feature_records;
    if (!read_list(r, layout->feature_list, 6, &feature_count, &feature_records))
        return RESULT_MALFORMED;
    for (uint32_t i = 0; i < index_count; i++) {
        uint16_t index = r.u16_at(indices + i * 2);
        if (index >= feature_count)
            continue;
        uint32_t rec = feature_records + static_cast<uint32_t>(index) * 6;
        if (r.u32_at(rec) != feature_tag)
            continue;
        uint32_t feature = layout->feature_list + r.u16_at(rec + 4);
        uint16_t lookup_count;
        if (!r.seek(feature) || !r.skip(2) || !r.u16(&lookup_count) || !r.has(static_cast<uint64_t>(lookup_count) * 2))
            return RESULT_MALFORMED;
        out->position = r.pos;
        out->count = lookup_count;
        out->owner = feature;
        out->tag = feature_tag;
        out->extra = 0;
        return RESULT_OK;
    }
    return RESULT_NOT_FOUND;
}

int ot_for_each_subtable(OtLayout *layout, const OtListRef *feature, OtSubtableFunc func, void *user)
{
    OtReader &r = layout->reader;
    const uint16_t extension = layout->is_gpos ? EXTENSION_GPOS : EXTENSION_GSUB;
    if (!r.has_at(feature->position, static_cast<uint64_t>(feature->count) * 2))
        return RESULT_MALFORMED;
    uint32_t visits = 0;
    for (uint32_t i = 0; i < feature->count; i++) {
        uint16_t index = r.u16_at(feature->position + i * 2);
        if (index >= layout->lookup_count)
            return RESULT_MALFORMED;
        // The lookup offsets were checked against the table when it was opened.
        uint32_t lookup = layout->lookup_list + r.u16_at(layout->lookup_list + 2u + index * 2u);
        uint16_t type, flag, subtables;
        if (!r.seek(lookup) || !r.u16(&type) || !r.u16(&flag) || !r.u16(&subtables) ||
            !r.has(static_cast<uint64_t>(subtables) * 2))
            return RESULT_MALFORMED;
        uint32_t offsets = r.pos;
        for (uint32_t s = 0; s < subtables; s++) {
            if (++visits > MAX_SUBTABLE_VISITS)
                return RESULT_MALFORMED;
            uint64_t start = static_cast<uint64_t>(lookup) + r.u16_at(offsets + s * 2);
            int passed_type = type;
            if (type == extension) {
                uint16_t format, ext_type;
                uint32_t ext_offset;
                if (!r.seek(start) || !r.u16(&format) || format != 1 || !r.u16(&ext_type) || !r.u32(&ext_offset))
                    return RESULT_MALFORMED;
                passed_type = ext_type;
                start += ext_offset;
            }
            if (start >= r.length || !r.seek(start))
                return RESULT_MALFORMED;
            int rc = func(layout, passed_type, static_cast<uint32_t>(start), user);
            if (rc != 0)
                return rc;
        }
    }
    return RESULT_OK;
}
