/*
 * Pins down how the UTF-8, UTF-16 and UTF-32 helpers treat valid, skippable and invalid input, and
 * what they return when the output buffer is null or too small. utf8_decode sorts sequences into
 * three statuses, and the tests for truncating, copying and converting show what becomes of the
 * same kinds of bytes there. Where a length of -1 is passed, the text ends at its zero terminator.
 * Results of the _new and dup calls are released with mem_free.
 */
#include "toolkit/base/alloc.h"
#include "toolkit/base/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A status of 0 is a usable character, 1 a sequence that can be decoded but skipped, and -1 bytes
// that can't be decoded. In the -1 rows cp and len are fillers that the test doesn't compare.
struct DecodeCase {
    const char *name;
    std::string bytes;
    int status;
    uint32_t cp;
    int len;
};

// In the three-byte row, E3 81 82 carries the values 3, 1 and 2, and 3 << 12 | 1 << 6 | 2 is
// 0x3042. The overlong rows all spell a slash, 0x2F, with more bytes than it needs.
const DecodeCase decode_cases[] = {
    {"ascii", "A", 0, 'A', 1},
    {"two bytes", "\xC3\xA9", 0, 0xE9, 2},
    {"three bytes", "\xE3\x81\x82", 0, 0x3042, 3},
    {"four bytes", "\xF0\x9F\x98\x80", 0, 0x1F600, 4},
    {"bom skippable", "\xEF\xBB\xBF", 1, 0xFEFF, 3},
    {"surrogate skippable", "\xED\xA0\x80", 1, 0xD800, 3},
    {"above max skippable", "\xF4\x90\x80\x80", 1, 0x110000, 4},
    {"lone continuation", "\x80", -1, 0, 0},
    {"lead F8", "\xF8\x80\x80\x80\x80", -1, 0, 0},
    {"lead FF", "\xFF", -1, 0, 0},
    {"overlong slash", "\xC0\xAF", -1, 0, 0},
    {"overlong three", "\xE0\x80\xAF", -1, 0, 0},
    {"overlong four", "\xF0\x80\x80\xAF", -1, 0, 0},
    {"truncated", "\xE3\x81", -1, 0, 0},
    {"missing continuation", "\xE3\x41\x42", -1, 0, 0},
};

class Utf8Decode : public testing::TestWithParam<DecodeCase> { };

// gtest finds this through the argument's namespace, so it has to stay in the same one as
// DecodeCase.
void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

} // namespace

TEST_P(Utf8Decode, Status)
{
    const DecodeCase &c = GetParam();
    uint32_t cp = 0;
    const char *next = nullptr;
    EXPECT_EQ(utf8_decode(c.bytes.data(), static_cast<int64_t>(c.bytes.size()), &cp, &next), c.status);
    if (c.status >= 0) {
        EXPECT_EQ(cp, c.cp);
        EXPECT_EQ(next - c.bytes.data(), c.len);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Decode, testing::ValuesIn(decode_cases), [](const auto &info) {
    // Test names can't contain spaces, so "two bytes" becomes two_bytes.
    std::string n = info.param.name;
    for (char &ch : n)
        if (ch == ' ')
            ch = '_';
    return n;
});

TEST(Utf8, DecodeNoBytesAvailable)
{
    uint32_t cp;
    const char *next;
    EXPECT_EQ(utf8_decode("A", 0, &cp, &next), -1);
}

TEST(Utf8, SeqLenAndEncode)
{
    EXPECT_EQ(utf8_seq_len(0x41), 1);
    // A continuation byte counts as length 1 here, although utf8_decode rejects it when it stands
    // alone.
    EXPECT_EQ(utf8_seq_len(0x80), 1);
    EXPECT_EQ(utf8_seq_len(0xC2), 2);
    EXPECT_EQ(utf8_seq_len(0xE3), 3);
    EXPECT_EQ(utf8_seq_len(0xF4), 4);
    EXPECT_EQ(utf8_seq_len(0xF8), -1);
    char buf[4];
    EXPECT_EQ(utf8_encode(0x3042, buf, 4), 3);
    EXPECT_EQ(std::string(buf, 3), "\xE3\x81\x82");
    // A buffer that is too small gives -1, while a null buffer, as below, asks for the length
    // alone.
    EXPECT_EQ(utf8_encode(0x3042, buf, 2), -1);
    EXPECT_EQ(utf8_encode(0x10FFFF, nullptr, 0), 4);
    EXPECT_EQ(utf8_encode(0x110000, buf, 4), -1);
}

TEST(Utf8, TruncateInvalid)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\xC3(", "a"},
        {"abc", "abc"},
        {"a\xEF\xBB\xBFzz", "a\xEF\xBB\xBF"},
        {"\xF0\x9F\x98", ""},
    };
    for (const Case &c : cases) {
        // The cut is a zero byte written into s, whose size() doesn't change, so the result is
        // read back through c_str(). In the third case the mark is kept but the zz after it goes,
        // which leaves 4 bytes.
        std::string s = c.in;
        int64_t n = utf8_truncate_invalid(s.data(), -1);
        EXPECT_EQ(std::string(s.c_str()), c.out);
        EXPECT_EQ(n, static_cast<int64_t>(c.out.size()));
    }
    // The length limit ends the walk without writing past it.
    char bytes[] = {'a', 'b', '\xC3'};
    EXPECT_EQ(utf8_truncate_invalid(bytes, 2), 2);
    EXPECT_EQ(bytes[2], '\xC3');
}

TEST(Utf8, CleanCopy)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"a\xEF\xBB\xBF"
         "b",
         "ab"},
        {"x\x80yz", "x"},
        {"\xED\xA0\x80q", "q"},
        {"\xE3\x81\x82\xE3", "\xE3\x81\x82"},
    };
    for (const Case &c : cases) {
        // The first call, without a destination, measures; the second fills a string of exactly
        // that size. Skippable sequences are left out and copying goes on, whereas an invalid byte
        // ends it: x, 80, yz gives just x.
        int64_t need = utf8_clean_copy(nullptr, c.in.c_str(), -1);
        EXPECT_EQ(need, static_cast<int64_t>(c.out.size()));
        std::string dst(static_cast<size_t>(need), '\0');
        EXPECT_EQ(utf8_clean_copy(dst.data(), c.in.c_str(), -1), need);
        EXPECT_EQ(dst, c.out);
    }
}

TEST(Utf8, ToUtf32)
{
    EXPECT_EQ(utf8_to_utf32("\xC0\xAF", -1, nullptr, 0), -1);
    uint32_t out[4] = {9, 9, 9, 9};
    // The byte order mark is skipped, so two characters are counted, and the zero after them isn't
    // part of the count.
    EXPECT_EQ(utf8_to_utf32("a\xEF\xBB\xBF\xE3\x81\x82", -1, out, 4), 2);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 0x3042u);
    EXPECT_EQ(out[2], 0u);
    uint32_t small[2] = {9, 9};
    // When the array is too small, the result is still the full count, 3, and the last slot holds
    // a character instead of a zero.
    EXPECT_EQ(utf8_to_utf32("abc", 3, small, 2), 3);
    EXPECT_EQ(small[1], uint32_t('b'));
    int64_t count = 0;
    uint32_t *a = utf8_to_utf32_new("xy", -1, &count);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(utf32_len(a), 2);
    uint32_t *b = utf32_dup(a);
    EXPECT_EQ(utf32_compare(a, b), 0);
    char *back = utf32_to_utf8_new(b, -1);
    EXPECT_STREQ(back, "xy");
    mem_free(back);
    mem_free(a);
    mem_free(b);
    EXPECT_EQ(utf8_to_utf32_new("\x80", -1, &count), nullptr);
}

TEST(Utf32, CompareAndEncode)
{
    const uint32_t ab[] = {'a', 'b', 0}, a[] = {'a', 0}, ac[] = {'a', 'c', 0};
    EXPECT_EQ(utf32_compare(nullptr, nullptr), 0);
    EXPECT_EQ(utf32_compare(nullptr, a), -1);
    EXPECT_EQ(utf32_compare(a, nullptr), 1);
    // A string sorts before a longer one that it begins, and null sorts before any string.
    EXPECT_EQ(utf32_compare(a, ab), -1);
    EXPECT_EQ(utf32_compare(ac, ab), 1);
    EXPECT_EQ(utf32_len(nullptr), 0);
    EXPECT_EQ(utf32_dup(nullptr), nullptr);

    const uint32_t big[] = {'a', 0x110000, 0};
    char buf[8];
    EXPECT_EQ(utf32_to_utf8(big, -1, buf, 8), -1);
    EXPECT_EQ(utf32_to_utf8_new(big, -1), nullptr);
    const uint32_t hira[] = {0x3042, 0x3044, 0};
    // Each of the two characters takes 3 bytes, so 5 is too small and 6 is just enough.
    EXPECT_EQ(utf32_to_utf8(hira, -1, buf, 5), -1);
    EXPECT_EQ(utf32_to_utf8(hira, -1, buf, 6), 6); // no room for the zero byte
    EXPECT_EQ(utf32_to_utf8(hira, 1, buf, 8), 3);
    EXPECT_STREQ(buf, "\xE3\x81\x82");
}

TEST(Utf16, ToUtf8)
{
    // The pair D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its
    // partner, or a pair in the wrong order, fails the whole conversion, while FEFF is dropped.
    struct Case {
        std::vector<uint16_t> units;
        int64_t result;
        std::string text;
    } cases[] = {
        {{'a', 0x3042}, 4, "a\xE3\x81\x82"},
        {{0xD83D, 0xDE00}, 4, "\xF0\x9F\x98\x80"},
        {{0xFEFF, 'x'}, 1, "x"},
        {{0xDE00, 0xD83D}, -1, ""},
        {{'a', 0xD83D}, -1, ""},
        {{0xD83D, 'a'}, -1, ""},
        {{0xDC00}, -1, ""},
    };
    for (const Case &c : cases) {
        char buf[16];
        int64_t n = utf16_to_utf8(c.units.data(), static_cast<int64_t>(c.units.size()), buf, sizeof buf);
        EXPECT_EQ(n, c.result);
        // A result of -1 must not be turned into a size_t length.
        if (n >= 0) {
            EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), c.text);
        }
        // Without a buffer the call reports the same length, or the same failure.
        EXPECT_EQ(utf16_to_utf8(c.units.data(), static_cast<int64_t>(c.units.size()), nullptr, 0), c.result);
    }
    const uint16_t u[] = {0x3042, 0};
    char tiny[2];
    EXPECT_EQ(utf16_to_utf8(u, -1, tiny, 2), -1);
}

TEST(Utf32, ParseFixed)
{
    // Values are scaled by a power of ten: 1.5 with 2 decimals is 150. Surplus digits are cut, not
    // rounded, so 12.345 gives 1234. Parsing stops at the first character that doesn't fit, text
    // without digits gives 0, and a number that is too large is held at INT32_MAX.
    struct Case {
        const char *text;
        int decimals;
        int32_t value;
    } cases[] = {
        {"1.5", 2, 150}, {"-3", 1, -30}, {"12.345", 2, 1234}, {"+7x", 0, 7},
        {"2.5", 0, 2},   {"abc", 2, 0},  {".25", 2, 25},      {"99999999999", 0, INT32_MAX},
    };
    for (const Case &c : cases) {
        uint32_t *a = utf8_to_utf32_new(c.text, -1, nullptr);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(utf32_parse_fixed(a, c.decimals), c.value) << c.text;
        mem_free(a);
    }
}
