/*
 * Checks the byte-order readers, the format-driven unpacker, the bit and flag helpers and the
 * rectangle arithmetic against literal values. The tests share no state, so their order does not
 * matter. A Rect holds inclusive corners while a Box holds a position and a size, and several
 * expected values turn on that difference of one.
 */
#include "toolkit/base/binary.h"
#include "toolkit/base/rect.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Binary, NumbersAndSwap)
{
    const uint8_t b[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(read_u16_be(b), 0x1234);
    EXPECT_EQ(read_u16_le(b), 0x3412);
    EXPECT_EQ(read_u32_be(b), 0x12345678u);
    EXPECT_EQ(read_u32_le(b), 0x78563412u);
    uint16_t src[2] = {0x1234, 0xABCD}, dst[2];
    // The length counts 16-bit units, not bytes: 2 covers both elements.
    swap16_copy(dst, src, 2);
    EXPECT_EQ(dst[0], 0x3412);
    EXPECT_EQ(dst[1], 0xCDAB);
    swap16_inplace(dst, 2);
    EXPECT_EQ(dst[0], 0x1234);
}

TEST(Unpack, ByteOrders)
{
    const uint8_t data[] = {0x01, 0x02, 0x03, 0x04};
    struct Case {
        const char *format;
        // Without a prefix the low byte comes first, as with "<": bytes 01 02 read as 0x0201.
        uint16_t first, second;
    } cases[] = {{">2h", 0x0102, 0x0304}, {"2h", 0x0201, 0x0403}, {"<2h", 0x0201, 0x0403}};
    for (const Case &c : cases) {
        uint16_t v[2] = {};
        EXPECT_EQ(unpack(data, c.format, v), 4);
        EXPECT_EQ(v[0], c.first) << c.format;
        EXPECT_EQ(v[1], c.second) << c.format;
        EXPECT_EQ(unpack_size(c.format), 4);
    }
}

TEST(Unpack, Codes)
{
    const uint8_t data[] = {'a', 'b', 'c', 0xFF, 0x10, 0x20, 0x30, 0x40, 9, 9};
    // Three characters plus the zero that unpack adds; the array is not cleared, so the string
    // comparison depends on that zero.
    char text[4];
    uint8_t byte;
    uint32_t word;
    // "x" is ignored, a trailing count without code ends the format.
    EXPECT_EQ(unpack(data, "3sx1b>i7", text, &byte, &word), 8);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(byte, 0xFF);
    EXPECT_EQ(word, 0x10203040u);
    EXPECT_EQ(unpack(data, "0S", nullptr), 1); // a count below 1 counts as 1
    // S skips bytes and takes no output pointer, yet it counts towards the size: 2+2+2+8+4+4+2+2 =
    // 26.
    EXPECT_EQ(unpack_size("2Shh8Siihh"), 26);
}

TEST(Unpack, ZipLocalHeader)
{
    uint8_t h[26] = {};
    h[4] = 8;     // method
    h[14] = 0x10; // compressed size
    h[18] = 0x20; // uncompressed size
    h[22] = 5;    // name length
    h[24] = 2;    // extra length
    uint16_t flags, method, name_len, extra_len;
    uint32_t csize, usize;
    EXPECT_EQ(unpack(h, "2Shh8Siihh", &flags, &method, &csize, &usize, &name_len, &extra_len), 26);
    EXPECT_EQ(method, 8);
    EXPECT_EQ(csize, 0x10u);
    EXPECT_EQ(usize, 0x20u);
    EXPECT_EQ(name_len, 5);
    EXPECT_EQ(extra_len, 2);
}

TEST(Bits, LowestBits)
{
    EXPECT_EQ(lowest_set_bit(0xFF00), 8);
    EXPECT_EQ(lowest_set_bit(0), -1);
    EXPECT_EQ(lowest_set_bit(0x80000000u), 31);
    EXPECT_EQ(lowest_clear_bit(0xFF), 8);
    EXPECT_EQ(lowest_clear_bit(0xFFFFFFFFu), -1);
}

TEST(Bits, FlagRequests)
{
    // A negative request toggles, 0 clears and a positive one sets, so 5 acts like 1.
    struct Case {
        int request;
        bool current, next, changed;
    } cases[] = {
        {-1, true, false, true},  {-1, false, true, true}, {0, true, false, true},
        {0, false, false, false}, {1, true, true, false},  {5, false, true, true},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected value, so the call must write it even when
        // nothing changes.
        bool changed = !c.changed;
        EXPECT_EQ(flag_apply_request(c.request, c.current, &changed), c.next);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(flag_request_changes(c.request, c.current), c.changed);
    }
}

namespace {

// Compares corners exactly: an empty result has to equal RECT_EMPTY, not just be some empty
// rectangle.
bool same(const Rect &a, const Rect &b) { return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2; }

} // namespace

TEST(Rect, Union)
{
    struct Case {
        Rect a, b, out;
    } cases[] = {
        {{0, 0, 9, 9}, {5, 5, 20, 7}, {0, 0, 20, 9}},
        {{0, 0, 9, 9}, RECT_EMPTY, {0, 0, 9, 9}},
        {RECT_EMPTY, {3, 4, 5, 6}, {3, 4, 5, 6}},
    };
    // Copied by value because the union is written into its first argument.
    for (Case c : cases) {
        rect_union(&c.a, &c.b);
        EXPECT_TRUE(same(c.a, c.out));
    }
}

TEST(Rect, ClipToBox)
{
    // The box {15, 0, 3, 100} covers columns 15 to 17, so 10..20 is cut to 15..17. A zero-width
    // box leaves nothing.
    struct Case {
        Rect r;
        Box box;
        bool left;
        Rect out;
    } cases[] = {
        {{10, 10, 20, 20}, {15, 0, 3, 100}, true, {15, 10, 17, 20}},
        {{10, 10, 20, 20}, {30, 0, 3, 100}, false, RECT_EMPTY},
        {{10, 10, 20, 20}, {15, 0, 0, 100}, false, RECT_EMPTY},
        {{10, 10, 20, 20}, {0, 0, 100, 100}, true, {10, 10, 20, 20}},
    };
    for (Case c : cases) {
        EXPECT_EQ(rect_clip_to_box(&c.r, &c.box), c.left);
        EXPECT_TRUE(same(c.r, c.out));
    }
}

TEST(Rect, IntersectMoveFromBox)
{
    Rect a {0, 0, 9, 9};
    Rect b {5, 5, 20, 20};
    EXPECT_TRUE(rect_intersect(&a, &b));
    EXPECT_TRUE(same(a, {5, 5, 9, 9}));
    Rect far {50, 50, 60, 60};
    EXPECT_FALSE(rect_intersect(&a, &far));
    EXPECT_TRUE(same(a, RECT_EMPTY));
    Rect c {1, 1, 2, 2};
    // An empty second operand also returns false but leaves the first as it was, unlike the
    // disjoint case above, which empties it.
    Rect e = RECT_EMPTY;
    EXPECT_FALSE(rect_intersect(&c, &e));
    EXPECT_TRUE(same(c, {1, 1, 2, 2}));
    rect_move(&c, 3, -1);
    EXPECT_TRUE(same(c, {4, 0, 5, 1}));
    EXPECT_TRUE(same(rect_from_box(2, 3, 4, 5), {2, 3, 5, 7}));
    Rect z = rect_from_box(2, 3, 0, 5);
    EXPECT_TRUE(rect_is_empty(&z));
}
