// Glyphs of a page drawn with the real fonts of the default style: emphasis
// marks at half the body size and antialiased as the text, bold heavier than
// regular text, tate-chu-yoko inside its column, runs of dashes without
// seams.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "tests/core/core_test_util.h"
#include "tests/core/real_fonts.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/vfont.h"

namespace {

constexpr uint32_t PAPER = 0xFFFFFF;

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    int width() const { return x2 < x1 ? 0 : x2 - x1 + 1; }
    int height() const { return y2 < y1 ? 0 : y2 - y1 + 1; }
};

// One single page of a document in the notation, drawn in black on white.
class GlyphPage : public ::testing::Test {
protected:
    void draw(const std::string &source)
    {
        RealFonts &fonts = realFonts();
        ASSERT_NE(fonts.style.fontMain, nullptr);
        stream_ = coretest::parseRaw(coretest::utf16be(source));
        ASSERT_FALSE(stream_.empty());
        fonts.prepare(ctx_, reinterpret_cast<const uint8_t *>(stream_.data()), stream_.size(), list_.widthCache, 1);
        ctx_.style.coltext = 0x000000;
        layoutDocumentWith(&list_, ctx_, LayoutProgress());
        int w = 0, h = 0;
        stylePageSize(&fonts.style, &w, &h);
        pb_ = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        pixbuf_fill_box(pb_, 0, 0, w, h, pixbuf_rgb_to_pixel(pb_, PAPER));
        ctx_.target = pb_;
        drawPageOrSpreadWith(ctx_, &list_, nullptr);
    }
    // Each text a source line of its own, so line n is column n.
    template <size_t N> void drawLines(const char *(&lines)[N])
    {
        std::string source;
        for (const char *line : lines)
            source += std::string(line) + "\r\n";
        draw(source);
    }
    void TearDown() override { pixbuf_free(pb_); }

    uint32_t rgb(int x, int y) const { return pixbuf_read_rgb(pb_, pixbuf_pixel_address(pb_, x, y)); }
    // Darkness 0-255 of a grey pixel (the blue channel of a coloured one).
    int darkness(int x, int y) const { return 255 - static_cast<int>(rgb(x, y) & 0xFF); }
    // Left edge of the cell column of source line n and the text top.
    int column(int n) const { return ctx_.style.mgleft + ctx_.firstX - n * ctx_.pitch; }
    int top() const { return ctx_.style.mgtop; }

    Box inked(int x, int y, int w, int h) const
    {
        Box b;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                if (rgb(i, j) != PAPER) {
                    b.x1 = std::min(b.x1, i);
                    b.y1 = std::min(b.y1, j);
                    b.x2 = std::max(b.x2, i);
                    b.y2 = std::max(b.y2, j);
                }
        return b;
    }
    long weight(int x, int y, int w, int h) const
    {
        long sum = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                sum += darkness(i, j);
        return sum;
    }
    int coloured(int x, int y, int w, int h) const
    {
        int n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++) {
                const uint32_t c = rgb(i, j);
                n += ((c >> 16) & 0xFF) != (c & 0xFF) || ((c >> 8) & 0xFF) != (c & 0xFF);
            }
        return n;
    }

    std::string stream_;
    PageList list_;
    LayoutContext ctx_;
    PixBuf *pb_ = nullptr;
};

// Each kind of mark on a line of its own, beside 字: half the body em or
// more, centred on the character, just right of the column and grey.
TEST_F(GlyphPage, EmphasisMarksAtHalfTheBodySize)
{
    const char *kinds[] = {"傍点",       "白ゴマ傍点", "丸傍点",     "白丸傍点", "黒三角傍点",
                           "白三角傍点", "二重丸傍点", "蛇の目傍点", "ばつ傍点"};
    const char *lines[] = {"字［＃「字」に傍点］",       "字［＃「字」に白ゴマ傍点］", "字［＃「字」に丸傍点］",
                           "字［＃「字」に白丸傍点］",   "字［＃「字」に黒三角傍点］", "字［＃「字」に白三角傍点］",
                           "字［＃「字」に二重丸傍点］", "字［＃「字」に蛇の目傍点］", "字［＃「字」にばつ傍点］"};
    drawLines(lines);
    const int fs = ctx_.fs;
    for (int n = 0; n < 9; n++) {
        SCOPED_TRACE(kinds[n]);
        const int x = column(n);
        const Box mark = inked(x + fs, top(), ctx_.pitch - fs, fs);
        ASSERT_GT(mark.width(), 0);
        EXPECT_GE(std::max(mark.width(), mark.height()) * 100, 40 * fs);
        EXPECT_GE(std::min(mark.width(), mark.height()) * 100, 25 * fs);
        EXPECT_LE(std::abs(mark.y1 + mark.y2 - (2 * top() + fs)), 2);
        EXPECT_LE(mark.x1, x + fs + 2);
        EXPECT_EQ(coloured(x + fs, top(), ctx_.pitch - fs, fs), 0);
        EXPECT_GT(weight(x, top(), fs, fs), 0); // the character itself
    }
}

TEST_F(GlyphPage, BoldInkIsHeavierThanRegular)
{
    draw("漢字かな\r\n［＃太字］漢字かな［＃太字終わり］\r\n");
    const int fs = ctx_.fs;
    const long regular = weight(column(0), top(), fs, 4 * fs);
    const long bold = weight(column(1), top(), fs, 4 * fs);
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold * 100, regular * 115);
    // Emboldening keeps the characters in their cells and on their grid.
    EXPECT_EQ(inked(column(1) + fs + 1, top(), ctx_.pitch - fs - 2, 4 * fs).width(), 0);
    EXPECT_GT(weight(column(1), top() + 3 * fs, fs, fs), 0);
    EXPECT_EQ(weight(column(1), top() + 4 * fs + 1, fs, fs), 0);
}

// Slanted text leans right: its ink's top stands right of its foot, as
// that of upright text does not.
TEST_F(GlyphPage, SlantedTextLeansRight)
{
    draw("目\r\n目［＃「目」は斜体］\r\n");
    const int fs = ctx_.fs;
    // Mean x of the ink in a band of rows.
    auto meanX = [&](int x, int y, int h) {
        long sum = 0, n = 0;
        for (int j = y; j < y + h; j++)
            for (int i = x - fs / 2; i < x + fs + fs / 2; i++) {
                const int d = darkness(i, j);
                sum += long(d) * i;
                n += d;
            }
        return n ? double(sum) / double(n) : 0.0;
    };
    const double upright = meanX(column(0), top(), fs / 3) - meanX(column(0), top() + 2 * fs / 3, fs / 3);
    const double slanted = meanX(column(1), top(), fs / 3) - meanX(column(1), top() + 2 * fs / 3, fs / 3);
    EXPECT_LT(std::abs(upright), fs / 20.0 + 0.5);
    EXPECT_GT(slanted, fs / 10.0);
}

// Larger text is larger, and its column holds it: the next column's ink
// stays clear of it.
TEST_F(GlyphPage, LargerTextIsLargerAndItsColumnHoldsIt)
{
    draw("漢字\r\n［＃２段階大きな文字］漢字［＃大きな文字終わり］\r\n漢字\r\n");
    const int fs = ctx_.fs;
    const int large = ctx_.fonts.fsLarge;
    ASSERT_GT(large, fs);
    const Box plain = inked(column(0) - 2, top(), fs + 4, 2 * fs);
    const Box big = inked(column(1) - (large - fs) - 2, top(), large + 4, 2 * large);
    ASSERT_GT(plain.height(), 0);
    EXPECT_GT(big.height() * 100, plain.height() * 115);
    EXPECT_GT(big.width() * 100, plain.width() * 115);
    // The wide column reaches left of the plain column's edge, and the next
    // column (to its left) moved by as much, its ink clear of the wide one.
    EXPECT_LT(big.x1, column(1));
    const Box next = inked(column(2) - (large - fs) - 2, top(), fs + 4, 2 * fs);
    ASSERT_GT(next.height(), 0);
    EXPECT_LT(next.x2, big.x1);
}

// Digits set across the column, automatic or marked, never spill out of it.
TEST_F(GlyphPage, TateChuYokoStaysInsideTheColumn)
{
    const char *lines[] = {"第123回", "第12回", "西暦［＃縦中横］2024［＃縦中横終わり］年",
                           "［＃縦中横］!?［＃縦中横終わり］"};
    drawLines(lines);
    const int fs = ctx_.fs;
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(lines[n]);
        const int x = column(n);
        const Box all = inked(x - fs / 2, top(), ctx_.pitch, 6 * fs);
        ASSERT_GT(all.width(), 0);
        EXPECT_GE(all.x1, x);
        EXPECT_LT(all.x2, x + fs);
    }
}

// A run of line characters is one unbroken stroke down the column.
TEST_F(GlyphPage, DashRunsHaveNoSeams)
{
    const char *lines[] = {"あ――い", "あ──い", "あ━━い", "あ——い"};
    const uint32_t dashes[] = {0x2015, 0x2500, 0x2501, 0x2014};
    drawLines(lines);
    const int fs = ctx_.fs;
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(lines[n]);
        const int x = column(n);
        const int y = top() + fs; // below あ
        const uint32_t pair[] = {dashes[n], dashes[n]};
        const int length = vfont_chars_advance(realFonts().style.fontMain, pair, 2, 0);
        ASSERT_GT(length, fs);
        // The stroke's column: the darkest one over the dashes.
        int stroke = x;
        long best = -1;
        for (int i = x; i < x + fs; i++) {
            const long w = weight(i, y, 1, length);
            if (w > best) {
                best = w;
                stroke = i;
            }
        }
        const Box ink = inked(x, y, fs, length);
        EXPECT_LT(ink.width() * 3, fs) << "a stroke down the column";
        int gaps = 0;
        for (int j = y; j < y + length; j++)
            gaps += rgb(stroke, j) == PAPER;
        EXPECT_EQ(gaps, 0);
    }
}

} // namespace
