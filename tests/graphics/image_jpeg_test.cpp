/*
 * Encodes small two-coloured JPEG files and checks that they decode to the expected colours, from
 * memory and from a file. Each case gives the samples to store; two_blocks lays them out,
 * jpeg_bytes encodes them, and expect_near compares the decoded pixels with a small tolerance
 * because JPEG is lossy. For CMYK the expected RGB colour is computed by cmyk_rgb.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdlib>

#include "tests/graphics/image_fixtures.h"
#include "toolkit/base/result.h"

namespace {

using namespace image_test;

// Two flat 8 x 8 blocks side by side, each of the given stored samples.
Bytes two_blocks(int components, const Bytes &left, const Bytes &right)
{
    // A JPEG block is 8 x 8, so each colour fills whole blocks and no block has an edge inside it
    // to blur.
    Bytes px;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++) {
            const Bytes &c = x < 8 ? left : right;
            px.insert(px.end(), c.begin(), c.begin() + components);
        }
    return px;
}

// Samples are stored inverted, 255 meaning no ink. For s = 100 and sk = 200: c = 155, k = 55, 155
// * 200 / 255 + 55 + 0.5 = 177.07, so the result is 255 - 177 = 78. With sk = 255 the result is s
// itself.
uint8_t from_cmyk(uint8_t s, uint8_t sk)
{
    double c = 255 - s, k = 255 - sk;
    return static_cast<uint8_t>(255 - static_cast<int>(std::floor(c * (255 - k) / 255 + k + 0.5)));
}

struct JpegCase {
    const char *name;
    int components;
    Bytes left, right;
    bool adobe;
    uint32_t expect_left, expect_right; // 0xRRGGBB
};

// The CMYK rows leave the expected colours at 0, as the test works them out from the samples. Both
// rows hold the same samples, so the Adobe marker must not change the result.
const JpegCase jpeg_cases[] = {
    {"gray", 1, {40}, {210}, true, 0x282828, 0xD2D2D2},
    {"rgb", 3, {200, 30, 60}, {20, 180, 90}, true, 0xC81E3C, 0x14B45A},
    {"cmyk_adobe", 4, {255, 100, 50, 200}, {10, 240, 128, 255}, true, 0, 0},
    {"cmyk_plain", 4, {255, 100, 50, 200}, {10, 240, 128, 255}, false, 0, 0},
};

uint32_t cmyk_rgb(const Bytes &s)
{
    return (static_cast<uint32_t>(from_cmyk(s[0], s[3])) << 16) | (static_cast<uint32_t>(from_cmyk(s[1], s[3])) << 8) |
           from_cmyk(s[2], s[3]);
}

void expect_near(uint32_t got_rgba, uint32_t want_rgb, int tolerance, const char *where)
{
    // Alpha is left out. The wanted colour has no alpha byte, hence its shift is smaller by 8.
    for (int shift : {24, 16, 8}) {
        int g = static_cast<int>((got_rgba >> shift) & 0xFF);
        int w = static_cast<int>((want_rgb >> (shift - 8)) & 0xFF);
        EXPECT_LE(std::abs(g - w), tolerance) << where << std::hex << " got " << got_rgba << " want " << want_rgb;
    }
}

// Test names show the case name, not the bytes of the case.
void PrintTo(const JpegCase &c, std::ostream *os) { *os << c.name; }

class JpegDecode : public testing::TestWithParam<JpegCase> { };

TEST_P(JpegDecode, DecodesFlatBlocks)
{
    const JpegCase &c = GetParam();
    Bytes file = jpeg_bytes(16, 8, c.components, two_blocks(c.components, c.left, c.right), c.adobe);
    uint32_t want_l = c.components == 4 ? cmyk_rgb(c.left) : c.expect_left;
    uint32_t want_r = c.components == 4 ? cmyk_rgb(c.right) : c.expect_right;
    for (int bits : {24, 32}) {
        int rc = -1;
        ImagePtr im(image_load_memory(file.data(), file.size(), bits, 0, &rc));
        ASSERT_NE(im, nullptr) << "result " << rc;
        ASSERT_EQ(im->width, 16);
        ASSERT_EQ(im->height, 8);
        Rgba got = image_rgba(im.get());
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 16; x++) {
                expect_near(got.at(x, y), x < 8 ? want_l : want_r, 3, c.name);
                EXPECT_EQ(got.at(x, y) & 0xFF, 0xFFu);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, JpegDecode, testing::ValuesIn(jpeg_cases),
                         [](const testing::TestParamInfo<JpegCase> &i) { return i.param.name; });

TEST(JpegDecode, FromAFilePath)
{
    Bytes file = jpeg_bytes(16, 8, 3, two_blocks(3, {200, 30, 60}, {20, 180, 90}));
    std::string path = temp_path("colour.jpg");
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    int rc = -1;
    ImagePtr im(image_load_file(path.c_str(), 24, -4, &rc));
    ASSERT_NE(im, nullptr) << rc;
    // 16 pixels of 3 bytes are 48, so the line has no padding.
    EXPECT_EQ(im->bytes_per_line, 48);
    // Column 12 lies in the right block.
    expect_near(image_rgba(im.get()).at(12, 7), 0x14B45A, 3, "file");
    std::remove(path.c_str());
}

} // namespace
