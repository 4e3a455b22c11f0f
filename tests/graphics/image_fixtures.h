// Image files built byte by byte (BMP) or with libpng and libjpeg (PNG,
// JPEG) for the decoder tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphics/image.h"

namespace image_test {

using Bytes = std::vector<uint8_t>;

struct ImageDeleter {
    void operator()(Image *im) const { image_free(im); }
};
using ImagePtr = std::unique_ptr<Image, ImageDeleter>;

// An expected picture: R, G, B, A per pixel, rows top to bottom.
struct Rgba {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> px; // 0xRRGGBBAA
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

struct BmpLayout {
    int32_t width = 0, height = 0; // negative height: top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t header_size = 40;
    uint32_t colours_used = 0;
    std::vector<uint32_t> masks; // R, G, B[, A]: inside a longer header, else after it
    Bytes palette;               // B, G, R, 0 per entry
    Bytes data;                  // pixel data as stored
};

// The whole file.
Bytes bmp_bytes(const BmpLayout &layout);
// File rows of packed values (bits per value), each row padded to 4 bytes,
// rows in the given order.
Bytes bmp_rows(const std::vector<std::vector<uint32_t>> &rows, int bits);

// A PNG made by libpng from raw rows (packed as PNG stores them).
struct PngLayout {
    uint32_t width = 0, height = 0;
    int depth = 8;
    int colour_type = 2; // PNG_COLOR_TYPE_*
    bool interlaced = false;
    std::vector<Bytes> rows;
    Bytes palette; // R, G, B per entry
    Bytes trns;    // palette alpha values
};
Bytes png_bytes(const PngLayout &layout);

// A JPEG made by libjpeg at quality 100: components 1 (gray), 3 (RGB) or 4
// (CMYK as stored, with or without an Adobe marker), pixel bytes interleaved.
Bytes jpeg_bytes(int width, int height, int components, const Bytes &pixels, bool adobe = true);

// Image pixels as 0xRRGGBBAA (A = 255 for RGB images).
Rgba image_rgba(const Image *image);

// A path for a scratch file of this test program.
std::string temp_path(const std::string &name);

} // namespace image_test
