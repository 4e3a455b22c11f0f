// Record layouts of the parts of the GSUB/GPOS and VORG tables the toolkit
// reads. Each record names its size in bytes and decodes its big-endian
// fields from bytes already known to hold it: ot_record and ot_array check a
// record, or an array of records, against the table once, and the fields
// and elements are then read freely.
#pragma once

#include <cstdint>

#include "toolkit/base/binary.h"
#include "toolkit/base/mem_reader.h"

// Builds a 32-bit OpenType tag from its four characters.
constexpr uint32_t ot_tag(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}

// A 16-bit value in an array: an offset, a glyph id or an index.
struct OtU16 {
    static constexpr uint32_t SIZE = 2;
    uint16_t value;
    static OtU16 read(const uint8_t *p) { return {read_u16_be(p)}; }
};

// The version that starts a GSUB, GPOS or VORG table.
struct OtVersion {
    static constexpr uint32_t SIZE = 4;
    uint16_t major, minor;
    static OtVersion read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2)}; }
};

// GSUB/GPOS header 1.0; version 1.1 adds a FeatureVariations offset after
// it, which is not read.
struct OtLayoutHeader {
    static constexpr uint32_t SIZE = 10;
    OtVersion version;
    uint16_t script_list, feature_list, lookup_list; // from the start of the table
    static OtLayoutHeader read(const uint8_t *p)
    {
        return {OtVersion::read(p), read_u16_be(p + 4), read_u16_be(p + 6), read_u16_be(p + 8)};
    }
};

// ScriptList: a 16-bit count, then the records.
struct OtScriptRecord {
    static constexpr uint32_t SIZE = 6;
    uint32_t tag;
    uint16_t script; // from the start of the ScriptList
    static OtScriptRecord read(const uint8_t *p) { return {read_u32_be(p), read_u16_be(p + 4)}; }
};

// Script table: this header, then langsys_count OtLangSysRecords.
struct OtScriptHeader {
    static constexpr uint32_t SIZE = 4;
    uint16_t default_langsys; // from the start of the Script table, 0 for none
    uint16_t langsys_count;
    static OtScriptHeader read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2)}; }
};

struct OtLangSysRecord {
    static constexpr uint32_t SIZE = 6;
    uint32_t tag;
    uint16_t langsys; // from the start of the Script table
    static OtLangSysRecord read(const uint8_t *p) { return {read_u32_be(p), read_u16_be(p + 4)}; }
};

// LangSys table: this header (after a reserved lookupOrder field), then
// feature_index_count 16-bit feature indices.
struct OtLangSysHeader {
    static constexpr uint32_t SIZE = 6;
    uint16_t required_feature;
    uint16_t feature_index_count;
    static OtLangSysHeader read(const uint8_t *p) { return {read_u16_be(p + 2), read_u16_be(p + 4)}; }
};

// FeatureList: a 16-bit count, then the records.
struct OtFeatureRecord {
    static constexpr uint32_t SIZE = 6;
    uint32_t tag;
    uint16_t feature; // from the start of the FeatureList
    static OtFeatureRecord read(const uint8_t *p) { return {read_u32_be(p), read_u16_be(p + 4)}; }
};

// Feature table: this header (after the featureParams offset), then
// lookup_index_count 16-bit lookup indices.
struct OtFeatureHeader {
    static constexpr uint32_t SIZE = 4;
    uint16_t lookup_index_count;
    static OtFeatureHeader read(const uint8_t *p) { return {read_u16_be(p + 2)}; }
};

// LookupList: a 16-bit count, then that many 16-bit Lookup offsets from the
// start of the LookupList. Lookup table: this header, then subtable_count
// 16-bit subtable offsets from the start of the Lookup.
struct OtLookupHeader {
    static constexpr uint32_t SIZE = 6;
    uint16_t type, flag, subtable_count;
    static OtLookupHeader read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2), read_u16_be(p + 4)}; }
};

// Extension subtable (GSUB lookup type 7, GPOS type 9), format 1.
struct OtExtension {
    static constexpr uint32_t SIZE = 8;
    uint16_t format;
    uint16_t type;   // the lookup type of the subtable it points at
    uint32_t offset; // from the start of this subtable
    static OtExtension read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2), read_u32_be(p + 4)}; }
};

// Single substitution subtable, both formats: format 1 adds delta to every
// covered glyph; format 2 is followed by `count` 16-bit substitutes, one per
// coverage index.
struct OtSingleSubst {
    static constexpr uint32_t SIZE = 6;
    uint16_t format;
    uint16_t coverage; // from the start of the subtable
    uint16_t delta_or_count;
    static OtSingleSubst read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2), read_u16_be(p + 4)}; }
    int16_t delta() const { return static_cast<int16_t>(delta_or_count); }
};

// Coverage table: this header, then `count` 16-bit glyph ids (format 1) or
// `count` OtRangeRecords (format 2).
struct OtCoverageHeader {
    static constexpr uint32_t SIZE = 4;
    uint16_t format, count;
    static OtCoverageHeader read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2)}; }
};

struct OtRangeRecord {
    static constexpr uint32_t SIZE = 6;
    uint16_t first, last;
    uint16_t start_index; // coverage index of `first`
    static OtRangeRecord read(const uint8_t *p) { return {read_u16_be(p), read_u16_be(p + 2), read_u16_be(p + 4)}; }
};

// VORG header, then a 16-bit count and that many OtVertOriginRecords sorted
// by glyph.
struct OtVorgHeader {
    static constexpr uint32_t SIZE = 6;
    OtVersion version; // 1.0
    int16_t default_origin;
    static OtVorgHeader read(const uint8_t *p)
    {
        return {OtVersion::read(p), static_cast<int16_t>(read_u16_be(p + 4))};
    }
};

struct OtVertOriginRecord {
    static constexpr uint32_t SIZE = 4;
    uint16_t glyph;
    int16_t origin_y;
    static OtVertOriginRecord read(const uint8_t *p)
    {
        return {read_u16_be(p), static_cast<int16_t>(read_u16_be(p + 2))};
    }
};

// The record at offset `at` of the table; false when it does not lie inside.
template <typename Record> bool ot_record(const MemReader &table, uint64_t at, Record *out)
{
    if (!table.has_at(at, Record::SIZE))
        return false;
    *out = Record::read(table.start + at);
    return true;
}

// Records known to lie inside their table.
template <typename Record> struct OtArray {
    const uint8_t *first = nullptr;
    uint32_t count = 0;
    Record operator[](uint32_t i) const { return Record::read(first + static_cast<uint64_t>(i) * Record::SIZE); }
};

// `count` records from offset `at`; false when they do not all lie inside.
template <typename Record> bool ot_array(const MemReader &table, uint64_t at, uint32_t count, OtArray<Record> *out)
{
    if (!table.has_at(at, static_cast<uint64_t>(count) * Record::SIZE))
        return false;
    *out = {table.start + at, count};
    return true;
}

// A list that starts with its 16-bit count, the records right after it.
template <typename Record> bool ot_counted_array(const MemReader &table, uint64_t at, OtArray<Record> *out)
{
    OtU16 count;
    return ot_record(table, at, &count) && ot_array(table, at + OtU16::SIZE, count.value, out);
}
