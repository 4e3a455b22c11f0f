// GSUB single substitutions, GlyphMap and VORG over tables built in the test.
#include <gtest/gtest.h>

#include "tests/graphics/gsub_builder.h"
#include "toolkit/base/result.h"
#include "toolkit/graphics/opentype.h"

namespace {

// Checks how glyph substitutions for vertical text are read from GSUB tables, how two glyph maps
// are merged, and how vertical origins are read from a VORG table. The tables are byte vectors put
// together by the tests, so a case can place a wrong count or offset at a known position.
// build_feature runs the whole GSUB sequence, from opening the layout to closing it, while
// ScriptChoice calls the steps one by one. A successful build hands over a map; a refused table
// must leave the map pointer null, and the damaged-table tests are built around that rule.
constexpr uint32_t HANI = ot_tag("hani");
constexpr uint32_t KANA = ot_tag("kana");
constexpr uint32_t LATN = ot_tag("latn");
constexpr uint32_t VERT = ot_tag("vert");
constexpr uint32_t VRT2 = ot_tag("vrt2");

using Pairs = std::vector<std::pair<uint16_t, uint16_t>>;

// A null map gives an empty list, the same as a map without pairs, so tests that must tell the two
// apart check the pointer as well.
Pairs pairs_of(const GlyphMap *map)
{
    Pairs out;
    if (map)
        for (const GlyphPair &p : map->pairs)
            out.emplace_back(p.from, p.to);
    return out;
}

// The page fonts' sequence: script, default language system, feature, map.
int build_feature(const std::vector<uint8_t> &table, uint32_t feature, GlyphMapPtr *map)
{
    // Clearing the caller's map first lets one variable serve several calls: after a failure it
    // cannot still hold the map of an earlier table.
    map->reset();
    OtLayout layout;
    int rc = ot_layout_open(table.data(), table.size(), false, &layout);
    if (rc != RESULT_OK)
        return rc;
    // The list is in order of preference and ends at the 0, which is the only mark of its length.
    static const uint32_t wanted[] = {HANI, KANA, ot_tag("hang"), 0};
    uint32_t script = 0;
    // The result is ignored on purpose of the sequence: with none of the wanted scripts present
    // the tag is 0, and ot_select_feature then falls back to the first script record.
    ot_find_script(&layout, wanted, &script);
    OtListRef ref;
    rc = ot_select_feature(&layout, script, 0, feature, &ref);
    if (rc == RESULT_OK)
        rc = ot_build_single_subst(&layout, &ref, map);
    // Reached whether or not the feature was found, so an opened layout is closed on both paths.
    ot_layout_close(&layout);
    return rc;
}

// Builds the smallest useful chain: one script listing feature 0, a vert feature listing lookup 0,
// and a type 1 lookup with one subtable. The subtable's bytes come last in the table, which
// bad_cases needs to find its offsets.
std::vector<uint8_t> one_lookup(std::vector<uint8_t> subtable, uint32_t script = HANI)
{
    return build_gsub({{script, {0}}}, {{VERT, {0}}}, {{1, {std::move(subtable)}}});
}

struct SubstCase {
    const char *name;
    std::vector<uint8_t> subtable;
    Pairs expected;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const SubstCase &c, std::ostream *os) { *os << c.name; }

class SingleSubst : public ::testing::TestWithParam<SubstCase> { };

TEST_P(SingleSubst, BuildsSortedPairs)
{
    GlyphMapPtr map;
    ASSERT_EQ(build_feature(one_lookup(GetParam().subtable), VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), GetParam().expected);
}

// Deltas are added modulo 65536, so glyph 0 with -1 becomes 65535. In the range cases the third
// number is the coverage index of the range's first glyph: in ListRanges, 20 has index 2 and takes
// the third substitute, 3, while 10 has index 0 and takes 1. The range 30 to 29 ends before it
// starts and adds nothing. Input order does not matter, as the pairs come out sorted by source
// glyph.
INSTANTIATE_TEST_SUITE_P(
    Formats, SingleSubst,
    ::testing::Values(SubstCase {"DeltaListCoverage", subst_delta({7, 3, 5}, 100), {{3, 103}, {5, 105}, {7, 107}}},
                      SubstCase {"DeltaWrapsBelowZero", subst_delta({0, 1}, -1), {{0, 65535}, {1, 0}}},
                      SubstCase {"SubstituteList", subst_list({4, 9}, {40, 90}), {{4, 40}, {9, 90}}},
                      SubstCase {"DeltaRanges",
                                 subst_ranges({{10, 12, 0}, {20, 20, 3}, {30, 29, 0}}, 5),
                                 {{10, 15}, {11, 16}, {12, 17}, {20, 25}}},
                      SubstCase {"ListRanges",
                                 subst_ranges({{20, 21, 2}, {10, 11, 0}}, 0, {1, 2, 3, 4}),
                                 {{10, 1}, {11, 2}, {20, 3}, {21, 4}}}),
    [](const auto &info) { return info.param.name; });

TEST(OtLayout, HeaderVersions)
{
    std::vector<uint8_t> v10 = one_lookup(subst_delta({1}, 1));
    std::vector<uint8_t> v11 = build_gsub({{HANI, {0}}}, {{VERT, {0}}}, {{1, {subst_delta({1}, 1)}}}, 1, 1);
    std::vector<uint8_t> v20 = build_gsub({{HANI, {0}}}, {{VERT, {0}}}, {{1, {subst_delta({1}, 1)}}}, 2, 0);
    GlyphMapPtr map;
    EXPECT_EQ(build_feature(v10, VERT, &map), RESULT_OK);
    EXPECT_EQ(build_feature(v11, VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{1, 2}}));
    // A different major version is refused, while minor version 1 was accepted above. The map
    // still held the pair from v11, so the null check also covers the reset in build_feature.
    EXPECT_EQ(build_feature(v20, VERT, &map), RESULT_UNSUPPORTED);
    EXPECT_EQ(map, nullptr);
    OtLayout layout;
    // Three bytes cannot hold the 4-byte version, which counts as unsupported; eight bytes hold
    // the version but not the whole 10-byte header, which counts as malformed.
    EXPECT_EQ(ot_layout_open(v10.data(), 3, false, &layout), RESULT_UNSUPPORTED);
    EXPECT_EQ(ot_layout_open(v10.data(), 8, false, &layout), RESULT_MALFORMED);
}

TEST(OtLayout, ScriptChoice)
{
    std::vector<uint8_t> t = build_gsub({{LATN, {0}}, {KANA, {1}}, {HANI, {0}}}, {{VERT, {0}}, {VERT, {1}}},
                                        {{1, {subst_delta({1}, 1)}}, {1, {subst_delta({1}, 2)}}});
    OtLayout layout;
    ASSERT_EQ(ot_layout_open(t.data(), t.size(), false, &layout), RESULT_OK);
    // The order of the wanted tags decides, not the order of the records.
    const uint32_t wanted[] = {HANI, KANA, 0};
    uint32_t tag = 1;
    EXPECT_EQ(ot_find_script(&layout, wanted, &tag), RESULT_OK);
    EXPECT_EQ(tag, HANI);
    const uint32_t absent[] = {ot_tag("cyrl"), 0};
    EXPECT_EQ(ot_find_script(&layout, absent, &tag), RESULT_NOT_FOUND);
    // A failed search overwrites the tag found before with 0, so a caller that ignores the result
    // does not go on with a stale script.
    EXPECT_EQ(tag, 0u);
    // kana selects the second vert feature (+2); an unknown script falls back
    // to the first record (latn, +1).
    OtListRef ref;
    GlyphMapPtr map;
    ASSERT_EQ(ot_select_feature(&layout, KANA, 0, VERT, &ref), RESULT_OK);
    ASSERT_EQ(ot_build_single_subst(&layout, &ref, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{1, 3}}));
    // Tag 0 matches no record, which is how build_feature reaches the fallback too.
    ASSERT_EQ(ot_select_feature(&layout, 0, 0, VERT, &ref), RESULT_OK);
    ASSERT_EQ(ot_build_single_subst(&layout, &ref, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{1, 2}}));
    EXPECT_EQ(ot_select_feature(&layout, 0, 0, VRT2, &ref), RESULT_NOT_FOUND);
}

// The table has none of the scripts build_feature asks for, so the pair can only come from the
// fallback to the first record.
TEST(OtLayout, OnlyLatinScriptStillGivesVert)
{
    GlyphMapPtr map;
    ASSERT_EQ(build_feature(one_lookup(subst_delta({5}, 1), LATN), VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{5, 6}}));
}

TEST(OtLayout, FeatureIndicesSkipInvalidAndRepeats)
{
    // LangSys lists index 7 (beyond the count), then feature 1 twice.
    std::vector<uint8_t> t = build_gsub({{HANI, {7, 1, 1}}}, {{VRT2, {0}}, {VERT, {1}}},
                                        {{1, {subst_delta({1}, 1)}}, {1, {subst_delta({2}, 1)}}});
    GlyphMapPtr map;
    ASSERT_EQ(build_feature(t, VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{2, 3}}));
    // The table does contain a vrt2 feature, at index 0, but the script's list does not name it,
    // so it counts as not found.
    EXPECT_EQ(build_feature(t, VRT2, &map), RESULT_NOT_FOUND);
}

TEST(OtLayout, ExtensionSubtables)
{
    GlyphMapPtr map;
    std::vector<uint8_t> good = build_gsub({{HANI, {0}}}, {{VERT, {0}}}, {{7, {extension(1, 1, subst_delta({8}, 2))}}});
    ASSERT_EQ(build_feature(good, VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), (Pairs {{8, 10}}));
    // Other lookup types, also behind an extension, are skipped.
    std::vector<uint8_t> other = build_gsub({{HANI, {0}}}, {{VERT, {0, 1}}},
                                            {{7, {extension(1, 4, subst_delta({8}, 2))}}, {3, {subst_delta({9}, 2)}}});
    // A lookup of another type is no error: the build succeeds with no pairs.
    ASSERT_EQ(build_feature(other, VERT, &map), RESULT_OK);
    EXPECT_EQ(pairs_of(map.get()), Pairs {});
    std::vector<uint8_t> bad = build_gsub({{HANI, {0}}}, {{VERT, {0, 1}}},
                                          {{1, {subst_delta({1}, 1)}}, {7, {extension(2, 1, subst_delta({8}, 2))}}});
    // The first lookup is valid and would give 1 to 2, but one bad extension in the second
    // discards the whole map.
    EXPECT_EQ(build_feature(bad, VERT, &map), RESULT_MALFORMED);
    EXPECT_EQ(map, nullptr);
}

// Each table is refused with 11 and leaves no map.
struct BadCase {
    const char *name;
    std::vector<uint8_t> table;
};

// Overwrites the two bytes at offset at. The table is taken by value, so the caller's base stays
// intact for the next case.
std::vector<uint8_t> with_u16(std::vector<uint8_t> t, size_t at, uint16_t v)
{
    Bytes b {std::move(t)};
    b.put16(at, v);
    return b.b;
}

std::vector<BadCase> bad_cases()
{
    std::vector<uint8_t> base = one_lookup(subst_delta({1}, 1));
    // Offsets inside the single table built above: the lookup list from the
    // header, the one subtable (12 bytes) at the end.
    const size_t lookup_list = static_cast<size_t>(base[8] << 8 | base[9]);
    // The 12 bytes are format, coverage offset and delta, 2 bytes each, then the coverage table at
    // +6 with its format, count and single glyph. The two bytes just before the subtable are the
    // lookup's offset to it.
    const size_t subtable = base.size() - 12;
    Bytes huge;
    // A delta subtable whose coverage list claims 0xffff glyphs but holds one.
    huge.u16(1).u16(6).u16(1).u16(1).u16(0xffff).u16(1);
    Bytes huge_ranges;
    // The same with ranges: 0xffff claimed, one present.
    huge_ranges.u16(1).u16(6).u16(1).u16(2).u16(0xffff).u16(0).u16(1).u16(0);
    Bytes short_list;
    // One substitute, 50, for two covered glyphs: glyph 2 has coverage index 1, past the end of
    // the substitute list.
    short_list.u16(2).u16(8).u16(1).u16(50).u16(1).u16(2).u16(1).u16(2);
    // Bytes 4, 6 and 8 of the header are the offsets of the script, feature and lookup lists. A
    // lookup index beyond the count is refused here, whereas a feature index beyond the count is
    // skipped. An empty script list is refused because there is no first record to fall back to.
    return {
        {"ScriptListPastEnd", with_u16(base, 4, 0xfff0)},
        {"FeatureListPastEnd", with_u16(base, 6, 0xfff0)},
        {"LookupListPastEnd", with_u16(base, 8, 0xfff0)},
        {"LookupCountPastEnd", with_u16(base, lookup_list, 0x4000)},
        {"LookupOffsetPastEnd", with_u16(base, lookup_list + 2, 0xfff0)},
        {"SubtableOffsetPastEnd", with_u16(base, subtable - 2, 0xfff0)},
        {"CoverageOffsetPastEnd", with_u16(base, subtable + 2, 0xfff0)},
        {"SubstFormatUnknown", with_u16(base, subtable, 3)},
        {"CoverageFormatUnknown", with_u16(base, subtable + 6, 3)},
        {"CoverageCountPastEnd", one_lookup(huge.b)},
        {"RangeCountPastEnd", one_lookup(huge_ranges.b)},
        {"CoverageIndexPastSubstitutes", one_lookup(short_list.b)},
        {"LookupIndexBeyondCount", build_gsub({{HANI, {0}}}, {{VERT, {0, 3}}}, {{1, {subst_delta({1}, 1)}}})},
        {"ExtensionOffsetPastEnd",
         build_gsub({{HANI, {0}}}, {{VERT, {0}}}, {{7, {Bytes {}.u16(1).u16(1).u32(0x7ffffff0).b}}})},
        {"EmptyScriptList", build_gsub({}, {{VERT, {0}}}, {{1, {subst_delta({1}, 1)}}})},
    };
}

void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class BadGsub : public ::testing::TestWithParam<BadCase> { };

TEST_P(BadGsub, RefusedWithoutMap)
{
    GlyphMapPtr map;
    EXPECT_EQ(build_feature(GetParam().table, VERT, &map), RESULT_MALFORMED);
    EXPECT_EQ(map, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tables, BadGsub, ::testing::ValuesIn(bad_cases()),
                         [](const auto &info) { return info.param.name; });

TEST(OtLayout, OneLookupListedOverAndOverIsRefused)
{
    // 3000 references to one lookup of 25 subtables: the walk stops instead
    // of running for minutes, both for subtables that cover a full range and
    // for subtables of a skipped type.
    std::vector<uint16_t> many(3000, 0);
    // 3000 references times 25 subtables make 75000 visits, and with 65535 glyphs each nearly five
    // thousand million steps for type 1. Type 3 adds no pairs, so a limit on pairs alone would not
    // end that walk.
    for (uint16_t type : {1, 3}) {
        std::vector<std::vector<uint8_t>> subtables(25, subst_ranges({{0, 0xfffe, 0}}, 1));
        std::vector<uint8_t> t = build_gsub({{HANI, {0}}}, {{VERT, many}}, {{type, subtables}});
        GlyphMapPtr map;
        EXPECT_EQ(build_feature(t, VERT, &map), RESULT_MALFORMED) << type;
        EXPECT_EQ(map, nullptr);
    }
}

TEST(OtLayout, MapIsCappedAtTheCountLimit)
{
    GlyphMapPtr map;
    std::vector<uint8_t> t = build_gsub({{HANI, {0}}}, {{VERT, {0}}},
                                        {{1, {subst_ranges({{0, 0xffff, 0}}, 1), subst_ranges({{0, 0xffff, 0}}, 2)}}});
    ASSERT_EQ(build_feature(t, VERT, &map), RESULT_OK);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->count(), GLYPH_MAP_MAX_PAIRS);
    // The first subtable wins: it maps 0xfffe to 0xffff, while the second, with delta 2, would
    // wrap to 0.
    EXPECT_EQ(glyph_map_lookup(map.get(), 0xfffe), 0xffff);
}

// Every prefix and every byte set to 0xff of a valid table is read without
// leaving the buffer (the sanitizer build checks the reads).
TEST(OtLayout, DamagedCopiesStayInsideTheBuffer)
{
    std::vector<uint8_t> good =
        build_gsub({{HANI, {0}}}, {{VERT, {0, 1}}},
                   {{1, {subst_list({4, 9}, {40, 90})}}, {7, {extension(1, 1, subst_ranges({{1, 3, 0}}, 1))}}});
    // The full length is left out, so every copy lacks at least the last byte. Each prefix has a
    // vector of its own, which lets the sanitizer notice a read past the cut.
    for (size_t n = 0; n < good.size(); n++) {
        std::vector<uint8_t> prefix(good.begin(), good.begin() + static_cast<long>(n));
        GlyphMapPtr map;
        EXPECT_NE(build_feature(prefix, VERT, &map), RESULT_OK) << n;
        EXPECT_EQ(map, nullptr);
    }
    for (size_t i = 0; i < good.size(); i++) {
        std::vector<uint8_t> t = good;
        t[i] = 0xff;
        GlyphMapPtr map;
        int rc = build_feature(t, VERT, &map);
        // A changed byte may still leave a readable table, so no fixed result is expected, only
        // that success and a map go together.
        EXPECT_EQ(rc == RESULT_OK, map != nullptr) << i;
    }
}

TEST(GlyphMap, LookupAndMerge)
{
    EXPECT_EQ(glyph_map_lookup(nullptr, 42), 42);
    auto vert = std::make_unique<GlyphMap>();
    vert->pairs = {{10, 20}};
    auto vrt2 = std::make_unique<GlyphMap>();
    vrt2->pairs = {{0, 5}, {10, 30}, {11, 31}};
    // The first map wins for glyph 10, glyph 11 is added from the second, and the entry for glyph
    // 0, the missing glyph, is dropped.
    GlyphMapPtr merged = glyph_map_merge(std::move(vert), std::move(vrt2));
    EXPECT_EQ(pairs_of(merged.get()), (Pairs {{10, 20}, {11, 31}}));
    EXPECT_EQ(glyph_map_lookup(merged.get(), 11), 31);
    EXPECT_EQ(glyph_map_lookup(merged.get(), 12), 12);

    auto only = std::make_unique<GlyphMap>();
    only->pairs = {{3, 4}};
    // The address is kept because the pointer is moved away; the comparison shows that the same
    // object comes back, not a copy.
    GlyphMap *raw = only.get();
    EXPECT_EQ(glyph_map_merge(nullptr, std::move(only)).get(), raw);
    auto first = std::make_unique<GlyphMap>();
    first->pairs = {{3, 4}};
    auto dup = std::make_unique<GlyphMap>();
    dup->pairs = {{3, 9}};
    raw = first.get();
    // The second map has nothing new, as glyph 3 is already mapped, so the first map is returned
    // itself.
    EXPECT_EQ(glyph_map_merge(std::move(first), std::move(dup)).get(), raw);
}

// Writes the version, the default origin and the entry count, then a glyph and its origin per
// entry. count_extra raises the stated count without adding entries. Negative origins keep their
// 16-bit pattern through the casts.
std::vector<uint8_t> vorg(uint16_t major, uint16_t minor, int16_t def,
                          std::vector<std::pair<uint16_t, int16_t>> entries, int count_extra = 0)
{
    Bytes b;
    b.u16(major).u16(minor).u16(static_cast<uint16_t>(def));
    b.u16(static_cast<uint32_t>(entries.size() + static_cast<size_t>(count_extra)));
    for (auto [g, y] : entries)
        b.u16(g).u16(static_cast<uint16_t>(y));
    return b.b;
}

TEST(Vorg, ParseAndLookup)
{
    VertOrigins o;
    int y = 0;
    // Before any table is parsed there is not even a default to answer with.
    EXPECT_FALSE(vorg_lookup(&o, 1, &y));
    std::vector<uint8_t> t = vorg(1, 0, 880, {{3, 900}, {7, -20}});
    ASSERT_EQ(vorg_parse(t.data(), t.size(), &o), RESULT_OK);
    ASSERT_TRUE(vorg_lookup(&o, 7, &y));
    EXPECT_EQ(y, -20);
    ASSERT_TRUE(vorg_lookup(&o, 4, &y));
    EXPECT_EQ(y, 880);

    t = vorg(1, 1, 880, {});
    // The object still holds the good table from above; a refused parse must clear it.
    EXPECT_EQ(vorg_parse(t.data(), t.size(), &o), RESULT_INVALID);
    EXPECT_FALSE(o.present);
    EXPECT_EQ(vorg_parse(t.data(), 3, &o), RESULT_MALFORMED);
    EXPECT_FALSE(o.present);

    // Every shorter copy is refused inside the buffer.
    t = vorg(1, 0, 880, {{3, 900}, {7, -20}});
    // The whole table is 8 + 2 * 4 = 16 bytes. Lengths from 8 to 15 have a complete header but too
    // few bytes for the two entries.
    for (size_t n = 0; n < t.size(); n++) {
        std::vector<uint8_t> prefix(t.begin(), t.begin() + static_cast<long>(n));
        EXPECT_EQ(vorg_parse(prefix.data(), prefix.size(), &o), RESULT_MALFORMED) << n;
        EXPECT_TRUE(o.entries.empty());
    }

    // A count past the end keeps only the default.
    t = vorg(1, 0, 870, {{3, 900}}, 5000);
    // The count says 5001 with one entry present. The parse reports an error, yet lookups still
    // answer: glyph 3 gets the default 870, not its own 900.
    EXPECT_EQ(vorg_parse(t.data(), t.size(), &o), RESULT_MALFORMED);
    ASSERT_TRUE(vorg_lookup(&o, 3, &y));
    EXPECT_EQ(y, 870);
    EXPECT_TRUE(o.entries.empty());
}

} // namespace
