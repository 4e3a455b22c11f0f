// Encoding table, detection and conversion to UTF-16BE.
#include <gtest/gtest.h>

#include "reader/core/encoding.h"
#include "tests/core/core_test_util.h"

namespace {

using coretest::convert;

// The ENCODING_* values are indexes into the table, so the order of these two arrays is part of
// what is checked. The names differ only for Shift-JIS, which is shown under that name but
// converted as CP932.
TEST(EncodingNames, Table)
{
    const char *display[] = {"Shift-JIS", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE"};
    const char *conversion[] = {"CP932", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE"};
    for (int i = 0; i < ENCODING_COUNT; i++) {
        EXPECT_STREQ(encodingDisplayName(i), display[i]);
        EXPECT_STREQ(ENCODING_DISPLAY_NAMES[i], display[i]);
        EXPECT_STREQ(encodingConversionName(i), conversion[i]);
        EXPECT_EQ(encodingFromDisplayName(display[i]), i);
    }
    // The table has one more entry after the last encoding, so index ENCODING_COUNT can itself be
    // read.
    EXPECT_STREQ(ENCODING_DISPLAY_NAMES[ENCODING_COUNT], "");
    EXPECT_STREQ(encodingDisplayName(-1), "auto");
    EXPECT_STREQ(encodingDisplayName(-7), "auto");
    EXPECT_EQ(encodingConversionName(-1), nullptr);
    EXPECT_EQ(encodingConversionName(ENCODING_COUNT), nullptr);
    // -1 is a valid answer meaning auto; -2 tells an unknown name apart from it.
    EXPECT_EQ(encodingFromDisplayName("auto"), -1);
    EXPECT_EQ(encodingFromDisplayName("sjis"), -2);
}

struct DetectCase {
    const char *name;
    // A plain literal ends at its first NUL when it becomes a string; bytes after a NUL need the
    // constructor that takes a length.
    std::string bytes;
    int expected;
};

// Filler that puts the bytes after it at a chosen offset, here around the 1024 bytes that
// detection looks at.
std::string ascii(size_t n) { return std::string(n, 'a'); }

// A kanji text in EUC-JP whose bytes (all 0xA1-0xFE pairs) also pass the
// Shift-JIS test.
const std::string EUC_ALSO_SJIS = convert("漢字仮名交じり文", "UTF-8", "EUC-JP");
// Sixteen characters of two bytes each, so copies can be joined and a pair appended without
// shifting where pairs begin.
const std::string SJIS_TEXT = convert("吾輩は猫である。名前はまだ無い。", "UTF-8", "CP932");

TEST(DetectEncoding, Table)
{
    // After 1023 ASCII bytes a Shift-JIS text still shows its first byte within the 1024 looked
    // at; after 1024 it is unseen and the answer is UTF-8. A character begun at offset 1023 is
    // checked to its end, but the FF behind it at 1026 is not. Bad pairs are weighed against the
    // length: one beside 96 good pairs is accepted, one beside 16 is not, nor are three beside 96.
    const DetectCase cases[] = {
        {"Empty", "", ENCODING_UTF8},
        {"OneAscii", "A", ENCODING_UTF8},
        {"OneHighByte", "\xFF", ENCODING_UTF16LE},
        {"Ascii", "plain text\r\n", ENCODING_UTF8},
        {"BomLeOverAscii",
         "\xFF\xFE"
         "A\0B\0",
         ENCODING_UTF16LE},
        {"BomBe", "\xFE\xFF\0A", ENCODING_UTF16BE},
        {"BomUtf8",
         "\xEF\xBB\xBF"
         "abc",
         ENCODING_UTF8},
        {"Utf8Japanese", "日本語のテキスト", ENCODING_UTF8},
        {"SixByteUtf8Form", "\xFC\x80\x80\x80\x80\x80", ENCODING_UTF8},
        {"Utf8CutAtEnd", "a\xE3\x81", ENCODING_SHIFT_JIS},
        {"ShiftJis", SJIS_TEXT, ENCODING_SHIFT_JIS},
        {"EucAlsoValidShiftJis", EUC_ALSO_SJIS, ENCODING_EUC_JP},
        {"EucHalfWidthKana", "\x8E\xB1\x8E\xB2", ENCODING_EUC_JP},
        {"EucPlane2", "\x8F\xA1\xA1", ENCODING_EUC_JP},
        {"NeitherFallsToUtf16Le", "\x80\x80", ENCODING_UTF16LE},
        // Characters and marks cut off by the end of the data.
        {"Utf8BomCutShort", "\xEF\xBB", ENCODING_EUC_JP},
        {"LoneBomByte", "\xFE", ENCODING_UTF16LE},
        {"EucCutAtEnd", "a\xA4", ENCODING_SHIFT_JIS},
        {"EucPlane2CutAtEnd", "\x8F\xA1", ENCODING_SHIFT_JIS},
        {"ShiftJisAfterAsciiSpan", ascii(1024) + SJIS_TEXT, ENCODING_UTF8},
        {"ShiftJisJustInsideSpan", ascii(1023) + SJIS_TEXT, ENCODING_SHIFT_JIS},
        {"Utf8CharCrossingSpanIsChecked", ascii(1023) + "\xE3\x81\x41", ENCODING_SHIFT_JIS},
        {"Utf8CharCrossingSpanPasses", ascii(1023) + "\xE3\x81\x82" + "\xFF", ENCODING_UTF8},
        // A stray bad pair in a long Shift-JIS text; too many are not Shift-JIS.
        {"ShiftJisWithOneBadPair", SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + "\x81\x20" + SJIS_TEXT,
         ENCODING_SHIFT_JIS},
        {"ShortShiftJisWithABadPair", SJIS_TEXT + "\x81\x20", ENCODING_UTF16LE},
        {"ShiftJisWithManyBadPairs",
         SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + SJIS_TEXT + "\x81\x20\x81\x20\x81\x20",
         ENCODING_UTF16LE},
    };
    for (const DetectCase &c : cases)
        EXPECT_EQ(detectEncoding(reinterpret_cast<const uint8_t *>(c.bytes.data()), c.bytes.size()), c.expected)
            << c.name;
}

// The size counts bytes, not characters, and has to be given because ASCII in UTF-16BE has a zero
// byte in each character.
std::string convertedOf(const ConvertedText &t)
{
    return std::string(reinterpret_cast<const char *>(t.data.get()), t.size);
}

// encoding is a table index, or ENCODING_AUTO to have it detected first.
ConvertedText run(const std::string &bytes, int encoding)
{
    return detectAndConvert(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), encoding);
}

// A small Japanese fixture in each encoding: detected as itself, converted to
// the same UTF-16BE (the byte-order mark is kept, the parser drops it).
TEST(DetectAndConvert, FixturesInEveryEncoding)
{
    const std::string text = "［＃３字下げ］吾輩《わがはい》は猫である。\r\n名前はまだ無い。\r\n";
    const std::string be = convert(text, "UTF-8", "UTF-16BE");
    // The UTF-8 mark EF BB BF and the UTF-16LE mark FF FE are both U+FEFF, which is FE FF in
    // big-endian order, so the marked fixtures all expect this result.
    const std::string bomBe = std::string("\xFE\xFF", 2) + be;
    struct Fixture {
        int encoding;
        std::string bytes;
        std::string utf16;
    };
    const Fixture fixtures[] = {
        {ENCODING_SHIFT_JIS, convert(text, "UTF-8", "CP932"), be},
        {ENCODING_EUC_JP, convert(text, "UTF-8", "EUC-JP"), be},
        {ENCODING_UTF8, text, be},
        {ENCODING_UTF8, "\xEF\xBB\xBF" + text, bomBe},
        {ENCODING_UTF16LE, std::string("\xFF\xFE", 2) + convert(text, "UTF-8", "UTF-16LE"), bomBe},
        {ENCODING_UTF16BE, bomBe, bomBe},
    };
    for (const Fixture &f : fixtures) {
        ConvertedText auto_ = run(f.bytes, ENCODING_AUTO);
        EXPECT_EQ(auto_.encoding, f.encoding) << encodingDisplayName(f.encoding);
        EXPECT_EQ(convertedOf(auto_), f.utf16) << encodingDisplayName(f.encoding);
        ConvertedText given = run(f.bytes, f.encoding);
        EXPECT_EQ(given.encoding, f.encoding);
        EXPECT_EQ(convertedOf(given), f.utf16);
    }
}

TEST(DetectAndConvert, Failures)
{
    // Each is a conversion failure: no second guess after detection.
    struct Case {
        const char *name;
        std::string bytes;
        int encoding;
    };
    // Rows with ENCODING_AUTO fail in the conversion that follows detection: FF is taken for
    // UTF-16LE but is half a unit, and 81 20 comes at offset 1056, after the bytes detection has
    // seen. ED A0 80 would be D800, a surrogate, which UTF-8 does not allow.
    const Case cases[] = {
        {"OneByteAsUtf16Le", "\xFF", ENCODING_AUTO},
        {"OddUtf16Length",
         std::string("\xFF\xFE"
                     "A\0B",
                     5),
         ENCODING_AUTO},
        {"ShiftJisAfterAsciiSpan", ascii(1024) + SJIS_TEXT, ENCODING_AUTO},
        {"ShiftJisGivenAsUtf8", SJIS_TEXT, ENCODING_UTF8},
        {"InvalidShiftJisLater", SJIS_TEXT + ascii(1024) + "\x81\x20", ENCODING_AUTO},
        {"LoneSurrogateInUtf16Le",
         std::string("\xFF\xFE\x00\xD8"
                     "A\0",
                     6),
         ENCODING_AUTO},
        {"EncodedSurrogateInUtf8", "a\xED\xA0\x80", ENCODING_UTF8},
        {"IndexPastTable", "abc", ENCODING_COUNT},
    };
    for (const Case &c : cases) {
        ConvertedText t = run(c.bytes, c.encoding);
        EXPECT_LT(t.encoding, 0) << c.name;
        EXPECT_EQ(t.data, nullptr) << c.name;
    }
}

TEST(DetectAndConvert, AsciiThroughCp932DoublesInSize)
{
    // A single byte in CP932 becomes two in UTF-16BE, so 10 bytes give 20; a buffer of the input's
    // size would be too small.
    ConvertedText t = run("0123456789", ENCODING_SHIFT_JIS);
    EXPECT_EQ(t.encoding, ENCODING_SHIFT_JIS);
    EXPECT_EQ(t.size, 20u);
}

TEST(DetectAndConvert, NulBytesConvert)
{
    // NUL is a valid character in every encoding; the parser ends the text there.
    ConvertedText t = run(std::string("a\0b", 3), ENCODING_AUTO);
    EXPECT_EQ(t.encoding, ENCODING_UTF8);
    // U+0000 becomes two zero bytes between the letters: 00 61 00 00 00 62.
    EXPECT_EQ(convertedOf(t), std::string("\0a\0\0\0b", 6));
}

} // namespace
