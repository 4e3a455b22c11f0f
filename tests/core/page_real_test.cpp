// A small book in the notation drawn with real fonts: ruby beside its base,
// emphasis marks beside their characters, the heading collected.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "tests/core/real_fonts.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

TEST(RealPage, RubyEmphasisAndHeading)
{
    char path[] = "/tmp/yomite-real-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string text = "第一章［＃「第一章」は大見出し］\r\n"
                             "吾輩《わがはい》は猫［＃「猫」に傍点］である。\r\n";
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    LoadedDocument doc;
    ASSERT_EQ(loadDocument(path, ENCODING_UTF8, &doc), LOAD_OK);
    unlink(path);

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

} // namespace
