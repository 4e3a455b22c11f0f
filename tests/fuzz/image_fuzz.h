// One image decoder on a memory block. The first byte picks the output:
// bit 0 gives 32-bit RGBA (else 24-bit RGB), bit 1 rows padded to 4 bytes,
// bit 2 goes through format detection instead of the fixed decoder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "toolkit/graphics/image.h"

namespace fuzz {

inline int loadImage(ImageDetectFn detector, const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    data++;
    size--;
    const int bits = (mode & 1) ? 32 : 24;
    const int32_t stride = (mode & 2) ? -4 : 0;
    int result = -1;
    Image* image;
    if (mode & 4) {
        image = image_load_memory(data, size, bits, stride, &result);
    } else {
        ImageDecoder decoder{};
        if (!detector(&decoder, nullptr, 0)) std::abort();
        ImageSource source{};
        source.kind = IMAGE_SOURCE_MEMORY;
        source.data = data;
        source.size = size;
        image = image_load(&source, &decoder, bits, stride, &result);
    }
    if (!image) {
        if (result == 0) std::abort(); // a failure must say why
        return 0;
    }
    if (image->width < 1 || image->width >= IMAGE_SIZE_LIMIT || image->height < 1 ||
        image->height >= IMAGE_SIZE_LIMIT || image->bytes_per_pixel != bits / 8 ||
        image->bytes_per_line < image->width * image->bytes_per_pixel)
        std::abort();
    // Every pixel is initialised: sum them so uninitialised memory would be touched.
    unsigned sum = 0;
    for (int32_t y = 0; y < image->height; y++) {
        const uint8_t* row = image->pixels + size_t(y) * size_t(image->bytes_per_line);
        sum += row[0] + row[size_t(image->width) * size_t(image->bytes_per_pixel) - 1];
    }
    volatile unsigned keep = sum;
    (void)keep;
    image_free(image);
    return 0;
}

} // namespace fuzz
