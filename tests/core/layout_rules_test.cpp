// Line composition and breaking rules over small documents.
#include <gtest/gtest.h>

#include <string>

#include "reader/core/layout_context.h"
#include "reader/core/layout_page.h"
#include "reader/core/line_break.h"
#include "tests/core/layout_fixture.h"

namespace {

std::string utf8(const std::u32string &s)
{
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads and places the first source line; the result shows the vertical
// lines separated by "|".
std::string breakLine(LayoutFixture &f)
{
    int32_t kind = 0;
    EXPECT_TRUE(readLine(f.ctx, &kind));
    int32_t nextX = 0;
    placeLine(f.ctx, f.ctx.firstX, 0, 0, &nextX);
    std::u32string out;
    int32_t column = 0;
    for (const CharItem &item : f.ctx.line.items) {
        const int32_t c = (f.ctx.firstX - item.x) / f.ctx.pitch;
        while (column < c) {
            out += U'|';
            column++;
        }
        if (item.kind == ITEM_GROUP)
            for (int k = 0; k < item.groupCount; k++)
                out += static_cast<char32_t>(item.group[k]);
        else
            out += static_cast<char32_t>(item.cp);
    }
    return utf8(out);
}

struct BreakCase {
    const char *name;
    std::u32string text;
    int32_t chars;
    uint32_t flags;
    std::u32string expected;
    bool compress = false; // punctuation compression; the plain rules without it
};

void PrintTo(const BreakCase &c, std::ostream *os) { *os << c.name; }

class LineBreak : public ::testing::TestWithParam<BreakCase> { };

TEST_P(LineBreak, BreaksAsExpected)
{
    const BreakCase &c = GetParam();
    LayoutFixture f(ConvWriter().para(0, c.text).finish(), c.chars, 10, 1, c.flags);
    f.ctx.style.compress = c.compress;
    EXPECT_EQ(breakLine(f), utf8(c.expected));
}

constexpr uint32_t HANG = 6, NOHANG = 4;

const BreakCase BREAK_CASES[] = {
    {"ExactlyC", U"あいうえお", 5, HANG, U"あいうえお"},
    {"CPlusOne", U"あいうえおか", 5, HANG, U"あいうえお|か"},
    {"HangsPunctuation", U"あいうえお。", 5, HANG, U"あいうえお。"},
    {"HangThenWrap", U"あいうえお。か", 5, HANG, U"あいうえお。|か"},
    {"NoHangMovesTwo", U"あいうえお。", 5, NOHANG, U"あいうえ|お。"},
    {"SmallKanaMovesTwo", U"あいうえおっ", 5, HANG, U"あいうえ|おっ"},
    {"OpeningBracketNotAtEnd", U"あいうえ「お", 5, HANG, U"あいうえ|「お"},
    {"BracketPairPulledTogether", U"あいう「え」", 5, HANG, U"あいう|「え」"},
    {"EllipsisPairKept", U"あいうえ……", 5, HANG, U"あいうえ|……"},
    {"RepeatMarkKept", U"あいうえ／＼", 5, HANG, U"あいうえ|〳〵"},
    {"EmptyLine", U"", 5, HANG, U""},
    // Two line-start prohibited characters after the last cell: neither
    // may begin the next line.
    {"PeriodAndBracketKeepTheirCharacter", U"あいうえ。」", 5, HANG, U"あいう|え。」"},
    {"NoHangingBeforeABracket", U"あいうえお。」", 5, HANG, U"あいうえ|お。」"},
    {"NoHangingBeforeABracketLater", U"あいうえお。」か", 5, HANG, U"あいうえ|お。」か"},
    // Nothing may break the line: the column is filled.
    {"NoEmptyLineForAShortLine", U"え。」", 2, HANG, U"え。|」"},
    {"SmallKanaAndLongVowelMoveWithTheirCharacter", U"あいうキュー", 5, HANG, U"あいう|キュー"},
    // Chains of prohibited characters: the break backs up to the last
    // allowed one, however far.
    {"OpeningBracketNotLeftAtTheEnd", U"あい「ちょっ", 5, HANG, U"あい|「ちょっ"},
    {"ProhibitedCharacterNotMovedFirst", U"あいキューッ", 5, HANG, U"あい|キューッ"},
    {"ClosingBracketChain", U"あいう。」」", 5, HANG, U"あい|う。」」"},
    {"SmallKanaChain", U"あいうぇっー", 5, HANG, U"あい|うぇっー"},
    {"EllipsisThenMarks", U"あい……。」", 5, HANG, U"あい|……。」"},
    {"LongVowelAfterSmallKana", U"あいうキューッ", 5, HANG, U"あいう|キューッ"},
    // The built-in sets at their boundaries.
    {"FullWidthParenthesisNotAtEnd", U"あいうえ（お", 5, HANG, U"あいうえ|（お"},
    {"WaveDashNotFirst", U"あいうえお〜", 5, HANG, U"あいうえ|お〜"},
    {"FullWidthTildeNotFirst", U"あいうえお～", 5, HANG, U"あいうえ|お～"},
    {"IterationMarkNotFirst", U"あいうえおゝ", 5, HANG, U"あいうえ|おゝ"},
    {"VoicedIterationMarkNotFirst", U"あいうえおゞ", 5, HANG, U"あいうえ|おゞ"},
    {"HorizontalBarPairKept", U"あいうえ――", 5, HANG, U"あいうえ|――"},
    {"EmDashPairKept", U"あいうえ——", 5, HANG, U"あいうえ|——"},
    {"TwoDotLeaderPairKept", U"あいうえ‥‥", 5, HANG, U"あいうえ|‥‥"},
    {"PlainCharacterMayBegin", U"あいうえおか", 5, HANG, U"あいうえお|か"},
    // Latin words and digit runs stay whole, but a word longer than the
    // column is broken where it fills it.
    {"DigitRunKept", U"あいうえ2024", 5, HANG, U"あいうえ|2024"},
    {"LatinWordKept", U"あいうPlaton", 5, HANG, U"あいう|Platon"},
    {"LatinWordsBreakAtSpaces", U"ab cd efgh", 2, HANG, U"ab |cd |efgh"},
    {"WordLongerThanTheColumn", U"Internationalization", 5, HANG, U"Internatio|nalization"},
    {"FullWidthDigitsKept", U"あいうえ１２", 5, HANG, U"あいうえ|１２"},
    // An unbreakable run longer than the column fills each column.
    {"InseparableRunLongerThanTheColumn", U"――――――――――――", 5, HANG, U"―――――|―――――|――"},
    // With compression the marks give up their spaces and the chains fit.
    {"CompressedChainFits", U"あいう。」」", 5, HANG, U"あいう。」」", true},
    {"CompressedEllipsisAndMarks", U"あい……。」", 5, HANG, U"あい……。」", true},
    {"CompressedPeriodAndBracket", U"あいうえ。」", 5, HANG, U"あいうえ。」", true},
    {"CompressedCommasBringTheNextIn", U"あ、い、う、え", 5, NOHANG, U"あ、い、う、|え", true},
    {"CommasWithoutCompressionOrHanging", U"あ、い、う、え", 5, NOHANG, U"あ、い、|う、え"},
    {"CommaHangsWithoutCompression", U"あ、い、う、え", 5, HANG, U"あ、い、う、|え"},
    {"CompressedShortLine", U"え。」", 2, HANG, U"え。」", true},
};

INSTANTIATE_TEST_SUITE_P(Rules, LineBreak, ::testing::ValuesIn(BREAK_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

std::vector<uint8_t> itemKinds(const std::u32string &text, int32_t tcyDigits = 2)
{
    LayoutFixture f(ConvWriter().para(0, text).finish(), 20, 5);
    f.ctx.style.tcyDigits = tcyDigits;
    int32_t kind = 0;
    EXPECT_TRUE(readLine(f.ctx, &kind));
    std::vector<uint8_t> kinds;
    for (const CharItem &item : f.ctx.line.items)
        kinds.push_back(item.kind);
    return kinds;
}

// One or two digits standing alone between Japanese text go across the
// column; any longer ASCII token, numbers with points included, stays one
// sideways run.
TEST(LineCompose, GroupsAndSideways)
{
    constexpr uint8_t U = ITEM_UPRIGHT, S = ITEM_SIDEWAYS, G = ITEM_GROUP;
    struct Case {
        std::u32string text;
        std::vector<uint8_t> kinds;
    } cases[] = {
        {U"あ12い", {U, G, U}},
        {U"第1回", {U, G, U}},
        {U"あ123い", {U, S, S, S, U}},
        {U"2024", {S, S, S, S}},
        {U"ABC", {S, S, S}},
        {U"12a", {S, S, S}},
        {U"あ3.14い", {U, S, S, S, S, U}},
        {U"の310.00円", {U, S, S, S, S, S, S, U}},
        {U"Ａ12", {U, S, S}}, // beside full-width Latin
        {U"!?", {G}},
        {U"あ!!!", {U, S, S, S}},
        {U"\x7f", {U}},
        // A code point beyond Unicode is neither ASCII nor Latin.
        {std::u32string(1, char32_t(0xFFFFFFFF)) + U"1", {U, G}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(itemKinds(c.text), c.kinds) << utf8(c.text);
    // Three digits when the style asks for them, never more.
    EXPECT_EQ(itemKinds(U"あ123い", 3), (std::vector<uint8_t> {U, G, U}));
    EXPECT_EQ(itemKinds(U"あ1234い", 3), (std::vector<uint8_t> {U, S, S, S, S, U}));
    EXPECT_EQ(itemKinds(U"あ1い", 0), (std::vector<uint8_t> {U, S, U}));
}

// A marked group keeps every character up to its capacity; what lies beyond
// is set sideways after it, so nothing is lost.
TEST(LineCompose, ExplicitGroupKeepsItsCharacters)
{
    struct Case {
        std::u32string text;
        std::string group;
        size_t items;
    } cases[] = {
        {U"ABCD", "ABCD", 1},
        {U"2024", "2024", 1},
        {U"0123456789", "0123456789", 1},
        {U"0123456789AB", "0123456789", 3},
    };
    for (const Case &c : cases) {
        LayoutFixture f(ConvWriter().line(0).cmd(18).text(c.text).cmd(19).text(U"あ").end().finish(), 20, 5);
        int32_t kind = 0;
        ASSERT_TRUE(readLine(f.ctx, &kind));
        const std::vector<CharItem> &items = f.ctx.line.items;
        ASSERT_EQ(items.size(), c.items + 1) << c.group;
        EXPECT_EQ(items[0].kind, ITEM_GROUP);
        EXPECT_EQ(std::string(items[0].group, items[0].groupCount), c.group);
        EXPECT_EQ(items[0].groupWidth, static_cast<int32_t>(c.group.size()) * FS / 2);
        EXPECT_EQ(items[0].advance, FS);
        for (size_t i = 1; i < c.items; i++)
            EXPECT_EQ(items[i].kind, ITEM_SIDEWAYS) << c.group;
    }
}

TEST(LineCompose, VoicedMarksMergeOnce)
{
    LayoutFixture f(ConvWriter().para(0, U"か゛゛は゜").finish(), 20, 5);
    int32_t kind = 0;
    ASSERT_TRUE(readLine(f.ctx, &kind));
    ASSERT_EQ(f.ctx.line.items.size(), 3u);
    EXPECT_EQ(f.ctx.line.items[0].flags & (ITEM_VOICED | ITEM_SEMIVOICED), ITEM_VOICED);
    EXPECT_EQ(f.ctx.line.items[1].cp, 0x309B);
    EXPECT_EQ(f.ctx.line.items[2].flags & (ITEM_VOICED | ITEM_SEMIVOICED), ITEM_SEMIVOICED);
}

TEST(LineCompose, RepeatMarkWithVoicedSign)
{
    LayoutFixture f(ConvWriter().para(0, U"／″＼").finish(), 20, 5);
    int32_t kind = 0;
    ASSERT_TRUE(readLine(f.ctx, &kind));
    ASSERT_EQ(f.ctx.line.items.size(), 2u);
    EXPECT_EQ(f.ctx.line.items[0].cp, 0x3034);
    EXPECT_EQ(f.ctx.line.items[1].cp, 0x3035);
}

TEST(LineCompose, ReplacementsApply)
{
    LayoutFixture f(ConvWriter().para(0, U"≪あ≫").finish(), 20, 5);
    setLayoutSets(f.ctx, {}, {}, {}, {}, {{U'≫', U'》'}, {U'≪', U'《'}});
    int32_t kind = 0;
    ASSERT_TRUE(readLine(f.ctx, &kind));
    ASSERT_EQ(f.ctx.line.items.size(), 3u);
    EXPECT_EQ(f.ctx.line.items[0].cp, U'《');
    EXPECT_EQ(f.ctx.line.items[2].cp, U'》');
}

struct RubyCase {
    std::u32string before, base, ruby, after;
    std::vector<int32_t> advances, offsets; // of the base cells
    int32_t span, lead;
    bool mono;
};

// Ruby em 5: a longer reading reaches up to 2 pixels beside kana or past the
// end of the line, none beside a kanji or at the line start; the rest is
// space in the base, shared 1:2:1 (0:2:1 at the line start).
TEST(LineCompose, RubyFitting)
{
    const RubyCase cases[] = {
        {U"", U"字", U"じじ", U"", {FS}, {0}, FS, 0, false},
        {U"あ", U"字", U"じじじ", U"あ", {FS + 1}, {1}, FS + 1, 2, false},
        {U"漢", U"字", U"じじじ", U"漢", {FS + 5}, {3}, FS + 5, 0, false},
        {U"", U"字", U"じじじ", U"", {FS + 3}, {0}, FS + 3, 0, false},
        {U"", U"字", U"じじじじじ", U"漢", {FS + 15}, {0}, FS + 15, 0, false},
        {U"あ", U"漢字", U"かかかかかか", U"あ", {FS + 2, FS + 4}, {2, 3}, 2 * FS + 6, 2, false},
        {U"", U"漢字", U"かかかかかかかか", U"", {FS, 3 * FS - 2}, {0, 12}, 4 * FS - 2, 0, false},
        // Two characters of reading for each base character.
        {U"あ", U"東京", U"とうきょ", U"い", {FS, FS}, {0, 0}, 2 * FS, 0, true},
        {U"あ", U"東京", U"とうき", U"い", {FS, FS}, {0, 0}, 2 * FS, 0, false},
    };
    for (const RubyCase &c : cases) {
        LayoutFixture f(ConvWriter().line(0).text(c.before).ruby(c.base, c.ruby).text(c.after).end().finish(), 20, 5);
        int32_t kind = 0;
        ASSERT_TRUE(readLine(f.ctx, &kind));
        ASSERT_EQ(f.ctx.line.rubies.size(), 1u);
        const RubyItem &r = f.ctx.line.rubies[0];
        std::vector<int32_t> adv, off;
        for (int32_t i = r.firstBase; i < r.firstBase + r.baseCount; i++) {
            adv.push_back(f.ctx.line.items[static_cast<size_t>(i)].advance);
            off.push_back(f.ctx.line.items[static_cast<size_t>(i)].offset);
        }
        const std::string name = utf8(c.before + U"|" + c.base + U"《" + c.ruby + U"》|" + c.after);
        EXPECT_EQ(adv, c.advances) << name;
        EXPECT_EQ(off, c.offsets) << name;
        EXPECT_EQ(r.span, c.span) << name;
        EXPECT_EQ(r.lead, c.lead) << name;
        EXPECT_EQ(r.mono, c.mono) << name;
        EXPECT_EQ(r.length, static_cast<int32_t>(c.ruby.size()) * FS / 2);
    }
}

TEST(LineCompose, RubyBaseFollowsAutomaticGroup)
{
    // "12" with ruby becomes one group: the ruby's base is that one item.
    LayoutFixture f(ConvWriter().line(0).text(U"あ").ruby(U"12", U"じゅうに").text(U"い").end().finish(), 20, 5);
    int32_t kind = 0;
    ASSERT_TRUE(readLine(f.ctx, &kind));
    ASSERT_EQ(f.ctx.line.items.size(), 3u);
    ASSERT_EQ(f.ctx.line.rubies.size(), 1u);
    EXPECT_EQ(f.ctx.line.rubies[0].firstBase, 1);
    EXPECT_EQ(f.ctx.line.rubies[0].baseCount, 1);
}

// The items of the composed line: upright characters as they are, sideways
// ones after "_", groups in brackets.
std::string itemShapes(const LayoutContext &ctx)
{
    std::string out;
    for (const CharItem &item : ctx.line.items) {
        if (item.kind == ITEM_GROUP) {
            out += "[" + std::string(item.group, item.groupCount) + "]";
            continue;
        }
        if (item.kind == ITEM_SIDEWAYS)
            out += "_";
        out += utf8(std::u32string(1, static_cast<char32_t>(item.cp)));
    }
    return out;
}

// The characters of one line arrive in several records (text, ruby bases,
// commands between them): an ASCII run that crosses records is one run, and
// the ruby bases and the open group after it (also after merged marks) keep
// their items.
TEST(LineCompose, AsciiRunsAcrossRecords)
{
    struct Case {
        const char *name;
        ConvWriter text;
        std::string shapes;
        std::vector<std::pair<int32_t, int32_t>> rubies; // first base, count
    };
    Case cases[] = {
        {"digits over two records", ConvWriter().line(0).text(U"あ1").text(U"2い").end(), "あ[12]い", {}},
        {"three digits over three records",
         ConvWriter().line(0).text(U"あ1").text(U"2").text(U"3い").end(),
         "あ_1_2_3い",
         {}},
        {"ruby on the second digit",
         ConvWriter().line(0).text(U"あ1").ruby(U"2", U"に").text(U"い").end(),
         "あ[12]い",
         {{1, 1}}},
        {"rubies after a group",
         ConvWriter().line(0).ruby(U"あ", U"あ").text(U"12").ruby(U"いう", U"いう").end(),
         "あ[12]いう",
         {{0, 1}, {2, 2}}},
        {"a voiced mark on the last digit", ConvWriter().line(0).text(U"12").text(U"\u309Bあ").end(), "[12]あ", {}},
        {"a word after a group",
         ConvWriter().line(0).text(U"あ12い").ruby(U"ab", U"え").text(U"う").end(),
         "あ[12]い_a_bう",
         {{3, 2}}},
        {"a group ends the line", ConvWriter().line(0).text(U"あ").text(U"!?").end(), "あ[!?]", {}},
        {"a marked group after an automatic one",
         ConvWriter()
             .line(0)
             .text(U"あ1")
             .text(U"2")
             .cmd(CMD_TATECHUYOKO)
             .text(U"いA")
             .text(U"B")
             .cmd(CMD_TATECHUYOKO_END)
             .text(U"う")
             .end(),
         "あ[12]い[AB]う",
         {}},
        {"a merged mark before the open group",
         ConvWriter().line(0).cmd(CMD_TATECHUYOKO).text(U"か\u309BAB").text(U"C").cmd(CMD_TATECHUYOKO_END).end(),
         "か[ABC]",
         {}},
    };
    for (Case &c : cases) {
        LayoutFixture f(c.text.finish(), 20, 5);
        int32_t kind = 0;
        ASSERT_TRUE(readLine(f.ctx, &kind)) << c.name;
        EXPECT_EQ(itemShapes(f.ctx), c.shapes) << c.name;
        std::vector<std::pair<int32_t, int32_t>> rubies;
        for (const RubyItem &r : f.ctx.line.rubies)
            rubies.emplace_back(r.firstBase, r.baseCount);
        EXPECT_EQ(rubies, c.rubies) << c.name;
    }
}

// A split note after an automatic group folds as it would without the group
// before it having moved the items up.
TEST(LineCompose, SplitNoteAfterGroupAcrossRecords)
{
    auto pairs = [](ConvWriter text) {
        LayoutFixture f(text.finish(), 20, 5);
        int32_t kind = 0;
        EXPECT_TRUE(readLine(f.ctx, &kind));
        std::u32string out;
        for (const CharItem &item : f.ctx.line.items) {
            out += item.kind == ITEM_GROUP ? U'#' : static_cast<char32_t>(item.cp);
            if (item.pair)
                out += static_cast<char32_t>(item.pair);
        }
        return out;
    };
    const std::u32string oneRecord =
        pairs(ConvWriter().line(0).text(U"あ1").cmd(CMD_WARICHU).text(U"いろはに").cmd(CMD_WARICHU_END).end());
    const std::u32string split = pairs(ConvWriter()
                                           .line(0)
                                           .text(U"あ")
                                           .text(U"1")
                                           .cmd(CMD_WARICHU)
                                           .text(U"いろ")
                                           .text(U"はに")
                                           .cmd(CMD_WARICHU_END)
                                           .end());
    EXPECT_EQ(utf8(oneRecord), utf8(U"あ#いはろに"));
    EXPECT_EQ(utf8(split), utf8(oneRecord));
}

struct IndentCase {
    const char *name;
    std::vector<uint8_t> commands; // type-7 commands as (cmd, a, b) triples
    std::u32string text;
    int32_t firstY; // in cells
    std::u32string expected;
};

void PrintTo(const IndentCase &c, std::ostream *os) { *os << c.name; }

class Indents : public ::testing::TestWithParam<IndentCase> { };

TEST_P(Indents, BreakAsExpected)
{
    const IndentCase &c = GetParam();
    ConvWriter w;
    w.line(0);
    for (size_t i = 0; i + 2 < c.commands.size(); i += 3) {
        w.cmd(c.commands[i], c.commands[i + 1], c.commands[i + 2]);
    }
    LayoutFixture f(w.text(c.text).end().finish(), 5, 10);
    EXPECT_EQ(breakLine(f), utf8(c.expected));
    ASSERT_FALSE(f.ctx.line.items.empty());
    EXPECT_EQ(f.ctx.line.items[0].y, c.firstY * FS);
}

const IndentCase INDENT_CASES[] = {
    {"SingleLine", {8, 2, 255}, U"あいうえおか", 2, U"あいう|えおか"},
    {"ClampedToCMinusOne", {8, 9, 255}, U"あいう", 4, U"あ|い|う"},
    {"Hanging", {11, 0, 2}, U"あいうえおかき", 0, U"あいうえお|かき"},
    {"RaiseTwo", {13, 3, 255}, U"あいうえ", 0, U"あいう|え"},
    {"FlushBottom", {13, 1, 255}, U"あいうえお", 0, U"あいうえお"},
    {"RaiseDropsTooLargeIndents", {9, 4, 255, 14, 3, 255}, U"あいうえ", 0, U"あいう|え"},
    // An indent and a raise that together take the whole line leave no room.
    {"RaiseDropsIndentsThatFillTheLine", {9, 3, 255, 14, 3, 255}, U"あいうえ", 0, U"あいう|え"},
};

INSTANTIATE_TEST_SUITE_P(Rules, Indents, ::testing::ValuesIn(INDENT_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LineBreakFlags, OnlyRealContinuationLinesAreMarked)
{
    // No indent for the first line, one character for the others: the
    // second item lies at the continuation indent but starts no line.
    LayoutFixture f(ConvWriter().line(0).cmd(12, 1).text(U"あいうえおかき").end().finish(), 5, 10);
    EXPECT_EQ(breakLine(f), utf8(U"あいうえお|かき"));
    for (size_t i = 0; i < f.ctx.line.items.size(); i++)
        EXPECT_EQ((f.ctx.line.items[i].flags & ITEM_WRAPPED) != 0, i == 5) << i;
}

} // namespace
