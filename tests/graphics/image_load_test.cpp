/*
 * Feeds damaged, oversized and unsupported BMP, PNG and JPEG data to the image loader and checks
 * the result code each gives. Helpers build a good file and change its layout or patch its bytes.
 * The table bad_cases pairs such files with their codes, and BadImage loads each at 24 and 32
 * bits, through detection or with a chosen decoder, expecting no image. The last tests check that
 * a FIFO is refused without waiting, and how image_detect treats sources it can't open, header
 * sizes and detector lists.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <png.h>
#include <zlib.h>

#include <functional>

#include "tests/base/fifo_fixture.h"
#include "tests/graphics/image_fixtures.h"
#include "toolkit/base/result.h"

namespace {

using namespace image_test;

BmpLayout good_bmp()
{
    BmpLayout s;
    s.width = 5, s.height = 3, s.bits = 24;
    // 5 pixels of 3 bytes are padded from 15 to 16 bytes per row.
    s.data.assign(16 * 3, 0x40);
    return s;
}

// With four palette entries the valid indexes are 0 to 3. Uncompressed data needs 8 bytes per row,
// 5 plus padding.
BmpLayout bmp8(const Bytes &data, uint32_t compression = 0, uint32_t used = 4)
{
    BmpLayout s;
    s.width = 5, s.height = 2, s.bits = 8, s.compression = compression, s.colours_used = used;
    s.palette.assign(used * 4, 0x80);
    s.data = data;
    return s;
}

BmpLayout rle4(const Bytes &data)
{
    BmpLayout s;
    s.width = 5, s.height = 1, s.bits = 4, s.compression = 2;
    s.palette.assign(16 * 4, 0x80);
    s.data = data;
    return s;
}

// Changes the layout before the file is built, so offsets and lengths are computed from the
// changed values. The pixel data stays as it was unless change replaces it.
Bytes with(BmpLayout s, const std::function<void(BmpLayout &)> &change)
{
    change(s);
    return bmp_bytes(s);
}

// n must not exceed the size, or resize would append zeros.
Bytes cut(Bytes b, size_t n)
{
    b.resize(n);
    return b;
}

Bytes good_png()
{
    PngLayout s;
    s.width = 8, s.height = 8, s.depth = 8, s.colour_type = PNG_COLOR_TYPE_RGB;
    for (int y = 0; y < 8; y++) {
        Bytes row;
        for (int x = 0; x < 24; x++)
            row.push_back(static_cast<uint8_t>(x * 13 + y * 71));
        s.rows.push_back(row);
    }
    return png_bytes(s);
}

// The PNG with other IHDR dimensions and a matching CRC.
Bytes png_sized(uint32_t w, uint32_t h)
{
    Bytes b = good_png();
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, w);
    put(20, h);
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12. With the
    // old one the file would be refused for its checksum and not for its size.
    put(29, static_cast<uint32_t>(crc32(0, b.data() + 12, 17)));
    return b;
}

// Offset of the first IDAT chunk's data.
size_t idat(const Bytes &b)
{
    for (size_t i = 8; i + 8 < b.size(); i++)
        if (b[i] == 'I' && b[i + 1] == 'D' && b[i + 2] == 'A' && b[i + 3] == 'T')
            return i + 4;
    return 0;
}

Bytes png_corrupt_idat()
{
    Bytes b = good_png();
    size_t at = idat(b);
    // Starts after the two-byte zlib header and changes ten bytes, leaving the chunk's length and
    // checksum as they were.
    for (size_t i = at + 2; i < at + 12; i++)
        b[i] ^= 0x5A;
    return b;
}

Bytes good_jpeg()
{
    Bytes px;
    for (int i = 0; i < 32 * 32; i++)
        px.insert(px.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 7)});
    return jpeg_bytes(32, 32, 3, px);
}

// The JPEG with other frame dimensions.
Bytes jpeg_sized(uint16_t w, uint16_t h)
{
    Bytes b = good_jpeg();
    for (size_t i = 2; i + 9 < b.size(); i++)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            // Two length bytes and one precision byte follow the marker; then height comes before
            // width, high byte first.
            b[i + 5] = static_cast<uint8_t>(h >> 8), b[i + 6] = static_cast<uint8_t>(h);
            b[i + 7] = static_cast<uint8_t>(w >> 8), b[i + 8] = static_cast<uint8_t>(w);
            break;
        }
    return b;
}

// Start of the entropy-coded data (after the SOS header).
size_t jpeg_scan(const Bytes &b)
{
    // The length after the marker counts its own two bytes but not the marker, hence i + 2 +
    // length.
    for (size_t i = 2; i + 4 < b.size(); i++)
        if (b[i] == 0xFF && b[i + 1] == 0xDA)
            return i + 2 + ((b[i + 2] << 8) | b[i + 3]);
    return 0;
}

// The JPEG with a sample precision libjpeg does not take.
Bytes jpeg_bad_precision()
{
    Bytes b = good_jpeg();
    for (size_t i = 2; i + 4 < b.size(); i++)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 4] = 7;
            break;
        }
    return b;
}

// The JPEG whose end marker is replaced by a second frame header.
Bytes jpeg_bad_end()
{
    Bytes b = good_jpeg();
    // Only the last byte goes: the 0xFF left behind joins the 0xC0 into a new marker. All pixel
    // data comes before it, so the error appears only at the end.
    b.resize(b.size() - 1);
    b.insert(b.end(), {0xC0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x20, 0x03, 0x01,
                       0x11, 0x00, 0x02, 0x11, 0x00, 0x03, 0x11, 0x00, 0xFF, 0xD9});
    return b;
}

// DETECT lets image_load_memory find the format. The others hand the bytes to one decoder, so that
// its own signature check is reached and not the RESULT_UNSUPPORTED of a failed detection.
enum Force { DETECT, AS_PNG, AS_JPEG, AS_BMP };

struct BadCase {
    const char *name;
    // A function, so the file is built when its test runs and not while the table is set up at
    // program start.
    std::function<Bytes()> bytes;
    int expect;
    Force force = DETECT;
    int32_t stride = 0;
};

// In stride_too_small, 14 is one byte less than the 15 that a row of five RGB pixels needs.
const BadCase bad_cases[] = {
    // Sizes.
    {"bmp_width_zero", [] { return with(good_bmp(), [](BmpLayout &s) { s.width = 0; }); }, RESULT_INVALID},
    {"bmp_height_zero", [] { return with(good_bmp(), [](BmpLayout &s) { s.height = 0; }); }, RESULT_INVALID},
    {"bmp_width_negative", [] { return with(good_bmp(), [](BmpLayout &s) { s.width = -5; }); }, RESULT_INVALID},
    {"bmp_width_20001",
     [] {
         // 20001 x 1 pixels of 3 bytes are only about 60 KB, so the side length alone causes the
         // refusal.
         return with(good_bmp(), [](BmpLayout &s) {
             s.width = 20001;
             s.height = 1;
         });
     },
     RESULT_TOO_LARGE},
    {"bmp_height_20001_topdown",
     [] {
         return with(good_bmp(), [](BmpLayout &s) {
             s.width = 1;
             s.height = -20001;
         });
     },
     RESULT_TOO_LARGE},
    {"bmp_over_256mib",
     [] {
         // 300,000,000 bytes against a 256 MiB of 268,435,456, with both sides shorter than the
         // 20001 refused above. The 48 bytes of data are also far too few, so the size has to be
         // checked before the pixels are read.
         return with(good_bmp(), [](BmpLayout &s) {
             s.width = 10000;
             s.height = 10000;
         });
     },
     RESULT_TOO_LARGE},
    {"bmp_product_overflows",
     [] {
         // In 32-bit arithmetic the pixel count INT32_MAX * INT32_MAX would wrap to 1 and look
         // tiny.
         return with(good_bmp(), [](BmpLayout &s) {
             s.bits = 32;
             s.width = INT32_MAX;
             s.height = -INT32_MAX;
         });
     },
     RESULT_TOO_LARGE},
    {"png_width_20001", [] { return png_sized(20001, 1); }, RESULT_TOO_LARGE},
    {"png_over_256mib", [] { return png_sized(16384, 16384); }, RESULT_TOO_LARGE},
    {"png_product_overflows", [] { return png_sized(0x7FFFFFFF, 0x7FFFFFFF); }, RESULT_TOO_LARGE},
    {"png_width_zero", [] { return png_sized(0, 8); }, RESULT_LIBRARY_ERROR},
    {"jpeg_width_20001", [] { return jpeg_sized(20001, 1); }, RESULT_TOO_LARGE},
    {"jpeg_over_256mib", [] { return jpeg_sized(65000, 65000); }, RESULT_TOO_LARGE},
    {"stride_too_small", [] { return bmp_bytes(good_bmp()); }, RESULT_INVALID, DETECT, 14},
    // BMP variants that are refused.
    {"bmp_2_bits", [] { return with(good_bmp(), [](BmpLayout &s) { s.bits = 2; }); }, RESULT_INVALID},
    {"bmp_header_64", [] { return with(good_bmp(), [](BmpLayout &s) { s.header_size = 64; }); }, RESULT_UNSUPPORTED},
    {"bmp_compression_4", [] { return with(good_bmp(), [](BmpLayout &s) { s.compression = 4; }); }, RESULT_UNSUPPORTED},
    {"bmp_rle8_on_24_bits", [] { return with(good_bmp(), [](BmpLayout &s) { s.compression = 1; }); },
     RESULT_UNSUPPORTED},
    {"bmp_too_many_colours", [] { return bmp_bytes(bmp8({}, 0, 300)); }, RESULT_INVALID},
    {"bmp_bad_signature",
     [] {
         Bytes b = bmp_bytes(good_bmp());
         b[1] = 'X';
         return b;
     },
     RESULT_BAD_SIGNATURE, AS_BMP},
    // Truncated and inconsistent BMP data.
    {"bmp_cut_in_header", [] { return cut(bmp_bytes(good_bmp()), 30); }, RESULT_MALFORMED},
    {"bmp_cut_in_masks",
     [] {
         // The full file has 14 + 40 + 12 = 66 bytes before its pixels; 60 leaves half of the
         // masks.
         return cut(with(good_bmp(),
                         [](BmpLayout &s) {
                             s.bits = 16;
                             s.compression = 3;
                             s.masks = {0xF800, 0x7E0, 0x1F};
                         }),
                    60);
     },
     RESULT_MALFORMED},
    {"bmp_cut_in_palette", [] { return cut(bmp_bytes(bmp8(Bytes(16, 0))), 54 + 10); }, RESULT_MALFORMED},
    {"bmp_cut_in_pixels",
     [] {
         // The last byte is only row padding, yet its absence counts as malformed.
         Bytes b = bmp_bytes(good_bmp());
         return cut(b, b.size() - 1);
     },
     RESULT_MALFORMED},
    {"bmp_index_past_short_palette",
     [] {
         // The fifth pixel has index 4, one past the four palette entries.
         return bmp_bytes(bmp8({0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
     },
     RESULT_INCONSISTENT},
    {"rle8_run_past_row",
     [] {
         return bmp_bytes(bmp8({6, 1, 0, 0, 0, 1}, 1));
     },
     RESULT_INCONSISTENT},
    {"rle8_runs_past_row",
     [] {
         // Each run of 3 fits the width of 5, but the second starts at 3 and would end at 6.
         return bmp_bytes(bmp8({3, 1, 3, 1, 0, 0, 0, 1}, 1));
     },
     RESULT_INCONSISTENT},
    {"rle8_literal_past_row",
     [] {
         return bmp_bytes(bmp8({0, 7, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1}, 1));
     },
     RESULT_INCONSISTENT},
    {"rle8_delta",
     [] {
         return bmp_bytes(bmp8({2, 1, 0, 2, 1, 0, 0, 1}, 1));
     },
     RESULT_UNSUPPORTED},
    {"rle8_ends_early",
     [] {
         return bmp_bytes(bmp8({2, 1, 0, 0, 2}, 1));
     },
     RESULT_MALFORMED},
    {"rle8_literal_ends_early",
     [] {
         return bmp_bytes(bmp8({0, 5, 1, 1}, 1));
     },
     RESULT_MALFORMED},
    {"rle4_run_past_even_width",
     [] {
         // Seven pixels pass both the width of 5 and the 6 that three whole bytes can hold.
         return bmp_bytes(rle4({7, 0x12, 0, 1}));
     },
     RESULT_INCONSISTENT},
    // PNG and JPEG damage.
    {"png_cut_in_data",
     [] {
         Bytes b = good_png();
         return cut(b, idat(b) + 10);
     },
     RESULT_LIBRARY_ERROR},
    {"png_cut_in_header", [] { return cut(good_png(), 20); }, RESULT_LIBRARY_ERROR},
    {"png_corrupt_data", png_corrupt_idat, RESULT_LIBRARY_ERROR},
    {"png_bad_signature", [] { return bmp_bytes(good_bmp()); }, RESULT_BAD_SIGNATURE, AS_PNG},
    {"jpeg_cut_in_header", [] { return cut(good_jpeg(), 30); }, RESULT_LIBRARY_ERROR},
    {"jpeg_cut_in_data",
     [] {
         // A cut 40 bytes into the scan gives RESULT_MALFORMED, while a cut in the header is a
         // library error.
         Bytes b = good_jpeg();
         return cut(b, jpeg_scan(b) + 40);
     },
     RESULT_MALFORMED},
    {"jpeg_bad_precision", jpeg_bad_precision, RESULT_LIBRARY_ERROR},
    {"jpeg_error_at_end", jpeg_bad_end, RESULT_INCONSISTENT},
    {"jpeg_not_jpeg", [] { return bmp_bytes(good_bmp()); }, RESULT_LIBRARY_ERROR, AS_JPEG},
    // Detection.
    {"one_byte", [] { return Bytes {'B'}; }, RESULT_UNSUPPORTED},
    {"empty", [] { return Bytes {}; }, RESULT_UNSUPPORTED},
    {"unknown_format", [] { return Bytes {'G', 'I', 'F', '8', '9', 'a', 0, 0}; }, RESULT_UNSUPPORTED},
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const BadCase &c, std::ostream *os) { *os << c.name; }

class BadImage : public testing::TestWithParam<BadCase> { };

TEST_P(BadImage, IsRefusedWithItsCode)
{
    const BadCase &c = GetParam();
    Bytes b = c.bytes();
    for (int bits : {24, 32}) {
        int rc = -1;
        Image *im = nullptr;
        if (c.force == DETECT) {
            im = image_load_memory(b.data(), b.size(), bits, c.stride, &rc);
        } else {
            ImageDecoder dec {};
            (c.force == AS_PNG    ? image_decoder_png
             : c.force == AS_JPEG ? image_decoder_jpeg
                                  : image_decoder_bmp)(&dec, nullptr, 0);
            ImageSource src {IMAGE_SOURCE_MEMORY, nullptr, nullptr, b.data(), b.size()};
            im = image_load(&src, &dec, bits, c.stride, &rc);
        }
        EXPECT_EQ(im, nullptr);
        EXPECT_EQ(rc, c.expect) << "bits " << bits;
        // EXPECT doesn't stop the test, so an image returned against expectation is still freed.
        image_free(im);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadImage, testing::ValuesIn(bad_cases),
                         [](const testing::TestParamInfo<BadCase> &i) { return i.param.name; });

// A FIFO named as a picture (an illustration, a background) is refused at
// once instead of holding the program in open().
TEST(ImageLoad, FifoIsRefusedWithoutWaiting)
{
    char tmpl[] = "/tmp/yomite-image-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    {
        fifotest::Fifo fifo(dir + "/picture.png");
        ASSERT_TRUE(fifo.made());
        // Opening a FIFO for reading normally waits until a writer opens it, and here there is
        // none.
        EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] {
            int rc = -1;
            EXPECT_EQ(image_load_file(fifo.c_str(), 24, 0, &rc), nullptr);
            EXPECT_EQ(rc, RESULT_CANNOT_OPEN);
        }));
    }
    // rmdir only removes an empty directory, so it follows the block that owns the FIFO.
    rmdir(dir.c_str());
}

TEST(ImageDetect, SourcesAndHeaderSize)
{
    ImageDecoder dec {};
    ImageSource missing {IMAGE_SOURCE_PATH, "/nonexistent/picture.png", nullptr, nullptr, 0};
    EXPECT_EQ(image_detect(&dec, &missing, IMAGE_DETECTORS, 0), RESULT_CANNOT_OPEN);
    int rc = -1;
    EXPECT_EQ(image_load_file("/nonexistent/picture.png", 24, 0, &rc), nullptr);
    EXPECT_EQ(rc, RESULT_CANNOT_OPEN);
    // An unknown source kind gives the same code as a path that can't be opened.
    ImageSource bad_kind {7, nullptr, nullptr, nullptr, 0};
    EXPECT_EQ(image_detect(&dec, &bad_kind, IMAGE_DETECTORS, 0), RESULT_CANNOT_OPEN);

    // The PNG signature needs 8 bytes: a header size of 4 does not match it.
    Bytes png = good_png();
    ImageSource src {IMAGE_SOURCE_MEMORY, nullptr, nullptr, png.data(), png.size()};
    EXPECT_EQ(image_detect(&dec, &src, IMAGE_DETECTORS, 4), RESULT_UNSUPPORTED);
    EXPECT_EQ(image_detect(&dec, &src, IMAGE_DETECTORS, 0), RESULT_OK);
    ImageDecoder png_dec {};
    image_decoder_png(&png_dec, nullptr, 0);
    // The read function tells which decoder was chosen.
    EXPECT_EQ(dec.read, png_dec.read);
    // The list order decides: BMP bytes and only a JPEG detector.
    Bytes bmp = bmp_bytes(good_bmp());
    ImageSource bs {IMAGE_SOURCE_MEMORY, nullptr, nullptr, bmp.data(), bmp.size()};
    // A null entry ends the list.
    const ImageDetectFn jpeg_only[] = {image_decoder_jpeg, nullptr};
    EXPECT_EQ(image_detect(&dec, &bs, jpeg_only, 0), RESULT_UNSUPPORTED);
}

} // namespace
