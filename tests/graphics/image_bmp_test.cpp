/*
 * Builds BMP files in memory, decodes them and compares the pixels with a picture computed
 * separately. Each case in the table fills a BmpLayout with the stored form and an Rgba with the
 * expected colours, often from one shared formula, so the two have to change together. bmp_bytes
 * turns the layout into a file, the parameterised test loads it at 24 and 32 bits, and image_rgba
 * turns the result back into comparable values. Two more tests cover strides and large sizes, and
 * long RLE data from memory and from a file.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "tests/graphics/image_fixtures.h"
#include "toolkit/base/result.h"

namespace {

using namespace image_test;

// An odd width makes row padding matter: five 24-bit pixels take 15 bytes, stored as 16.
constexpr int W = 5, H = 3;

using PixelFn = std::function<uint32_t(int x, int y)>; // 0xRRGGBBAA

// Calls fn from the top row down and from left to right, the order of px, whatever the row order
// of the file.
Rgba picture(int w, int h, const PixelFn &fn)
{
    Rgba out;
    out.width = w;
    out.height = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            out.px.push_back(fn(x, y));
    return out;
}

// Rows of stored values, in file order.
std::vector<std::vector<uint32_t>> stored_rows(int w, int h, bool top_down,
                                               const std::function<uint32_t(int, int)> &value)
{
    std::vector<std::vector<uint32_t>> rows;
    for (int i = 0; i < h; i++) {
        // Bottom-up files store the last row first: with h = 3, stored row 0 is y = 2.
        int y = top_down ? i : h - 1 - i;
        std::vector<uint32_t> r;
        for (int x = 0; x < w; x++)
            r.push_back(value(x, y));
        rows.push_back(r);
    }
    return rows;
}

// A palette of n colours; entry i is colour(i).
uint32_t palette_colour(int i)
{
    // As 37 is odd, the red values of entries 0 to 255 all differ, so a wrong index shows as a
    // wrong colour. The masks wrap large and negative values: entry 24 has green 255 - 264 = -9,
    // which becomes 247.
    return (static_cast<uint32_t>(i * 37 & 0xFF) << 24) | (static_cast<uint32_t>((255 - i * 11) & 0xFF) << 16) |
           (static_cast<uint32_t>((i * 5 + 3) & 0xFF) << 8) | 0xFF;
}

Bytes palette_bytes(int n)
{
    Bytes b;
    for (int i = 0; i < n; i++) {
        uint32_t c = palette_colour(i);
        // A palette entry is stored as blue, green, red and a zero byte.
        b.insert(b.end(),
                 {static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 24), 0});
    }
    return b;
}

// Leaves the alpha byte 0 for the caller to fill in; shifted right by 8 the value becomes
// 0x00RRGGBB. At (1, 2) red is 50, green 140 and blue 107, giving 0x328C6B00. Each channel stays
// within a byte for the small test picture.
uint32_t truecolour(int x, int y)
{
    return (static_cast<uint32_t>(40 * x + 10) << 24) | (static_cast<uint32_t>(60 * y + 20) << 16) |
           (static_cast<uint32_t>((x * 7 + y * 50) & 0xFF) << 8);
}

uint8_t r8(uint32_t c) { return static_cast<uint8_t>(c >> 24); }
uint8_t g8(uint32_t c) { return static_cast<uint8_t>(c >> 16); }
uint8_t b8(uint32_t c) { return static_cast<uint8_t>(c >> 8); }

struct BmpCase {
    // Also becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::function<void(BmpLayout &, Rgba &)> build;
};

// Sets up a palette case, using index for both the stored rows and the expected colours. A used of
// 0 means a full palette, such as 256 entries for 8 bits; otherwise index must stay below used. A
// negative height marks rows stored from the top down.
void indexed(BmpLayout &s, Rgba &e, int bits, uint32_t used, bool top_down, const std::function<int(int, int)> &index)
{
    int n = used ? static_cast<int>(used) : 1 << bits;
    s.width = W;
    s.height = top_down ? -H : H;
    s.bits = bits;
    s.colours_used = used;
    s.palette = palette_bytes(n);
    s.data = bmp_rows(stored_rows(W, H, top_down, [&](int x, int y) { return index(x, y); }), bits);
    e = picture(W, H, [&](int x, int y) { return palette_colour(index(x, y)); });
}

// 16-bit channels as (r, g, b) numbers of the given bit counts.
uint32_t small(int x, int y, int bits)
{
    // The modulo keeps the value within the channel: small(4, 2, 5) is 12 + 10 + 1 = 23, below 32.
    int max = (1 << bits) - 1;
    return static_cast<uint32_t>((3 * x + 5 * y + 1) % (max + 1));
}

const BmpCase bmp_cases[] = {
    {"bits1", [](BmpLayout &s, Rgba &e) { indexed(s, e, 1, 0, false, [](int x, int y) { return (x + y) % 2; }); }},
    {"bits4_used6",
     [](BmpLayout &s, Rgba &e) { indexed(s, e, 4, 6, false, [](int x, int y) { return (x + 2 * y) % 6; }); }},
    {"bits8_topdown",
     [](BmpLayout &s, Rgba &e) { indexed(s, e, 8, 0, true, [](int x, int y) { return x * 40 + y; }); }},
    {"bits24",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 24;
         s.data = bmp_rows(stored_rows(W, H, false, [](int x, int y) { return truecolour(x, y) >> 8; }), 24);
         e = picture(W, H, [](int x, int y) { return truecolour(x, y) | 0xFF; });
     }},
    {"bits24_topdown",
     [](BmpLayout &s, Rgba &e) {
         // The sign of the height and the row order given to stored_rows have to agree, or the
         // picture comes out upside down.
         s.width = W, s.height = -H, s.bits = 24;
         s.data = bmp_rows(stored_rows(W, H, true, [](int x, int y) { return truecolour(x, y) >> 8; }), 24);
         e = picture(W, H, [](int x, int y) { return truecolour(x, y) | 0xFF; });
     }},
    {"bits32_default",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 32;
         s.data =
             bmp_rows(stored_rows(W, H, false, [](int x, int y) { return (truecolour(x, y) >> 8) | 0x7F000000; }), 32);
         e = picture(W, H, [](int x, int y) { return truecolour(x, y) | 0xFF; });
     }},
    {"bits32_v4_alpha",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 32, s.compression = 3, s.header_size = 108;
         // The fourth mask makes the top byte alpha. It runs from 0 to 200 across the row, so
         // fully transparent pixels are included.
         s.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
         s.data = bmp_rows(
             stored_rows(W, H, false, [](int x, int y) { return (truecolour(x, y) >> 8) | (uint32_t(x * 50) << 24); }),
             32);
         e = picture(W, H, [](int x, int y) { return truecolour(x, y) | uint32_t(x * 50); });
     }},
    {"bits32_fields_bgr",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 32, s.compression = 3;
         // Red and blue trade places, with red in the lowest byte, so a decoder that ignored the
         // masks would swap them.
         s.masks = {0xFF, 0xFF00, 0xFF0000};
         s.data = bmp_rows(stored_rows(W, H, false,
                                       [](int x, int y) {
                                           uint32_t c = truecolour(x, y);
                                           return uint32_t(r8(c)) | (uint32_t(g8(c)) << 8) | (uint32_t(b8(c)) << 16);
                                       }),
                           32);
         e = picture(W, H, [](int x, int y) { return truecolour(x, y) | 0xFF; });
     }},
    {"bits32_v5_fields_alpha",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 32, s.compression = 3, s.header_size = 124;
         s.masks = {0xFF000000, 0xFF0000, 0xFF00, 0xFF}; // R, G, B, A from the top byte down
         // With these masks the stored value already has the 0xRRGGBBAA layout, so nothing is
         // shifted. All rows are alike here, as y is not used.
         s.data = bmp_rows(stored_rows(W, H, false, [](int x, int) { return truecolour(x, 0) | uint32_t(x + 1); }), 32);
         e = picture(W, H, [](int x, int) { return truecolour(x, 0) | uint32_t(x + 1); });
     }},
    {"bits16_555_used_skipped",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = -H, s.bits = 16, s.colours_used = 2;
         // The two entries take 8 bytes between header and pixels; a decoder that failed to skip
         // them would start four pixels early.
         s.palette = palette_bytes(2); // skipped for 16 bits
         s.data = bmp_rows(stored_rows(W, H, true,
                                       [](int x, int y) {
                                           return (small(x, y, 5) << 10) | (small(y, x, 5) << 5) | small(x + y, 1, 5);
                                       }),
                           16);
         e = picture(W, H, [](int x, int y) {
             // Scales 0-31 to 0-255 and rounds down: 23 * 255 / 31 is 189. The decoder has to
             // round the same way to match.
             return (small(x, y, 5) * 255 / 31 << 24) | (small(y, x, 5) * 255 / 31 << 16) |
                    (small(x + y, 1, 5) * 255 / 31 << 8) | 0xFF;
         });
     }},
    {"bits16_565_fields",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 16, s.compression = 3;
         // Green has six bits here, so it scales by 63 while red and blue scale by 31.
         s.masks = {0xF800, 0x07E0, 0x001F};
         s.data = bmp_rows(stored_rows(W, H, false,
                                       [](int x, int y) {
                                           return (small(x, y, 5) << 11) | (small(y, x, 6) << 5) | small(x + y, 1, 5);
                                       }),
                           16);
         e = picture(W, H, [](int x, int y) {
             return (small(x, y, 5) * 255 / 31 << 24) | (small(y, x, 6) * 255 / 63 << 16) |
                    (small(x + y, 1, 5) * 255 / 31 << 8) | 0xFF;
         });
     }},
    {"bits16_565_v2_header",
     [](BmpLayout &s, Rgba &e) {
         // Same pixels as the case before, but with a 52-byte header, which has the three masks
         // inside it.
         s.width = W, s.height = H, s.bits = 16, s.compression = 3, s.header_size = 52;
         s.masks = {0xF800, 0x07E0, 0x001F};
         s.data = bmp_rows(stored_rows(W, H, false,
                                       [](int x, int y) {
                                           return (small(x, y, 5) << 11) | (small(y, x, 6) << 5) | small(x + y, 1, 5);
                                       }),
                           16);
         e = picture(W, H, [](int x, int y) {
             return (small(x, y, 5) * 255 / 31 << 24) | (small(y, x, 6) * 255 / 63 << 16) |
                    (small(x + y, 1, 5) * 255 / 31 << 8) | 0xFF;
         });
     }},
    {"rle8",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 8, s.compression = 1, s.colours_used = 8;
         s.palette = palette_bytes(8);
         // File order is bottom-up: row 2, row 1, row 0.
         s.data = {0, 3, 0, 5, 6, 0, 0, 0,  // literal of three, padded; end of line
                   5, 4, 0, 0,              // run
                   3, 1, 1, 2, 1, 3, 0, 1}; // runs; end of bitmap
         // Listed from the top down, so the last row here is the first in the data. Its literal
         // sets 0, 5, 6, and the two pixels skipped by the end of line count as index 0.
         int idx[H][W] = {{1, 1, 1, 2, 3}, {4, 4, 4, 4, 4}, {0, 5, 6, 0, 0}};
         e = picture(W, H, [&](int x, int y) { return palette_colour(idx[y][x]); });
     }},
    {"rle8_early_end",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = H, s.bits = 8, s.compression = 1, s.colours_used = 8;
         s.palette = palette_bytes(8);
         s.data = {2, 7, 0, 0, 0, 1}; // bottom row, then end of bitmap
         // Only the first two pixels of the bottom row are stored; all the others must get palette
         // entry 0.
         e = picture(W, H, [](int x, int y) { return palette_colour(y == H - 1 && x < 2 ? 7 : 0); });
     }},
    {"rle4",
     [](BmpLayout &s, Rgba &e) {
         s.width = W, s.height = 2, s.bits = 4, s.compression = 2;
         s.palette = palette_bytes(16);
         // The count is in pixels, not bytes: three pixels fill 0x34 and half of 0x50. Those two
         // bytes are already an even number, so no padding follows. In the run, 0x12 alternates
         // its two halves over five pixels.
         s.data = {0, 3,    0x34, 0x50, 0, 0, // row 1: literal 3, 4, 5
                   5, 0x12, 0,    0,          // row 0: 1, 2, 1, 2, 1
                   0, 1};
         int idx[2][W] = {{1, 2, 1, 2, 1}, {3, 4, 5, 0, 0}};
         e = picture(W, 2, [&](int x, int y) { return palette_colour(idx[y][x]); });
     }},
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const BmpCase &c, std::ostream *os) { *os << c.name; }

class BmpDecode : public testing::TestWithParam<BmpCase> { };

TEST_P(BmpDecode, DecodesToTheExpectedPixels)
{
    BmpLayout layout;
    Rgba expect;
    GetParam().build(layout, expect);
    Bytes file = bmp_bytes(layout);
    for (int bits : {24, 32}) {
        // Starts at a value other than success, so the check below proves that the loader set it.
        int rc = -1;
        ImagePtr im(image_load_memory(file.data(), file.size(), bits, 0, &rc));
        ASSERT_NE(im, nullptr) << "result " << rc;
        EXPECT_EQ(rc, RESULT_OK);
        EXPECT_EQ(im->bytes_per_pixel, bits == 32 ? 4 : 3);
        Rgba got = image_rgba(im.get());
        // The sizes are asserted first, since the loop reads got at the expected picture's
        // coordinates.
        ASSERT_EQ(got.width, expect.width);
        ASSERT_EQ(got.height, expect.height);
        for (int y = 0; y < expect.height; y++)
            for (int x = 0; x < expect.width; x++) {
                uint32_t want = expect.at(x, y);
                // A 24-bit image carries no alpha, so opaque pixels are expected even where the
                // case has transparent ones.
                if (bits == 24)
                    want |= 0xFF;
                EXPECT_EQ(got.at(x, y), want) << std::hex << "at " << x << "," << y << " bits " << std::dec << bits;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpDecode, testing::ValuesIn(bmp_cases),
                         [](const testing::TestParamInfo<BmpCase> &i) { return i.param.name; });

TEST(BmpDecode, StrideAndSizeLimits)
{
    BmpLayout s;
    s.width = W, s.height = H, s.bits = 24;
    s.data = bmp_rows(stored_rows(W, H, false, [](int x, int y) { return truecolour(x, y) >> 8; }), 24);
    Bytes file = bmp_bytes(s);
    ImagePtr padded(image_load_memory(file.data(), file.size(), 24, -4, nullptr));
    ASSERT_NE(padded, nullptr);
    // A stride of -4 asks for rows padded to a multiple of 4: 5 * 3 = 15 bytes become 16. The
    // positive stride below is taken as the row length itself.
    EXPECT_EQ(padded->bytes_per_line, 16);
    ImagePtr wide(image_load_memory(file.data(), file.size(), 32, 100, nullptr));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->bytes_per_line, 100);
    EXPECT_EQ(image_rgba(wide.get()).at(4, 2), truecolour(4, 2) | 0xFF);

    // Just below the size limit in each direction loads.
    for (auto [w, h] : {std::pair {20000, 1}, std::pair {1, 20000}}) {
        BmpLayout big;
        big.width = w, big.height = h, big.bits = 8, big.colours_used = 1;
        big.palette = palette_bytes(1);
        // Rows are padded to 4 bytes in the file, so the picture one pixel wide needs 4 * 20000
        // bytes.
        big.data.assign(static_cast<size_t>((w + 3) & ~3) * h, 0);
        Bytes f = bmp_bytes(big);
        int rc = -1;
        ImagePtr im(image_load_memory(f.data(), f.size(), 24, 0, &rc));
        EXPECT_NE(im, nullptr) << w << "x" << h << " result " << rc;
    }
}

// RLE8 data longer than the decoder's input block, from memory and from a file.
TEST(BmpDecode, LongRleDataAcrossInputBlocks)
{
    const int w = 300, h = 12;
    // Varies over the first 200 pixels, which are stored as literals, and is constant from there
    // on, so that one run can cover the rest of the row.
    auto index = [](int x, int y) { return x < 200 ? (x * 7 + y) % 250 : y % 250; };
    BmpLayout s;
    s.width = w, s.height = h, s.bits = 8, s.compression = 1;
    s.palette = palette_bytes(256);
    for (int i = 0; i < h; i++) {
        int y = h - 1 - i;
        // Literals of 197 and 3 pixels (odd: padded), then a run of 100.
        for (auto [from, n] : {std::pair {0, 197}, std::pair {197, 3}}) {
            // A literal needs a count of at least 3, because 0 followed by 0, 1 or 2 is an escape
            // code.
            s.data.insert(s.data.end(), {0, static_cast<uint8_t>(n)});
            for (int x = from; x < from + n; x++)
                s.data.push_back(static_cast<uint8_t>(index(x, y)));
            if (n & 1)
                s.data.push_back(0);
        }
        // The run covers x from 200 to 299; the closing 0, 0 ends the row.
        s.data.insert(s.data.end(), {100, static_cast<uint8_t>(index(200, y)), 0, 0});
    }
    s.data.insert(s.data.end(), {0, 1});
    // Each row takes 200 + 6 + 4 = 210 bytes, so the data comes to 2522. The check keeps a later
    // change of size from making the test pointless.
    ASSERT_GT(s.data.size(), 2000u);
    Bytes file = bmp_bytes(s);
    std::string path = temp_path("long_rle.bmp");
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    ImagePtr from_memory(image_load_memory(file.data(), file.size(), 24, 0, nullptr));
    ImagePtr from_file(image_load_file(path.c_str(), 24, 0, nullptr));
    // Removed before the assertions, so that a failed one does not leave the file behind.
    std::remove(path.c_str());
    ASSERT_NE(from_memory, nullptr);
    ASSERT_NE(from_file, nullptr);
    Rgba got = image_rgba(from_memory.get());
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            ASSERT_EQ(got.at(x, y), palette_colour(index(x, y))) << x << "," << y;
    // The pixels from memory were checked against the formula above, so comparing the file's
    // pixels with them is enough.
    EXPECT_EQ(image_rgba(from_file.get()).px, got.px);
}

} // namespace
