/*
 * Checks the pixel buffer: origin and clipping, blending, lines and boxes, XOR drawing, bitmaps,
 * copying, resizing and pixel formats. Drawing tests paint on a small black buffer and compare the
 * set of positions that are no longer black, read straight from memory so that origin and clip
 * cannot influence the reading. The span and grey box tests paint the same thing into two buffers,
 * once in bulk and once pixel by pixel, and compare the memory. The format tests at the end follow
 * a colour to its stored bytes and back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "toolkit/graphics/pixbuf.h"

namespace {

// Lets a test that leaves early through an ASSERT still release its buffers.
struct PixBufDeleter {
    void operator()(PixBuf *pb) const { pixbuf_free(pb); }
};
using PixBufPtr = std::unique_ptr<PixBuf, PixBufDeleter>;

PixBufPtr make(uint32_t w, uint32_t h)
{
    PixBufPtr pb(pixbuf_new(w, h, 0));
    // ASSERT macros need a function returning void, so a failure is recorded here and the null
    // pointer still goes back to the caller.
    EXPECT_NE(pb, nullptr);
    return pb;
}

// Colour at buffer coordinates, ignoring the origin.
uint32_t rgb_at(const PixBuf *pb, int x, int y)
{
    // Rows are stepped by bytes_per_line, not by width times pixel size, so line padding does no
    // harm.
    return pixbuf_read_rgb(pb, pb->pixels + y * pb->bytes_per_line + x * pb->bytes_per_pixel);
}

// Buffer positions that are not black.
std::set<std::pair<int, int>> lit(const PixBuf *pb)
{
    // Relies on a new buffer being black. Painting black leaves no trace here, so tests use other
    // colours for whatever they want to find.
    std::set<std::pair<int, int>> out;
    for (uint32_t y = 0; y < pb->height; y++)
        for (uint32_t x = 0; x < pb->width; x++)
            if (rgb_at(pb, x, y) != 0)
                out.insert({static_cast<int>(x), static_cast<int>(y)});
    return out;
}

using Points = std::set<std::pair<int, int>>;

TEST(PixBuf, NewGivesAtLeastOnePixelAndNormalState)
{
    auto pb = make(0, 0);
    EXPECT_EQ(pb->width, 1u);
    EXPECT_EQ(pb->height, 1u);
    EXPECT_EQ(pb->bytes_per_pixel, 4);
    EXPECT_EQ(pb->flags, 0u);
    EXPECT_EQ(pb->origin_x, 0);
    // put is the active pixel writer. It equals store_fn in normal mode, which is also how the XOR
    // test checks that the mode was left.
    EXPECT_EQ(pb->put, pb->store_fn);
    // Passes if freeing a null pointer simply returns.
    pixbuf_free(nullptr);
}

TEST(PixBuf, OriginAndClipPlacePixels)
{
    auto pb = make(40, 30);
    PixBufPoint prev {};
    pixbuf_set_origin(pb.get(), 10, 5, &prev);
    EXPECT_EQ(prev.x, 0);
    // The clip is given as position and size relative to the origin but stored as inclusive buffer
    // coordinates: x1 = 10 + 0 and y2 = 5 + 0 + 20 - 1 = 24.
    EXPECT_TRUE(pixbuf_set_clip(pb.get(), 0, 0, 20, 20));
    EXPECT_EQ(pb->clip.x1, 10);
    EXPECT_EQ(pb->clip.y2, 24);
    // With the origin at x = 10 the clip spans buffer columns 10 to 29. Drawing x of -1 and 20
    // land on 9 and 30, one pixel outside on either side, while (19, 19) lands on the last pixel
    // inside, (29, 24).
    pixbuf_set_pixel(pb.get(), -1, 0, 0xFFFFFF);
    pixbuf_set_pixel(pb.get(), 20, 0, 0xFFFFFF);
    pixbuf_set_pixel(pb.get(), 19, 19, 0xFFFFFF);
    EXPECT_EQ(lit(pb.get()), (Points {{29, 24}}));
    // Back at the saved origin, so the coordinates below are plain buffer positions. The old
    // origin is not wanted, hence the null.
    pixbuf_set_origin(pb.get(), prev.x, prev.y, nullptr);
    EXPECT_EQ(pixbuf_pixel_address(pb.get(), 40, 0), nullptr);
    EXPECT_EQ(pixbuf_pixel_address(pb.get(), 0, -1), nullptr);
    // The last pixel of the buffer has an address, while one step past the right edge or above the
    // top gives null.
    EXPECT_EQ(pixbuf_pixel_address(pb.get(), 39, 29), pb->pixels + 29 * pb->bytes_per_line + 39 * 4);
}

TEST(PixBuf, ClipOutsideBaseClipDrawsNothingUntilReset)
{
    auto pb = make(20, 20);
    // A Rect holds inclusive corners, so this covers rows 5 to 9 and asks for columns far beyond
    // the 20-pixel buffer.
    Rect base {5, 5, 100, 9};
    ASSERT_TRUE(pixbuf_set_base_clip(pb.get(), &base));
    EXPECT_EQ(pb->base_clip.x2, 19); // cut to the buffer
    // Rows 12 to 16 miss the base rows 5 to 9. The call returns false, yet the state does change:
    // the empty flag must now stop all drawing.
    EXPECT_FALSE(pixbuf_set_clip(pb.get(), 0, 12, 20, 5));
    EXPECT_EQ(pb->flags, PIXBUF_CLIP | PIXBUF_BASECLIP | PIXBUF_CLIPEMPTY);
    // Fill, line, blend and bitmap are tried in turn, since each of them has to respect the empty
    // clip.
    pixbuf_fill_box(pb.get(), 0, 0, 20, 20, 0xFFFFFF);
    pixbuf_line(pb.get(), 0, 0, 19, 19, 0xFFFFFF);
    pixbuf_blend_pixel(pb.get(), 6, 6, 0xFFFFFF, 255);
    uint8_t bits[3] = {0xFF, 0xFF, 0xFF};
    pixbuf_draw_bits1(pb.get(), 5, 5, bits, 8, 3, 0xFFFFFF, 0xFFFFFF);
    EXPECT_TRUE(lit(pb.get()).empty());
    // Resetting goes back to the base clip, not to the whole buffer, so the fill below paints
    // columns 5 to 19 of rows 5 to 9.
    pixbuf_reset_clip(pb.get());
    EXPECT_EQ(pb->flags, PIXBUF_CLIP | PIXBUF_BASECLIP);
    pixbuf_fill_box(pb.get(), 0, 0, 20, 20, 0xFFFFFF);
    EXPECT_EQ(lit(pb.get()).size(), 15u * 5u);
    // An empty base clip fails and keeps the previous one.
    Rect outside {30, 30, 40, 40};
    EXPECT_FALSE(pixbuf_set_base_clip(pb.get(), &outside));
    EXPECT_EQ(pb->base_clip.x1, 5);
    // A null rectangle removes the base clip, and with it the last of the clip flags.
    pixbuf_set_base_clip(pb.get(), nullptr);
    EXPECT_EQ(pb->flags, 0u);
}

TEST(PixBuf, BlendTruncatesTowardZero)
{
    // The two cases at coverage 128 move in opposite directions. From 200 to 0 the change is -200
    // * 128 / 255 = -100.4, cut to -100, which leaves 100 (0x64). Rounding down would subtract 101
    // and leave 99.
    struct Case {
        uint32_t dst, colour;
        int coverage;
        uint32_t expect;
    } cases[] = {
        {0x000000, 0xFFFFFF, 255, 0xFFFFFF}, {0xC8C8C8, 0x000000, 255, 0x000000},
        {0xC8C8C8, 0x000000, 128, 0x646464}, // 200 - 200 * 128 / 255 = 100
        {0x000000, 0xC8C8C8, 128, 0x646464}, {0x102030, 0xFFFFFF, 0, 0x102030},
    };
    for (const Case &c : cases) {
        auto pb = make(2, 1);
        pixbuf_set_pixel(pb.get(), 0, 0, c.dst);
        pixbuf_blend_pixel(pb.get(), 0, 0, c.colour, c.coverage);
        EXPECT_EQ(rgb_at(pb.get(), 0, 0), c.expect) << std::hex << c.dst << " " << c.colour;
    }
    auto pb = make(1, 1);
    pixbuf_set_pixel(pb.get(), 0, 0, 0xC8C8C8);
    // The coverages come in the order red, green, blue: red goes fully to 0, green goes halfway to
    // 100 (0x64) and blue stays at 200 (0xC8).
    pixbuf_blend_pixel_lcd(pb.get(), 0, 0, 0x000000, 255, 128, 0);
    EXPECT_EQ(rgb_at(pb.get(), 0, 0), 0x0064C8u);
}

TEST(PixBuf, BlendOutsideTheClipReadsButDoesNotWrite)
{
    auto pb = make(4, 1);
    pixbuf_fill_box(pb.get(), 0, 0, 4, 1, 0xC8C8C8);
    pixbuf_set_clip(pb.get(), 0, 0, 2, 1);
    // Pixel 3 lies in the buffer but past the clip, which ends at column 1.
    pixbuf_blend_pixel(pb.get(), 3, 0, 0x000000, 255);
    EXPECT_EQ(rgb_at(pb.get(), 3, 0), 0xC8C8C8u);
}

// The span and grey box blends paint exactly what pixbuf_blend_pixel_lcd
// paints pixel by pixel: their direct path (32-bit 0xRRGGBB in either byte order) and the
// general one (other formats, XOR mode), with clipping, an origin and spans
// that stick out of the buffer.
TEST(PixBuf, BlendSpanPaintsLikeSinglePixels)
{
    // Depth counts the colour bits and bpp the stored bytes. The masks and the byte order decide
    // whether a format fits the direct path.
    struct Case {
        const char *name;
        int depth, bpp;
        uint32_t r, g, b;
        int order;
        bool xor_mode;
    } cases[] = {
        {"rgb32", 24, 4, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST, false},
        {"rgb32 msb", 24, 4, 0xFF0000, 0xFF00, 0xFF, PIXEL_MSB_FIRST, false},
        {"depth 32", 32, 4, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST, false},
        {"bgr32", 24, 4, 0xFF, 0xFF00, 0xFF0000, PIXEL_LSB_FIRST, false},
        {"rgb24", 24, 3, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST, false},
        {"rgb565", 16, 2, 0xF800, 0x7E0, 0x1F, PIXEL_LSB_FIRST, false},
        {"rgb32 xor", 24, 4, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST, true},
    };
    // Coverage rows: zeros, full, partial, and three channels per pixel.
    std::vector<uint8_t> cov(3 * 40);
    // A fixed seed gives the same coverages in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    uint32_t seed = 12345;
    for (size_t i = 0; i < cov.size(); i++) {
        seed = seed * 1103515245 + 12345;
        // Of the five outcomes one gives clear, one gives full and three take a byte from the
        // seed, so the special values turn up often beside partial ones.
        int v = static_cast<int>((seed >> 16) % 5);
        cov[i] = static_cast<uint8_t>(v == 0 ? 0 : v == 1 ? 255 : (seed >> 8) & 0xFF);
    }
    std::vector<uint8_t> grey(cov);
    // Clears 9 of every 13 values, leaving groups of four between the clear runs.
    for (size_t i = 0; i < grey.size(); i++)
        if (i % 13 < 9)
            grey[i] = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PixelFormat f {};
        ASSERT_TRUE(pixel_format_init(&f, c.depth, c.bpp, c.r, c.g, c.b, c.order));
        PixBufPtr span(pixbuf_new_format(23, 9, 0, &f));
        PixBufPtr single(pixbuf_new_format(23, 9, 0, &f));
        ASSERT_TRUE(span && single);
        for (PixBuf *pb : {span.get(), single.get()}) {
            // The background is painted before origin, clip and mode are set, so it reaches every
            // pixel and is stored without inversion. Its colours vary, so a pixel blended in the
            // wrong place is likely to show.
            for (int y = 0; y < 9; y++)
                for (int x = 0; x < 23; x++)
                    pixbuf_set_pixel(pb, x, y, pixbuf_rgb_to_pixel(pb, 0x102030u * (x + 1) + 0x0A0B0Cu * y));
            pixbuf_set_origin(pb, 2, 1, nullptr);
            // Relative to the origin (2, 1) this is buffer columns 1 to 18 and rows 0 to 5, which
            // leaves columns on both sides and rows below that must stay untouched.
            pixbuf_set_clip(pb, -1, -1, 18, 6);
            if (c.xor_mode)
                pixbuf_set_xor_mode(pb);
        }
        const uint32_t colour = 0xE0406Au;
        for (int y = -2; y < 8; y++) {
            // The spans drift to the right as y grows. At y = -2 the span starts at x = -14, and
            // at y = 7 it covers 13 to 30, so both ends of the clip, -1 and 16, get crossed.
            const int x = y * 3 - 8, n = 11 + y;
            const uint8_t *p = cov.data() + (y + 2) * 3;
            pixbuf_blend_span(span.get(), x, y, colour, p + 2, p + 1, p, 3, n); // blue first
            // The reference skips pixels without any coverage, so a span that altered such pixels,
            // for instance in XOR mode, would differ.
            for (int i = 0; i < n; i++)
                if (p[3 * i] | p[3 * i + 1] | p[3 * i + 2])
                    pixbuf_blend_pixel_lcd(single.get(), x + i, y, colour, p[3 * i + 2], p[3 * i + 1], p[3 * i]);
            // Grey: one coverage for all three channels.
            pixbuf_blend_span(span.get(), x + 5, y, 0x00FF00, p, p, p, 1, n);
            for (int i = 0; i < n; i++)
                if (p[i])
                    pixbuf_blend_pixel(single.get(), x + 5 + i, y, 0x00FF00, p[i]);
            // A grey glyph row with runs of clear pixels long enough to be
            // stepped over together.
            const uint8_t *g = grey.data() + (y + 2);
            pixbuf_blend_grey_span(span.get(), x + 2, y, 0x3050F0, g, n + 4);
            for (int i = 0; i < n + 4; i++)
                if (g[i])
                    pixbuf_blend_pixel(single.get(), x + 2 + i, y, 0x3050F0, g[i]);
        }
        // Grey glyph boxes sticking out of the clip on either side, rows
        // stored top down and bottom up.
        constexpr int BOX_W = 13, BOX_H = 7, BOX_PITCH = 16;
        // Seven rows of 16 bytes need 112 of the 120 coverage values.
        ASSERT_GE(grey.size(), static_cast<size_t>(BOX_PITCH * BOX_H));
        for (int64_t pitch : {BOX_PITCH, -BOX_PITCH})
            for (auto [bx, by] : {std::pair {-5, -3}, std::pair {9, 2}}) {
                // For a negative pitch the top row is the last one stored, at offset 96, and
                // adding the pitch walks back to offset 0.
                const uint8_t *top = pitch > 0 ? grey.data() : grey.data() + (BOX_H - 1) * BOX_PITCH;
                pixbuf_blend_grey_box(span.get(), bx, by, 0x20C0A0, top, pitch, BOX_W, BOX_H);
                for (int r = 0; r < BOX_H; r++)
                    for (int i = 0; i < BOX_W; i++)
                        if (const uint8_t g = top[r * pitch + i])
                            pixbuf_blend_pixel(single.get(), bx + i, by + r, 0x20C0A0, g);
            }
        // Whole lines are compared, including pixels outside the clip, so a stray write there
        // fails as well.
        const size_t bytes = static_cast<size_t>(span->bytes_per_line) * span->height;
        EXPECT_EQ(std::memcmp(span->pixels, single->pixels, bytes), 0);
    }
}

// Every pair of channel value and coverage, for colours at the ends and
// inside the range, blended by a grey span in both byte orders, equals
// pixbuf_blend_pixel; pixels of coverage 0 keep all their bytes, pad
// included. Rows run as one permutation of the coverages and as runs of
// clear, full and partial pixels.
TEST(PixBuf, GreySpanBlendsEveryValueLikeSinglePixels)
{
    std::vector<uint8_t> spread(256), runs(256);
    for (int x = 0; x < 256; x++) {
        // 167 is odd, so x * 167 modulo 256 takes every value from 0 to 255 exactly once.
        spread[x] = static_cast<uint8_t>(x * 167);
        // Blocks of five columns take turns: 0 to 4 clear, 5 to 9 full, 10 to 19 varying, then
        // clear again. Column 10 gets 891 modulo 256 = 123.
        const int run = (x / 5) % 4;
        runs[x] = static_cast<uint8_t>(run == 0 ? 0 : run == 1 ? 255 : x * 89 + 1);
    }
    for (int order : {PIXEL_LSB_FIRST, PIXEL_MSB_FIRST})
        for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x3050F0u, 0x7F8081u})
            for (const std::vector<uint8_t> *cov : {&spread, &runs}) {
                SCOPED_TRACE(testing::Message() << order << " " << std::hex << colour);
                PixelFormat f {};
                ASSERT_TRUE(pixel_format_init(&f, 24, 4, 0xFF0000, 0xFF00, 0xFF, order));
                PixBufPtr span(pixbuf_new_format(256, 256, 0, &f));
                PixBufPtr single(pixbuf_new_format(256, 256, 0, &f));
                ASSERT_TRUE(span && single);
                for (PixBuf *pb : {span.get(), single.get()})
                    for (int y = 0; y < 256; y++)
                        for (int j = 0; j < 256 * 4; j++)
                            pb->pixels[y * pb->bytes_per_line + j] = static_cast<uint8_t>(y * 7 + j * 13);
                for (int y = 0; y < 256; y++) {
                    pixbuf_blend_grey_span(span.get(), 0, y, colour, cov->data(), 256);
                    for (int x = 0; x < 256; x++)
                        if ((*cov)[x])
                            pixbuf_blend_pixel(single.get(), x, y, colour, (*cov)[x]);
                }
                const size_t bytes = static_cast<size_t>(span->bytes_per_line) * span->height;
                // The comparison covers the fourth byte of each pixel too, which reading colours
                // back would not reveal.
                EXPECT_EQ(std::memcmp(span->pixels, single->pixels, bytes), 0);
            }
}

TEST(PixBuf, Lines)
{
    // The shallow line switches rows halfway, and drawn backwards it must hit the same pixels. An
    // open line leaves out its end point, so one from (2, 2) to itself draws nothing.
    struct Case {
        int x1, y1, x2, y2;
        bool open;
        Points expect;
    } cases[] = {
        {0, 0, 3, 1, false, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, false, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 1, 3, false, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {2, 2, 2, 2, false, {{2, 2}}},
        {2, 2, 2, 2, true, {}},
        {0, 0, 3, 1, true, {{0, 0}, {1, 0}, {2, 1}}},
        {-2, 0, 1, 0, false, {{0, 0}, {1, 0}}}, // clipped per point
    };
    for (const Case &c : cases) {
        auto pb = make(6, 6);
        if (c.open)
            pixbuf_line_open(pb.get(), c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        else
            pixbuf_line(pb.get(), c.x1, c.y1, c.x2, c.y2, 0xFFFFFF);
        // Points is a set, so this checks which pixels are painted but not in what order.
        EXPECT_EQ(lit(pb.get()), c.expect) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST(PixBuf, HlineVlineAndFillClipAtTheEdges)
{
    auto pb = make(5, 4);
    pixbuf_hline(pb.get(), -3, 0, 5, 0xFFFFFF);   // x 0..1
    pixbuf_hline(pb.get(), 3, 3, 100, 0xFFFFFF);  // x 3..4
    pixbuf_hline(pb.get(), 0, 4, 5, 0xFFFFFF);    // below
    pixbuf_hline(pb.get(), 0, 1, 0, 0xFFFFFF);    // empty
    pixbuf_vline(pb.get(), 4, -10, 12, 0xFFFFFF); // y 0..1
    EXPECT_EQ(lit(pb.get()), (Points {{0, 0}, {1, 0}, {3, 3}, {4, 3}, {4, 0}, {4, 1}}));

    auto fill = make(5, 4);
    // Columns 3 to 12 and rows -1 to 1 are asked for; columns 3 and 4 of rows 0 and 1 remain.
    pixbuf_fill_box(fill.get(), 3, -1, 10, 3, 0x123456);
    EXPECT_EQ(lit(fill.get()), (Points {{3, 0}, {4, 0}, {3, 1}, {4, 1}}));
    EXPECT_EQ(rgb_at(fill.get(), 4, 1), 0x123456u);
    // Position plus size exceeds the 32-bit range here, so the sum must not wrap round into the
    // buffer. The second box ends at INT32_MIN + INT32_MAX - 1 = -2, just left of and above it.
    pixbuf_fill_box(fill.get(), INT32_MAX - 1, 0, 10, 10, 0xFFFFFF);
    pixbuf_fill_box(fill.get(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0xFFFFFF);
    EXPECT_EQ(lit(fill.get()).size(), 4u);
}

TEST(PixBuf, XorOutlines)
{
    auto pb = make(8, 8);
    pixbuf_set_xor_mode(pb.get());
    // The colour passed is 0, yet the pixel lights up because XOR mode inverts what is stored. On
    // a 1 x 1 box all edges coincide, and an even number of inversions would leave it black.
    pixbuf_box_once(pb.get(), 1, 1, 1, 1, 0);
    EXPECT_EQ(lit(pb.get()), (Points {{1, 1}}));
    pixbuf_box_once(pb.get(), 1, 1, 1, 1, 0);
    EXPECT_TRUE(lit(pb.get()).empty());

    // Each corner belongs to two edges and is inverted twice, which turns it black again.
    pixbuf_box(pb.get(), 1, 1, 5, 5, 0);
    Points outline = lit(pb.get());
    EXPECT_EQ(outline.size(), 12u); // 16 outline pixels less the 4 corners
    EXPECT_FALSE(outline.count({1, 1}) || outline.count({5, 1}) || outline.count({1, 5}) || outline.count({5, 5}));
    // Drawing the same shape again erases it, leaving a black buffer for the next check.
    pixbuf_box(pb.get(), 1, 1, 5, 5, 0);

    pixbuf_box_once(pb.get(), 1, 1, 5, 5, 0);
    // The 5 x 5 outline has 4 * 5 - 4 = 16 pixels, and here the corners are among them.
    EXPECT_EQ(lit(pb.get()).size(), 16u);
    pixbuf_box_once(pb.get(), 1, 1, 5, 5, 0);

    // Every vertex of a polygon is inverted once.
    PixBufPoint tri[] = {{0, 0}, {4, 0}, {0, 4}};
    pixbuf_polygon(pb.get(), tri, 3, 0);
    Points p = lit(pb.get());
    EXPECT_TRUE(p.count({0, 0}) && p.count({4, 0}) && p.count({0, 4}));
    // Three sides of four pixels, each without its end point, make 12. The last side leads back to
    // the first point, which the array does not repeat.
    EXPECT_EQ(p.size(), 12u);

    pixbuf_set_normal_mode(pb.get());
    EXPECT_EQ(pb->put, pb->store_fn);
}

TEST(PixBuf, BoxDrawsOnlyEdgesThatSurviveClipping)
{
    auto pb = make(6, 6);
    pixbuf_box(pb.get(), -2, 1, 5, 3, 0xFFFFFF); // left edge clipped away
    // The box spans columns -2 to 2. Its left edge is dropped and not moved to the border, so (0,
    // 2) stays black.
    EXPECT_EQ(lit(pb.get()), (Points {{0, 1}, {1, 1}, {2, 1}, {2, 2}, {0, 3}, {1, 3}, {2, 3}}));
    auto xo = make(6, 6);
    pixbuf_set_xor_mode(xo.get());
    pixbuf_fill_box(xo.get(), 0, 0, 3, 2, 0);
    EXPECT_EQ(rgb_at(xo.get(), 2, 1), 0xFFFFFFu);
}

TEST(PixBuf, Bits1AndBits2)
{
    auto pb = make(10, 2);
    uint8_t one[] = {0x01, 0x00};
    // The lowest bit of a byte is the leftmost pixel, and PIXEL_NONE as background leaves the
    // pixels of zero bits alone.
    pixbuf_draw_bits1(pb.get(), 0, 0, one, 9, 1, PIXEL_NONE, 0xFFFFFF);
    EXPECT_EQ(lit(pb.get()), (Points {{0, 0}}));

    // Drawn at x = -2: the first visible pixel uses bit 2.
    auto clipped = make(4, 1);
    uint8_t b[] = {0x14}; // bits 2 and 4
    // The background is 0x000001 and not black, so the zero bit 3 at column 1 can be told from an
    // unpainted pixel.
    pixbuf_draw_bits1(clipped.get(), -2, 0, b, 6, 1, 0x000001, 0xFFFFFF);
    EXPECT_EQ(rgb_at(clipped.get(), 0, 0), 0xFFFFFFu);
    EXPECT_EQ(rgb_at(clipped.get(), 1, 0), 0x000001u);
    EXPECT_EQ(rgb_at(clipped.get(), 2, 0), 0xFFFFFFu);

    // Two rows of 9 pixels: 2 bytes per row.
    auto rows = make(9, 2);
    // Rows start on a new byte: bit 0 of the second byte is column 8 of row 0, and bit 0 of the
    // third is column 0 of row 1.
    uint8_t two_rows[] = {0x00, 0x01, 0x01, 0x00};
    pixbuf_draw_bits1(rows.get(), 0, 0, two_rows, 9, 2, PIXEL_NONE, 0xFFFFFF);
    EXPECT_EQ(lit(rows.get()), (Points {{8, 0}, {0, 1}}));

    auto two = make(5, 1);
    uint32_t pal[4] = {PIXEL_NONE, 0x000011, 0x000022, 0x000033};
    // Pairs are read from the low end: 0xE4 is 11 10 01 00 in binary, giving 0, 1, 2, 3, and the
    // fifth pixel comes from the next byte. Entry 0 is PIXEL_NONE, so the first pixel stays black.
    uint8_t bits2[] = {0xE4, 0x03}; // 0, 1, 2, 3 then 3
    pixbuf_draw_bits2(two.get(), 0, 0, bits2, 5, 1, pal);
    EXPECT_EQ(rgb_at(two.get(), 0, 0), 0u);
    EXPECT_EQ(rgb_at(two.get(), 1, 0), 0x11u);
    EXPECT_EQ(rgb_at(two.get(), 2, 0), 0x22u);
    EXPECT_EQ(rgb_at(two.get(), 3, 0), 0x33u);
    EXPECT_EQ(rgb_at(two.get(), 4, 0), 0x33u);
}

TEST(PixBuf, BltCopiesTheVisiblePartFromTheSourceOrigin)
{
    auto src = make(4, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
            pixbuf_set_pixel(src.get(), x, y, static_cast<uint32_t>(0x10 * y + x + 1));
    auto dst = make(4, 4);
    // The negative size takes in the source up to its edges. Starting at x = -1 hides source
    // column 0, so column 0 of the target shows source column 1.
    pixbuf_blt(dst.get(), -1, 1, src.get(), 0, 0, -1, -1);
    EXPECT_EQ(rgb_at(dst.get(), 0, 1), 0x02u); // source (1, 0)
    EXPECT_EQ(rgb_at(dst.get(), 2, 3), 0x24u);
    EXPECT_EQ(rgb_at(dst.get(), 3, 1), 0u); // beyond the source's right edge
    EXPECT_EQ(rgb_at(dst.get(), 0, 0), 0u);

    auto d2 = make(4, 4);
    // Source coordinates are relative to the source's own origin, so (0, 0) now means pixel (2,
    // 2).
    pixbuf_set_origin(src.get(), 2, 2, nullptr);
    pixbuf_blt(d2.get(), 0, 0, src.get(), 0, 0, 4, 4); // from source (2, 2), 2 x 2 inside
    EXPECT_EQ(rgb_at(d2.get(), 0, 0), 0x23u);
    EXPECT_EQ(rgb_at(d2.get(), 1, 1), 0x34u);
    EXPECT_EQ(lit(d2.get()).size(), 4u);
    auto d3 = make(4, 4);
    pixbuf_blt(d3.get(), 0, 0, src.get(), 5, 0, 2, 2); // first pixel outside the source
    EXPECT_TRUE(lit(d3.get()).empty());
}

TEST(PixBuf, ResizeReallocatesOnlyWhenTheSteppedSizeChanges)
{
    auto pb = make(10, 10);
    // The allocated size is rounded up to multiples of the steps, here 32: 40 becomes 64 and 20
    // becomes 32.
    ASSERT_TRUE(pixbuf_resize(pb.get(), 40, 20, 32, 32));
    EXPECT_EQ(pb->width, 40u);
    EXPECT_EQ(pb->alloc_width, 64u);
    EXPECT_EQ(pb->alloc_height, 32u);
    uint8_t *mem = pb->pixels;
    // 50 x 30 also rounds to 64 x 32, so the memory must stay where it is.
    ASSERT_TRUE(pixbuf_resize(pb.get(), 50, 30, 32, 32));
    EXPECT_EQ(pb->pixels, mem);
    EXPECT_EQ(pb->height, 30u);
    // The fill has to reach the full 50 x 30, so the drawing limits must have grown along with the
    // size.
    pixbuf_fill_box(pb.get(), 0, 0, 100, 100, 0xFFFFFF);
    EXPECT_EQ(lit(pb.get()).size(), 50u * 30u);
    // Steps of 0 allocate the exact size, and a width of 0 is raised to 1, which gives a line of 4
    // bytes.
    ASSERT_TRUE(pixbuf_resize(pb.get(), 0, 3, 0, 0));
    EXPECT_EQ(pb->width, 1u);
    EXPECT_EQ(pb->alloc_height, 3u);
    EXPECT_EQ(pb->bytes_per_line, 4);
}

// Formats a display may give: the value and bytes written, and what reads back.
TEST(PixelFormat, OtherDepthsAndByteOrders)
{
    // In 5-6-5 bits 0xFF8040 becomes red 31, green 32 and blue 8, stored as 0xFC08. Reading back
    // stretches each channel to 8 bits: green 32 of 63 gives 0x82 and blue 8 of 31 gives 0x42. The
    // 30-bit case goes the other way, widening red 255 to 1023.
    struct Case {
        int depth, bpp;
        uint32_t r, g, b;
        int order;
        uint32_t colour, pixel;
        std::vector<uint8_t> bytes;
        uint32_t back;
    } cases[] = {
        {16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_LSB_FIRST, 0xFF8040, 0xFC08, {0x08, 0xFC}, 0xFF8242},
        {16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_MSB_FIRST, 0xFF8040, 0xFC08, {0xFC, 0x08}, 0xFF8242},
        {16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_LSB_FIRST, 0x000000, 0x0000, {0x00, 0x00}, 0x000000},
        {16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_LSB_FIRST, 0xFFFFFF, 0xFFFF, {0xFF, 0xFF}, 0xFFFFFF},
        {15, 2, 0x7C00, 0x03E0, 0x001F, PIXEL_LSB_FIRST, 0xFF0000, 0x7C00, {0x00, 0x7C}, 0xFF0000},
        {24, 3, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST, 0x123456, 0x123456, {0x56, 0x34, 0x12}, 0x123456},
        {24, 3, 0xFF0000, 0xFF00, 0xFF, PIXEL_MSB_FIRST, 0x123456, 0x123456, {0x12, 0x34, 0x56}, 0x123456},
        {24, 4, 0xFF, 0xFF00, 0xFF0000, PIXEL_LSB_FIRST, 0x123456, 0x563412, {0x12, 0x34, 0x56, 0x00}, 0x123456},
        {24, 4, 0xFF0000, 0xFF00, 0xFF, PIXEL_MSB_FIRST, 0x123456, 0x123456, {0x00, 0x12, 0x34, 0x56}, 0x123456},
        {30, 4, 0x3FF00000, 0xFFC00, 0x3FF, PIXEL_LSB_FIRST, 0xFF0000, 0x3FF00000, {0x00, 0x00, 0xF0, 0x3F}, 0xFF0000},
    };
    for (const Case &c : cases) {
        PixelFormat f {};
        ASSERT_TRUE(pixel_format_init(&f, c.depth, c.bpp, c.r, c.g, c.b, c.order));
        EXPECT_EQ(pixel_format_rgb_to_pixel(&f, c.colour), c.pixel) << c.depth;
        EXPECT_EQ(pixel_format_pixel_to_rgb(&f, c.pixel), c.back) << c.depth;
        PixBufPtr pb(pixbuf_new_format(3, 2, 0, &f));
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pb->bytes_per_pixel, c.bpp);
        pixbuf_set_pixel(pb.get(), 1, 1, pixbuf_rgb_to_pixel(pb.get(), c.colour));
        const uint8_t *p = pixbuf_pixel_address(pb.get(), 1, 1);
        EXPECT_EQ(std::vector<uint8_t>(p, p + c.bpp), c.bytes) << c.depth;
        EXPECT_EQ(pixbuf_read_rgb(pb.get(), p), c.back);
        // XOR inverts the stored bits; black at full coverage darkens fully.
        pixbuf_set_xor_mode(pb.get());
        pixbuf_set_pixel(pb.get(), 1, 1, 0);
        // Four bytes need a mask of their own because shifting a 32-bit value by 32 is undefined.
        // The inversion covers unused bits too: the 15-bit pixel 0x7C00 becomes 0x83FF.
        EXPECT_EQ(pixbuf_read_pixel(pb.get(), p), ~c.pixel & (c.bpp == 4 ? 0xFFFFFFFFu : (1u << 8 * c.bpp) - 1));
        pixbuf_set_normal_mode(pb.get());
        // The inverted value is replaced first, so that the blend starts from the case's own
        // colour.
        pixbuf_set_pixel(pb.get(), 1, 1, pixbuf_rgb_to_pixel(pb.get(), c.colour));
        pixbuf_blend_pixel(pb.get(), 1, 1, 0x000000, 255);
        EXPECT_EQ(pixbuf_read_rgb(pb.get(), p), 0u);
        // A round trip keeps the stored value.
        EXPECT_EQ(pixel_format_rgb_to_pixel(&f, pixel_format_pixel_to_rgb(&f, c.pixel)), c.pixel);
    }
}

TEST(PixelFormat, RejectsBadLayouts)
{
    PixelFormat f {};
    // One-byte pixels are refused even though these three masks are contiguous and do not overlap.
    EXPECT_FALSE(pixel_format_init(&f, 8, 1, 0xE0, 0x1C, 0x03, PIXEL_LSB_FIRST));
    EXPECT_FALSE(pixel_format_init(&f, 16, 2, 0xF800, 0x0FE0, 0x001F, PIXEL_LSB_FIRST)); // overlap
    EXPECT_FALSE(pixel_format_init(&f, 16, 2, 0xF801, 0x07E0, 0x001E, PIXEL_LSB_FIRST)); // gap
    EXPECT_FALSE(pixel_format_init(&f, 16, 2, 0xFF0000, 0xFF00, 0xFF, PIXEL_LSB_FIRST)); // too wide
    // A channel without any bits is refused as well.
    EXPECT_FALSE(pixel_format_init(&f, 16, 2, 0, 0x07E0, 0x001F, PIXEL_LSB_FIRST));
    // After nothing but failed calls the format must not be usable for a buffer.
    EXPECT_EQ(pixbuf_new_format(1, 1, 0, &f), nullptr);
}

} // namespace
