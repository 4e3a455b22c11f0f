// MemReader: typed reads in both byte orders, the end of the range, the
// sticky failure, seeks, skips and sub-ranges.
#include "toolkit/base/mem_reader.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemReader, ReadsBothByteOrders)
{
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x00, 0x81};
    MemReader r(data, sizeof data);
    EXPECT_EQ(r.u8(), 0x01);
    EXPECT_EQ(r.u16_be(), 0x0203);
    EXPECT_EQ(r.u16_le(), 0x0504);
    EXPECT_EQ(r.i16_be(), -2);
    EXPECT_EQ(r.u32_be(), 0x80000000u);
    r.seek(1);
    EXPECT_EQ(r.u32_le(), 0x05040302u);
    r.seek(8);
    EXPECT_EQ(r.i32_le(), static_cast<int32_t>(0x81000000u));
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_TRUE(r.ok());
}

TEST(MemReader, ThreeBytesU32Fails)
{
    const uint8_t data[] = {1, 2, 3};
    MemReader r(data, 3);
    EXPECT_EQ(r.u32_le(), 0u);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(MemReader, FailureIsSticky)
{
    // A record read field by field is checked once, at its end: a read past
    // the end fails every read after it, even after a seek back.
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    MemReader r(data, sizeof data);
    EXPECT_EQ(r.u16_be(), 0x0102);
    EXPECT_EQ(r.u32_be(), 0u);
    EXPECT_EQ(r.pos(), 5u);
    EXPECT_FALSE(r.seek(1));
    EXPECT_EQ(r.u8(), 0u);
    EXPECT_FALSE(r.skip(0));
    uint8_t out[2] = {7, 7};
    EXPECT_FALSE(r.bytes(out, 1));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(r.take(0), nullptr);
    EXPECT_FALSE(r.sub(0, 1).ok());
    EXPECT_FALSE(r.ok());
}

TEST(MemReader, SeekAndSkipStayInside)
{
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    MemReader r(data, sizeof data);
    EXPECT_TRUE(r.seek(5)); // the end itself is a position
    EXPECT_TRUE(r.seek(1));
    EXPECT_TRUE(r.fewer_than(5));
    EXPECT_FALSE(r.fewer_than(4));
    EXPECT_EQ(r.u32_be(), 0x02030405u);

    MemReader past(data, sizeof data);
    EXPECT_FALSE(past.seek(6));
    EXPECT_EQ(past.pos(), 0u);
    EXPECT_FALSE(past.ok());

    // Skipping 100 bytes of a 70-byte block fails without moving; 69 leave
    // exactly one byte.
    std::vector<uint8_t> block(70, 1);
    MemReader s(block.data(), block.size());
    EXPECT_TRUE(s.skip(0));
    EXPECT_FALSE(s.skip(100));
    EXPECT_EQ(s.pos(), 0u);
    MemReader t(block.data(), block.size());
    EXPECT_TRUE(t.skip(69));
    EXPECT_EQ(t.u8(), 1);
    EXPECT_EQ(t.remaining(), 0u);
    EXPECT_TRUE(t.ok());
    EXPECT_FALSE(t.skip(UINT64_MAX));
}

TEST(MemReader, BytesAndTake)
{
    const uint8_t data[] = {0x00, 0x41, 0x30, 0x42, 0x99};
    MemReader r(data, sizeof data);
    uint8_t out[4] = {};
    EXPECT_TRUE(r.bytes(out, 4));
    EXPECT_EQ(out[1], 0x41);
    EXPECT_EQ(out[3], 0x42);
    EXPECT_EQ(r.take(1), data + 4);
    EXPECT_EQ(r.take(1), nullptr);
    EXPECT_FALSE(r.ok());

    MemReader none(nullptr, 10); // no data: an empty range
    EXPECT_EQ(none.size, 0u);
    EXPECT_EQ(none.u8(), 0u);
    EXPECT_FALSE(none.ok());
}

TEST(MemReader, SubRanges)
{
    const uint8_t data[] = {0xAA, 0x12, 0x34, 0x56, 0xBB};
    const MemReader r(data, sizeof data);
    MemReader inner = r.sub(1, 3);
    EXPECT_TRUE(inner.ok());
    EXPECT_EQ(inner.size, 3u);
    EXPECT_EQ(inner.u16_be(), 0x1234);
    EXPECT_EQ(inner.u16_be(), 0u); // the sub-range ends before 0xBB
    EXPECT_FALSE(inner.ok());

    struct Case {
        uint64_t at, n;
        bool ok;
    };
    for (Case c : {Case {0, 5, true}, Case {5, 0, true}, Case {4, 2, false}, Case {6, 0, false},
                   Case {1, UINT64_MAX, false}, Case {UINT64_MAX, 2, false}}) {
        MemReader s = r.sub(c.at, c.n);
        EXPECT_EQ(s.ok(), c.ok) << c.at << "+" << c.n;
        EXPECT_EQ(s.size, c.ok ? c.n : 0u) << c.at << "+" << c.n;
    }
    EXPECT_TRUE(r.ok()); // a sub-range that does not fit fails only itself
}
