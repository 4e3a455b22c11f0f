// PixBuf: an off-screen image in a display pixel format, with an origin and a
// clip rectangle, and the primitives that draw into it.
#pragma once

#include <cstdint>

#include "toolkit/base/rect.h"

// Byte order of pixel values in memory.
enum : uint8_t {
    PIXEL_LSB_FIRST = 0, // least significant byte at the lowest address
    PIXEL_MSB_FIRST = 1,
};

// How a pixel value is laid out: the display supplies it for windows,
// off-screen buffers use pixel_format_rgb32(). Fill it with
// pixel_format_init, which derives the shifts and bit counts.
struct PixelFormat {
    uint8_t depth;           // significant bits of a pixel
    uint8_t bytes_per_pixel; // 2, 3 or 4
    uint8_t byte_order;      // PIXEL_LSB_FIRST or PIXEL_MSB_FIRST
    bool packed_rgb;         // masks are exactly 0xff0000, 0xff00, 0xff
    uint32_t red_mask, green_mask, blue_mask;
    uint8_t red_shift, green_shift, blue_shift; // lowest set bit of each mask
    uint8_t red_bits, green_bits, blue_bits;    // set bits of each mask
};

// Fills *format; false (format unchanged) when bytes_per_pixel is not 2, 3 or
// 4, a mask is 0, not one run of bits, overlaps another or lies beyond the
// pixel's bytes.
bool pixel_format_init(PixelFormat *format, int depth, int bytes_per_pixel, uint32_t red_mask, uint32_t green_mask,
                       uint32_t blue_mask, int byte_order);
// 32-bit 0xRRGGBB pixels in host byte order.
PixelFormat pixel_format_rgb32();
// 0xRRGGBB colour to pixel value and back.
uint32_t pixel_format_rgb_to_pixel(const PixelFormat *format, uint32_t rgb);
uint32_t pixel_format_pixel_to_rgb(const PixelFormat *format, uint32_t pixel);

using PixelPutFn = void (*)(uint8_t *address, uint32_t pixel);
using PixelReadFn = uint32_t (*)(const uint8_t *address);

// The store, invert and read functions for the format's pixel size and byte
// order.
void pixel_format_functions(const PixelFormat *format, PixelPutFn *store, PixelPutFn *invert, PixelReadFn *read);

// Pixel value meaning "leave the pixel unchanged" (-1).
constexpr uint32_t PIXEL_NONE = 0xFFFFFFFFu;

enum : uint32_t {
    PIXBUF_CLIP = 0x01,      // the clip is in force
    PIXBUF_BASECLIP = 0x02,  // a base clip is present
    PIXBUF_CLIPEMPTY = 0x04, // the clip is empty: nothing is drawn
};

struct PixBuf;

// Provider of pixel memory (the display backend for window images). allocate
// gives the buffer memory for at least alloc_w x alloc_h pixels in its
// format, setting pixels and bytes_per_line, and releases memory it gave
// before; release gives back the current memory. Without a provider the
// memory comes from the heap.
struct PixBufMemory {
    bool (*allocate)(PixBuf *pixbuf, uint32_t alloc_w, uint32_t alloc_h);
    void (*release)(PixBuf *pixbuf);
};

struct PixBuf {
    uint8_t *pixels;         // rows top to bottom
    uint32_t width, height;  // visible size, at least 1 each
    int32_t bytes_per_pixel; // 2, 3 or 4
    int32_t bytes_per_line;  // row distance, at least width * bytes_per_pixel
    PixelPutFn put;          // store or invert, by drawing mode
    Rect clip;               // buffer coordinates
    Rect base_clip;          // buffer coordinates
    int32_t origin_x, origin_y;
    uint32_t flags; // PIXBUF_*
    uint8_t kind;   // creation kind handed to the memory provider

    PixelFormat format;
    PixelPutFn store_fn, invert_fn;
    PixelReadFn read_fn;
    const PixBufMemory *memory; // null: heap memory owned by the buffer
    void *memory_data;          // the provider's record
    uint32_t alloc_width, alloc_height;
};

struct PixBufPoint {
    int32_t x, y;
};

// A buffer of max(w, 1) x max(h, 1) pixels of 32-bit 0xRRGGBB, zeroed.
PixBuf *pixbuf_new(uint32_t w, uint32_t h, uint8_t kind);
// The same in the given format, with memory from the provider (null: heap).
// None when the format is invalid or the memory cannot be had.
PixBuf *pixbuf_new_format(uint32_t w, uint32_t h, uint8_t kind, const PixelFormat *format,
                          const PixBufMemory *memory = nullptr, void *memory_data = nullptr);
// Releases the buffer and its memory; accepts none.
void pixbuf_free(PixBuf *pixbuf);
// Visible size becomes max(w, 1) x max(h, 1); the allocated size is each
// dimension rounded up to a multiple of its step (when the step is 1 or
// more) and memory is only reallocated when that size changes. Clipping is
// removed. False, with the buffer unchanged, when memory cannot be had.
bool pixbuf_resize(PixBuf *pixbuf, uint32_t w, uint32_t h, uint32_t step_w, uint32_t step_h);

// Sets the origin; *previous (may be null) receives the old one.
void pixbuf_set_origin(PixBuf *pixbuf, int32_t x, int32_t y, PixBufPoint *previous);
void pixbuf_set_xor_mode(PixBuf *pixbuf);
void pixbuf_set_normal_mode(PixBuf *pixbuf);
// None removes all clipping. Otherwise the rectangle (buffer coordinates)
// cut to the buffer becomes clip and base clip; false, nothing changed, when
// that is empty.
bool pixbuf_set_base_clip(PixBuf *pixbuf, const Rect *rect);
// The rectangle, moved by the origin and cut to the base clip (or buffer),
// becomes the clip. Returns whether anything is visible.
bool pixbuf_set_clip(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h);
bool pixbuf_set_clip_box(PixBuf *pixbuf, const Box *box);
void pixbuf_reset_clip(PixBuf *pixbuf);
// The visible part of a request (origin-relative x, y, w, h) in buffer
// coordinates: cut to the clip when in force, else to the buffer. False when
// nothing is visible (also with PIXBUF_CLIPEMPTY or without memory).
bool pixbuf_visible_rect(const PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, Rect *visible);

// Colour conversion in the buffer's format.
uint32_t pixbuf_rgb_to_pixel(const PixBuf *pixbuf, uint32_t rgb);
uint32_t pixbuf_pixel_to_rgb(const PixBuf *pixbuf, uint32_t pixel);

// Direct access, not clipped against the clip rectangle.
// Address of (x + origin_x, y + origin_y), or none outside the buffer.
uint8_t *pixbuf_pixel_address(const PixBuf *pixbuf, int32_t x, int32_t y);
// Pixel value and colour (0xRRGGBB) stored at an address of the buffer.
uint32_t pixbuf_read_pixel(const PixBuf *pixbuf, const uint8_t *address);
uint32_t pixbuf_read_rgb(const PixBuf *pixbuf, const uint8_t *address);
// put n times from address, stepping bytes_per_pixel; nothing for n < 1.
void pixbuf_put_run(PixBuf *pixbuf, uint8_t *address, int32_t n, uint32_t pixel);

// Primitives: coordinates relative to the origin, clipped.
void pixbuf_set_pixel(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t pixel);
void pixbuf_set_pixel_rgb(PixBuf *pixbuf, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
// Blend colour (0xRRGGBB) over the pixel with coverage 0-255; the LCD form
// takes one coverage per channel.
void pixbuf_blend_pixel(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t colour, int coverage);
void pixbuf_blend_pixel_lcd(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t colour, int cov_r, int cov_g, int cov_b);
// Blends colour over the n pixels from (x, y) rightwards with the coverages
// red[i * step], green[i * step] and blue[i * step] of pixel i, the same as
// pixbuf_blend_pixel_lcd pixel by pixel; a pixel whose three coverages are 0
// is left alone. 32-bit 0xRRGGBB buffers in normal mode take a direct path.
void pixbuf_blend_span(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t colour, const uint8_t *red, const uint8_t *green,
                       const uint8_t *blue, int step, int32_t n);
// pixbuf_blend_span with one coverage for all three channels (a grey glyph
// row): the same pixels, found faster.
void pixbuf_blend_grey_span(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t colour, const uint8_t *coverage, int32_t n);
// pixbuf_blend_grey_span for each row of a w x h grey bitmap whose rows lie
// `pitch` bytes apart from its top row at `coverage` (a negative pitch for
// rows stored bottom up), clipped once for the whole box.
void pixbuf_blend_grey_box(PixBuf *pixbuf, int32_t x, int32_t y, uint32_t colour, const uint8_t *coverage,
                           int64_t pitch, int32_t w, int32_t h);
// Asks the processor to fetch the visible part of a box ahead of drawing
// into it: a glyph's rows lie a whole buffer line apart, and fetching them
// all at once costs little more than waiting for the first. Pixels are not
// changed.
void pixbuf_prefetch_box(const PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h);
void pixbuf_hline(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, uint32_t pixel);
void pixbuf_vline(PixBuf *pixbuf, int32_t x, int32_t y, int32_t h, uint32_t pixel);
void pixbuf_line(PixBuf *pixbuf, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel);
// The line without its end point.
void pixbuf_line_open(PixBuf *pixbuf, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel);
void pixbuf_polygon(PixBuf *pixbuf, const PixBufPoint *points, int count, uint32_t pixel);
// Outline; the corners are written twice.
void pixbuf_box(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel);
// Outline with every pixel written once (for XOR mode).
void pixbuf_box_once(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel);
void pixbuf_fill_box(PixBuf *pixbuf, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel);
// 1 bit per pixel, rows of (w + 7) / 8 bytes, first pixel in bit 0. A value
// of PIXEL_NONE leaves the pixel unchanged.
void pixbuf_draw_bits1(PixBuf *pixbuf, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h, uint32_t pixel0,
                       uint32_t pixel1);
// 2 bits per pixel, rows of (w + 3) / 4 bytes, first pixel in bits 0-1.
void pixbuf_draw_bits2(PixBuf *pixbuf, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                       const uint32_t palette[4]);
// The same with every image pixel drawn as a factor x factor square (w x h
// is the image's own size): pixel pictures enlarged and still sharp. A
// factor below 1 draws nothing.
void pixbuf_draw_bits1_enlarged(PixBuf *pixbuf, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                                uint32_t pixel0, uint32_t pixel1, int32_t factor);
void pixbuf_draw_bits2_enlarged(PixBuf *pixbuf, int32_t x, int32_t y, const uint8_t *bits, int32_t w, int32_t h,
                                const uint32_t palette[4], int32_t factor);
// Copies w x h pixels from source (sx, sy), both relative to their buffer's
// origin; a negative w or h means the source's width or height. Only the
// part that lies inside both buffers is copied.
void pixbuf_blt(PixBuf *dst, int32_t x, int32_t y, const PixBuf *src, int32_t sx, int32_t sy, int32_t w, int32_t h);
