// Image detection and loading: the format-independent part of every load.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "toolkit/graphics/image.h"

namespace {

// Finds out which decoder accepts a source from its first bytes, then runs that decoder to produce
// an Image. image_detect offers the header to a list of detectors, and the one that accepts fills
// in the ImageDecoder. image_load then drives open, allocation, read and close over one
// ImageLoader, which carries the source, size, row pointers and result type between the steps.
// Decoders fetch their bytes through the image_loader functions, which hide whether the source is
// a path, a stream or memory.
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The header bytes of a source; -1 when it cannot be opened.
int read_header(const ImageSource *src, uint8_t *buf, size_t n)
{
    switch (src->kind) {
    case IMAGE_SOURCE_PATH: {
        if (!src->path)
            return -1;
        // Opened for the header alone and closed on return; image_loader_open opens the path again
        // for the decoder.
        FilePtr f(file_open(src->path, "rb"));
        if (!f)
            return -1;
        return static_cast<int>(std::fread(buf, 1, n, f.get()));
    }
    case IMAGE_SOURCE_STREAM: {
        if (!src->stream)
            return -1;
        long pos = std::ftell(src->stream);
        size_t got = std::fread(buf, 1, n, src->stream);
        // The decoder reads from the same position again.
        if (pos >= 0)
            std::fseek(src->stream, pos, SEEK_SET);
        return static_cast<int>(got);
    }
    case IMAGE_SOURCE_MEMORY: {
        if (!src->data && src->size > 0)
            return -1;
        size_t got = src->size < n ? src->size : n;
        // An empty source may have null data, which memcpy must not be given even for zero bytes.
        if (got)
            std::memcpy(buf, src->data, got);
        return static_cast<int>(got);
    }
    default: return -1;
    }
}

void free_image(Image *image)
{
    if (!image)
        return;
    // Pixels come from calloc and the Image from new, so each needs its own way of release.
    std::free(image->pixels);
    delete image;
}

// The Image for the loader's size and output type, with row pointers; a
// result code when the size is refused or memory runs out.
int allocate_image(ImageLoader *ld, int32_t stride, Image **out)
{
    int bpp = ld->output_type == IMAGE_RGBA ? 4 : 3;
    // Runs before any arithmetic on the size, so the casts to unsigned below never see a negative
    // width or height.
    int rc = image_check_size(ld->width, ld->height, bpp);
    if (rc)
        return rc;
    uint64_t row = static_cast<uint64_t>(ld->width) * bpp;
    uint64_t line = row;
    // A positive stride is the exact line length and must hold a row, a negative one is an
    // alignment, and zero packs the rows. With width 5 at 3 bytes a row is 15 bytes; stride -4
    // rounds it up to (15 + 3) / 4 * 4 = 16.
    if (stride > 0) {
        if (static_cast<uint64_t>(stride) < row)
            return RESULT_INVALID;
        line = static_cast<uint64_t>(stride);
    } else if (stride < 0) {
        // Widened before negating, because -INT32_MIN does not fit in 32 bits.
        uint64_t n = static_cast<uint64_t>(-static_cast<int64_t>(stride));
        line = (row + n - 1) / n * n;
    }
    uint64_t total = line * static_cast<uint64_t>(ld->height);
    // Padding can push the total past the limit that image_check_size tested on bare rows, and the
    // line must fit the Image's 32-bit field.
    if (line > INT32_MAX || total > IMAGE_MAX_BYTES)
        return RESULT_TOO_LARGE;
    auto *image = new (std::nothrow) Image {};
    if (!image)
        return RESULT_NO_MEMORY;
    image->pixels = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(total), 1));
    ld->rows = static_cast<uint8_t **>(std::calloc(static_cast<size_t>(ld->height), sizeof(uint8_t *)));
    // Only the image is released here; ld->rows stays with the loader and image_load frees it
    // after close.
    if (!image->pixels || !ld->rows) {
        free_image(image);
        return RESULT_NO_MEMORY;
    }
    image->width = ld->width;
    image->height = ld->height;
    image->bytes_per_pixel = bpp;
    image->bytes_per_line = static_cast<int32_t>(line);
    // Rows point into the single pixel block, padding included: with 16-byte lines, row 2 starts
    // at byte 32.
    for (int32_t y = 0; y < ld->height; y++)
        ld->rows[y] = image->pixels + static_cast<uint64_t>(y) * line;
    ld->stride = image->bytes_per_line;
    *out = image;
    return RESULT_OK;
}

} // namespace

// Tried in this order, the first acceptance winning; the null entry ends the loop in image_detect.
const ImageDetectFn IMAGE_DETECTORS[] = {image_decoder_png, image_decoder_jpeg, image_decoder_bmp, nullptr};

// The 64-bit parameters let a decoder pass unsigned 32-bit sizes without their turning negative.
// The PNG decoder calls this before setting up its conversions, and allocate_image applies it
// again for every decoder.
int image_check_size(int64_t width, int64_t height, int bytes_per_pixel)
{
    if (width < 1 || height < 1)
        return RESULT_INVALID;
    if (width >= IMAGE_SIZE_LIMIT || height >= IMAGE_SIZE_LIMIT)
        return RESULT_TOO_LARGE;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * bytes_per_pixel > IMAGE_MAX_BYTES)
        return RESULT_TOO_LARGE;
    return RESULT_OK;
}

int image_detect(ImageDecoder *decoder, const ImageSource *source, const ImageDetectFn *detectors, int header_size)
{
    if (!decoder || !source)
        return RESULT_CANNOT_OPEN;
    // Never zero, so detectors get a real pointer; image_decoder_png takes null bytes as
    // acceptance without looking.
    size_t n = header_size > 0 ? static_cast<size_t>(header_size) : 17;
    std::vector<uint8_t> buf(n);
    // May be fewer than n for a short source, so detectors get the real count and must test it
    // before reading.
    int got = read_header(source, buf.data(), n);
    if (got < 0)
        return RESULT_CANNOT_OPEN;
    for (const ImageDetectFn *d = detectors; d && *d; d++)
        if ((*d)(decoder, buf.data(), got))
            return RESULT_OK;
    return RESULT_UNSUPPORTED;
}

Image *image_load(const ImageSource *source, const ImageDecoder *decoder, int bits, int32_t stride, int *result)
{
    int dummy;
    int &rc = result ? *result : dummy;
    rc = RESULT_INVALID;
    if (!source || !decoder || !decoder->open || !decoder->read || !decoder->close)
        return nullptr;
    auto loader = std::make_unique<ImageLoader>();
    // Null pointers and a false own_file are what let close and the frees below run however early
    // open gave up.
    std::memset(loader.get(), 0, sizeof(ImageLoader));
    ImageLoader *ld = loader.get();
    ld->source = *source;
    // Any depth other than 32 gives three bytes per pixel.
    ld->output_type = bits == 32 ? IMAGE_RGBA : IMAGE_RGB;
    Image *image = nullptr;
    rc = decoder->open(ld);
    if (rc == RESULT_OK)
        rc = allocate_image(ld, stride, &image);
    if (rc == RESULT_OK)
        rc = decoder->read(ld);
    // Runs even when open failed, so a decoder's close must cope with half-built state, as
    // png_close does by testing each pointer.
    decoder->close(ld);
    std::free(ld->rows);
    // A partly decoded picture is discarded; image is still null if allocation was never reached.
    if (rc != RESULT_OK) {
        free_image(image);
        return nullptr;
    }
    return image;
}

Image *image_load_file(const char *path, int bits, int32_t stride, int *result)
{
    ImageSource src {IMAGE_SOURCE_PATH, path, nullptr, nullptr, 0};
    ImageDecoder dec {};
    int rc = image_detect(&dec, &src, IMAGE_DETECTORS, 0);
    if (rc) {
        // image_load is not reached on this path, so the code has to be stored here.
        if (result)
            *result = rc;
        return nullptr;
    }
    return image_load(&src, &dec, bits, stride, result);
}

// The source only points at the caller's bytes, so they must stay valid until this returns.
Image *image_load_memory(const void *data, size_t size, int bits, int32_t stride, int *result)
{
    ImageSource src {IMAGE_SOURCE_MEMORY, nullptr, nullptr, data, size};
    ImageDecoder dec {};
    int rc = image_detect(&dec, &src, IMAGE_DETECTORS, 0);
    if (rc) {
        if (result)
            *result = rc;
        return nullptr;
    }
    return image_load(&src, &dec, bits, stride, result);
}

void image_free(Image *image) { free_image(image); }

int image_loader_open(ImageLoader *ld)
{
    ld->mem_pos = 0;
    switch (ld->source.kind) {
    case IMAGE_SOURCE_PATH:
        // A file that is already open is kept, so a second call does not leak a handle.
        if (!ld->file) {
            if (!ld->source.path)
                return RESULT_CANNOT_OPEN;
            ld->file = file_open(ld->source.path, "rb");
            if (!ld->file)
                return RESULT_CANNOT_OPEN;
            ld->own_file = true;
        }
        return RESULT_OK;
    case IMAGE_SOURCE_STREAM:
        if (!ld->source.stream)
            return RESULT_CANNOT_OPEN;
        // The stream is borrowed: own_file stays false, so image_loader_close leaves it open for
        // the caller.
        ld->file = ld->source.stream;
        return RESULT_OK;
    case IMAGE_SOURCE_MEMORY: return ld->source.data || ld->source.size == 0 ? RESULT_OK : RESULT_CANNOT_OPEN;
    default: return RESULT_CANNOT_OPEN;
    }
}

size_t image_loader_read(ImageLoader *ld, void *dst, size_t n)
{
    if (ld->source.kind == IMAGE_SOURCE_MEMORY) {
        // Cannot wrap, since reading and skipping both keep mem_pos at or below the size.
        size_t left = ld->source.size - ld->mem_pos;
        size_t got = n < left ? n : left;
        if (got) {
            std::memcpy(dst, static_cast<const uint8_t *>(ld->source.data) + ld->mem_pos, got);
            ld->mem_pos += got;
        }
        return got;
    }
    if (!ld->file)
        return 0;
    return std::fread(dst, 1, n, ld->file);
}

int image_loader_skip(ImageLoader *ld, uint64_t n)
{
    if (ld->source.kind == IMAGE_SOURCE_MEMORY) {
        // Compares with what is left instead of adding, so a huge n cannot overflow. At position
        // 90 of 100, skipping 20 moves to 100 and fails, and later reads return nothing.
        if (n > ld->source.size - ld->mem_pos) {
            ld->mem_pos = ld->source.size;
            return RESULT_MALFORMED;
        }
        ld->mem_pos += static_cast<size_t>(n);
        return RESULT_OK;
    }
    // Reads instead of seeking, so it works on pipes and notices a file that ends early. Skipping
    // 10000 bytes takes steps of 4096, 4096 and 1808.
    uint8_t buf[4096];
    while (n > 0) {
        size_t step = n < sizeof buf ? static_cast<size_t>(n) : sizeof buf;
        if (image_loader_read(ld, buf, step) != step)
            return RESULT_MALFORMED;
        n -= step;
    }
    return RESULT_OK;
}

void image_loader_close(ImageLoader *ld)
{
    if (ld->own_file && ld->file)
        std::fclose(ld->file);
    // Cleared so that a repeated close does nothing.
    ld->file = nullptr;
    ld->own_file = false;
}
