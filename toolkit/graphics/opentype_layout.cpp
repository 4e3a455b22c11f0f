// GSUB/GPOS header, ScriptList, LangSys and FeatureList selection, and the
// walk over the subtables of a feature's lookups.
#include "toolkit/graphics/opentype.h"

#include "toolkit/base/result.h"

namespace {

// The walk over lookups and subtables visits at most this many subtables;
// a feature that lists more (for instance one lookup thousands of times) is
// refused as malformed.
constexpr uint32_t MAX_SUBTABLE_VISITS = 65536;

// Opens a GSUB or GPOS table and finds its way from a script and language to the subtables of a
// feature. ot_layout_open must succeed first, as it records the list offsets the other functions
// start from. ot_select_feature goes through script, language system and feature list to an
// OtListRef naming the feature's lookup indices, and ot_for_each_subtable follows those to the
// subtables and calls back for each. Offsets are relative to the structure that holds them, so
// each step adds its own base.
constexpr uint16_t EXTENSION_GSUB = 7;
constexpr uint16_t EXTENSION_GPOS = 9;
constexpr uint32_t TAG_DFLT = ot_tag("DFLT");

// The ScriptList's records; a list without any is malformed.
bool script_records(const OtLayout *layout, OtArray<OtScriptRecord> *records)
{
    return ot_counted_array(layout->table, layout->script_list, records) && records->count > 0;
}

// Script table offset chosen for `script_tag` (or DFLT, or the first).
int locate_script(const OtLayout *layout, uint32_t script_tag, uint32_t *script_offset, uint32_t *tag)
{
    OtArray<OtScriptRecord> records;
    if (!script_records(layout, &records))
        return RESULT_MALFORMED;
    // Negative means not found; the tests below keep the first record when a tag is repeated.
    int chosen = -1;
    int dflt = -1;
    for (uint32_t i = 0; i < records.count; i++) {
        uint32_t t = records[i].tag;
        if (t == script_tag && chosen < 0)
            chosen = static_cast<int>(i);
        if (t == TAG_DFLT && dflt < 0)
            dflt = static_cast<int>(i);
    }
    // Asked for kana in a table with only latn and DFLT, this picks DFLT; without DFLT it would
    // pick latn. Record 0 exists because script_records refuses an empty list.
    if (chosen < 0)
        chosen = dflt >= 0 ? dflt : 0;
    OtScriptRecord rec = records[static_cast<uint32_t>(chosen)];
    *tag = rec.tag;
    *script_offset = layout->script_list + rec.script;
    return RESULT_OK;
}

// The LangSys table offset for `language_tag`: its record, else the
// default LangSys, else the first record; false when the script has none.
bool locate_langsys(const OtArray<OtLangSysRecord> &records, const OtScriptHeader &script, uint32_t script_offset,
                    uint32_t language_tag, uint64_t *langsys)
{
    for (uint32_t i = 0; i < records.count; i++) {
        OtLangSysRecord rec = records[i];
        if (rec.tag == language_tag) {
            *langsys = script_offset + rec.langsys;
            return true;
        }
    }
    // Offset zero means the script has no default, not a table at its own start.
    if (script.default_langsys != 0) {
        *langsys = script_offset + script.default_langsys;
        return true;
    }
    if (records.count > 0) {
        *langsys = script_offset + records[0].langsys;
        return true;
    }
    return false;
}

} // namespace

int ot_layout_open(const uint8_t *table, size_t length, bool is_gpos, OtLayout *out)
{
    // The upper bound is what lets in-table offsets be held in 32 bits. A null table of length
    // zero passes here and is refused when the version is read.
    if ((!table && length) || length > UINT32_MAX)
        return RESULT_UNSUPPORTED;
    // Filled locally and copied out at the end, so a failed open leaves the caller's layout as it
    // was.
    OtLayout layout;
    layout.table = MemReader(table, length);
    OtVersion version;
    // Read apart from the full header so that another major version is reported as unsupported,
    // not malformed.
    if (!ot_record(layout.table, 0, &version) || version.major != 1)
        return RESULT_UNSUPPORTED;
    OtLayoutHeader header;
    if (!ot_record(layout.table, 0, &header))
        return RESULT_MALFORMED;
    layout.script_list = header.script_list;
    layout.feature_list = header.feature_list;
    layout.lookup_list = header.lookup_list;
    // The Lookup offsets are checked here once; the walk reads them freely.
    if (!ot_counted_array(layout.table, layout.lookup_list, &layout.lookups))
        return RESULT_MALFORMED;
    layout.is_gpos = is_gpos ? 1 : 0;
    *out = layout;
    return RESULT_OK;
}

void ot_layout_close(OtLayout *layout)
{
    // Only forgets the offsets and the view of the table; the bytes remain the caller's to
    // release.
    if (layout)
        *layout = OtLayout {};
}

int ot_find_script(OtLayout *layout, const uint32_t *wanted, uint32_t *tag_out)
{
    *tag_out = 0;
    OtArray<OtScriptRecord> records;
    if (!script_records(layout, &records))
        return RESULT_MALFORMED;
    // The outer loop follows the caller's list, so its order decides: wanting kana then hani finds
    // kana even if the table lists hani first. There is no fallback to DFLT as in locate_script.
    for (const uint32_t *w = wanted; w && *w; w++) {
        for (uint32_t i = 0; i < records.count; i++) {
            if (records[i].tag == *w) {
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
    const MemReader &table = layout->table;
    *out = OtListRef {};

    uint32_t script_offset, chosen_script;
    int rc = locate_script(layout, script_tag, &script_offset, &chosen_script);
    if (rc != RESULT_OK)
        return rc;
    OtScriptHeader script;
    OtArray<OtLangSysRecord> langsys_records;
    // Each header is read before the array behind it, because its count sets the size of the range
    // to check.
    if (!ot_record(table, script_offset, &script) ||
        !ot_array(table, uint64_t {script_offset} + OtScriptHeader::SIZE, script.langsys_count, &langsys_records))
        return RESULT_MALFORMED;

    uint64_t langsys_offset;
    OtLangSysHeader langsys;
    OtArray<OtU16> feature_indices;
    // A script with neither a default nor any language records ends up here as malformed.
    if (!locate_langsys(langsys_records, script, script_offset, language_tag, &langsys_offset) ||
        !ot_record(table, langsys_offset, &langsys) ||
        !ot_array(table, langsys_offset + OtLangSysHeader::SIZE, langsys.feature_index_count, &feature_indices))
        return RESULT_MALFORMED;

    OtArray<OtFeatureRecord> features;
    if (!ot_counted_array(table, layout->feature_list, &features))
        return RESULT_MALFORMED;
    // Goes through the language system's own indices, not the whole FeatureList, since one tag can
    // occur there several times with different lookups for different languages.
    for (uint32_t i = 0; i < feature_indices.count; i++) {
        uint16_t index = feature_indices[i].value;
        // A bad feature index is passed over, unlike a bad lookup index, which makes
        // ot_for_each_subtable fail.
        if (index >= features.count)
            continue;
        OtFeatureRecord rec = features[index];
        if (rec.tag != feature_tag)
            continue;
        uint32_t feature_offset = layout->feature_list + rec.feature;
        OtFeatureHeader feature;
        OtArray<OtU16> lookup_indices;
        if (!ot_record(table, feature_offset, &feature) ||
            !ot_array(table, uint64_t {feature_offset} + OtFeatureHeader::SIZE, feature.lookup_index_count,
                      &lookup_indices))
            return RESULT_MALFORMED;
        // Points past the header at the first lookup index, where ot_for_each_subtable starts
        // reading.
        out->position = feature_offset + OtFeatureHeader::SIZE;
        out->count = lookup_indices.count;
        out->owner = feature_offset;
        out->tag = feature_tag;
        out->extra = 0;
        return RESULT_OK;
    }
    return RESULT_NOT_FOUND;
}

int ot_for_each_subtable(OtLayout *layout, const OtListRef *feature, OtSubtableFunc func, void *user)
{
    const MemReader &table = layout->table;
    // The number depends on the table: type 7 in GPOS is contextual positioning, not an extension.
    const uint16_t extension = layout->is_gpos ? EXTENSION_GPOS : EXTENSION_GSUB;
    OtArray<OtU16> lookup_indices;
    // Checked again because the reference is a plain struct that comes back through the caller.
    if (!ot_array(table, feature->position, feature->count, &lookup_indices))
        return RESULT_MALFORMED;
    const OtArray<OtU16> &lookups = layout->lookups;
    uint32_t visits = 0;
    for (uint32_t i = 0; i < lookup_indices.count; i++) {
        uint16_t index = lookup_indices[i].value;
        if (index >= lookups.count)
            return RESULT_MALFORMED;
        uint32_t lookup_offset = layout->lookup_list + lookups[index].value;
        OtLookupHeader lookup;
        OtArray<OtU16> subtables;
        if (!ot_record(table, lookup_offset, &lookup) ||
            !ot_array(table, uint64_t {lookup_offset} + OtLookupHeader::SIZE, lookup.subtable_count, &subtables))
            return RESULT_MALFORMED;
        for (uint32_t s = 0; s < subtables.count; s++) {
            // Counts across all lookups of the feature; the 65536th subtable is still visited and
            // the next one is refused.
            if (++visits > MAX_SUBTABLE_VISITS)
                return RESULT_MALFORMED;
            uint64_t start = uint64_t {lookup_offset} + subtables[s].value;
            int passed_type = lookup.type;
            // The extension's offset counts from the extension subtable itself: one at 1000 with
            // offset 70000 leads to 71000. This is how a subtable can lie beyond the reach of a
            // 16-bit offset.
            if (lookup.type == extension) {
                OtExtension ext;
                if (!ot_record(table, start, &ext) || ext.format != 1)
                    return RESULT_MALFORMED;
                passed_type = ext.type;
                start += ext.offset;
            }
            // Makes the cast below lossless, as the table size fits in 32 bits. Only the start is
            // checked, so the callback must check every record it reads.
            if (start >= table.size)
                return RESULT_MALFORMED;
            int rc = func(layout, passed_type, static_cast<uint32_t>(start), user);
            // The callback's own code goes back unchanged, which is how single_subst reports
            // malformed data to ot_build_single_subst.
            if (rc != 0)
                return rc;
        }
    }
    return RESULT_OK;
}
