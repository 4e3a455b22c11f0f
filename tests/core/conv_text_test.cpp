// The ConvText record format: exact bytes for small sources, run splitting,
// and the reader.
#include <gtest/gtest.h>

#include <cstring>

#include "reader/core/conv_text.h"
#include "tests/core/core_test_util.h"

namespace {

using coretest::parseRaw;
using coretest::utf16be;

// Native-order bytes of a value.
template <typename T> std::string bytesOf(T v) { return std::string(reinterpret_cast<const char *>(&v), sizeof v); }

// A record opens with a one-byte type, and for types 0 and 1, the end of the stream and of a line,
// that byte is the whole record.
std::string rec(uint8_t type) { return std::string(1, static_cast<char>(type)); }

// Compares whole streams, so a change in field width, order or type number shows up here. Numbers
// are in native byte order, hence bytesOf.
TEST(ConvTextFormat, ExactBytes)
{
    struct Case {
        const char *name;
        std::string source; // UTF-8
        std::string stream;
    };
    // A text line is type 2 with its zero-based number, its runs, then type 1. Lines holding just
    // a command or an illustration have no type 1 record. The illustration count of 6 includes the
    // closing NUL of "a.png", and the explicit string lengths keep such bytes from being cut off.
    const Case cases[] = {
        {"Empty", "", rec(0)},
        {"OneCharacter", "あ",
         rec(2) + bytesOf<int32_t>(0) + rec(3) + bytesOf<uint16_t>(1) + bytesOf<uint16_t>(0x3042) + rec(1) + rec(0)},
        {"EmptyLine", "\n", rec(2) + bytesOf<int32_t>(0) + rec(1) + rec(0)},
        {"PageBreakLine", "［＃改ページ］", rec(2) + bytesOf<int32_t>(0) + rec(6) + "\x03" + rec(0)},
        {"AboveBmpMakesRunWide", "a𠮟",
         rec(2) + bytesOf<int32_t>(0) + rec(4) + bytesOf<uint16_t>(2) + bytesOf<uint32_t>('a') +
             bytesOf<uint32_t>(0x20B9F) + rec(1) + rec(0)},
        {"Ruby", "漢《か》",
         rec(2) + bytesOf<int32_t>(0) + rec(5) + bytesOf<uint16_t>(1) + bytesOf<uint32_t>(0x6F22) +
             bytesOf<uint16_t>(1) + bytesOf<uint32_t>(0x304B) + rec(1) + rec(0)},
        {"CommandWithOperands", "［＃ここから２字下げ、折り返して３字下げ］",
         rec(2) + bytesOf<int32_t>(0) + rec(7) + std::string("\x0B\x02\x03", 3) + rec(0)},
        {"Illustration", "［＃図（a.png）入る］",
         rec(2) + bytesOf<int32_t>(0) + rec(8) + bytesOf<uint16_t>(6) + std::string("a.png\0", 6) + rec(0)},
        {"SecondLineNumber", "a\nb",
         rec(2) + bytesOf<int32_t>(0) + rec(3) + bytesOf<uint16_t>(1) + bytesOf<uint16_t>('a') + rec(1) + rec(2) +
             bytesOf<int32_t>(1) + rec(3) + bytesOf<uint16_t>(1) + bytesOf<uint16_t>('b') + rec(1) + rec(0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseRaw(utf16be(c.source)), c.stream) << c.name;
}

// Reads the run records of a one-line stream: (type, count) pairs.
std::vector<std::pair<int, int>> runsOf(const std::string &s)
{
    std::vector<std::pair<int, int>> runs;
    const uint8_t *p = reinterpret_cast<const uint8_t *>(s.data());
    const uint8_t *end = p + s.size();
    ConvTextRecord r;
    // convTextRead returns the position after the record, or null when it cannot read one, so the
    // loop ends on a cut stream as well as on the end record.
    while ((p = convTextRead(p, end, &r)) && r.type != CT_END)
        if (r.type >= CT_TEXT16 && r.type <= CT_RUBY)
            runs.emplace_back(r.type, r.count);
    return runs;
}

// Run counts are 16 bits wide, so 65535 is the longest run. 70000 characters become 65535 + 4465,
// and one more wide character makes the second part 4466 long and 32-bit without touching the
// first.
TEST(ConvTextFormat, LongRunsSplitAt65535)
{
    std::string line;
    for (int i = 0; i < 70000; i++)
        line += "あ";
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(runsOf(parseRaw(utf16be(line))), (Runs {{3, 65535}, {3, 4465}}));
    // Each part of a long ruby base carries the ruby.
    std::string base;
    // One character more than a run can hold, so the base splits into 65535 and 1.
    for (int i = 0; i < 65536; i++)
        base += "漢";
    std::string s = parseRaw(utf16be(base + "《かん》"));
    EXPECT_EQ(runsOf(s), (Runs {{5, 65535}, {5, 1}}));
    // Wide characters only widen the part that holds them.
    EXPECT_EQ(runsOf(parseRaw(utf16be(line + "𠮟"))), (Runs {{3, 65535}, {4, 4466}}));
}

TEST(ConvTextFormat, OutputFitsTheInitialEstimate)
{
    // Plain text, ruby and line ends all stay within twice the UTF-16 size.
    std::string src;
    // The ruby group is the tightest: 8 UTF-16 units are 16 bytes, allowing 32, and its record
    // takes 1 + 2 + 8 + 2 + 16 = 29. An empty CRLF line takes 6 of its 8.
    for (int i = 0; i < 500; i++)
        src += "吾輩《わがはい》は猫である。［＃「猫」に傍点］\r\n\r\n";
    std::string u16 = utf16be(src);
    EXPECT_LE(parseRaw(u16).size(), u16.size() * 2);
}

TEST(ConvTextReader, RunsDecodeWholeAsCharacterByCharacter)
{
    // Narrow, wide and ruby base runs, decoded at once and one at a time.
    for (const char *source : {"あいう", "a𠮟b", "漢字《かんじ》"}) {
        SCOPED_TRACE(source);
        const std::string s = parseRaw(utf16be(source));
        const uint8_t *p = reinterpret_cast<const uint8_t *>(s.data());
        const uint8_t *end = p + s.size();
        ConvTextRecord r;
        int runs = 0;
        while ((p = convTextRead(p, end, &r)) && r.type != CT_END) {
            if (r.type < CT_TEXT16 || r.type > CT_RUBY)
                continue;
            runs++;
            // convTextChars fills one 32-bit slot per character, even for a narrow run, so the
            // buffer must hold r.count entries.
            std::vector<uint32_t> whole(r.count);
            convTextChars(r, whole.data());
            for (size_t i = 0; i < r.count; i++)
                EXPECT_EQ(whole[i], convTextChar(r, i)) << i;
        }
        // Without this check the test would also pass if no run were found and nothing compared.
        EXPECT_EQ(runs, 1);
    }
}

TEST(ConvTextReader, SkipsUnknownTypesAndStopsAtCutRecords)
{
    // Type 42 is unknown and has no length field, so the reader can step over just its one byte.
    // The command after it is read correctly only if it does so.
    std::string s = rec(2) + bytesOf<int32_t>(7) + rec(42) + rec(6) + "\x10" + rec(0);
    const uint8_t *p = reinterpret_cast<const uint8_t *>(s.data());
    const uint8_t *end = p + s.size();
    ConvTextRecord r;
    p = convTextRead(p, end, &r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(r.type, CT_LINE_START);
    EXPECT_EQ(r.line, 7);
    p = convTextRead(p, end, &r);
    EXPECT_EQ(r.type, 42);
    p = convTextRead(p, end, &r);
    EXPECT_EQ(r.type, CT_COMMAND);
    EXPECT_EQ(r.command, CMD_BOLD);
    p = convTextRead(p, end, &r);
    EXPECT_EQ(r.type, CT_END);
    // The end record is consumed too, leaving the position exactly at the end of the data.
    EXPECT_EQ(p, end);
    // A run whose count reaches past the end is not read.
    std::string cut = rec(3) + bytesOf<uint16_t>(5) + "ab";
    const uint8_t *c = reinterpret_cast<const uint8_t *>(cut.data());
    EXPECT_EQ(convTextRead(c, c + cut.size(), &r), nullptr);
    // The dump marks the cut explicitly, so a damaged stream does not look like one that simply
    // ended.
    EXPECT_EQ(coretest::dumpOf(cut), "? truncated\n");
}

} // namespace
