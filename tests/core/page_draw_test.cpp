// Page drawing checked on the pixels it paints. Glyphs come from box
// operations: every character fills its cell, so places can be read back.
#include <gtest/gtest.h>

// Zip entries name only the fields that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

#include "toolkit/graphics/vfont.h"
#include "reader/core/layout_page.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_draw_steps.h"
#include "tests/core/core_test_util.h"
#include "tests/core/layout_fixture.h"
#include "tests/core/zip_fixture.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/png_write.h"

namespace {

struct Call {
    uint32_t cp;
    int x, y;
    uint32_t flags;
    Font *font = nullptr;
};
std::vector<Call> g_calls;

void fill(PixBuf *pb, int x, int y, int w, int h, uint32_t rgb)
{
    pixbuf_fill_box(pb, x, y, w, h, pixbuf_rgb_to_pixel(pb, rgb));
}

int boxChars(Font *font, PixBuf *pb, int x, int y, const uint32_t *cps, int count, uint32_t rgb, uint32_t flags)
{
    const int size = font && font->pixel_size > 0 ? font->pixel_size : FS;
    int total = 0;
    for (int i = 0; i < count; i++) {
        const int adv = (flags & VGLYPH_RUBY) ? FS / 2 : size;
        g_calls.push_back({cps[i], x, y + total, flags, font});
        fill(pb, x, y + total, adv, adv, rgb);
        total += adv;
    }
    return total;
}
void boxTcy(Font *, PixBuf *pb, int x, int y, const char *, int count, uint32_t rgb, uint32_t)
{
    fill(pb, x, y, count * FS / 2, FS, rgb);
}
void boxU32(Font *, PixBuf *pb, int x, int y, uint32_t cp, uint32_t rgb)
{
    g_calls.push_back({cp, x, y, 0, nullptr});
    fill(pb, x, y, FS / 2, FS / 2, rgb);
}
int textWidth(Font *, const char *text) { return 5 * static_cast<int>(std::strlen(text)); }
void boxText(Font *f, PixBuf *pb, int x, int y, const char *text, uint32_t rgb)
{
    fill(pb, x, y, textWidth(f, text), 6, rgb);
}
void vline(PixBuf *pb, int x, int y, int h, uint32_t pixel) { pixbuf_vline(pb, x, y, h, pixel); }
void setPixel(PixBuf *pb, int x, int y, uint32_t pixel) { pixbuf_set_pixel(pb, x, y, pixel); }
uint32_t toPixel(PixBuf *pb, uint32_t rgb) { return pixbuf_rgb_to_pixel(pb, rgb); }
int advance(Font *f, const uint32_t *cps, int n, uint32_t flags)
{
    return fixedGlyphOps()->charsAdvance(f, cps, n, flags);
}

const GlyphOps BOX_OPS = {
    advance, fixedGlyphOps()->tcyWidth, boxChars, boxTcy, boxU32, boxText, textWidth, vline, setPixel, toPixel};

Font g_font; // never opened: the box operations only pass it along
// The larger size, the gothic and the slanted face of the tests, told apart
// by their addresses; the larger one is LARGE long.
constexpr int LARGE = 15;
Font g_large, g_gothic, g_italic;

constexpr uint32_t WHITE = 0xFFFFFF, TEXT = 0x112233, INFO = 0x00AA00, RUBY = 0x880000;

// A page of 10 characters by 4 lines (80 x 100 pixels) with margins of 10.
struct DrawFixture : LayoutFixture {
    PixBuf *pb = nullptr;
    int32_t width = 0, height = 0;

    explicit DrawFixture(std::vector<uint8_t> text, uint8_t pages = 1, uint32_t flags = 6, int32_t charspace = 0)
        : LayoutFixture(std::move(text), 10, 4, pages, flags)
    {
        LayoutStyle st = ctx.style;
        st.mgleft = st.mgtop = st.mgright = st.mgbottom = 10;
        st.pagespace = 20;
        st.coltext = TEXT;
        st.colinfo = INFO;
        st.colruby = RUBY;
        st.charspace = charspace;
        LayoutFonts fonts = ctx.fonts;
        fonts.main = fonts.bold = fonts.ruby = fonts.info = fonts.emphasis = &g_font;
        initLayoutContext(ctx, st, fonts, &BOX_OPS);
        width = 20 + ctx.pageWidth * pages + (pages - 1) * 20;
        height = 20 + ctx.pageHeight;
        pb = pixbuf_new(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0);
        fill(pb, 0, 0, width, height, WHITE);
        g_calls.clear();
    }
    ~DrawFixture() { pixbuf_free(pb); }
    // The faces besides the four: the larger size and the other faces.
    void useFaces()
    {
        g_large.pixel_size = LARGE;
        ctx.fonts.large = ctx.fonts.largeBold = &g_large;
        ctx.fonts.fsLarge = LARGE;
        ctx.fonts.gothic = &g_gothic;
        ctx.fonts.italic = &g_italic;
    }

    uint32_t at(int x, int y) const { return pixbuf_read_rgb(pb, pixbuf_pixel_address(pb, x, y)); }
    // Pixels of a colour inside a rectangle.
    int count(int x, int y, int w, int h, uint32_t rgb) const
    {
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                n += at(i, j) == rgb;
        return n;
    }
    void draw()
    {
        layout();
        ctx.target = pb;
        drawPageOrSpreadWith(ctx, &list, nullptr);
    }
    // Left edge of column c of the (single) page, and the text top.
    int column(int c) const { return 10 + ctx.firstX - c * ctx.pitch; }
    static constexpr int TOP = 10;
};

TEST(PageDraw, PageNumberOnSinglePagesAndSpreads)
{
    DrawFixture single(ConvWriter().finish());
    single.ctx.target = single.pb;
    single.ctx.pageCount = 10;
    Page page;
    page.index = 2;
    page.flags = PAGE_BLANK;
    drawPage(single.ctx, page, PAGE_SINGLE);
    // "3/10" at the top left, and nothing else on a blank page.
    EXPECT_EQ(single.count(4, 4, 20, 6, INFO), 20 * 6);
    EXPECT_EQ(single.count(0, 0, single.width, single.height, WHITE), single.width * single.height - 120);

    DrawFixture spread(ConvWriter().finish(), 2);
    spread.ctx.target = spread.pb;
    spread.ctx.pageCount = 10;
    drawPage(spread.ctx, page, PAGE_RIGHT);
    page.index = 3;
    drawPage(spread.ctx, page, PAGE_LEFT);
    // "3/10" ends 4 pixels before the right edge, "4" at the top left.
    EXPECT_EQ(spread.count(spread.width - 24, 4, 20, 6, INFO), 120);
    EXPECT_EQ(spread.count(4, 4, 5, 6, INFO), 30);
    EXPECT_EQ(spread.count(0, 0, spread.width, spread.height, INFO), 150);

    spread.ctx.viewFlags = 0;
    fill(spread.pb, 0, 0, spread.width, spread.height, WHITE);
    drawPage(spread.ctx, page, PAGE_LEFT);
    EXPECT_EQ(spread.count(0, 0, spread.width, spread.height, INFO), 0);
}

TEST(PageDraw, BreakOnAnEmptyPageOfTheRightSideIsPassed)
{
    // Page 2 begins with a break to a new spread and page 1 with one to a
    // new leaf: both are already on that side and show their text.
    struct Case {
        uint8_t kind;
        size_t page;
    } cases[] = {{4, 2}, {2, 1}};
    for (const Case &c : cases) {
        ConvWriter w;
        if (c.page == 2)
            w.para(0, U"あ").line(1).cmd(3);
        w.para(2, U"い").line(3).cmd(3).line(4).cmd(c.kind).para(5, U"う");
        DrawFixture f(w.finish(), 2);
        f.layout();
        ASSERT_GT(f.list.pages.size(), c.page) << int(c.kind);
        f.ctx.target = f.pb;
        drawPageOrSpreadWith(f.ctx, &f.list, &f.list.pages[c.page & ~size_t {1}]);
        bool drawn = false;
        for (const Call &call : g_calls)
            drawn |= call.cp == U'う';
        EXPECT_TRUE(drawn) << int(c.kind);
    }
}

TEST(PageDraw, SideLinePatterns)
{
    const int WAVE[10] = {1, 1, 2, 2, 2, 1, 1, 0, 0, 0};
    for (uint8_t kind = 1; kind <= 5; kind++) {
        DrawFixture f(ConvWriter().line(0).cmd(24, kind).text(U"あいう").cmd(25).text(U"え").end().finish());
        f.draw();
        const int x = f.column(0) + FS;
        for (int r = 0; r < 3 * FS; r++) {
            const int y = DrawFixture::TOP + r;
            bool expected[3] = {false, false, false}; // at x, x + 1, x + 2
            switch (kind) {
            case 1: expected[0] = true; break;
            case 2: expected[0] = expected[2] = true; break;
            case 3: expected[0] = r % 4 < 2; break;
            case 4: expected[0] = r % 8 < 5; break;
            case 5: expected[WAVE[r % 10]] = true; break;
            }
            for (int d = 0; d < 3; d++)
                EXPECT_EQ(f.at(x + d, y) == TEXT, expected[d]) << int(kind) << " row " << r;
        }
        // The line ends with the run.
        EXPECT_EQ(f.count(x, DrawFixture::TOP + 3 * FS, 3, FS, TEXT), 0) << int(kind);
    }
}

TEST(PageDraw, LeftAndBothSideMarks)
{
    struct Case {
        uint8_t command, kind;
        bool right, left;
    } cases[] = {{24, 1, true, false}, {24, 1 | 0x10, false, true}, {24, 1 | 0x20, true, true}};
    for (const Case &c : cases) {
        DrawFixture f(ConvWriter().line(0).cmd(c.command, c.kind).text(U"あい").cmd(25).end().finish());
        f.draw();
        const int y = DrawFixture::TOP + FS;
        EXPECT_EQ(f.at(f.column(0) + FS, y) == TEXT, c.right) << int(c.kind);
        EXPECT_EQ(f.at(f.column(0) - 4, y) == TEXT, c.left) << int(c.kind);
    }
    // Emphasis on the left: the mark left of the cell.
    DrawFixture f(ConvWriter().line(0).cmd(22, 1 | 0x10).text(U"あ").cmd(23).end().finish());
    f.draw();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_LT(g_calls[1].x, f.column(0));
}

TEST(PageDraw, RuledBoxAroundFramedCells)
{
    DrawFixture f(ConvWriter().line(0).text(U"あ").cmd(108).text(U"いう").cmd(109).text(U"え").end().finish());
    f.draw();
    // Around rows 1-2 of column 0: two pixels clear of the cells.
    const int left = f.column(0) - 2, right = f.column(0) + FS + 1;
    const int top = DrawFixture::TOP + FS - 2, bottom = DrawFixture::TOP + 3 * FS + 1;
    EXPECT_EQ(f.count(left, top, 1, bottom - top + 1, TEXT), bottom - top + 1);
    EXPECT_EQ(f.count(right, top, 1, bottom - top + 1, TEXT), bottom - top + 1);
    EXPECT_EQ(f.count(left, top, right - left + 1, 1, TEXT), right - left + 1);
    EXPECT_EQ(f.count(left, bottom, right - left + 1, 1, TEXT), right - left + 1);
    EXPECT_NE(f.at(left, top - 1), TEXT); // not around the first cell
}

TEST(PageDraw, EmphasisMarkBesideTheCell)
{
    DrawFixture f(ConvWriter().line(0).text(U"あ").cmd(22, 1).text(U"い").cmd(23).end().finish());
    f.draw();
    ASSERT_EQ(g_calls.size(), 3u);
    const Call &mark = g_calls[2];
    EXPECT_EQ(mark.cp, 0xFE45u);
    EXPECT_EQ(mark.x, f.column(0) + FS);
    EXPECT_EQ(mark.y, DrawFixture::TOP + FS + (FS - FS / 2) / 2);
    EXPECT_EQ(f.at(mark.x, mark.y), TEXT);
}

TEST(PageDraw, BottomAlignedLines)
{
    struct Case {
        uint8_t raise;
        std::u32string text;
        int column, firstRow, endRow; // rows of the column's painted cells
    } cases[] = {
        {1, U"あい", 0, 80, 100},                // flush with the bottom
        {3, U"あい", 0, 60, 80},                 // two cells above it
        {3, U"ああああああああああ", 1, 60, 80}, // wrapped part moves too
        {3, U"ああああああああ。", 0, 0, 90},    // hanging: too long, not moved
    };
    for (const Case &c : cases) {
        DrawFixture f(ConvWriter().line(0).cmd(13, c.raise).text(c.text).end().finish());
        f.draw();
        const int x = f.column(c.column);
        EXPECT_EQ(f.count(x, DrawFixture::TOP, FS, c.firstRow, TEXT), 0) << int(c.raise);
        EXPECT_EQ(f.count(x, DrawFixture::TOP + c.firstRow, FS, c.endRow - c.firstRow, TEXT),
                  FS * (c.endRow - c.firstRow))
            << int(c.raise);
        EXPECT_EQ(f.count(x, DrawFixture::TOP + c.endRow, FS, 100 - c.endRow, TEXT), 0) << int(c.raise);
    }
}

TEST(PageDraw, VoicedMarksInAllModes)
{
    struct Case {
        uint8_t mode;
        uint32_t mark;
        int dx, dy;
        uint32_t flags;
    } cases[] = {
        {0, 0x309B, 0, 0, 0}, {1, 0x309B, FS, 0, 0}, {2, 0x309B, 0, -FS, VGLYPH_BELOW},
        {3, 0x3099, 0, 0, 0}, {4, 0x3099, FS, 0, 0}, {5, 0x3099, 0, -FS, VGLYPH_BELOW},
    };
    for (const Case &c : cases) {
        DrawFixture f(ConvWriter().para(0, U"あか゛").finish());
        f.ctx.style.dakuten = c.mode;
        f.draw();
        ASSERT_EQ(g_calls.size(), 3u);
        const Call &base = g_calls[1];
        const Call &mark = g_calls[2];
        EXPECT_EQ(base.cp, U'か');
        EXPECT_EQ(mark.cp, c.mark) << int(c.mode);
        EXPECT_EQ(mark.x - base.x, c.dx) << int(c.mode);
        EXPECT_EQ(mark.y - base.y, c.dy) << int(c.mode);
        EXPECT_EQ(mark.flags, c.flags) << int(c.mode);
    }
}

TEST(PageDraw, StraightHorizontalLines)
{
    DrawFixture f(ConvWriter().para(0, U"あ――い").finish(), 1, 6 | STYLE_STRAIGHT_LINES, 2);
    f.draw();
    ASSERT_EQ(g_calls.size(), 2u); // only あ and い are glyphs
    const int x = f.column(0) + FS / 2;
    const int top = DrawFixture::TOP + FS + 2;
    // One unbroken line over both cells and the space between them.
    EXPECT_EQ(f.count(x, top, 1, 2 * FS + 2, TEXT), 2 * FS + 2);
    EXPECT_EQ(f.count(x + 1, top, 1, 2 * FS + 2, TEXT), 0);
}

TEST(PageDraw, RubyPlaces)
{
    struct Case {
        const char *name;
        std::vector<std::pair<std::u32string, std::u32string>> runs; // base, ruby ("" none)
        std::vector<int> ys;                                         // rows of the ruby characters
    } cases[] = {
        {"centred", {{U"あ", U""}, {U"字", U"じじじ"}}, {8, 13, 18}},
        {"spread", {{U"漢字", U"じ"}}, {7}},
        // Each reading reaches beside あ or past the line end but not beside
        // the other ruby's base: the bases make room, the readings stay on them.
        {"touching", {{U"あ", U""}, {U"字", U"じじじ"}, {U"字", U"じじじ"}}, {8, 13, 18, 23, 28, 33}},
        {"mono", {{U"あ", U""}, {U"東京", U"とうきょ"}}, {10, 15, 20, 25}},
        {"mono justified inside", {{U"東京", U"とう"}}, {2, 12}},
        {"mono over three", {{U"漢字漢", U"かんじ"}}, {2, 12, 22}},
        {"group", {{U"漢字", U"かんじ"}}, {1, 8, 14}},
        {"group far shorter", {{U"漢字漢字漢字", U"かん"}}, {0, 55}},
        {"column head", {{U"暁", U"あかつき"}}, {0, 5, 10, 15}},
    };
    for (const Case &c : cases) {
        ConvWriter w;
        w.line(0);
        for (const auto &[base, ruby] : c.runs) {
            if (ruby.empty())
                w.text(base);
            else
                w.ruby(base, ruby);
        }
        DrawFixture f(w.end().finish());
        f.draw();
        std::vector<int> ys;
        for (const Call &call : g_calls)
            if (call.flags & VGLYPH_RUBY) {
                ys.push_back(call.y - DrawFixture::TOP);
                EXPECT_EQ(call.x, f.column(0) + FS) << c.name;
            }
        EXPECT_EQ(ys, c.ys) << c.name;
    }
}

// A longer reading whose base is moved to the head of the next column
// starts at the top with its base, though the kana before it would have
// taken part of it; the base makes that room after it, so the reading
// reaches beside い only as far as it would have.
TEST(PageDraw, RubyAtAColumnHeadStartsAtTheTop)
{
    DrawFixture f(
        ConvWriter().line(0).text(U"あいうえおかきくけこ").ruby(U"暁", U"あかつき").text(U"い").end().finish());
    f.draw();
    std::vector<int> ruby;
    int base = -1, next = -1;
    for (const Call &call : g_calls) {
        if (call.flags & VGLYPH_RUBY) {
            EXPECT_EQ(call.x, f.column(1) + FS);
            ruby.push_back(call.y - DrawFixture::TOP);
        } else if (call.x == f.column(1)) {
            (call.cp == U'暁' ? base : next) = call.y - DrawFixture::TOP;
        }
    }
    EXPECT_EQ(ruby, (std::vector<int> {0, 5, 10, 15}));
    EXPECT_EQ(base, 0);
    EXPECT_EQ(next, 4 * FS / 2 - 2); // the reading's end, less half a ruby em
}

// A base of twelve on columns of ten is broken where it fills the column:
// two ruby characters a base character, twenty beside the first column.
constexpr int32_t LONG_BASE = 12;
const std::u32string LONG_BASE_TEXT(LONG_BASE, U'漢');
const std::u32string LONG_RUBY_TEXT(2 * LONG_BASE, U'か');

TEST(PageDraw, RubyFollowsItsBaseIntoTheNextColumn)
{
    DrawFixture f(ConvWriter().line(0).ruby(LONG_BASE_TEXT, LONG_RUBY_TEXT).end().finish());
    f.draw();
    std::vector<std::pair<int, int>> places; // column, row
    for (const Call &call : g_calls)
        if (call.flags & VGLYPH_RUBY)
            places.emplace_back((f.column(0) + FS - call.x) / f.ctx.pitch, call.y - DrawFixture::TOP);
    std::vector<std::pair<int, int>> expected;
    for (int j = 0; j < 2 * LONG_BASE; j++)
        expected.emplace_back(j < 20 ? 0 : 1, (j % 20) * FS / 2);
    EXPECT_EQ(places, expected);
}

TEST(PageDraw, RubyOverTheMiddleOfASpreadIsDrawnOnce)
{
    // The base fills the last column of the right page and ends on the left
    // page: the right page draws the whole ruby, the left page none.
    DrawFixture f(
        ConvWriter().line(0).text(std::u32string(30, U'あ')).ruby(LONG_BASE_TEXT, LONG_RUBY_TEXT).end().finish(), 2);
    f.draw();
    std::vector<std::pair<int, int>> places;
    for (const Call &call : g_calls)
        if (call.flags & VGLYPH_RUBY)
            places.emplace_back(call.x, call.y - DrawFixture::TOP);
    const int right = 10 + f.ctx.pageWidth + 20; // origin of the right page
    const int left = 10;
    const int last = f.ctx.firstX - 3 * f.ctx.pitch; // last column of a page
    std::vector<std::pair<int, int>> expected;
    for (int j = 0; j < 2 * LONG_BASE; j++)
        expected.emplace_back(j < 20 ? right + last + FS : left + f.ctx.firstX + FS, (j % 20) * FS / 2);
    EXPECT_EQ(places, expected);
}

TEST(PageDraw, CentredPageDoesNotRepeatTheColumnsOfThePageBefore)
{
    // A paragraph of 25 distinct characters starts in the last column of
    // page 1 and ends on page 2, which is centred: each character is drawn
    // once over both pages, in single and in two-page mode.
    std::u32string paragraph;
    for (char32_t c = 0; c < 25; c++)
        paragraph += static_cast<char32_t>(0x4E00 + c);
    for (uint8_t pages : {1, 2}) {
        ConvWriter w;
        w.para(0, U"あ").para(1, U"い").para(2, U"う").para(3, paragraph).line(4).cmd(5).para(5, U"え");
        DrawFixture f(w.finish(), pages);
        f.layout();
        ASSERT_GE(f.list.pages.size(), 2u);
        f.ctx.target = f.pb;
        if (pages == 2) {
            drawPageOrSpreadWith(f.ctx, &f.list, &f.list.pages[0]);
        } else {
            drawPageOrSpreadWith(f.ctx, &f.list, &f.list.pages[0]);
            drawPageOrSpreadWith(f.ctx, &f.list, &f.list.pages[1]);
        }
        std::map<uint32_t, int> drawn;
        for (const Call &call : g_calls)
            if (!(call.flags & VGLYPH_RUBY))
                drawn[call.cp]++;
        for (char32_t c : paragraph)
            EXPECT_EQ(drawn[c], 1) << "pages " << int(pages) << " U+" << std::hex << uint32_t(c);
        EXPECT_EQ(drawn[U'え'], 1);
    }
}

// Small forms: small text stands in the middle of its column in the ruby
// face (cells of FS / 2), kanbun return marks at the left, reading kana at
// the right; headings of the two larger levels are bold.
TEST(PageDraw, SmallFormsAndKanbunMarks)
{
    DrawFixture f(ConvWriter()
                      .line(0)
                      .text(U"不")
                      .cmd(102)
                      .text(U"レ")
                      .cmd(103)
                      .text(U"見")
                      .cmd(104)
                      .text(U"ル")
                      .cmd(105)
                      .cmd(100, 1)
                      .text(U"小")
                      .cmd(101)
                      .text(U"大")
                      .end()
                      .finish());
    f.draw();
    struct Want {
        uint32_t cp;
        int dx, row; // from the column's left edge; from the top
        bool small;
    } wants[] = {{U'不', 0, 0, false},           {U'レ', 0, FS, true},
                 {U'見', 0, FS + FS / 2, false}, {U'ル', FS / 2, 2 * FS + FS / 2, true},
                 {U'小', FS / 4, 3 * FS, true},  {U'大', 0, 3 * FS + FS / 2, false}};
    ASSERT_EQ(g_calls.size(), std::size(wants));
    for (size_t i = 0; i < g_calls.size(); i++) {
        const Call &c = g_calls[i];
        EXPECT_EQ(c.cp, wants[i].cp);
        EXPECT_EQ(c.x - f.column(0), wants[i].dx) << i;
        EXPECT_EQ(c.y - DrawFixture::TOP, wants[i].row) << i;
        EXPECT_EQ((c.flags & VGLYPH_RUBY) != 0, wants[i].small) << i;
    }
}

TEST(PageDraw, LineCharsBlockShortensTheColumns)
{
    // 10 characters a column; a 4-character block wraps after 4, and the
    // end command restores the full length.
    DrawFixture f(ConvWriter()
                      .line(0)
                      .cmd(106, 4)
                      .line(1)
                      .text(U"一二三四五六")
                      .end()
                      .line(2)
                      .cmd(107)
                      .para(3, U"一二三四五六")
                      .finish());
    f.draw();
    std::vector<std::pair<int, int>> places; // column, row
    for (const Call &call : g_calls)
        places.emplace_back((f.column(0) - call.x) / f.ctx.pitch, (call.y - DrawFixture::TOP) / FS);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1},
                                                       {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}};
    EXPECT_EQ(places, expected);
}

TEST(PageDraw, NoteBesideTheTextIsDrawnAsRuby)
{
    const std::string dump = coretest::parseToDump("戦［＃「戦」に「ママ」の注記］");
    ASSERT_EQ(dump, "L 0\nR 戦\tママ\nE\nZ\n");
    DrawFixture f(ConvWriter().line(0).ruby(U"戦", U"ママ").end().finish());
    f.draw();
    int ruby = 0;
    for (const Call &call : g_calls)
        ruby += (call.flags & VGLYPH_RUBY) != 0;
    EXPECT_EQ(ruby, 2);
}

TEST(PageDraw, LargeHeadingsAreBold)
{
    for (bool boldHeadings : {true, false}) {
        DrawFixture f(ConvWriter().line(0).cmd(6, 1).text(U"序").cmd(7).text(U"本").end().finish());
        f.ctx.style.boldHeadings = boldHeadings;
        f.layout();
        PageList &list = f.list;
        ASSERT_FALSE(list.pages.empty());
        // The walker composes the line again: read its items.
        Page page = list.pages.front();
        restorePageState(f.ctx, page);
        int32_t kind = 0;
        ASSERT_TRUE(readLine(f.ctx, &kind));
        ASSERT_EQ(f.ctx.line.items.size(), 2u);
        EXPECT_EQ((f.ctx.line.items[0].flags & ITEM_BOLD) != 0, boldHeadings);
        EXPECT_EQ(f.ctx.line.items[1].flags & ITEM_BOLD, 0);
    }
}

TEST(PageDraw, GetaForAnExternalCharacterWithoutCode)
{
    ASSERT_EQ(coretest::parseToDump("あ※［＃「不明な外字」］い"), "L 0\nT あ〓い\nE\nZ\n");
    DrawFixture f(ConvWriter().para(0, U"あ〓い").finish());
    f.draw();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[1].cp, 0x3013u);
}

// Where each character was drawn: column edge, row and face.
struct Place {
    uint32_t cp;
    int dx, y; // from the left edge of column 0 of the fixture; from the text top
    Font *font;
    bool operator==(const Place &) const = default;
};

std::vector<Place> places(const DrawFixture &f)
{
    std::vector<Place> out;
    for (const Call &c : g_calls)
        out.push_back({c.cp, c.x - f.column(0), c.y - DrawFixture::TOP, c.font});
    return out;
}

// Larger characters are measured and drawn in the larger size; their column
// grows to the left by the difference, ordinary cells beside them stand in
// its middle, and the next column moves left by as much.
TEST(PageDraw, LargerTextWidensItsColumn)
{
    DrawFixture f(
        ConvWriter().line(0).text(U"あ").cmd(110, 1).text(U"大大").cmd(111).text(U"い").end().para(1, U"う").finish());
    f.useFaces();
    f.draw();
    constexpr int extra = LARGE - FS;
    const int32_t pitch = f.ctx.pitch;
    const std::vector<Place> want = {{U'あ', -(extra - extra / 2), 0, &g_font},
                                     {U'大', -extra, FS, &g_large},
                                     {U'大', -extra, FS + LARGE, &g_large},
                                     {U'い', -(extra - extra / 2), FS + 2 * LARGE, &g_font},
                                     {U'う', -pitch - extra, 0, &g_font}};
    EXPECT_EQ(places(f), want);
}

// Ruby and side lines stand beside the wider cell of a larger character.
TEST(PageDraw, RubyAndSideLineBesideALargerCharacter)
{
    DrawFixture f(ConvWriter().line(0).cmd(110, 1).cmd(24, 1).ruby(U"大", U"だい").cmd(25).cmd(111).end().finish());
    f.useFaces();
    f.draw();
    constexpr int extra = LARGE - FS;
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].x - f.column(0), -extra);
    for (size_t i = 1; i < 3; i++) {
        EXPECT_NE(g_calls[i].flags & VGLYPH_RUBY, 0u);
        EXPECT_GT(g_calls[i].x - f.column(0), -extra + LARGE); // clear of the cell and its side line
    }
    EXPECT_EQ(f.count(f.column(0) - extra + LARGE, DrawFixture::TOP, 1, LARGE, TEXT), LARGE);
}

// A wide column as the last one of the page reaches into the margin, and
// is drawn there with its ruby: the layout counted it on this page.
TEST(PageDraw, WideLastColumnIsDrawn)
{
    DrawFixture f(ConvWriter()
                      .para(0, U"一")
                      .para(1, U"二")
                      .para(2, U"三")
                      .line(3)
                      .cmd(110, 1)
                      .ruby(U"大", U"だ")
                      .cmd(111)
                      .end()
                      .para(4, U"次")
                      .finish());
    f.useFaces();
    f.draw();
    ASSERT_EQ(f.column(3), 10); // the last column stands at the page's left edge
    ASSERT_EQ(f.list.pages.size(), 2u);
    ASSERT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[3].cp, U'大');
    EXPECT_EQ(g_calls[3].x, f.column(3) - (LARGE - FS));
    EXPECT_EQ(g_calls[4].cp, U'だ');
    EXPECT_EQ(g_calls[4].x, f.column(3) - (LARGE - FS) + LARGE);
}

TEST(PageDraw, LargeAndMediumHeadingsAreLargerWhenTheStyleSaysSo)
{
    for (bool larger : {true, false}) {
        for (uint8_t level : {1, 2, 3}) {
            DrawFixture f(ConvWriter().line(0).cmd(6, level).text(U"序").cmd(7).text(U"本").end().finish());
            f.useFaces();
            f.ctx.style.largeHeadings = larger;
            f.draw();
            ASSERT_EQ(g_calls.size(), 2u);
            const bool large = larger && level <= 2;
            EXPECT_EQ(g_calls[0].font, large ? &g_large : &g_font) << int(level);
            EXPECT_EQ(g_calls[1].y - DrawFixture::TOP, large ? LARGE : FS) << int(level);
            EXPECT_EQ(g_calls[1].font, &g_font);
        }
    }
}

// Gothic and slanted text in their faces; without those faces, the main one.
TEST(PageDraw, GothicAndSlantedFaces)
{
    const std::vector<uint8_t> text = ConvWriter()
                                          .line(0)
                                          .cmd(112)
                                          .text(U"ゴ")
                                          .cmd(113)
                                          .cmd(114)
                                          .text(U"斜")
                                          .end()
                                          .para(1, U"続")
                                          .line(2)
                                          .cmd(115)
                                          .text(U"並")
                                          .end()
                                          .finish();
    DrawFixture f(text);
    f.useFaces();
    f.draw();
    ASSERT_EQ(g_calls.size(), 4u);
    EXPECT_EQ(g_calls[0].font, &g_gothic);
    EXPECT_EQ(g_calls[1].font, &g_italic);
    EXPECT_EQ(g_calls[2].font, &g_italic); // slanted until its end command
    EXPECT_EQ(g_calls[3].font, &g_font);
    DrawFixture plain(text);
    plain.draw();
    for (const Call &c : g_calls)
        EXPECT_EQ(c.font, &g_font);
}

// A split note: two lines of small text side by side in one column, the
// first half of the note on the right, the rest on the left.
TEST(PageDraw, SplitNoteOnTwoSmallLines)
{
    DrawFixture f(ConvWriter().line(0).text(U"本").cmd(116).text(U"一二三四五").cmd(117).text(U"末").end().finish());
    f.draw();
    const std::vector<Place> want = {{U'本', 0, 0, &g_font},
                                     {U'四', 0, FS, &g_font},
                                     {U'一', FS / 2, FS, &g_font},
                                     {U'五', 0, FS + FS / 2, &g_font},
                                     {U'二', FS / 2, FS + FS / 2, &g_font},
                                     {U'三', FS / 2, FS + FS, &g_font},
                                     {U'末', 0, FS + 3 * (FS / 2), &g_font}};
    EXPECT_EQ(places(f), want);
}

// A split note that reaches into the next column is folded a column's part
// at a time, so that each column reads its right line, then its left one.
TEST(PageDraw, SplitNoteFoldsEachColumnsPart)
{
    DrawFixture f(ConvWriter()
                      .line(0)
                      .text(U"一二三四五六七八九")
                      .cmd(116)
                      .text(U"あいうえおかきく")
                      .cmd(117)
                      .text(U"末")
                      .end()
                      .finish());
    f.draw();
    const int p = f.ctx.pitch;
    std::vector<Place> got = places(f);
    ASSERT_EQ(got.size(), 18u);
    got.erase(got.begin(), got.begin() + 9);
    const std::vector<Place> want = {
        {U'う', 0, 90, &g_font},      {U'あ', FS / 2, 90, &g_font},     {U'え', 0, 95, &g_font},
        {U'い', FS / 2, 95, &g_font}, {U'き', -p, 0, &g_font},          {U'お', -p + FS / 2, 0, &g_font},
        {U'く', -p, 5, &g_font},      {U'か', -p + FS / 2, 5, &g_font}, {U'末', -p, 10, &g_font}};
    EXPECT_EQ(got, want);
}

// Captions are set small.
TEST(PageDraw, CaptionIsSmall)
{
    DrawFixture f(ConvWriter().line(0).cmd(118).text(U"図").cmd(119).text(U"本").end().finish());
    f.draw();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_NE(g_calls[0].flags & VGLYPH_RUBY, 0u);
    EXPECT_EQ(g_calls[1].y - DrawFixture::TOP, FS / 2);
    EXPECT_EQ(g_calls[1].flags & VGLYPH_RUBY, 0u);
}

// A framed block gets one box around all its columns, none between them;
// text after the block is outside it.
TEST(PageDraw, FramedBlockHasOneBoxAroundItsColumns)
{
    DrawFixture f(ConvWriter()
                      .line(0)
                      .cmd(108)
                      .para(1, U"一二三四五六七八九十一二")
                      .para(2, U"あい")
                      .line(3)
                      .cmd(109)
                      .para(4, U"外")
                      .finish());
    f.draw();
    // Columns 0 and 1 hold line 1, column 2 line 2; column 3 the text after.
    const int left = f.column(2) - 2, right = f.column(0) + FS + 1;
    const int top = DrawFixture::TOP - 2, bottom = DrawFixture::TOP + 10 * FS + 1;
    EXPECT_EQ(f.count(left, top, 1, bottom - top + 1, TEXT), bottom - top + 1);
    EXPECT_EQ(f.count(right, top, 1, bottom - top + 1, TEXT), bottom - top + 1);
    EXPECT_EQ(f.count(left, top, right - left + 1, 1, TEXT), right - left + 1);
    EXPECT_EQ(f.count(left, bottom, right - left + 1, 1, TEXT), right - left + 1);
    // No line of a box between the columns, nor around the text after.
    EXPECT_EQ(f.count(f.column(0) - 2, DrawFixture::TOP + 3 * FS, 1, FS, TEXT), 0);
    EXPECT_EQ(f.count(f.column(1) + FS + 1, DrawFixture::TOP + 3 * FS, 1, FS, TEXT), 0);
    EXPECT_EQ(f.count(f.column(3) - 2, DrawFixture::TOP, 1, FS, TEXT), 0);
}

// Hostile forms of the newer notation: the layout ends, and over all pages
// every character of the text and of its rubies is drawn exactly once.
TEST(PageDraw, BadNotationLosesNothingAndDrawsNothingTwice)
{
    std::string longNote = "本文［＃割り注］";
    for (int i = 0; i < 40; i++)
        longNote += "割り注の文";
    longNote += "［＃割り注終わり］本文";
    const std::string sources[] = {
        longNote, // longer than a page in one source line
        "［＃割り注］長い割り注が一ページより長く続く［＃改ページ］まだ割り注",
        "［＃ここから罫囲み］閉じない罫囲み\n次の行",
        "［＃ここから０字詰め］零\n字詰め［＃ここで字詰め終わり］",
        "［＃ここから９９字詰め］行より長い字詰めの行",
        "［＃二］最初と最後に返り点［＃レ］",
        "［＃１段階小さな文字］閉じない\n［＃小さな文字終わり］［＃小さな文字終わり］余分",
        "「a」［＃「「a」」は同行中見出し］［＃ここから２字下げ、０字詰め、ページの左右中央に］本文",
        "字［＃「字」に「注」の注記］［＃「字」に「注」の注記］重ねた注記",
        "e'［＃（ノ）］a`",
        "［＃２段階大きな文字］閉じない大きな文字\n［＃大きな文字終わり］［＃大きな文字終わり］余分",
        "［＃ここから割り注］一ページより長い割り注が次のページへ続いてもう一度続いてまだまだ続く",
        "［＃ゴシック体］［＃斜体］入れ子［＃ゴシック体終わり］の［＃斜体終わり］書体",
        "［＃ここから罫囲み］［＃ここから１段階大きな文字］大きく囲んだ長い行が次の行へ折り返す",
        "見出し［＃「見出し」は大見出し］［＃割り注］割り注［＃大きな文字終わり］",
        "図［＃「図」はキャプション］［＃キャプション終わり］［＃ここからキャプション］",
    };
    for (const std::string &src : sources) {
        std::string source = src;
        for (int i = 0; i < 3; i++)
            source += "\n" + source;
        const std::string stream = coretest::parseRaw(coretest::utf16be(source));
        ASSERT_FALSE(stream.empty()) << src;
        std::map<uint32_t, int> expected;
        const auto *data = reinterpret_cast<const uint8_t *>(stream.data());
        for (const uint8_t *p = data; p && p < data + stream.size();) {
            ConvTextRecord rec;
            const uint8_t *next = convTextRead(p, data + stream.size(), &rec);
            ASSERT_NE(next, nullptr);
            if (rec.type == CT_TEXT16 || rec.type == CT_TEXT32 || rec.type == CT_RUBY)
                for (size_t i = 0; i < rec.count; i++)
                    expected[convTextChar(rec, i)]++;
            if (rec.type == CT_RUBY) // a ruby or a note beside the text
                for (size_t i = 0; i < rec.rubyCount; i++)
                    expected[convTextRubyChar(rec, i)]++;
            if (rec.type == CT_END)
                break;
            p = next;
        }
        DrawFixture f(std::vector<uint8_t>(stream.begin(), stream.end()));
        f.useFaces();
        f.layout();
        ASSERT_FALSE(f.list.pages.empty()) << src;
        f.ctx.target = f.pb;
        for (const Page &page : f.list.pages)
            drawPageOrSpreadWith(f.ctx, &f.list, &page);
        std::map<uint32_t, int> drawn;
        for (const Call &call : g_calls)
            drawn[call.cp]++;
        expected.erase(U' ');
        drawn.erase(U' ');
        EXPECT_EQ(drawn, expected) << src;
    }
}

TEST(Illustrations, NamesOutsideTheFolderAreRefused)
{
    struct {
        const char *name;
        bool ok;
    } cases[] = {{"pic.png", true},       {"img/pic.png", true}, {"..pic.png", true},          {"", false},
                 {"/etc/pic.png", false}, {"../pic.png", false}, {"img/../../pic.png", false}, {"img/..", false}};
    for (const auto &c : cases)
        EXPECT_EQ(illustrationNameAllowed(c.name), c.ok) << c.name;
}

class IllustrationDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-illust-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        for (const std::string &f : files_)
            unlink(f.c_str());
        rmdir(dir_.c_str());
    }
    void writeImage(const char *name, int w, int h)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 3));
        for (size_t i = 0; i < pixels.size(); i += 3)
            pixels[i] = 0xFF;
        Image image {pixels.data(), w, h, 3, w * 3};
        const std::string path = dir_ + "/" + name;
        ASSERT_EQ(image_write_png(&image, path.c_str()), 0);
        files_.push_back(path);
    }
    std::string book() const { return dir_ + "/book.txt"; }
    std::string dir_;
    std::vector<std::string> files_;
};

TEST_F(IllustrationDraw, CentredOrScaledToFit)
{
    writeImage("small.png", 20, 10);
    writeImage("wide.png", 200, 50);
    struct Case {
        const char *name;
        int x, y, w, h; // expected place on the 80 x 100 page
    } cases[] = {{"small.png", 30, 45, 20, 10},
                 {"wide.png", 0, 40, 80, 20},
                 {"../small.png", 0, 0, 0, 0},
                 {"missing.png", 0, 0, 0, 0}};
    for (const Case &c : cases) {
        DrawFixture f(ConvWriter().line(0).illustration(c.name).para(1, U"あ").finish());
        const std::string path = book();
        f.ctx.filePath = path.c_str();
        f.draw();
        constexpr uint32_t RED = 0xFF0000;
        EXPECT_EQ(f.count(0, 0, f.width, f.height, RED), c.w * c.h) << c.name;
        if (c.w > 0) {
            EXPECT_EQ(f.at(10 + c.x, 10 + c.y), RED) << c.name;
            EXPECT_EQ(f.at(10 + c.x + c.w - 1, 10 + c.y + c.h - 1), RED) << c.name;
        }
    }
}

TEST_F(IllustrationDraw, MissingOrRefusedDrawsAFrameWithTheName)
{
    for (const char *name : {"missing.png", "../small.png"}) {
        DrawFixture f(ConvWriter().line(0).illustration(name).para(1, U"あ").finish());
        const std::string path = book();
        f.ctx.filePath = path.c_str();
        f.ctx.viewFlags = 0; // no page number
        f.draw();
        // A frame inset by FS / 2 on the 80 x 100 page: its four sides.
        const int x0 = 10 + FS / 2, y0 = 10 + FS / 2, w = 80 - FS, h = 100 - FS;
        EXPECT_EQ(f.count(x0, y0, 1, h, INFO), h) << name;
        EXPECT_EQ(f.count(x0 + w - 1, y0, 1, h, INFO), h) << name;
        EXPECT_EQ(f.count(x0, y0, w, 1, INFO), w) << name;
        EXPECT_EQ(f.count(x0, y0 + h - 1, w, 1, INFO), w) << name;
        // The name inside (5 pixels a character, 6 high).
        EXPECT_EQ(f.count(x0 + 1, y0 + 1, w - 2, h - 2, INFO), 5 * static_cast<int>(std::strlen(name)) * 6) << name;
        // The text after it is on the next page, not on this one.
        bool drawn = false;
        for (const Call &call : g_calls)
            drawn |= call.cp == U'あ';
        EXPECT_FALSE(drawn) << name;
    }
}

// With a caption on the next line the frame shows the caption, cut to the
// frame's width, instead of the name; the caption itself follows as text.
TEST_F(IllustrationDraw, MissingWithACaptionShowsTheCaption)
{
    for (const std::u32string caption : {U"図の説明", U"図の説明図の説明"}) {
        DrawFixture f(
            ConvWriter().line(0).illustration("missing.png").line(1).cmd(118).text(caption).cmd(119).end().finish());
        const std::string path = book();
        f.ctx.filePath = path.c_str();
        f.ctx.viewFlags = 0;
        f.draw();
        const int x0 = 10 + FS / 2, y0 = 10 + FS / 2, w = 80 - FS, h = 100 - FS;
        // Four characters of three bytes fit the frame (5 pixels a byte).
        EXPECT_EQ(f.count(x0 + 1, y0 + 1, w - 2, h - 2, INFO), 5 * 12 * 6);
        ASSERT_EQ(f.list.pages.size(), 2u);
        g_calls.clear();
        drawPageOrSpreadWith(f.ctx, &f.list, &f.list.pages[1]);
        ASSERT_EQ(g_calls.size(), caption.size());
        EXPECT_NE(g_calls[0].flags & VGLYPH_RUBY, 0u);
    }
}

TEST_F(IllustrationDraw, FromTheDocumentsArchive)
{
    writeImage("pic.png", 20, 10);
    std::ifstream png(dir_ + "/pic.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    const std::string zip = dir_ + "/book.zip";
    std::ofstream(zip, std::ios::binary) << coretest::zipArchive(
        {{.name = "book.txt", .data = "x"}, {.name = "img/pic.png", .data = bytes}});
    files_.push_back(zip);
    for (const char *name : {"img/pic.png", "pic.png", "../img/pic.png"}) {
        DrawFixture f(ConvWriter().line(0).illustration(name).finish());
        f.ctx.filePath = zip.c_str();
        f.ctx.fromZip = true;
        f.draw();
        const bool shown = std::strcmp(name, "img/pic.png") == 0;
        EXPECT_EQ(f.count(0, 0, f.width, f.height, 0xFF0000), shown ? 200 : 0) << name;
    }
}

// A name may look harmless and still lead outside through a symbolic link in
// the book's folder: the resolved path decides, as it does for "..". Links
// that stay inside, and a book folder that is itself reached through a link,
// are fine.
TEST_F(IllustrationDraw, LinksLeadingOutsideTheFolderAreRefused)
{
    writeImage("pic.png", 20, 10);
    char tmpl[] = "/tmp/yomite-elsewhere-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string elsewhere = tmpl;
    std::filesystem::copy_file(dir_ + "/pic.png", elsewhere + "/secret.png");
    const std::string bookLink = elsewhere + "-book";
    std::filesystem::create_directory_symlink(dir_, bookLink);
    struct Link {
        const char *name;
        std::string target;
    } links[] = {{"fig.png", elsewhere + "/secret.png"}, {"far", elsewhere}, {"same.png", "pic.png"}};
    for (const Link &l : links) {
        std::filesystem::create_symlink(l.target, dir_ + "/" + l.name);
        files_.push_back(dir_ + "/" + l.name);
    }
    const struct {
        std::string book;
        const char *name;
        bool shown;
    } cases[] = {{book(), "fig.png", false},
                 {book(), "far/secret.png", false},
                 {book(), "same.png", true},
                 {book(), "pic.png", true},
                 {bookLink + "/book.txt", "pic.png", true},
                 {bookLink + "/book.txt", "fig.png", false}};
    for (const auto &c : cases) {
        DrawFixture f(ConvWriter().line(0).illustration(c.name).finish());
        f.ctx.filePath = c.book.c_str();
        f.draw();
        EXPECT_EQ(f.count(0, 0, f.width, f.height, 0xFF0000), c.shown ? 200 : 0) << c.book << " " << c.name;
    }
    std::filesystem::remove(bookLink);
    std::filesystem::remove_all(elsewhere);
}

// A source line over many pages is composed once and kept with the list;
// each page drawn from it must show what composing and placing the whole
// line for that page alone shows.
struct LongLineDraw : DrawFixture {
    using DrawFixture::DrawFixture;
    std::vector<uint8_t> pixels() const
    {
        std::vector<uint8_t> out;
        for (uint32_t y = 0; y < pb->height; y++) {
            const uint8_t *row = pb->pixels + static_cast<size_t>(y) * static_cast<size_t>(pb->bytes_per_line);
            out.insert(out.end(), row, row + pb->width * static_cast<uint32_t>(pb->bytes_per_pixel));
        }
        return out;
    }
    void clear() { fill(pb, 0, 0, width, height, WHITE); }
    // A drawing context as the reader makes one: the fixture's, without
    // what laying out left in it.
    LayoutContext fresh() const
    {
        LayoutContext draw = ctx;
        draw.line = ComposedLine();
        draw.kept = KeptLine();
        draw.target = pb;
        return draw;
    }
    // The view at page i through the list and its kept line.
    std::vector<uint8_t> kept(size_t i)
    {
        clear();
        LayoutContext draw = fresh();
        drawPageOrSpreadWith(draw, &list, &list.pages[i]);
        return pixels();
    }
    // The same through a copy of the list that keeps no line.
    std::vector<uint8_t> unkept(size_t i)
    {
        clear();
        LayoutContext draw = fresh();
        PageList copy = list;
        copy.drawnLine.reset();
        drawPageOrSpreadWith(draw, &copy, &copy.pages[i]);
        return pixels();
    }
    // The same with every page composing and placing its lines afresh.
    std::vector<uint8_t> afresh(size_t i)
    {
        clear();
        LayoutContext draw = fresh();
        draw.pageCount = list.pageCount;
        draw.textPixel = draw.ops->rgbToPixel(pb, draw.style.coltext);
        if (draw.style.pages != 2) {
            drawPage(draw, list.pages[i], PAGE_SINGLE);
        } else {
            drawPage(draw, list.pages[i], PAGE_RIGHT);
            draw.kept = KeptLine();
            if (i + 1 < list.pages.size())
                drawPage(draw, list.pages[i + 1], PAGE_LEFT);
        }
        return pixels();
    }
};

// One long source line holding ruby (readings longer than their bases,
// bases over several columns), emphasis marks, tate-chu-yoko, automatic
// groups, sideways words, side lines, framed text, dashes and punctuation
// that compression and hanging act on; with a heading line before it and a
// short line after it.
std::vector<uint8_t> longLineText(int32_t repeats, bool raised, bool large)
{
    ConvWriter w;
    w.para(0, U"見出し");
    w.line(1);
    if (raised)
        w.cmd(CMD_BOTTOM_LINE, 3);
    const std::u32string words[] = {U"あいうえお、", U"かきくけこ。「さし」", U"すせそ", U"たちつてと"};
    for (int32_t k = 0; k < repeats; k++) {
        w.text(words[k % 4]);
        w.ruby(U"漢", U"かんじのよみ");
        w.text(U"な");
        w.cmd(CMD_EMPHASIS, static_cast<uint8_t>(1 + k % 3)).text(U"強めて").cmd(CMD_EMPHASIS_END);
        w.cmd(CMD_TATECHUYOKO).text(U"12").cmd(CMD_TATECHUYOKO_END);
        w.text(k % 3 == 0 ? U"に7の" : U"にabcの");
        w.ruby(U"東西南北中央", U"とうざいなんぼくちゅうおう");
        if (k % 4 == 3) // longer than a column: its base is broken
            w.ruby(U"一二三四五六七八九十百千万", U"いちにさんしごろくしちはちくじゅうひゃくせんまん");
        w.cmd(CMD_SIDE_LINE, 1).text(U"線を引く").cmd(CMD_SIDE_LINE_END);
        if (large && k % 5 == 0)
            w.cmd(CMD_LARGE, 1).text(U"大").cmd(CMD_LARGE_END);
        w.cmd(CMD_FRAME).text(U"囲み").cmd(CMD_FRAME_END);
        w.text(k % 2 ? U"――は、" : U"ま」。");
    }
    w.end().para(2, U"おわり");
    return w.finish();
}

TEST(PageDrawLongLine, KeptLineDrawsLikeTheWholeLine)
{
    struct Case {
        const char *name;
        uint8_t pages;
        bool raised, large;
        int32_t charspace;
    } cases[] = {
        {"one page", 1, false, false, 0},        {"two pages", 2, false, false, 0},
        {"raised bottom", 1, true, false, 0},    {"larger text, two pages", 2, false, true, 0},
        {"character space", 1, false, false, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LongLineDraw f(longLineText(60, c.raised, c.large), c.pages, 6, c.charspace);
        if (c.large)
            f.useFaces();
        f.layout();
        const size_t n = f.list.pages.size();
        ASSERT_GT(n, 30u);
        ASSERT_GT(f.list.pages[n / 2].skip, 0);
        const size_t step = c.pages;
        // Turning forward through every view, then back, then jumps and a
        // view drawn twice: the start, middle and end of the line included.
        std::vector<size_t> order;
        for (size_t i = 0; i < n; i += step)
            order.push_back(i);
        for (size_t i = n - (n - 1) % step - 1; i >= step; i -= step)
            order.push_back(i - step);
        const size_t mid = n / 2 / step * step;
        for (size_t i : {mid, mid, step, mid + step, mid + step, mid, n - 1 - (n - 1) % step})
            order.push_back(i);
        for (size_t i : order) {
            const std::vector<uint8_t> want = f.afresh(i);
            ASSERT_EQ(f.kept(i), want) << "view at page " << i;
        }
    }
}

TEST(PageDrawLongLine, KeptLineIsDroppedWhenTheTextStyleOrFontsChange)
{
    LongLineDraw f(longLineText(20, false, false));
    f.layout();
    const size_t mid = f.list.pages.size() / 2;
    ASSERT_GT(f.list.pages[mid].skip, 0);
    f.kept(mid);
    ASSERT_TRUE(f.list.drawnLine);

    // Another text: the kept line is not used for it.
    std::vector<uint8_t> other = longLineText(24, false, false);
    setLayoutText(f.ctx, other.data(), other.size(), f.list.widthCache);
    EXPECT_EQ(f.kept(mid), f.unkept(mid));
    setLayoutText(f.ctx, f.doc.data(), f.doc.size(), f.list.widthCache);

    // A style with other colours composes the same line but draws it in
    // them; a font of another size composes another line.
    f.kept(mid);
    f.ctx.style.coltext = 0x445566;
    EXPECT_EQ(f.kept(mid), f.unkept(mid));
    g_large.pixel_size = 20;
    f.kept(mid);
    f.ctx.fonts.main = &g_large;
    EXPECT_EQ(f.kept(mid), f.unkept(mid));
    g_large.pixel_size = LARGE;

    // Laying out again and clearing the list drop it.
    f.ctx.fonts.main = &g_font;
    f.kept(mid);
    ASSERT_TRUE(f.list.drawnLine);
    f.layout();
    EXPECT_FALSE(f.list.drawnLine);
    f.kept(mid);
    ASSERT_TRUE(f.list.drawnLine);
    clearPageList(&f.list);
    EXPECT_FALSE(f.list.drawnLine);
}

} // namespace
