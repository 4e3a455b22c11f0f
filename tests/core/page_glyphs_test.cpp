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
    void draw(const std::string &source, int32_t charspace = 0)
    {
        RealFonts &fonts = realFonts();
        ASSERT_NE(fonts.style.fontMain, nullptr);
        stream_ = coretest::parseRaw(coretest::utf16be(source));
        ASSERT_FALSE(stream_.empty());
        fonts.prepare(ctx_, reinterpret_cast<const uint8_t *>(stream_.data()), stream_.size(), list_.widthCache, 1);
        LayoutStyle st = ctx_.style;
        st.coltext = 0x000000;
        st.charspace = charspace;
        initLayoutContext(ctx_, st, ctx_.fonts, ctx_.ops);
        layoutDocumentWith(&list_, ctx_, LayoutProgress());
        int w = 0, h = 0;
        stylePageSize(&fonts.style, &w, &h);
        h = std::max(h, st.mgtop + ctx_.pageHeight + st.mgbottom);
        pb_ = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        pixbuf_fill_box(pb_, 0, 0, w, h, pixbuf_rgb_to_pixel(pb_, PAPER));
        ctx_.target = pb_;
        drawPageOrSpreadWith(ctx_, &list_, nullptr);
    }
    // Each text a source line of its own, so line n is column n.
    template <size_t N> void drawLines(const char *(&lines)[N], int32_t charspace = 0)
    {
        std::string source;
        for (const char *line : lines)
            source += std::string(line) + "\r\n";
        draw(source, charspace);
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

    // Rows of ink in the text column of line n and in the ruby lane beside it.
    bool textRow(int n, int y) const { return inked(column(n), y, ctx_.fs, 1).width() > 0; }
    Box rubyInk(int n) const
    {
        return inked(column(n) + ctx_.fs + 1, top(), ctx_.pitch - ctx_.fs - 1, ctx_.pageHeight);
    }
    long rubyWeight(int n) const
    {
        return weight(column(n) + ctx_.fs + 1, top(), ctx_.pitch - ctx_.fs - 1, ctx_.pageHeight);
    }
    // From a row inside a glyph of the text column, the last inked row of
    // the glyph before it and the first of the glyph after it.
    int inkEndBefore(int n, int y) const
    {
        while (y > top() && textRow(n, y))
            y--;
        while (y > top() && !textRow(n, y))
            y--;
        return y;
    }
    int inkStartAfter(int n, int y) const
    {
        const int end = top() + ctx_.pageHeight;
        while (y < end && textRow(n, y))
            y++;
        while (y < end && !textRow(n, y))
            y++;
        return y;
    }
    // Whether columns n and m of the page hold the same pixels.
    bool sameColumns(int n, int m) const
    {
        for (int y = top(); y < top() + ctx_.pageHeight; y++)
            for (int x = 0; x < ctx_.pitch; x++)
                if (rgb(column(n) + x, y) != rgb(column(m) + x, y))
                    return false;
        return true;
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
// The same with characters spaced apart: the space between the dashes is
// stroke too.
class DashRuns : public GlyphPage, public ::testing::WithParamInterface<int32_t> { };

TEST_P(DashRuns, HaveNoSeams)
{
    const int32_t charspace = GetParam();
    const char *lines[] = {"あ――い", "あ──い", "あ━━い", "あ——い"};
    const uint32_t dashes[] = {0x2015, 0x2500, 0x2501, 0x2014};
    drawLines(lines, charspace);
    const int fs = ctx_.fs;
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(lines[n]);
        const int x = column(n);
        const int y = top() + fs + charspace; // below あ
        const uint32_t pair[] = {dashes[n], dashes[n]};
        const int length = vfont_chars_advance(realFonts().style.fontMain, pair, 2, 0) + charspace;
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

INSTANTIATE_TEST_SUITE_P(CharacterSpace, DashRuns, ::testing::Values(0, 3));

// Which characters join is the style's list: without ― the space between
// two of them stays; with ー in it, ーー is one stroke.
TEST_F(GlyphPage, DashListOfTheStyle)
{
    const int32_t charspace = 3;
    auto gaps = [&](int n, uint32_t cp) {
        const int fs = ctx_.fs;
        const int y = top() + fs + charspace;
        const uint32_t pair[] = {cp, cp};
        const int length = vfont_chars_advance(realFonts().style.fontMain, pair, 2, 0) + charspace;
        int best = column(n), most = -1;
        for (int i = column(n); i < column(n) + fs; i++)
            if (weight(i, y, 1, length) > most) {
                most = static_cast<int>(weight(i, y, 1, length));
                best = i;
            }
        int blank = 0;
        for (int j = y; j < y + length; j++)
            blank += rgb(best, j) == PAPER;
        return blank;
    };
    Style &style = realFonts().style;
    const StyleSet kept = style.dashes;
    styleSetFromText(&style.dashes, "ー");
    draw("あ――い\r\nあーーい\r\n", charspace);
    style.dashes = kept;
    EXPECT_GE(gaps(0, 0x2015), charspace);
    EXPECT_EQ(gaps(1, 0x30FC), 0);
}

// A reading longer than its base reaches beside kana (か) and leaves room
// beside kanji (漢) by spacing the base instead.
TEST_F(GlyphPage, RubyReachesBesideKanaNotKanji)
{
    const char *lines[] = {"か字《じじじ》か", "漢｜字《じじじ》漢"};
    drawLines(lines);
    const int fs = ctx_.fs;
    for (int n = 0; n < 2; n++) {
        SCOPED_TRACE(lines[n]);
        const int middle = top() + fs + fs / 2; // inside 字
        ASSERT_TRUE(textRow(n, middle));
        const int before = inkEndBefore(n, middle), after = inkStartAfter(n, middle);
        const Box ruby = rubyInk(n);
        ASSERT_GT(ruby.height(), 0);
        if (n == 0) {
            EXPECT_LE(ruby.y1, before);
            EXPECT_GE(ruby.y2, after);
        } else {
            EXPECT_GT(ruby.y1, before);
            EXPECT_LT(ruby.y2, after);
        }
    }
}

// Two long readings side by side keep apart and each stays by its base: as
// much ink as two single ones, none of it beside the kana around them.
TEST_F(GlyphPage, AdjacentLongReadingsDoNotOverlap)
{
    const char *lines[] = {"あ字《じじじ》字《じじじ》あ", "あ字《じじじ》あ"};
    drawLines(lines);
    const int fs = ctx_.fs;
    ASSERT_GT(rubyWeight(1), 0);
    EXPECT_EQ(rubyWeight(0), 2 * rubyWeight(1));
    const Box ruby = rubyInk(0);
    const int half = ctx_.fonts.fsRuby / 2;
    EXPECT_GE(ruby.y1, top() + fs - half);
    EXPECT_LE(ruby.y2, inkStartAfter(0, inkStartAfter(0, top() + fs + fs / 2)) + half);
}

// At the head of a column a long reading starts at the top, and its base
// stays where it would stand without ruby.
TEST_F(GlyphPage, LongReadingAtAColumnHeadStartsAtTheTop)
{
    const char *lines[] = {"暁《アカトキ》の", "暁の"};
    drawLines(lines);
    int base = top(), plain = top();
    while (!textRow(0, base))
        base++;
    while (!textRow(1, plain))
        plain++;
    EXPECT_EQ(base, plain);
    const Box ruby = rubyInk(0);
    ASSERT_GT(ruby.height(), 0);
    EXPECT_LE(ruby.y1, top() + 2);
    EXPECT_GE(ruby.y1, top());
}

// Digits by themselves go across the column as a marked group would; a
// longer number, with or without a point, is drawn as the same text marked
// sideways.
TEST_F(GlyphPage, NumbersAcrossOrSideways)
{
    const char *lines[] = {
        "第12回",     "第［＃縦中横］12［＃縦中横終わり］回",     "第1回",    "第［＃縦中横］1［＃縦中横終わり］回",
        "あ310.00円", "あ［＃横組み］310.00［＃横組み終わり］円", "あ3.14円", "あ［＃横組み］3.14［＃横組み終わり］円",
        "第123回",    "第［＃横組み］123［＃横組み終わり］回"};
    drawLines(lines);
    for (int n = 0; n < 10; n += 2) {
        SCOPED_TRACE(lines[n]);
        EXPECT_GT(weight(column(n), top(), ctx_.fs, 2 * ctx_.fs), 0);
        EXPECT_TRUE(sameColumns(n, n + 1));
    }
}

// A marked group of four keeps all four in one cell inside the column.
TEST_F(GlyphPage, MarkedGroupOfFourIsOneCell)
{
    const char *lines[] = {"西暦［＃縦中横］2024［＃縦中横終わり］年"};
    drawLines(lines);
    const int fs = ctx_.fs;
    const int x = column(0);
    EXPECT_GT(weight(x, top() + 2 * fs, fs, fs), 0);
    EXPECT_GT(weight(x, top() + 3 * fs, fs, fs), 0);                             // 年
    EXPECT_EQ(inked(x - fs / 2, top() + 4 * fs, ctx_.pitch, 4 * fs).width(), 0); // nothing after it
    const Box all = inked(x - fs / 2, top(), ctx_.pitch, 4 * fs);
    EXPECT_GE(all.x1, x);
    EXPECT_LT(all.x2, x + fs);
}

} // namespace
