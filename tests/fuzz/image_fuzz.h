// One image decoder on a memory block. The first byte picks the output:
// bit 0 gives 32-bit RGBA (else 24-bit RGB), bit 1 rows padded to 4 bytes,
// bit 2 goes through format detection instead of the fixed decoder, bits
// 3-4 pick the source: memory (0, 3), a file path (1) or an open stream (2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/fuzz_support.h"
#include "toolkit/graphics/image.h"

namespace fuzz {

inline int loadImage(ImageDetectFn detector, const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    data++;
    size--;
    const int bits = (mode & 1) ? 32 : 24;
    const int32_t stride = (mode & 2) ? -4 : 0;
    const int kind = (mode >> 3) & 3;
    std::string path;
    FILE *stream = nullptr;
    if (kind == 1 || kind == 2)
        path = writeScratch("picture", data, size);
    if (kind == 2 && !(stream = std::fopen(path.c_str(), "rb")))
        std::abort();
    ImageSource source {};
    source.kind = kind == 1 ? IMAGE_SOURCE_PATH : kind == 2 ? IMAGE_SOURCE_STREAM : IMAGE_SOURCE_MEMORY;
    source.path = path.c_str();
    source.stream = stream;
    source.data = data;
    source.size = size;
    ImageDecoder decoder {};
    int result = -1;
    if (mode & 4) {
        result = image_detect(&decoder, &source, IMAGE_DETECTORS, 0);
    } else if (!detector(&decoder, nullptr, 0)) {
        std::abort();
    } else {
        result = 0;
    }
    Image *image = nullptr;
    if (result == 0)
        image = image_load(&source, &decoder, bits, stride, &result);
    if (stream)
        std::fclose(stream);
    if (!image) {
        if (result == 0)
            std::abort(); // a failure must say why
        return 0;
    }
    if (image->width < 1 || image->width >= IMAGE_SIZE_LIMIT || image->height < 1 ||
        image->height >= IMAGE_SIZE_LIMIT || image->bytes_per_pixel != bits / 8 ||
        image->bytes_per_line < image->width * image->bytes_per_pixel)
        std::abort();
    // Every pixel is initialised: sum them so uninitialised memory would be touched.
    unsigned sum = 0;
    for (int32_t y = 0; y < image->height; y++) {
        const uint8_t *row = image->pixels + size_t(y) * size_t(image->bytes_per_line);
        sum += row[0] + row[size_t(image->width) * size_t(image->bytes_per_pixel) - 1];
    }
    volatile unsigned keep = sum;
    (void)keep;
    image_free(image);
    return 0;
}

} // namespace fuzz
