// The page loop: page breaks in one- and two-page mode, continued source
// lines, illustrations, centring, the lookups and the headings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "reader/core/layout_context.h"
#include "reader/core/layout_page.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_list.h"
#include "toolkit/graphics/pixbuf.h"
#include "tests/core/layout_fixture.h"

// Shown by the test framework when two headings differ.
void PrintTo(const Heading &h, std::ostream *os) { *os << h.level << "/" << h.page << "/" << h.text; }

namespace {

// One letter per page: 'B' blank, 'P' a page with text; then the line and
// skip of each page.
std::string shape(const PageList &list)
{
    std::string out;
    for (const Page &p : list.pages) {
        if (!out.empty())
            out += ' ';
        out += (p.flags & PAGE_BLANK) ? 'B' : 'P';
        out += std::to_string(p.line);
        if (p.skip)
            out += "+" + std::to_string(p.skip);
    }
    return out;
}

constexpr uint8_t LEAF = 2, PAGE = 3, SPREAD = 4;

struct LineLookup {
    int32_t line;
    bool exact;
    int32_t page; // the index pageAtLine gives
};

void expectPagesAtLines(PageList *list, std::initializer_list<LineLookup> cases)
{
    for (const LineLookup &c : cases)
        EXPECT_EQ(pageIndexOf(pageAtLine(list, c.line, c.exact)), c.page) << c.line << " " << c.exact;
}

struct BreakCase {
    const char *name;
    uint8_t pages;
    int32_t lines;
    // Source lines: a string of text, or a page break given as "\x02".."\x04".
    std::vector<std::u32string> source;
    std::string expected;
};

void PrintTo(const BreakCase &c, std::ostream *os) { *os << c.name; }

class PageBreaks : public ::testing::TestWithParam<BreakCase> { };

TEST_P(PageBreaks, GiveThePages)
{
    const BreakCase &c = GetParam();
    ConvWriter w;
    for (size_t i = 0; i < c.source.size(); i++) {
        const std::u32string &s = c.source[i];
        w.line(static_cast<int32_t>(i));
        if (s.size() == 1 && s[0] >= LEAF && s[0] <= SPREAD)
            w.cmd(static_cast<uint8_t>(s[0]));
        else
            w.text(s).end();
    }
    LayoutFixture f(w.finish(), 10, c.lines, c.pages);
    f.layout();
    EXPECT_EQ(shape(f.list), c.expected);
    EXPECT_EQ(f.list.pageCount, static_cast<int32_t>(f.list.pages.size()));
    for (size_t i = 0; i < f.list.pages.size(); i++)
        EXPECT_EQ(f.list.pages[i].index, static_cast<int32_t>(i));
}

const std::u32string L = U"\x02", P = U"\x03", S = U"\x04";

const BreakCase BREAK_CASES[] = {
    {"OnePage", 1, 3, {U"あ", P, U"い"}, "P0 P2"},
    {"OnePageBreakAtTopIgnored", 1, 3, {P, U"あ"}, "P0"},
    {"OnePageTwoBreaksGiveOne", 1, 3, {U"あ", P, P, U"い"}, "P0 P2"},
    {"OnePageLeafAndSpreadAreBreaks", 1, 3, {U"あ", L, U"い", S, U"う"}, "P0 P2 P4"},
    {"TwoPageLeafOnOddInsertsBlank", 2, 2, {U"あ", U"い", U"う", L, U"え"}, "P0 P2 B4 P4"},
    {"TwoPageLeafOnEvenGoesOn", 2, 2, {U"あ", L, U"い"}, "P0 P2"},
    {"TwoPageSpreadAtStartIgnored", 2, 2, {S, U"あ"}, "P0"},
    {"TwoPageSpreadOnEvenInsertsBlank", 2, 2, {U"あ", U"い", U"う", U"え", U"お", S, U"か"}, "P0 P2 P4 B6 P6"},
    {"TwoPageSpreadOnOddGoesOn", 2, 2, {U"あ", U"い", U"う", S, U"え"}, "P0 P2 P4"},
    {"TwoPagePlainBreak", 2, 2, {U"あ", P, U"い"}, "P0 P2"},
    // A page already on the side a break asks for, with nothing on it yet.
    {"TwoPageSpreadOnEmptyEvenIgnored", 2, 2, {U"あ", U"い", U"う", P, S, U"え"}, "P0 P2 P4"},
    {"TwoPageLeafOnEmptyOddIgnored", 2, 2, {U"あ", P, L, U"い"}, "P0 P2"},
    {"LongLineContinues", 1, 2, {U"あいうえおかきくけこさしすせそたちつてとな", U"に", U"ぬ"}, "P0 P0+2 P2"},
    {"EmptyDocument", 1, 2, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Layout, PageBreaks, ::testing::ValuesIn(BREAK_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PageLayout, ContinuedLineStartsAtItsLineAgain)
{
    // 25 characters in lines of 10 on pages of 2 lines: the source line
    // fills page 0 and continues on page 1 with a skip of 2.
    std::vector<uint8_t> doc = ConvWriter().para(0, std::u32string(25, U'あ')).para(1, U"い").finish();
    LayoutFixture f(doc, 10, 2);
    f.layout();
    ASSERT_EQ(f.list.pages.size(), 2u);
    EXPECT_EQ(f.list.pages[1].start, 0u);
    EXPECT_EQ(f.list.pages[1].skip, 2);
    EXPECT_EQ(f.list.pages[1].line, 0);
}

TEST(PageLayout, LongLineGoesOnFromEachPageAsIfLaidOutAlone)
{
    // One long source line of words, brackets, marks that hang or are
    // compressed, and a raised bottom, over many pages of 8 x 3 cells; the
    // full layout takes each page up where the one before stopped.
    // Readings longer than their bases land at column heads and page
    // starts, where the base is moved and widened.
    std::u32string text;
    for (int i = 0; i < 60; i++)
        text += U"「あいう」、えおかABC きく。。「け」こ12さ";
    ConvWriter writer;
    writer.para(0, U"まえ").line(1).cmd(CMD_INDENT_HANGING, 1, 2);
    for (int i = 0; i < 60; i++)
        writer.text(text.substr(static_cast<size_t>(i) * 23, 23 - static_cast<size_t>(i % 7)))
            .text(U"山")
            .ruby(U"漢字", U"かんじかんじかんじ");
    writer.end();
    std::vector<uint8_t> doc;
    writer.line(2).cmd(CMD_BOTTOM_LINE, 3).text(text.substr(0, 300)).end().line(3);
    // Bases that each carry a long reading: pages begin on them.
    for (int i = 0; i < 80; i++)
        writer.ruby(i % 3 ? U"漢字" : U"字", U"かんじかんじかんじ");
    doc = writer.end().finish();
    for (uint8_t pages : {1, 2}) {
        SCOPED_TRACE(pages);
        LayoutFixture f(doc, 8, 3, pages);
        f.layout();
        ASSERT_GT(f.list.pages.size(), 60u);
        LayoutFixture alone(doc, 8, 3, pages);
        for (size_t i = 0; i + 1 < f.list.pages.size(); i++) {
            Page s = f.list.pages[i];
            Page next;
            alone.ctx.kept.valid = false;
            alone.ctx.pageCounter = static_cast<int32_t>(i);
            ASSERT_TRUE(layoutPage(alone.ctx, s, next));
            next.index = f.list.pages[i + 1].index;
            next.shift = f.list.pages[i + 1].shift;
            ASSERT_EQ(next, f.list.pages[i + 1]) << "after page " << i;
        }
    }
}

TEST(PageLayout, LayingOutTwiceGivesTheSameList)
{
    std::vector<uint8_t> doc = ConvWriter()
                                   .para(0, std::u32string(35, U'あ'))
                                   .line(1)
                                   .cmd(PAGE)
                                   .line(2)
                                   .cmd(6, 1)
                                   .text(U"章")
                                   .cmd(7)
                                   .end()
                                   .para(3, U"い")
                                   .finish();
    LayoutFixture f(doc, 10, 2, 2);
    f.layout();
    const std::vector<Page> first = f.list.pages;
    const std::vector<Heading> headings = f.list.headings;
    f.layout();
    EXPECT_EQ(f.list.pages, first);
    EXPECT_EQ(f.list.headings, headings);
}

TEST(PageLayout, IllustrationStartsItsOwnPage)
{
    std::vector<uint8_t> doc = ConvWriter().para(0, U"あ").line(1).illustration("a.png").para(2, U"い").finish();
    LayoutFixture f(doc, 10, 5);
    f.layout();
    EXPECT_EQ(shape(f.list), "P0 P1 P2");
    // Hidden illustrations take one empty line.
    LayoutFixture hidden(doc, 10, 5, 1, 2);
    hidden.layout();
    EXPECT_EQ(shape(hidden.list), "P0");
}

TEST(PageLayout, CentredPageIsShifted)
{
    std::vector<uint8_t> doc = ConvWriter().line(0).cmd(5).text(U"あ").end().finish();
    LayoutFixture f(doc, 10, 4);
    f.layout();
    ASSERT_EQ(f.list.pages.size(), 1u);
    // Pitch 20, four lines, one used: 60 pixels free, half of it.
    EXPECT_EQ(f.list.pages[0].shift, 30);
}

TEST(PageLookups, ByLineIndexAndStep)
{
    // Pages: 0 line 0, 1 line 0 (skip 2) and line 1, 2 from line 2.
    std::vector<uint8_t> doc =
        ConvWriter().para(0, std::u32string(25, U'あ')).para(1, U"い").line(2).cmd(PAGE).para(3, U"う").finish();
    LayoutFixture f(doc, 10, 2);
    f.layout();
    ASSERT_EQ(shape(f.list), "P0 P0+2 P2");
    PageList *l = &f.list;
    expectPagesAtLines(l, {{0, false, 0},
                           {0, true, 0},
                           {1, false, 1},
                           {1, true, 1},
                           {2, false, 2},
                           {3, false, 2},
                           {99, false, 2},
                           {-1, false, 2}});
    EXPECT_EQ(pageIndexOf(pageAtIndex(l, 2)), 2);
    EXPECT_EQ(pageIndexOf(pageAtIndex(l, 50)), 2);
    EXPECT_EQ(pageIndexOf(firstPage(l)), 0);
    EXPECT_EQ(pageIndexOf(lastPage(l)), 2);
    EXPECT_EQ(pageIndexOf(movePages(l, firstPage(l), 1)), 1);
    EXPECT_EQ(pageIndexOf(movePages(l, firstPage(l), 9)), 2);
    EXPECT_EQ(pageIndexOf(movePages(l, lastPage(l), -9)), 0);
    EXPECT_EQ(pageLineOf(pageAtIndex(l, 2)), 2);
    EXPECT_EQ(pageIndexOf(nullptr), 0);
    EXPECT_EQ(pageLineOf(nullptr), 0);

    // Two pages per view: odd pages give way to the page before them.
    f.list.pagesPerView = 2;
    EXPECT_EQ(pageIndexOf(pageAtIndex(l, 1)), 0);
    EXPECT_EQ(pageIndexOf(pageAtLine(l, 1, false)), 0);
    EXPECT_EQ(pageIndexOf(lastPage(l)), 2);
    EXPECT_EQ(pageIndexOf(movePages(l, firstPage(l), 1)), 2);
    EXPECT_EQ(pageIndexOf(movePages(l, lastPage(l), -1)), 0);
}

TEST(PageLookups, LineSpanningPagesIsFoundOnItsFirstPage)
{
    // Line 0 fills pages 0-2 and half of page 3; line 1 begins there
    // and fills page 4: "P0 P0+2 P0+4 P0+6 P1+1".
    std::vector<uint8_t> doc =
        ConvWriter().para(0, std::u32string(65, U'あ')).para(1, std::u32string(25, U'い')).finish();
    LayoutFixture f(doc, 10, 2);
    f.layout();
    ASSERT_EQ(shape(f.list), "P0 P0+2 P0+4 P0+6 P1+1");
    expectPagesAtLines(&f.list, {{0, false, 0}, {0, true, 0}, {1, false, 4}, {1, true, 3}, {2, false, 4}});
}

TEST(PageLookups, EmptyList)
{
    PageList list;
    EXPECT_EQ(pageAtIndex(&list, 0), nullptr);
    EXPECT_EQ(pageAtLine(&list, 0, true), nullptr);
    EXPECT_EQ(firstPage(&list), nullptr);
    EXPECT_EQ(lastPage(&list), nullptr);
}

TEST(Headings, AreCollectedOnceWithTheirPage)
{
    const std::u32string longHeading(300, U'字');
    std::vector<uint8_t> doc = ConvWriter()
                                   .para(0, U"あ")
                                   .line(1)
                                   .cmd(PAGE)
                                   .line(2)
                                   .cmd(6, 1)
                                   .text(U"第一章")
                                   .cmd(7)
                                   .end()
                                   .line(3)
                                   .cmd(6, 2)
                                   .text(longHeading)
                                   .cmd(7)
                                   .end()
                                   .line(4)
                                   .cmd(6, 3)
                                   .cmd(7)
                                   .end()
                                   .line(5)
                                   .cmd(6, 3)
                                   .text(U"小")
                                   .cmd(7)
                                   .end()
                                   .finish();
    LayoutFixture f(doc, 10, 4);
    f.layout();
    ASSERT_EQ(f.list.headings.size(), 3u);
    EXPECT_EQ(f.list.headings[0], (Heading {1, 1, "第一章"}));
    EXPECT_EQ(f.list.headings[1].level, 2);
    EXPECT_EQ(f.list.headings[1].page, 1);
    EXPECT_EQ(f.list.headings[1].text.size(), 256u * 3); // 256 characters of 3 bytes
    // The 300 characters fill 30 lines up to page 8, the empty heading the
    // last line there: the small heading is on page 9.
    EXPECT_EQ(f.list.headings[2], (Heading {3, 9, "小"}));
    EXPECT_EQ(f.list.headingCounts[0], 1);
    EXPECT_EQ(f.list.headingCounts[1], 1);
    EXPECT_EQ(f.list.headingCounts[2], 1);
}

TEST(Headings, SplitAcrossPagesKeepsTheStartPage)
{
    // A heading at the end of a long source line begins on the second page
    // of that line and ends on the third.
    std::vector<uint8_t> doc = ConvWriter()
                                   .line(0)
                                   .text(std::u32string(25, U'あ'))
                                   .cmd(6, 1)
                                   .text(std::u32string(30, U'見'))
                                   .cmd(7)
                                   .end()
                                   .finish();
    LayoutFixture f(doc, 10, 2);
    f.layout();
    EXPECT_EQ(shape(f.list), "P0 P0+2 P0+4");
    ASSERT_EQ(f.list.headings.size(), 1u);
    EXPECT_EQ(f.list.headings[0].page, 1);
    EXPECT_EQ(f.list.headings[0].text.size(), 30u * 3);
}

TEST(Headings, UnfinishedHeadingFlowsIntoTheNext)
{
    std::vector<uint8_t> doc =
        ConvWriter().line(0).cmd(6, 1).text(U"前").end().line(1).cmd(6, 2).text(U"後").cmd(7).end().finish();
    LayoutFixture f(doc, 10, 4);
    f.layout();
    ASSERT_EQ(f.list.headings.size(), 1u);
    EXPECT_EQ(f.list.headings[0], (Heading {1, 0, "前後"}));
}

} // namespace

namespace {

TEST(PageLayout, DamagedTextStopsSafely)
{
    // Records cut short and bytes of every value: the layout ends, every
    // page lies inside the text.
    std::vector<uint8_t> good = ConvWriter()
                                    .para(0, U"あいうえお")
                                    .line(1)
                                    .ruby(U"漢字", U"かんじ")
                                    .cmd(22, 3)
                                    .text(U"𠮟る")
                                    .end()
                                    .line(2)
                                    .illustration("x.png")
                                    .finish();
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    PixBuf *target = pixbuf_new(1, 1, 0);
    for (int round = 0; round < 200; round++) {
        std::vector<uint8_t> doc(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(next() % good.size()));
        for (int k = 0; k < 4 && !doc.empty(); k++)
            doc[next() % doc.size()] = static_cast<uint8_t>(next());
        for (int k = static_cast<int>(next() % 8); k > 0; k--)
            doc.push_back(static_cast<uint8_t>(next()));
        LayoutFixture f(doc, 5, 3, static_cast<uint8_t>(1 + round % 2));
        f.layout();
        for (const Page &p : f.list.pages)
            ASSERT_LE(p.start, doc.size());
        // And every page draws (the fixed operations paint nothing).
        f.ctx.target = target;
        for (Page &p : f.list.pages)
            drawPageOrSpreadWith(f.ctx, &f.list, &p);
    }
    pixbuf_free(target);
}

} // namespace
