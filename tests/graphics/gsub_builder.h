// Builds GSUB tables byte by byte for the OpenType reader tests.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/graphics/opentype_records.h"

// A growing big-endian buffer. The appending calls return the buffer itself, so that the fields of
// a record chain in file order.
struct Bytes {
    std::vector<uint8_t> b;

    // Keeps the low 16 bits only: 0x1234 adds 12 34, and 0x10005 would add 00 05 without
    // complaint.
    Bytes &u16(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v >> 8));
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes &u32(uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    Bytes &append(const std::vector<uint8_t> &more)
    {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    // Overwrites two bytes that are already there and does not grow the buffer, so at + 1 must be
    // below size(). It fills in offsets that were written as 0.
    void put16(size_t at, uint32_t v)
    {
        b[at] = static_cast<uint8_t>(v >> 8);
        b[at + 1] = static_cast<uint8_t>(v);
    }
    size_t size() const { return b.size(); }
};

struct TestScript {
    uint32_t tag;
    std::vector<uint16_t> features; // feature indices of the default LangSys
};

// The lookups are indices into the lookup list, written as given and not checked against it.
struct TestFeature {
    uint32_t tag;
    std::vector<uint16_t> lookups;
};

// Each subtable is a finished byte string, such as the functions below return. The type is not
// derived from them: subtables wrapped by extension() need type 7.
struct TestLookup {
    uint16_t type;
    std::vector<std::vector<uint8_t>> subtables;
};

// Single substitution format 1 over a format 1 coverage.
inline std::vector<uint8_t> subst_delta(std::vector<uint16_t> glyphs, int16_t delta)
{
    Bytes s;
    // The coverage follows the three 16-bit header fields, hence offset 6. A negative delta is
    // stored modulo 65536, so -1 becomes 0xffff.
    s.u16(1).u16(6).u16(static_cast<uint16_t>(delta));
    s.u16(1).u16(static_cast<uint32_t>(glyphs.size()));
    for (uint16_t g : glyphs)
        s.u16(g);
    return s.b;
}

// Single substitution format 2 over a format 1 coverage.
inline std::vector<uint8_t> subst_list(std::vector<uint16_t> from, std::vector<uint16_t> to)
{
    Bytes s;
    // Header of 6 bytes plus 2 per substitute: with three substitutes the coverage starts at 12.
    // The glyph at position i of from is replaced by the one at position i of to.
    uint32_t coverage = 6 + 2 * static_cast<uint32_t>(to.size());
    s.u16(2).u16(coverage).u16(static_cast<uint32_t>(to.size()));
    for (uint16_t g : to)
        s.u16(g);
    s.u16(1).u16(static_cast<uint32_t>(from.size()));
    for (uint16_t g : from)
        s.u16(g);
    return s.b;
}

// Both ends belong to the range, and coverage_index is the index of first: after 10-12 at index 0,
// the next range starts at 3.
struct TestRange {
    uint16_t first, last, coverage_index;
};

// Single substitution over a format 2 coverage: format 1 with `delta` when
// `to` is empty, else format 2 with the substitute list `to`.
inline std::vector<uint8_t> subst_ranges(std::vector<TestRange> ranges, int16_t delta, std::vector<uint16_t> to = {})
{
    Bytes s;
    if (to.empty()) {
        s.u16(1).u16(6).u16(static_cast<uint16_t>(delta));
    } else {
        s.u16(2).u16(6 + 2 * static_cast<uint32_t>(to.size())).u16(static_cast<uint32_t>(to.size()));
        for (uint16_t g : to)
            s.u16(g);
    }
    s.u16(2).u16(static_cast<uint32_t>(ranges.size()));
    for (const TestRange &r : ranges)
        s.u16(r.first).u16(r.last).u16(r.coverage_index);
    return s.b;
}

// An Extension Substitution subtable whose extension follows it directly.
inline std::vector<uint8_t> extension(uint16_t format, uint16_t type, std::vector<uint8_t> inner)
{
    Bytes s;
    // The offset counts from the start of this subtable: 2 + 2 + 4 bytes of header make 8.
    s.u16(format).u16(type).u32(8);
    s.append(inner);
    return s.b;
}

// Writes the header, then the script, feature and lookup lists. Offsets go in as 0 and are patched
// once their target's position is known. They are 16 bits wide, so a list or subtable 65536 bytes
// or more from its base would get a truncated offset.
inline std::vector<uint8_t> build_gsub(const std::vector<TestScript> &scripts, const std::vector<TestFeature> &features,
                                       const std::vector<TestLookup> &lookups, uint16_t major = 1, uint16_t minor = 0)
{
    Bytes t;
    t.u16(major).u16(minor).u16(0).u16(0).u16(0);
    if (minor == 1)
        t.u32(0); // FeatureVariations

    // ScriptList: each Script has a default LangSys right after its header.
    size_t script_list = t.size();
    t.put16(4, static_cast<uint32_t>(script_list));
    t.u16(static_cast<uint32_t>(scripts.size()));
    // A record is a 4-byte tag and a 2-byte offset, so the offset of record i lies at i * 6 + 4.
    size_t records = t.size();
    for (const TestScript &s : scripts)
        t.u32(s.tag).u16(0);
    for (size_t i = 0; i < scripts.size(); i++) {
        // Counted from the start of the list, not of the table: with one script it is 2 + 6 = 8.
        t.put16(records + i * 6 + 4, static_cast<uint32_t>(t.size() - script_list));
        t.u16(4).u16(0); // defaultLangSys at +4, no LangSysRecords
        // 0xffff says that no feature is required.
        t.u16(0).u16(0xffff).u16(static_cast<uint32_t>(scripts[i].features.size()));
        for (uint16_t f : scripts[i].features)
            t.u16(f);
    }

    size_t feature_list = t.size();
    t.put16(6, static_cast<uint32_t>(feature_list));
    t.u16(static_cast<uint32_t>(features.size()));
    records = t.size();
    for (const TestFeature &f : features)
        t.u32(f.tag).u16(0);
    for (size_t i = 0; i < features.size(); i++) {
        t.put16(records + i * 6 + 4, static_cast<uint32_t>(t.size() - feature_list));
        t.u16(0).u16(static_cast<uint32_t>(features[i].lookups.size()));
        for (uint16_t l : features[i].lookups)
            t.u16(l);
    }

    size_t lookup_list = t.size();
    t.put16(8, static_cast<uint32_t>(lookup_list));
    t.u16(static_cast<uint32_t>(lookups.size()));
    size_t offsets = t.size();
    for (size_t i = 0; i < lookups.size(); i++)
        t.u16(0);
    for (size_t i = 0; i < lookups.size(); i++) {
        size_t lookup = t.size();
        // Lookup offsets have no tag beside them, so they lie 2 bytes apart.
        t.put16(offsets + i * 2, static_cast<uint32_t>(lookup - lookup_list));
        const TestLookup &l = lookups[i];
        t.u16(l.type).u16(0).u16(static_cast<uint32_t>(l.subtables.size()));
        size_t sub_offsets = t.size();
        for (size_t s = 0; s < l.subtables.size(); s++)
            t.u16(0);
        for (size_t s = 0; s < l.subtables.size(); s++) {
            // Counted from the lookup itself, not from the list: a single subtable lies at 6 + 2 =
            // 8.
            t.put16(sub_offsets + s * 2, static_cast<uint32_t>(t.size() - lookup));
            t.append(l.subtables[s]);
        }
    }
    return t.b;
}
