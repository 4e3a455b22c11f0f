// Image: a decoded picture of 8-bit RGB or RGBA rows, loaded from BMP, PNG
// or JPEG data through detection and one decoder per format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Width and height stay below this.
constexpr int32_t IMAGE_SIZE_LIMIT = 20001;
// Largest pixel data a load allocates.
constexpr uint64_t IMAGE_MAX_BYTES = 256ull << 20;

struct Image {
    uint8_t *pixels;         // rows top to bottom
    int32_t width, height;   // each 1 .. IMAGE_SIZE_LIMIT - 1
    int32_t bytes_per_pixel; // 3 (R, G, B) or 4 (R, G, B, A)
    int32_t bytes_per_line;
};

enum : int {
    IMAGE_SOURCE_PATH = 0,   // a file path, UTF-8
    IMAGE_SOURCE_STREAM = 1, // an open stream, read from its position, not closed
    IMAGE_SOURCE_MEMORY = 2, // a memory block
};

struct ImageSource {
    int kind;
    const char *path;
    FILE *stream;
    const void *data;
    size_t size;
};

// Colour types of sources and outputs.
enum : int {
    IMAGE_INDEXED = 0,
    IMAGE_RGB = 1,
    IMAGE_RGBA = 2,
    IMAGE_GRAY = 3,
    IMAGE_GRAY_ALPHA = 4,
    IMAGE_CMYK = 5,
};

struct ImagePaletteEntry {
    uint8_t r, g, b, a;
};

// The state of one load, shared by the decoders.
struct ImageLoader {
    ImageSource source;
    void *state;     // the decoder's own
    char error[256]; // message of a decoder-library error
    int32_t width, height;
    int bits_per_channel;
    int source_type, output_type; // IMAGE_*; the output is RGB or RGBA
    int32_t stride;
    uint8_t **rows; // into the Image
    ImagePaletteEntry palette[256];
    int palette_count;
    // Reading the source.
    FILE *file;
    bool own_file;
    size_t mem_pos;
};

// A format's operations. open reads the header into the loader, read fills
// the rows, close releases what the decoder holds (always called). open and
// read give the result codes of toolkit/base/result.h.
struct ImageDecoder {
    int (*open)(ImageLoader *loader);
    int (*read)(ImageLoader *loader);
    void (*close)(ImageLoader *loader);
};

// A detector fills the decoder when it accepts the first bytes; with no
// bytes it accepts unconditionally.
using ImageDetectFn = bool (*)(ImageDecoder *decoder, const uint8_t *bytes, int count);
bool image_decoder_png(ImageDecoder *decoder, const uint8_t *bytes, int count);
bool image_decoder_jpeg(ImageDecoder *decoder, const uint8_t *bytes, int count);
bool image_decoder_bmp(ImageDecoder *decoder, const uint8_t *bytes, int count);
// PNG, JPEG, BMP, then null.
extern const ImageDetectFn IMAGE_DETECTORS[];

// Reads up to header_size bytes (17 when 0 or less) of the source and offers
// them to the null-terminated detector list in order: 0 with the decoder
// filled, 8 when none accepts, 3 when the source cannot be opened. A stream
// is left at the position it had.
int image_detect(ImageDecoder *decoder, const ImageSource *source, const ImageDetectFn *detectors, int header_size);
// Loads with the decoder. bits 32 gives RGBA, anything else RGB. stride > 0
// is the row distance, 0 means width x bytes per pixel, -n rounds that up to
// a multiple of n. None on failure, with the code in *result (may be null).
Image *image_load(const ImageSource *source, const ImageDecoder *decoder, int bits, int32_t stride,
                  int *result = nullptr);
// Detection with IMAGE_DETECTORS, then image_load.
Image *image_load_file(const char *path, int bits, int32_t stride, int *result = nullptr);
Image *image_load_memory(const void *data, size_t size, int bits, int32_t stride, int *result = nullptr);
// Releases pixels and record; accepts none.
void image_free(Image *image);

// 0 when width x height pixels of bytes_per_pixel may be loaded; 7 for a
// size below 1, 9 for IMAGE_SIZE_LIMIT or more or more than IMAGE_MAX_BYTES.
int image_check_size(int64_t width, int64_t height, int bytes_per_pixel);

// Source access for decoders. open: 0, or 3 when the source cannot be had.
int image_loader_open(ImageLoader *loader);
// Bytes actually read (short at the end of the source).
size_t image_loader_read(ImageLoader *loader, void *dst, size_t n);
// 0, or 11 when the source ends first.
int image_loader_skip(ImageLoader *loader, uint64_t n);
// Closes a file opened from a path.
void image_loader_close(ImageLoader *loader);
