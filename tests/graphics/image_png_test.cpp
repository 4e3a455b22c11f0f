/*
 * Builds small PNG files in memory from sample formulas, loads them through the image loader and
 * checks the decoded pixels. Each entry of the case table holds a layout builder and a function
 * giving the expected colour from the same arithmetic, so the two must be changed together.
 * png_bytes turns a layout into file bytes, and the parameterised test loads these at 24 and 32
 * bits. The later tests pick entry 6, the plain 8-bit RGB case, by its index, so inserting or
 * moving entries ahead of it changes what they load.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <png.h>

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/graphics/image_fixtures.h"
#include "toolkit/base/result.h"

namespace {

using namespace image_test;

// A source sample: up to four channel values of `depth` bits.
using SampleFn = std::function<std::vector<uint32_t>(int x, int y)>;

// Packs the samples into rows in top-down, left-to-right order with no filter byte. The interlaced
// flag is only recorded here, and the rows are the same with or without it.
PngLayout make_spec(uint32_t w, uint32_t h, int depth, int type, const SampleFn &sample, bool interlaced = false)
{
    PngLayout s;
    s.width = w, s.height = h, s.depth = depth, s.colour_type = type, s.interlaced = interlaced;
    for (uint32_t y = 0; y < h; y++) {
        Bytes row;
        // The accumulator starts afresh for each row, since PNG rows begin on a byte boundary.
        uint32_t acc = 0;
        int used = 0;
        for (uint32_t x = 0; x < w; x++)
            for (uint32_t v : sample(static_cast<int>(x), static_cast<int>(y))) {
                if (depth == 16) {
                    row.push_back(static_cast<uint8_t>(v >> 8));
                    row.push_back(static_cast<uint8_t>(v));
                } else if (depth == 8) {
                    row.push_back(static_cast<uint8_t>(v));
                } else {
                    // Samples enter at the low end, so the leftmost pixel ends up in the highest
                    // bits, as PNG requires. At 2 bits the samples 0, 3, 2, 1 give 0x39. A sample
                    // wider than the depth would spoil its neighbour.
                    acc = (acc << depth) | v;
                    used += depth;
                    // The count reaches exactly 8 because the smaller depths 1, 2 and 4 all divide
                    // it.
                    if (used == 8) {
                        row.push_back(static_cast<uint8_t>(acc));
                        acc = 0, used = 0;
                    }
                }
            }
        // A partly filled last byte is moved up to the high bits. The 11-pixel 1-bit row leaves 3
        // bits over, which shift left by 5.
        if (used)
            row.push_back(static_cast<uint8_t>(acc << (8 - used)));
        s.rows.push_back(row);
    }
    return s;
}

struct PngCase {
    const char *name;
    std::function<PngLayout()> layout;
    std::function<uint32_t(int x, int y)> expect; // 0xRRGGBBAA of a 32-bit load
};

// Expects v and a to be at most 255, as larger values would run into the next channel.
uint32_t grey(uint32_t v, uint32_t a = 255) { return (v << 24) | (v << 16) | (v << 8) | a; }

// Stays within 0 to 2^depth - 1, so the result can be packed without masking.
uint32_t gval(int x, int y, int depth) { return static_cast<uint32_t>((x * 3 + y * 5) % (1 << depth)); }

// The offset by k gives the channels of a pixel different values, so swapped channels show up. At
// (1, 0) channel 1 is 9001 + 12345 = 21346, or 0x5362.
uint32_t c16(int x, int y, int k) { return static_cast<uint32_t>((x * 9001 + y * 3777 + k * 12345) & 0xFFFF); }

const PngCase png_cases[] = {
    {"gray8",
     [] {
         // The factor 9 spreads the greys and makes some wrap: at (6, 3) 33 * 9 = 297 becomes 41.
         return make_spec(7, 4, 8, PNG_COLOR_TYPE_GRAY,
                          [](int x, int y) { return std::vector<uint32_t> {gval(x, y, 8) * 9 % 256}; });
     },
     [](int x, int y) { return grey(gval(x, y, 8) * 9 % 256); }},
    {"gray1",
     [] {
         return make_spec(11, 3, 1, PNG_COLOR_TYPE_GRAY,
                          [](int x, int y) { return std::vector<uint32_t> {gval(x, y, 1)}; });
     },
     [](int x, int y) { return grey(gval(x, y, 1) * 255); }},
    {"gray2",
     [] {
         // Low depths must be stretched to the full range. Two-bit values scale by 255 / 3 = 85,
         // so 2 becomes 170, and four-bit values below scale by 255 / 15 = 17.
         return make_spec(7, 3, 2, PNG_COLOR_TYPE_GRAY,
                          [](int x, int y) { return std::vector<uint32_t> {gval(x, y, 2)}; });
     },
     [](int x, int y) { return grey(gval(x, y, 2) * 85); }},
    {"gray4",
     [] {
         return make_spec(7, 3, 4, PNG_COLOR_TYPE_GRAY,
                          [](int x, int y) { return std::vector<uint32_t> {gval(x, y, 4)}; });
     },
     [](int x, int y) { return grey(gval(x, y, 4) * 17); }},
    {"gray16",
     [] {
         // Sixteen-bit samples are cut to their high byte, not rounded: 3777 (0x0EC1) at (0, 1)
         // must give 14, where rounding 3777 / 257 would give 15.
         return make_spec(5, 3, 16, PNG_COLOR_TYPE_GRAY,
                          [](int x, int y) { return std::vector<uint32_t> {c16(x, y, 0)}; });
     },
     [](int x, int y) { return grey(c16(x, y, 0) >> 8); }},
    {"gray_alpha16",
     [] {
         return make_spec(5, 3, 16, PNG_COLOR_TYPE_GRAY_ALPHA, [](int x, int y) {
             return std::vector<uint32_t> {c16(x, y, 0), c16(x, y, 1)};
         });
     },
     [](int x, int y) { return grey(c16(x, y, 0) >> 8, c16(x, y, 1) >> 8); }},
    {"rgb8",
     [] {
         return make_spec(6, 4, 8, PNG_COLOR_TYPE_RGB, [](int x, int y) {
             // The largest values are 200, 180 and 160, so nothing wraps and the expected colour
             // needs no masking.
             return std::vector<uint32_t> {uint32_t(x * 40), uint32_t(y * 60), uint32_t((x + y) * 20)};
         });
     },
     [](int x, int y) {
         return (uint32_t(x * 40) << 24) | (uint32_t(y * 60) << 16) | (uint32_t((x + y) * 20) << 8) | 0xFF;
     }},
    {"rgb16",
     [] {
         return make_spec(5, 3, 16, PNG_COLOR_TYPE_RGB, [](int x, int y) {
             return std::vector<uint32_t> {c16(x, y, 0), c16(x, y, 1), c16(x, y, 2)};
         });
     },
     [](int x, int y) {
         return ((c16(x, y, 0) >> 8) << 24) | ((c16(x, y, 1) >> 8) << 16) | ((c16(x, y, 2) >> 8) << 8) | 0xFF;
     }},
    {"rgba8",
     [] {
         return make_spec(6, 4, 8, PNG_COLOR_TYPE_RGB_ALPHA, [](int x, int y) {
             // Alpha runs from 0 to 253 and the colour is expected unmultiplied: (1, 0) must read
             // 0x28000732 although its alpha is just 50.
             return std::vector<uint32_t> {uint32_t(x * 40), uint32_t(y * 60), 7, uint32_t(x * 50 + y)};
         });
     },
     [](int x, int y) {
         return (uint32_t(x * 40) << 24) | (uint32_t(y * 60) << 16) | (7u << 8) | uint32_t(x * 50 + y);
     }},
    {"rgb8_interlaced",
     [] {
         // At 9 x 11 the picture is larger than one 8 x 8 interlace block, so the passes also meet
         // incomplete blocks at the right and bottom edges.
         return make_spec(
             9, 11, 8, PNG_COLOR_TYPE_RGB,
             [](int x, int y) {
                 return std::vector<uint32_t> {uint32_t(x * 25), uint32_t(y * 23), uint32_t(x * y)};
             },
             true);
     },
     [](int x, int y) { return (uint32_t(x * 25) << 24) | (uint32_t(y * 23) << 16) | (uint32_t(x * y) << 8) | 0xFF; }},
    {"palette8_trns",
     [] {
         PngLayout s = make_spec(6, 3, 8, PNG_COLOR_TYPE_PALETTE,
                                 [](int x, int y) { return std::vector<uint32_t> {uint32_t((x + y) % 5)}; });
         s.palette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
         // Shorter than the five-colour palette: index 0 is clear, index 1 has alpha 128, and
         // indices 2 to 4 must come out opaque.
         s.trns = {0, 128};
         return s;
     },
     [](int x, int y) {
         uint32_t i = uint32_t((x + y) % 5);
         uint32_t a = i == 0 ? 0 : i == 1 ? 128 : 255;
         return ((10 + 30 * i) << 24) | ((20 + 30 * i) << 16) | ((30 + 30 * i) << 8) | a;
     }},
    {"palette2_interlaced",
     [] {
         // Combines interlacing with packed samples, so a pass has to place single 2-bit pixels
         // and not whole bytes.
         PngLayout s = make_spec(
             10, 9, 2, PNG_COLOR_TYPE_PALETTE,
             [](int x, int y) { return std::vector<uint32_t> {uint32_t((x * 3 + y) % 4)}; }, true);
         s.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
         return s;
     },
     [](int x, int y) {
         const uint32_t pal[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x090909FF};
         return pal[(x * 3 + y) % 4];
     }},
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const PngCase &c, std::ostream *os) { *os << c.name; }

// The parameterised tests run under the name Variants/PngDecode, so the plain tests below can use
// the same suite name without a clash.
class PngDecode : public testing::TestWithParam<PngCase> { };

TEST_P(PngDecode, DecodesToTheExpectedPixels)
{
    Bytes file = png_bytes(GetParam().layout());
    ASSERT_FALSE(file.empty());
    for (int bits : {24, 32}) {
        int rc = -1;
        ImagePtr im(image_load_memory(file.data(), file.size(), bits, 0, &rc));
        ASSERT_NE(im, nullptr) << "result " << rc;
        Rgba got = image_rgba(im.get());
        for (int y = 0; y < got.height; y++)
            for (int x = 0; x < got.width; x++) {
                uint32_t want = GetParam().expect(x, y);
                if (bits == 24)
                    want |= 0xFF; // alpha dropped, colour kept
                ASSERT_EQ(got.at(x, y), want) << std::hex << "at " << std::dec << x << "," << y << " bits " << bits;
            }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the names in the table.
INSTANTIATE_TEST_SUITE_P(Variants, PngDecode, testing::ValuesIn(png_cases),
                         [](const testing::TestParamInfo<PngCase> &i) { return i.param.name; });

TEST(PngDecode, ForcedDecoderAndStreamSource)
{
    Bytes file = png_bytes(png_cases[6].layout());
    // Without detection, as for cursor and icon files.
    ImageDecoder dec {};
    // With no header bytes to inspect, the call must still succeed and fill in the decoder.
    ASSERT_TRUE(image_decoder_png(&dec, nullptr, 0));
    ImageSource mem {IMAGE_SOURCE_MEMORY, nullptr, nullptr, file.data(), file.size()};
    ImagePtr a(image_load(&mem, &dec, 32, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 6);

    // From an open stream after some other bytes: read from its position.
    std::string path = temp_path("stream.bin");
    FILE *f = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(f, nullptr);
    std::fwrite("junk", 1, 4, f);
    std::fwrite(file.data(), 1, file.size(), f);
    // C requires a seek between writing and reading one stream; this one also puts the position on
    // the first PNG byte.
    std::fseek(f, 4, SEEK_SET);
    ImageSource src {IMAGE_SOURCE_STREAM, nullptr, f, nullptr, 0};
    ImageDecoder detected {};
    // The load below follows without another seek, so whatever detection reads must still be
    // available to it.
    EXPECT_EQ(image_detect(&detected, &src, IMAGE_DETECTORS, 0), RESULT_OK);
    EXPECT_EQ(detected.open, dec.open);
    ImagePtr b(image_load(&src, &detected, 24, 0));
    ASSERT_NE(b, nullptr);
    // The picture has no alpha, so the 24-bit and 32-bit loads must agree in every pixel.
    EXPECT_EQ(image_rgba(b.get()).px, image_rgba(a.get()).px);
    std::fclose(f);
    std::remove(path.c_str());
}

// A chunk inserted after IHDR (at byte 33): its length field as given, its
// data as given, its CRC left wrong (the loader ignores CRCs).
Bytes with_chunk_after_header(Bytes file, const char *type, uint32_t claimed, const Bytes &data)
{
    // The length is written big-endian and is independent of data.size(), so a chunk can claim
    // more than it holds.
    Bytes chunk = {uint8_t(claimed >> 24), uint8_t(claimed >> 16), uint8_t(claimed >> 8), uint8_t(claimed)};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    chunk.insert(chunk.end(), {0, 0, 0, 0});
    // 33 is the 8-byte signature plus IHDR: 4 bytes of length, 4 of type, 13 of data and 4 of CRC.
    file.insert(file.begin() + 33, chunk.begin(), chunk.end());
    return file;
}

TEST(PngDecode, TextChunksAreSkippedUnread)
{
    Bytes plain = png_bytes(png_cases[6].layout());
    // An honest text chunk does not change the pixels.
    Bytes text = {'T', 'i', 't', 'l', 'e', 0, 'x'};
    Bytes with_text = with_chunk_after_header(plain, "tEXt", uint32_t(text.size()), text);
    ImagePtr a(image_load_memory(plain.data(), plain.size(), 32, 0));
    ImagePtr b(image_load_memory(with_text.data(), with_text.size(), 32, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(image_rgba(b.get()).px, image_rgba(a.get()).px);

    // A text chunk claiming 2 GB in a file of a few hundred bytes fails
    // without allocating what it claims: measured in a child process, whose
    // peak resident size the parent reads.
    Bytes huge = with_chunk_after_header(plain, "tEXt", 0x7C800000u, text);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = -1;
        Image *im = image_load_memory(huge.data(), huge.size(), 32, 0, &rc);
        // The child reports through its exit code, and _exit keeps it from running the exit
        // handlers and flushing the buffers copied from the parent.
        _exit(im == nullptr && rc != RESULT_OK ? 0 : 1);
    }
    int status = 0;
    struct rusage usage { };
    // wait4 gives the usage of this one child, so other children of the test program do not affect
    // the figure.
    ASSERT_EQ(wait4(pid, &status, 0, &usage), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the damaged file must fail";
    // Linux counts ru_maxrss in KiB, so the limit is 512 MiB, about a quarter of the claimed
    // length.
    EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "peak resident size in KiB";
}

} // namespace
