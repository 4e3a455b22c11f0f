/*
 * Draws images into pixel buffers by copying, tiling and scaling, and also checks fitting a
 * rectangle into a box and writing PNG files. The source pictures come from colour functions of
 * (x, y), so an expected pixel is computed from the source position it should show. Drawing goes
 * through the buffer's origin and clip, while rgb_at reads raw buffer positions, so the tests add
 * the origin to get from one to the other. Pixels that nothing was drawn on are expected to read
 * 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/graphics/image_fixtures.h"
#include "toolkit/graphics/image_draw.h"
#include "toolkit/graphics/png_write.h"

namespace {

using namespace image_test;

struct PixBufDeleter {
    void operator()(PixBuf *pb) const { pixbuf_free(pb); }
};
using PixBufPtr = std::unique_ptr<PixBuf, PixBufDeleter>;

// An RGB image whose pixel (x, y) is colour(x, y).
struct TestImage {
    // Points into bytes, so the TestImage must outlive every draw from it, and a copy would still
    // refer to the pixels of the first one.
    Image image {};
    std::vector<uint8_t> bytes;
    TestImage(int w, int h, uint32_t (*colour)(int, int))
    {
        bytes.resize(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint32_t c = colour(x, y);
                uint8_t *p = &bytes[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = static_cast<uint8_t>(c >> 16), p[1] = static_cast<uint8_t>(c >> 8),
                p[2] = static_cast<uint8_t>(c);
            }
        image = Image {bytes.data(), w, h, 3, w * 3};
    }
};

// Takes raw buffer coordinates; origin and clip play no part. With the origin at (1, 1), what was
// drawn at (0, 0) is read at (1, 1).
uint32_t rgb_at(const PixBuf *pb, int x, int y)
{
    return pixbuf_read_rgb(pb, pb->pixels + y * pb->bytes_per_line + x * pb->bytes_per_pixel);
}

// Gives each position its own non-zero colour while x is at most 14 and y at most 254, so a wrong
// source position shows and 0 still means untouched. distinct(2, 0) is 0x301011.
uint32_t distinct(int x, int y) { return static_cast<uint32_t>(0x100000 * (x + 1) + 0x1000 * (y + 1) + 0x11); }

TEST(ImageDraw, CopyClipsAndMapsSourcePositions)
{
    TestImage t(4, 3, distinct);
    PixBufPtr pb(pixbuf_new(6, 6, 0));
    pixbuf_set_origin(pb.get(), 1, 1, nullptr);
    pixbuf_set_clip(pb.get(), 0, 0, 2, 5); // buffer (1, 1) .. (2, 5)
    // The origin moves (-1, 0) to buffer (0, 1), where source (1, 0) would land. The clip drops
    // that column, so buffer (1, 1) shows source (2, 0). The width of -1 takes the rest of the
    // image.
    pixbuf_draw_image(pb.get(), -1, 0, &t.image, 1, 0, -1, 2);
    EXPECT_EQ(rgb_at(pb.get(), 0, 1), 0u); // clipped
    EXPECT_EQ(rgb_at(pb.get(), 1, 1), distinct(2, 0));
    EXPECT_EQ(rgb_at(pb.get(), 2, 2), distinct(3, 1));
    EXPECT_EQ(rgb_at(pb.get(), 1, 3), 0u); // h = 2
    // A source rectangle reaching past the image is cut to it.
    PixBufPtr big(pixbuf_new(8, 8, 0));
    pixbuf_draw_image(big.get(), 0, 0, &t.image, 2, 1, 10, 10);
    EXPECT_EQ(rgb_at(big.get(), 1, 1), distinct(3, 2));
    EXPECT_EQ(rgb_at(big.get(), 2, 0), 0u);
    EXPECT_EQ(rgb_at(big.get(), 0, 2), 0u);
    // RGBA images step by four bytes; the alpha byte is ignored.
    uint8_t rgba[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    Image im4 {rgba, 2, 1, 4, 8};
    pixbuf_draw_image(big.get(), 5, 5, &im4, 0, 0, -1, -1);
    EXPECT_EQ(rgb_at(big.get(), 6, 5), 0x040506u);
    pixbuf_draw_image(big.get(), 0, 0, &t.image, 4, 0, 1, 1); // outside: nothing
    pixbuf_draw_image(big.get(), 0, 0, nullptr, 0, 0, 1, 1);
}

TEST(ImageDraw, TilePhaseFollowsTheOriginNotTheRectangle)
{
    TestImage t(3, 2, distinct);
    PixBufPtr whole(pixbuf_new(8, 5, 0));
    PixBufPtr parts(pixbuf_new(8, 5, 0));
    for (PixBuf *pb : {whole.get(), parts.get()})
        pixbuf_set_origin(pb, -4, 1, nullptr);
    // With the origin at (-4, 1) this covers the whole buffer. Buffer (0, 0) is drawing position
    // (4, -1) and shows image (1, 1). In C++ -1 % 2 is -1, hence the + 2 and second % 2 in the
    // expected row.
    pixbuf_tile_image(whole.get(), 4, -1, 8, 5, &t.image);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(rgb_at(whole.get(), x, y), distinct((x + 4) % 3, ((y - 1) % 2 + 2) % 2)) << x << "," << y;
    // Redrawing only parts gives the same pixels there.
    pixbuf_tile_image(parts.get(), 5, 0, 3, 2, &t.image);
    pixbuf_tile_image(parts.get(), 9, 2, 2, 2, &t.image);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 8; x++) {
            // Skips pixels that neither call drew; the two fixed checks after the loop make sure
            // that each call drew something.
            if (rgb_at(parts.get(), x, y) != 0) {
                EXPECT_EQ(rgb_at(parts.get(), x, y), rgb_at(whole.get(), x, y));
            }
        }
    EXPECT_EQ(rgb_at(parts.get(), 1, 1), rgb_at(whole.get(), 1, 1));
    EXPECT_EQ(rgb_at(parts.get(), 6, 3), rgb_at(whole.get(), 6, 3));
}

uint32_t black_white(int x, int) { return x ? 0xFFFFFF : 0; }

uint32_t column_ramp(int x, int) { return static_cast<uint32_t>(2 * x) << 16; }

uint32_t blocks(int x, int y) { return (static_cast<uint32_t>(20 * x) << 16) | (static_cast<uint32_t>(20 * y) << 8); }

uint32_t orange(int, int) { return 0xFF8000; }

TEST(ImageDraw, ScaledAveragesKnownSamples)
{
    struct Case {
        TestImage *image;
        int w, h;
        std::vector<std::pair<int, int>> at;
        std::vector<uint32_t> expect;
    };
    TestImage bw(2, 1, black_white), ramp(100, 100, column_ramp), grid(10, 10, blocks), dot(1, 1, orange);
    // 0x66 is 102, two fifths of 255. Pixel 98 of the ramp reaches over columns 98 and 99, red 196
    // and 198, and gives 197 or 0xC5. Pixel 10 of the enlarged grid has four samples on 20 and one
    // on 0: 80 / 5 = 16, or 0x10.
    Case cases[] = {
        // Two of five sample columns of the middle pixel fall on white.
        {&bw, 3, 1, {{0, 0}, {1, 0}, {2, 0}}, {0x000000, 0x666666, 0xFFFFFF}},
        // 100 to 99 columns: 25-sample averages of the doubled column index.
        {&ramp, 99, 100, {{0, 7}, {50, 0}, {98, 99}}, {0x000000, 0x640000, 0xC50000}},
        // Enlarging: whole blocks, and a mix where samples straddle a block edge.
        {&grid, 100, 100, {{55, 55}, {9, 0}, {10, 0}, {0, 10}}, {0x646400, 0x000000, 0x100000, 0x001000}},
        {&dot, 7, 5, {{0, 0}, {6, 4}, {3, 2}}, {0xFF8000, 0xFF8000, 0xFF8000}},
    };
    for (const Case &c : cases) {
        PixBufPtr pb(pixbuf_new(c.w, c.h, 0));
        pixbuf_draw_image_scaled(pb.get(), 0, 0, c.w, c.h, &c.image->image, 5);
        for (size_t i = 0; i < c.at.size(); i++)
            EXPECT_EQ(rgb_at(pb.get(), c.at[i].first, c.at[i].second), c.expect[i])
                << std::hex << c.image->image.width << " to " << std::dec << c.w << " at " << c.at[i].first << ","
                << c.at[i].second;
    }
    // The same size is a plain copy.
    PixBufPtr same(pixbuf_new(100, 100, 0));
    pixbuf_draw_image_scaled(same.get(), 0, 0, 100, 100, &ramp.image, 5);
    for (int x = 0; x < 100; x++)
        ASSERT_EQ(rgb_at(same.get(), x, 3), column_ramp(x, 3));
}

// The unsigned factors let the products wrap without undefined behaviour. Neighbouring pixels get
// unrelated colours, so a shifted sample shows.
uint32_t noise(int x, int y) { return static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u)) & 0xFFFFFF; }

TEST(ImageDraw, ScaledPartsMatchTheWholeDrawing)
{
    TestImage t(13, 9, noise);
    PixBufPtr whole(pixbuf_new(40, 30, 0));
    pixbuf_draw_image_scaled(whole.get(), 3, 2, 31, 23, &t.image, 5);
    PixBufPtr part(pixbuf_new(40, 30, 0));
    pixbuf_set_origin(part.get(), 2, 1, nullptr);
    pixbuf_set_clip(part.get(), 10, 6, 9, 7); // buffer (12, 7) .. (20, 13)
    // Origin (2, 1) plus (1, 1) is the (3, 2) of the whole drawing, so only the clip differs.
    // Sample positions must follow from the full 31 x 23 size, not from the clipped part.
    pixbuf_draw_image_scaled(part.get(), 1, 1, 31, 23, &t.image, 5);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) {
            bool inside = x >= 12 && x <= 20 && y >= 7 && y <= 13;
            ASSERT_EQ(rgb_at(part.get(), x, y), inside ? rgb_at(whole.get(), x, y) : 0u) << x << "," << y;
        }
    pixbuf_draw_image_scaled(nullptr, 0, 0, 5, 5, &t.image, 5);
    pixbuf_draw_image_scaled(whole.get(), 0, 0, 5, 5, nullptr, 5);
    pixbuf_draw_image_scaled(whole.get(), 0, 0, 0, 5, &t.image, 5);
}

TEST(ImageDraw, ConvertsToTheBufferFormat)
{
    PixelFormat f565 {};
    ASSERT_TRUE(pixel_format_init(&f565, 16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_LSB_FIRST));
    PixBufPtr pb(pixbuf_new_format(3, 3, 0, &f565));
    TestImage t(1, 1, orange);
    pixbuf_tile_image(pb.get(), 0, 0, 3, 3, &t.image);
    // Orange packs to red 31, green 128 >> 2 = 32 and blue 0: 0xF800 + (32 << 5) = 0xFC00.
    EXPECT_EQ(pixbuf_read_pixel(pb.get(), pixbuf_pixel_address(pb.get(), 2, 2)), 0xFC00u);
    pixbuf_draw_image_scaled(pb.get(), 0, 0, 2, 2, &t.image, 5);
    // Green 32 widens from 6 to 8 bits as (32 << 2) | (32 >> 4) = 130, or 0x82, so it differs from
    // the 0x80 drawn.
    EXPECT_EQ(pixbuf_read_rgb(pb.get(), pixbuf_pixel_address(pb.get(), 1, 1)), 0xFF8200u);
}

TEST(ImageDraw, FitRect)
{
    // 400 x 300 is halved to 200 x 150 and centred, (200 - 150) / 2 = 25 from the top. 100 x 50
    // keeps its size with no_enlarge and is doubled without it.
    struct Case {
        int iw, ih, bw, bh;
        bool no_enlarge;
        Box expect;
    } cases[] = {
        {400, 300, 200, 200, true, {0, 25, 200, 150}}, {100, 50, 200, 200, true, {50, 75, 100, 50}},
        {100, 50, 200, 200, false, {0, 50, 200, 100}}, {50, 100, 200, 200, false, {50, 0, 100, 200}},
        {300, 400, 200, 200, true, {25, 0, 150, 200}}, {200, 200, 200, 200, true, {0, 0, 200, 200}},
    };
    for (const Case &c : cases) {
        Box r {7, 7, c.iw, c.ih};
        image_fit_rect(&r, c.bw, c.bh, c.no_enlarge);
        EXPECT_EQ(r.x, c.expect.x) << c.iw << "x" << c.ih;
        EXPECT_EQ(r.y, c.expect.y) << c.iw << "x" << c.ih;
        EXPECT_EQ(r.width, c.expect.width) << c.iw << "x" << c.ih;
        EXPECT_EQ(r.height, c.expect.height) << c.iw << "x" << c.ih;
    }
}

TEST(PngWrite, PixBufAndImageReadBack)
{
    PixelFormat f565 {};
    ASSERT_TRUE(pixel_format_init(&f565, 16, 2, 0xF800, 0x07E0, 0x001F, PIXEL_MSB_FIRST));
    PixBufPtr rgb(pixbuf_new(7, 4, 0));
    PixBufPtr low(pixbuf_new_format(7, 4, 0, &f565));
    for (PixBuf *pb : {rgb.get(), low.get()}) {
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 7; x++)
                pixbuf_set_pixel(pb, x, y, pixbuf_rgb_to_pixel(pb, noise(x, y)));
        std::string path = temp_path("pixbuf.png");
        ASSERT_EQ(pixbuf_write_png(pb, path.c_str()), 0);
        ImagePtr back(image_load_file(path.c_str(), 24, 0, nullptr));
        ASSERT_NE(back, nullptr);
        Rgba got = image_rgba(back.get());
        ASSERT_EQ(got.width, 7);
        // Compares with the buffer and not with noise(), because the 16-bit buffer has already
        // lost low bits of each colour.
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 7; x++)
                EXPECT_EQ(got.at(x, y) >> 8, rgb_at(pb, x, y));
        std::remove(path.c_str());
    }

    std::vector<uint8_t> px;
    for (int i = 0; i < 5 * 3; i++)
        px.insert(px.end(),
                  {static_cast<uint8_t>(i * 17), 3, static_cast<uint8_t>(250 - i), static_cast<uint8_t>(i * 9)});
    // 5 pixels of 4 bytes make a line of 20 without padding, so the loaded pixels can be compared
    // as one run of 60 bytes, alpha included.
    Image im {px.data(), 5, 3, 4, 20};
    std::string path = temp_path("image.png");
    ASSERT_EQ(image_write_png(&im, path.c_str()), 0);
    ImagePtr back(image_load_file(path.c_str(), 32, 0, nullptr));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back->pixels, back->pixels + px.size()), px);
    std::remove(path.c_str());

    // Both writers return 0 on success and 3 when the file can't be created.
    EXPECT_EQ(image_write_png(&im, "/nonexistent/dir/x.png"), 3);
    EXPECT_EQ(pixbuf_write_png(rgb.get(), "/nonexistent/dir/x.png"), 3);
}

} // namespace
