/*
 * Runs charset conversions by name, through an open descriptor and through the locale helpers,
 * comparing exact bytes. The table-driven round trips and the invalid inputs share convert(),
 * which copies the result and frees the library's buffer; the other tests free theirs with
 * mem_free themselves. The locale tests change process-wide state, and initLocaleCharset has to
 * follow setenv for the new locale to count.
 */
#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct ConvCase {
    const char *name;
    const char *from;
    const char *to;
    // Bytes may include zeros, so such literals are built with an explicit length; otherwise
    // "A\0\0\0" would end after one byte.
    std::string input;
    std::string output; // expected bytes
};

// Round trips: each converts to the expected bytes and back again.
const ConvCase round_trips[] = {
    {"sjis_to_utf16be", "CP932", "UTF-16BE", "\x82\xA0\x88\x9F", std::string("\x30\x42\x4E\x9C", 4)},
    {"eucjp_to_utf8", "EUC-JP", "UTF-8", "\xA4\xA2", "\xE3\x81\x82"},
    {"utf8_to_utf16le", "UTF-8", "UTF-16LE", "a\xE3\x81\x82", std::string("a\0\x42\x30", 4)},
    {"utf8_to_utf32le", "UTF-8", "UTF-32LE", "A", std::string("A\0\0\0", 4)},
};

class ConvRoundTrip : public testing::TestWithParam<ConvCase> { };

// GoogleTest finds this by argument lookup, so it stays in the namespace of ConvCase; failures
// then show the name.
void PrintTo(const ConvCase &c, std::ostream *os) { *os << c.name; }

std::string convert(const std::string &in, const char *from, const char *to, bool *ok)
{
    int64_t n = -1;
    // The 1 asks for one zero byte after the output. It is not counted in n, which is why p[n] can
    // be checked below.
    char *p = conv_convert_names(in.data(), static_cast<int64_t>(in.size()), from, to, 1, &n);
    *ok = p != nullptr;
    std::string out = p ? std::string(p, static_cast<size_t>(n)) : std::string();
    if (p) {
        EXPECT_EQ(p[n], 0);
    }
    mem_free(p);
    return out;
}

} // namespace

TEST_P(ConvRoundTrip, BothWays)
{
    const ConvCase &c = GetParam();
    bool ok = false;
    std::string there = convert(c.input, c.from, c.to, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(there, c.output);
    // Converts the actual output, not the expected bytes, so the first conversion must have
    // succeeded.
    std::string back = convert(there, c.to, c.from, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back, c.input);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ConvRoundTrip, testing::ValuesIn(round_trips),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Conv, InvalidInputFails)
{
    // Each input breaks its encoding: half a UTF-16 unit, a byte UTF-8 never uses, a lead byte
    // with no trail byte, and a trail byte out of range.
    const ConvCase bad[] = {
        {"odd utf16", "UTF-16LE", "UTF-8", std::string("a\0b", 3), ""},
        {"bad utf8", "UTF-8", "UTF-16BE",
         "a\xFF"
         "b",
         ""},
        {"cut sjis", "CP932", "UTF-16BE", "a\x82", ""},
        {"bad eucjp", "EUC-JP", "UTF-8", "\xA4\x20", ""},
    };
    for (const ConvCase &c : bad) {
        bool ok = true;
        convert(c.input, c.from, c.to, &ok);
        EXPECT_FALSE(ok) << c.name;
    }
    EXPECT_EQ(conv_open("NO-SUCH-CHARSET", "UTF-8"), nullptr);
    bool ok = true;
    convert("x", "NO-SUCH-CHARSET", "UTF-8", &ok);
    EXPECT_FALSE(ok);
    conv_close(nullptr);
}

TEST(Conv, AsciiCp932ToUtf16BeAndTerminators)
{
    ConvDesc cd = conv_open("CP932", "UTF-16BE");
    ASSERT_NE(cd, nullptr);
    int64_t n = 0;
    // Ten characters give 20 bytes; the four zeros requested come after those and are not counted.
    char *p = conv_convert(cd, "0123456789", 10, 4, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(std::string(p + 20, 4), std::string(4, '\0'));
    mem_free(p);
    // The same descriptor converts again, and a negative length reads to the zero.
    p = conv_convert(cd, "ab", -1, 0, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 4);
    mem_free(p);
    conv_close(cd);
}

TEST(Conv, OutputGrowsPastFirstBlock)
{
    std::string in(1000, 'x');
    int64_t n = 0;
    char *p = conv_convert_names(in.data(), 1000, "UTF-8", "UTF-32LE", 4, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(n, 4000);
    // Offset 3996 is the low byte of the last of 1000 four-byte units.
    EXPECT_EQ(p[3996], 'x');
    mem_free(p);
}

TEST(Conv, Utf8LocaleCopiesBytes)
{
    setenv("LC_ALL", "C.UTF-8", 1);
    initLocaleCharset();
    ASSERT_TRUE(conv_locale_is_utf8());
    EXPECT_STREQ(conv_locale_charset(), "UTF-8");
    // FF and C0 are not valid UTF-8, yet they must come through unchanged: with a UTF-8 locale the
    // bytes are copied, not checked.
    const char bad[] = "a\xFF\xC0z";
    int64_t n = 0;
    char *p = conv_locale_to_utf8(bad, -1, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, static_cast<size_t>(n)), std::string(bad));
    mem_free(p);
    p = conv_utf8_to_locale(bad, 2, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(p[2], 0);
    mem_free(p);
    int64_t count = 0;
    uint32_t *u = conv_wide_to_utf32(L"\u3042b", -1, &count);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(u[0], 0x3042u);
    EXPECT_EQ(u[2], 0u);
    mem_free(u);
    char *w = conv_wide_to_utf8(L"\u3042", -1, &n);
    EXPECT_STREQ(w, "\xE3\x81\x82");
    mem_free(w);
}

TEST(Conv, NonUtf8Locale)
{
    setenv("LC_ALL", "C", 1);
    initLocaleCharset();
    EXPECT_FALSE(conv_locale_is_utf8());
    int64_t n = 0;
    char *p = conv_locale_to_utf8("abc", -1, &n);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p, "abc");
    mem_free(p);
    // A byte the locale does not have fails instead of being replaced.
    EXPECT_EQ(conv_utf8_to_locale("\xE3\x81\x82", -1, &n), nullptr);
    // Puts a UTF-8 locale back in force, or the C locale would carry over into tests run later in
    // this process.
    setenv("LC_ALL", "C.UTF-8", 1);
    initLocaleCharset();
}
