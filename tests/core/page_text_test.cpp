// Text on laid-out pages: the box behind highlighted characters (read back
// from the pixels), the page that shows a character, the character at a
// point. Fixed metrics draw no glyphs, so the boxes show whole.
#include <gtest/gtest.h>

#include "reader/core/page_draw.h"
#include "reader/core/page_text.h"
#include "tests/core/layout_fixture.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

// Pages of 5 characters by 3 lines (60 x 50 pixels, pitch 20) inside the
// default margins of 30; the first source line starts at stream offset 8
// (a line record of 5 bytes, a text record header of 3).
struct PageTextFixture : LayoutFixture {
    PixBuf *pb = nullptr;
    static constexpr size_t FIRST_CHAR = 8;

    explicit PageTextFixture(std::vector<uint8_t> text, uint8_t pages = 1) : LayoutFixture(std::move(text), 5, 3, pages)
    {
        layout();
        const int w = 60 + ctx.pageWidth * pages + (pages - 1) * ctx.style.pagespace;
        pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(60 + ctx.pageHeight), 0);
        pixbuf_fill_box(pb, 0, 0, w, 60 + ctx.pageHeight, pixbuf_rgb_to_pixel(pb, WHITE));
    }
    ~PageTextFixture() { pixbuf_free(pb); }

    static size_t charAt(size_t i) { return FIRST_CHAR + 2 * i; }
    void draw(const Page *page, const std::vector<TextSpan> &spans)
    {
        ctx.target = pb;
        ctx.highlights = spans.data();
        ctx.highlightCount = spans.size();
        ctx.highlightColour = HIGHLIGHT_RGB;
        drawPageOrSpreadWith(ctx, &list, page);
    }
    uint32_t at(int x, int y) const { return pixbuf_read_rgb(pb, pixbuf_pixel_address(pb, x, y)); }
    int count(uint32_t rgb) const
    {
        int n = 0;
        for (int y = 0; y < static_cast<int>(pb->height); y++)
            for (int x = 0; x < static_cast<int>(pb->width); x++)
                n += at(x, y) == rgb;
        return n;
    }
    // Left edge of column c of a single page.
    int column(int c) const { return 30 + ctx.firstX - c * ctx.pitch; }
};

TEST(PageHighlight, ABoxRunsDownEachColumnOfTheSpan)
{
    PageTextFixture f(ConvWriter().para(0, U"あいうえおかきくけこさし").finish());
    // お (the foot of column 0) to き (row 1 of column 1): two boxes, each
    // 2 pixels wider than the cells on either side.
    f.draw(nullptr, {TextSpan {PageTextFixture::charAt(4), PageTextFixture::charAt(7)}});
    EXPECT_EQ(f.count(HIGHLIGHT_RGB), 14 * FS + 14 * 2 * FS);
    EXPECT_EQ(f.at(f.column(0) - 2, 30 + 4 * FS), HIGHLIGHT_RGB);
    EXPECT_EQ(f.at(f.column(0) + FS + 1, 30 + 5 * FS - 1), HIGHLIGHT_RGB);
    EXPECT_EQ(f.at(f.column(0), 30 + 4 * FS - 1), WHITE);
    EXPECT_EQ(f.at(f.column(1), 30), HIGHLIGHT_RGB);
    EXPECT_EQ(f.at(f.column(1), 30 + 2 * FS), WHITE);
}

TEST(PageHighlight, NoSpansAndSpansOnOtherPagesDrawNothing)
{
    std::u32string text(40, U'あ');
    PageTextFixture f(ConvWriter().para(0, text).finish());
    ASSERT_EQ(f.list.pageCount, 3);
    f.draw(&f.list.pages[0], {});
    EXPECT_EQ(f.count(HIGHLIGHT_RGB), 0);
    // Character 20 lies in column 4, on the second page.
    f.draw(&f.list.pages[0], {TextSpan {PageTextFixture::charAt(20), PageTextFixture::charAt(21)}});
    EXPECT_EQ(f.count(HIGHLIGHT_RGB), 0);
    f.draw(&f.list.pages[1], {TextSpan {PageTextFixture::charAt(20), PageTextFixture::charAt(21)}});
    EXPECT_EQ(f.count(HIGHLIGHT_RGB), 14 * FS);
}

TEST(PageText, ThePageThatShowsACharacter)
{
    // One source line over three pages (all start at the same record), then
    // a short one.
    std::u32string text(40, U'あ');
    PageTextFixture f(ConvWriter().para(0, text).para(1, U"いう").finish());
    ASSERT_EQ(f.list.pageCount, 3);
    const struct {
        size_t offset;
        int32_t page;
    } cases[] = {
        {PageTextFixture::charAt(0), 0},
        {PageTextFixture::charAt(14), 0},
        {PageTextFixture::charAt(15), 1},
        {PageTextFixture::charAt(29), 1},
        {PageTextFixture::charAt(30), 2},
        {PageTextFixture::charAt(39), 2},
        {f.doc.size() - 4, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pageIndexOf(pageWithText(f.ctx, &f.list, c.offset)), c.page) << c.offset;
    EXPECT_EQ(pageWithText(f.ctx, nullptr, 0), nullptr);
}

TEST(PageText, TheFirstCharacterAPageShows)
{
    std::u32string text(40, U'あ');
    PageTextFixture f(ConvWriter().para(0, text).para(1, U"いう").finish());
    ASSERT_EQ(f.list.pageCount, 3);
    EXPECT_EQ(pageTextStart(f.ctx, f.list.pages[0]), PageTextFixture::charAt(0));
    EXPECT_EQ(pageTextStart(f.ctx, f.list.pages[1]), PageTextFixture::charAt(15));
    EXPECT_EQ(pageTextStart(f.ctx, f.list.pages[2]), PageTextFixture::charAt(30));
    Page blank = f.list.pages[1];
    blank.flags = PAGE_BLANK;
    EXPECT_EQ(pageTextStart(f.ctx, blank), blank.start);
}

TEST(PageText, TheCharacterAtAPoint)
{
    PageTextFixture f(ConvWriter().line(0).ruby(U"漢字", U"かんじ").text(U"あいうえおかき").end().finish());
    // The ruby record: 2 base characters of 4 bytes after a header of 3,
    // then 3 ruby characters; the text record follows.
    const size_t kan = 8, ji = 12, text = 12 + 4 + 2 + 12 + 3;
    TextSpan span;
    ASSERT_TRUE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], f.column(0) + 3, 30 + 3, &span));
    EXPECT_EQ(span, (TextSpan {kan, ji}));
    ASSERT_TRUE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], f.column(0) + 3, 30 + FS + 3, &span));
    EXPECT_EQ(span.start, ji);
    // Column 1 holds え to き; the line space left of a column belongs to it,
    // and a point below the last character takes that character.
    ASSERT_TRUE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], f.column(1) - 4, 30 + FS + 1, &span));
    EXPECT_EQ(span.start, text + 2 * 4);
    ASSERT_TRUE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], f.column(1) + 2, 30 + 4 * FS + 9, &span));
    EXPECT_EQ(span.start, text + 2 * 6);
    // Outside the text area.
    EXPECT_FALSE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], 2, 40, &span));
    EXPECT_FALSE(textAtPoint(f.ctx, &f.list, &f.list.pages[0], f.column(2) + 3, 40, &span));
}

} // namespace
