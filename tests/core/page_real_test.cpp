// A small book in the notation drawn with real fonts: ruby beside its base,
// emphasis marks beside their characters, the heading collected.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "tests/core/real_fonts.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

// A document written to a temporary file and loaded.
void loadText(const std::string &text, LoadedDocument *doc)
{
    char path[] = "/tmp/yomite-real-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    ASSERT_EQ(loadDocument(path, ENCODING_UTF8, doc), LOAD_OK);
    unlink(path);
}

TEST(RealPage, RubyEmphasisAndHeading)
{
    const std::string text = "第一章［＃「第一章」は大見出し］\r\n"
                             "吾輩《わがはい》は猫［＃「猫」に傍点］である。\r\n";
    LoadedDocument doc;
    ASSERT_NO_FATAL_FAILURE(loadText(text, &doc));

    RealFonts &fonts = realFonts();
    ASSERT_NE(fonts.style.fontMain, nullptr);
    PageList list;
    LayoutContext ctx;
    fonts.prepare(ctx, doc.text.data.get(), doc.text.size, list.widthCache, 1);
    layoutDocumentWith(&list, ctx, LayoutProgress());
    ASSERT_EQ(list.pageCount, 1);
    ASSERT_EQ(list.headings.size(), 1u);
    EXPECT_EQ(list.headings[0], (Heading {1, 0, "第一章"}));

    int w = 0, h = 0;
    stylePageSize(&fonts.style, &w, &h);
    PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    const uint32_t paper = pixbuf_rgb_to_pixel(pb, 0xFFFFFF);
    pixbuf_fill_box(pb, 0, 0, w, h, paper);
    ctx.target = pb;
    drawPageOrSpreadWith(ctx, &list, nullptr);

    // Inked pixels in a strip of the page.
    auto ink = [&](int x, int y, int sw, int sh) {
        int n = 0;
        for (int j = y; j < y + sh; j++)
            for (int i = x; i < x + sw; i++)
                n += pixbuf_read_pixel(pb, pixbuf_pixel_address(pb, i, j)) != paper;
        return n;
    };
    const int fs = ctx.fs;
    const int top = ctx.style.mgtop;
    const int heading = ctx.style.mgleft + ctx.firstX;
    // The heading is set larger: its column grows to the left.
    ASSERT_GT(ctx.fonts.fsLarge, fs);
    const int body = heading - ctx.pitch - (ctx.fonts.fsLarge - fs);
    const int side = ctx.pitch - fs - 1;                          // beside the column, up to the next one
    EXPECT_GT(ink(body, top, fs, 3 * fs), 0);                     // 吾輩は
    EXPECT_GT(ink(body + fs, top, side, 2 * fs), 0);              // わがはい beside 吾輩
    EXPECT_EQ(ink(body + fs, top + 2 * fs + 2, side, fs - 4), 0); // nothing beside は
    EXPECT_GT(ink(body + fs, top + 3 * fs, side, fs), 0);         // the mark beside 猫
    EXPECT_EQ(ink(body + fs, top + 4 * fs, side, 4 * fs), 0);     // である。
    EXPECT_EQ(ink(heading + fs, top, side, 3 * fs), 0);           // no ruby on the heading
    pixbuf_free(pb);
}

// A spread drawn from freshly opened fonts (its glyphs noted first and
// rendered together) has the pixels of the same spread drawn by fonts that
// render each miss themselves, and of a second drawing from warm caches.
TEST(RealPage, ColdFontsDrawAsWarmOnes)
{
    std::string text = "第一章［＃「第一章」は大見出し］\r\n"
                       "吾輩《わがはい》は猫［＃「猫」に傍点］である。［＃太字］名前はまだ無い。［＃太字終わり］\r\n"
                       "昭和12［＃「12」は縦中横］年、ABCの三人――それから……。sic［＃「sic」は斜体］\r\n";
    // Enough distinct kanji for several threads' worth of glyphs.
    std::u32string kanji;
    for (char32_t c = 0x4E00; kanji.size() < 400; c += 7)
        kanji += c;
    for (char32_t c : kanji) {
        char utf8[4] = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F)), 0};
        text += utf8;
    }
    text += "\r\n";
    LoadedDocument doc;
    ASSERT_NO_FATAL_FAILURE(loadText(text, &doc));

    // The shared fonts opened too, so that fontconfig is finalised at the
    // end of the program; each drawing has a font set of its own, opened
    // afresh.
    ASSERT_NE(realFonts().style.fontMain, nullptr);
    auto draw = [&](bool collect, int times, std::vector<uint32_t> *pixels) {
        RealFonts fonts;
        ASSERT_NE(fonts.style.fontMain, nullptr);
        PageList list;
        LayoutContext ctx;
        fonts.prepare(ctx, doc.text.data.get(), doc.text.size, list.widthCache, 2);
        // A table of the same operations draws without noting misses first.
        const GlyphOps own = *pageGlyphOps();
        if (!collect)
            ctx.ops = &own;
        layoutDocumentWith(&list, ctx, LayoutProgress());
        int w = 0, h = 0;
        stylePageSize(&fonts.style, &w, &h);
        PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        for (int i = 0; i < times; i++) {
            pixbuf_fill_box(pb, 0, 0, w, h, pixbuf_rgb_to_pixel(pb, 0xFFFFFF));
            ctx.target = pb;
            drawPageOrSpreadWith(ctx, &list, nullptr);
        }
        pixels->clear();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                pixels->push_back(pixbuf_read_pixel(pb, pixbuf_pixel_address(pb, x, y)));
        pixbuf_free(pb);
    };
    std::vector<uint32_t> own, cold, warm;
    draw(false, 1, &own);
    draw(true, 1, &cold);
    draw(true, 2, &warm);
    ASSERT_FALSE(own.empty());
    EXPECT_TRUE(cold == own);
    EXPECT_TRUE(warm == own);
}

} // namespace
