// Punctuation compression, justification and whole-unit breaking over small
// documents with fixed metrics (every cell FS long), read back as columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/page_columns.h"
#include "tests/core/layout_fixture.h"
#include "toolkit/base/unicode.h"

namespace {

std::string utf8(const std::u32string &s)
{
    std::string out;
    for (char32_t c : s) {
        char buf[4];
        const int n = utf8_encode(static_cast<uint32_t>(c), buf, sizeof buf);
        out.append(buf, static_cast<size_t>(n > 0 ? n : 0));
    }
    return out;
}

// Callback for layoutColumns; user must point to a vector of PageColumn, as columnsOf passes it.
void collect(void *user, const PageColumn &column) { static_cast<std::vector<PageColumn> *>(user)->push_back(column); }

std::vector<PageColumn> columnsOf(LayoutFixture &f)
{
    // The pages have to be in f.list before layoutColumns can walk them.
    f.layout();
    std::vector<PageColumn> columns;
    layoutColumns(f.ctx, f.list, collect, &columns);
    return columns;
}

// A mark hung below the foot is a cell too, so its text is included.
std::string textOf(const PageColumn &c)
{
    std::string s;
    for (const ColumnCell &cell : c.cells)
        s += cell.text;
    return s;
}

std::string allText(const std::vector<PageColumn> &columns)
{
    std::string s;
    for (const PageColumn &c : columns)
        s += textOf(c);
    return s;
}

std::vector<int32_t> advances(const PageColumn &c)
{
    std::vector<int32_t> out;
    for (const ColumnCell &cell : c.cells)
        out.push_back(cell.advance);
    return out;
}

// A style with the given characters per line, lines per page and adjustments.
struct Adjusted : LayoutFixture {
    Adjusted(std::vector<uint8_t> text, int32_t chars, bool compress, bool justify, int32_t lines = 10,
             uint32_t flags = 6)
        : LayoutFixture(std::move(text), chars, lines, 1, flags)
    {
        // Set after the base constructor, which fills ctx from its own style, and before layout()
        // runs with them.
        ctx.style.compress = compress;
        ctx.style.justify = justify;
    }
};

constexpr int32_t HALF = FS / 2;

struct PairCase {
    const char *name;
    std::u32string text;
    std::vector<int32_t> advances;
};

// A closing mark before another mark gives up its trailing half, so あ。」 is 10 + 5 + 10. Between
// two opening brackets the second gives up its leading half, so あ「「あ is 10 + 10 + 5 + 10.
TEST(PunctuationCompression, EachPairKindTakesOneAndAHalfEms)
{
    const PairCase cases[] = {
        {"FullStopAndClosingBracket", U"あ。」", {FS, HALF, FS}},
        {"ClosingBracketAndComma", U"あ」、", {FS, HALF, FS}},
        {"ClosingAndOpeningBracket", U"あ」「あ", {FS, HALF, FS, FS}},
        {"CommaAndOpeningBracket", U"あ、「あ", {FS, HALF, FS, FS}},
        {"TwoOpeningBrackets", U"あ「「あ", {FS, FS, HALF, FS}},
        {"TwoClosingBrackets", U"あ」」", {FS, HALF, FS}},
        {"ParenthesisAndBracket", U"あ（「あ", {FS, FS, HALF, FS}},
        {"ClosingBracketAndFullStop", U"あ）。", {FS, HALF, FS}},
        {"LoneMarksKeepTheirSpace", U"あ、あ「あ」", {FS, FS, FS, FS, FS, FS}},
        {"OpeningBracketAtTheHeadOfTheParagraphKeepsItsSpace", U"「あ」", {FS, FS, FS}},
    };
    for (const PairCase &c : cases) {
        // Twenty cells hold each text in one column, so justification has nothing to move and the
        // lengths show compression alone.
        Adjusted f(ConvWriter().para(0, c.text).finish(), 20, true, true);
        const std::vector<PageColumn> columns = columnsOf(f);
        ASSERT_EQ(columns.size(), 1u) << c.name;
        EXPECT_EQ(advances(columns[0]), c.advances) << c.name;
        EXPECT_EQ(textOf(columns[0]), utf8(c.text)) << c.name;
    }
}

TEST(PunctuationCompression, OffKeepsEveryCellFull)
{
    Adjusted f(ConvWriter().para(0, U"あ。」「あ").finish(), 20, false, true);
    const std::vector<PageColumn> columns = columnsOf(f);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(advances(columns[0]), (std::vector<int32_t> {FS, FS, FS, FS, FS}));
}

// Five characters fill the first column, so the bracket begins the second and takes 5 instead of
// 10, with か starting at 5. A bracket that begins the paragraph keeps its full 10, as the pair
// table above shows.
TEST(PunctuationCompression, OpeningBracketAtAColumnHeadLosesItsLeadingSpace)
{
    Adjusted f(ConvWriter().para(0, U"あいうえお「かき」").finish(), 5, true, true);
    const std::vector<PageColumn> columns = columnsOf(f);
    ASSERT_EQ(columns.size(), 2u);
    ASSERT_EQ(textOf(columns[1]), utf8(U"「かき」"));
    EXPECT_EQ(columns[1].cells[0].advance, HALF);
    EXPECT_EQ(columns[1].cells[1].y, HALF);
}

struct JustifyCase {
    const char *name;
    std::u32string text;
    int32_t chars;
    bool compress;
    std::vector<std::string> columns; // the text of each column
};

// Every column that wraps ends exactly at the foot, the cells in order and
// apart; the last column of the paragraph is left as it is.
TEST(Justification, WrappedColumnsEndAtTheFoot)
{
    // With five cells the foot is at 50. あいうえ「 would fit, but an opening bracket may not end a
    // column, so four cells are spread over 50. 。 and 」 may not begin one, so う goes on with them.
    // Platon needs 30 after 30, so it moves whole. あ、い、う、 is 60 and gives up 10; あ」「いうえ is 55
    // after the pair rule and is still brought to 50.
    const JustifyCase cases[] = {
        {"BracketMovedOn", U"あいうえ「おか", 5, false, {"あいうえ", "「おか"}},
        {"ChainMovedOn", U"あいう。」」", 5, false, {"あい", "う。」」"}},
        {"WordMovedOn", U"あいうPlatonえ", 5, false, {"あいう", "Platonえ"}},
        {"SqueezedCommas", U"あ、い、う、え", 5, true, {"あ、い、う、", "え"}},
        {"BracketSqueezedIn", U"あ」「いうえおかきく", 5, true, {"あ」「いうえ", "おかきく"}},
    };
    for (const JustifyCase &c : cases) {
        Adjusted f(ConvWriter().para(0, c.text).finish(), c.chars, c.compress, true, 10, 4);
        const std::vector<PageColumn> columns = columnsOf(f);
        std::vector<std::string> texts;
        for (const PageColumn &col : columns)
            texts.push_back(textOf(col));
        EXPECT_EQ(texts, c.columns) << c.name;
        for (const PageColumn &col : columns) {
            ASSERT_FALSE(col.cells.empty()) << c.name;
            const ColumnCell &last = col.cells.back();
            // wrap marks a column after which the paragraph goes on; only there must the last cell
            // touch the foot.
            if (col.wrap) {
                EXPECT_EQ(last.y + last.advance, c.chars * FS) << c.name << " " << textOf(col);
                EXPECT_EQ(col.end, col.length) << c.name;
            }
            // Squeezing has to shorten a cell's advance along with moving the next cell up, or the
            // two would overlap here.
            for (size_t i = 1; i < col.cells.size(); i++)
                EXPECT_GE(col.cells[i].y, col.cells[i - 1].y + col.cells[i - 1].advance) << c.name;
        }
        EXPECT_FALSE(columns.back().wrap) << c.name;
    }
}

TEST(Justification, WordsKeepTheirLetterSpacing)
{
    // Half a cell left over: it goes between あ, い and the word, not
    // between the word's letters.
    Adjusted f(ConvWriter().para(0, U"あいLatinか").finish(), 5, true, true);
    const std::vector<PageColumn> columns = columnsOf(f);
    ASSERT_EQ(columns.size(), 2u);
    const std::vector<ColumnCell> &cells = columns[0].cells;
    ASSERT_EQ(cells.size(), 7u);
    // 45 of 50 is used, and the 5 left over go to two gaps as 2 and 3: い starts at 12, the word at
    // 12 + 10 + 3 = 25.
    EXPECT_EQ(cells[1].y, FS + 2);
    EXPECT_EQ(cells[2].y, 2 * FS + HALF);
    // The letters follow at 5 each, from 25 to 45, so the last one ends at 50.
    for (size_t i = 3; i < cells.size(); i++)
        EXPECT_EQ(cells[i].y, cells[i - 1].y + HALF) << i;
    EXPECT_EQ(columns[0].end, 5 * FS);
}

TEST(Justification, OffLeavesTheGap)
{
    Adjusted f(ConvWriter().para(0, U"あいうえ「おか").finish(), 5, false, false);
    const std::vector<PageColumn> columns = columnsOf(f);
    ASSERT_EQ(columns.size(), 2u);
    // The bracket still moves on, but the free 10 stay at the foot and え keeps its place at 30.
    EXPECT_EQ(columns[0].end, 4 * FS);
    EXPECT_EQ(columns[0].cells[3].y, 3 * FS);
}

TEST(Justification, HangingMarkBelowAFlushColumn)
{
    Adjusted f(ConvWriter().para(0, U"あいうえお。か").finish(), 5, true, true);
    const std::vector<PageColumn> columns = columnsOf(f);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_TRUE(columns[0].hang);
    // The full stop may not begin a column and hangs under the full one; end leaves it out and
    // stays at 50.
    EXPECT_EQ(columns[0].end, 5 * FS);
    EXPECT_EQ(textOf(columns[0]), utf8(U"あいうえお。"));
}

TEST(RubyBreaking, BaseMovesOnWholeUnlessLongerThanTheColumn)
{
    {
        // 40 and a base of 20 pass the foot at 50. The break would fall inside 部屋, so the whole
        // base goes on and the first column is stretched from 40 to 50.
        Adjusted f(ConvWriter().line(0).text(U"あいうえ").ruby(U"部屋", U"へや").end().finish(), 5, true, true);
        const std::vector<PageColumn> columns = columnsOf(f);
        ASSERT_EQ(columns.size(), 2u);
        EXPECT_EQ(textOf(columns[1]), utf8(U"部屋"));
        ASSERT_EQ(columns[1].rubies.size(), 1u);
        EXPECT_EQ(columns[1].rubies[0].id, 0);
        EXPECT_EQ(columns[1].rubies[0].first, 0);
        EXPECT_EQ(columns[1].rubies[0].last, 1);
        EXPECT_TRUE(columns[0].rubies.empty());
        EXPECT_EQ(columns[0].end, 5 * FS); // justified
    }
    {
        // Seven base characters on columns of five: broken where it fills one.
        Adjusted f(ConvWriter().line(0).text(U"あ").ruby(U"一二三四五六七", U"かな").text(U"い").end().finish(), 5,
                   true, true);
        const std::vector<PageColumn> columns = columnsOf(f);
        ASSERT_EQ(columns.size(), 3u);
        // The base starts on a fresh column even though it cannot fit there whole either.
        EXPECT_EQ(textOf(columns[0]), utf8(U"あ"));
        EXPECT_EQ(textOf(columns[1]), utf8(U"一二三四五"));
        EXPECT_EQ(textOf(columns[2]), utf8(U"六七い"));
        ASSERT_EQ(columns[1].rubies.size(), 1u);
        ASSERT_EQ(columns[2].rubies.size(), 1u);
        // Both parts carry one id, which ties them to the same ruby; the second part ends at cell
        // 1, 七.
        EXPECT_EQ(columns[1].rubies[0].id, columns[2].rubies[0].id);
        EXPECT_EQ(columns[2].rubies[0].last, 1);
    }
}

// Input that gives the breaker nothing to work with still ends, with every
// character placed once and in order.
struct HardCase {
    const char *name;
    std::vector<uint8_t> doc;
    std::string text;
    int32_t chars;
};

std::vector<HardCase> hardCases()
{
    std::vector<HardCase> cases;
    // A page is 5 x 10 cells for this case, so 700 dashes need 14 full pages.
    std::u32string dashes(700, U'―');
    cases.push_back({"InseparableRunLongerThanAPage", ConvWriter().para(0, dashes).finish(), utf8(dashes), 5});
    std::u32string prohibited;
    for (int i = 0; i < 40; i++)
        prohibited += U"」。ー、";
    cases.push_back({"OnlyLineStartProhibited", ConvWriter().para(0, prohibited).finish(), utf8(prohibited), 3});
    std::u32string opening(60, U'「');
    cases.push_back({"OnlyLineEndProhibited", ConvWriter().para(0, opening).finish(), utf8(opening), 3});
    // Letters are 5 long, six to a column of 30 and 60 to a page, so the word needs at least five
    // pages.
    std::u32string word(300, U'x');
    cases.push_back({"LatinWordLongerThanAPage", ConvWriter().para(0, word).finish(), utf8(word), 3});
    // Each ruby is its own record within one source line, so their number is not held down by the
    // 16-bit length of a text record.
    ConvWriter manyRuby;
    manyRuby.line(0);
    std::string rubyText;
    for (int i = 0; i < 100000; i++) {
        manyRuby.ruby(U"字", U"じ");
        rubyText += utf8(U"字");
    }
    cases.push_back({"HundredThousandRuby", manyRuby.end().finish(), rubyText, 200});
    std::u32string mixed = U"「あいう。」」……――キューッ、（ABC 2024）部屋〜ゝ";
    // At 3 the text has to break again and again; at 200 each paragraph fits in one column.
    for (int32_t chars : {3, 200})
        cases.push_back({"MixedText", ConvWriter().para(0, mixed).para(1, mixed).finish(), utf8(mixed + mixed), chars});
    return cases;
}

TEST(LineBreakingBadInput, EndsAndPlacesEveryCharacterOnce)
{
    for (const HardCase &c : hardCases()) {
        for (bool compress : {false, true}) {
            Adjusted f(c.doc, c.chars, compress, true, 10);
            const std::vector<PageColumn> columns = columnsOf(f);
            // One comparison finds lost, doubled and reordered characters.
            EXPECT_EQ(allText(columns), c.text) << c.name << " chars " << c.chars;
            for (const PageColumn &col : columns) {
                if (col.cells.size() > 1) {
                    EXPECT_LE(col.end, col.length) << c.name << " chars " << c.chars;
                }
            }
        }
    }
}

} // namespace
