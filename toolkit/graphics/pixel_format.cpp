// Pixel formats: colour conversion and the per-size store, invert and read
// functions.
#include <bit>

#include "toolkit/graphics/pixbuf.h"

namespace {

// Splits a channel mask into shift and width; 0x07E0 gives shift 5 and 6 bits. Empty masks, bits
// beyond limit, gaps and channels wider than 16 bits are refused, with the outputs left untouched.
bool channel_layout(uint32_t mask, uint32_t limit, uint8_t *shift, uint8_t *bits)
{
    if (mask == 0 || (mask & ~limit) != 0)
        return false;
    int s = std::countr_zero(mask);
    uint32_t run = mask >> s;
    // A run of ones plus one shares no bit with itself: 0b0111 & 0b1000 is 0, while 0b0101 &
    // 0b0110 is not.
    if ((run & (run + 1)) != 0)
        return false; // not one run of bits
    int n = std::popcount(run);
    if (n > 16)
        return false;
    *shift = static_cast<uint8_t>(s);
    *bits = static_cast<uint8_t>(n);
    return true;
}

// 8-bit channel value to n bits.
uint32_t narrow(uint32_t c, int n)
{
    // Up to 8 bits the low bits are simply dropped. Wider channels are scaled with rounding, so
    // that 255 reaches the full maximum, 1023 for 10 bits.
    if (n <= 8)
        return c >> (8 - n);
    return (c * ((1u << n) - 1) + 127) / 255;
}

// n-bit channel value to 8 bits.
uint32_t widen(uint32_t v, int n)
{
    if (n >= 8)
        return v >> (n - 8);
    // Scaling, unlike a plain shift, maps the maximum to 255: for 5 bits, 31 gives 255 and 16
    // gives (4080 + 15) / 31 = 132.
    uint32_t max = (1u << n) - 1;
    return (v * 255 + max / 2) / max;
}

// The store functions write byte by byte, so the result depends neither on the host's byte order
// nor on the alignment of p.
void store32_lsb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void store32_msb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Bits 24-31 of v are dropped, and the byte after the pixel is not touched.
void store24_lsb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
}

void store24_msb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 16);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v);
}

void store16_lsb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void store16_msb(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

// The unused parameter gives the invert functions the same signature as the stores, so either kind
// can serve as a PixelPutFn. Every byte is flipped, padding too, and a second call restores the
// pixel.
void invert32(uint8_t *p, uint32_t)
{
    p[0] ^= 0xFF;
    p[1] ^= 0xFF;
    p[2] ^= 0xFF;
    p[3] ^= 0xFF;
}

void invert24(uint8_t *p, uint32_t)
{
    p[0] ^= 0xFF;
    p[1] ^= 0xFF;
    p[2] ^= 0xFF;
}

void invert16(uint8_t *p, uint32_t)
{
    p[0] ^= 0xFF;
    p[1] ^= 0xFF;
}

uint32_t read32_lsb(const uint8_t *p)
{
    // The cast keeps the top byte unsigned; as a promoted int, values from 128 up would turn
    // negative when shifted by 24.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t read32_msb(const uint8_t *p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

uint32_t read24_lsb(const uint8_t *p) { return p[0] | (p[1] << 8) | (p[2] << 16); }

uint32_t read24_msb(const uint8_t *p) { return (p[0] << 16) | (p[1] << 8) | p[2]; }

uint32_t read16_lsb(const uint8_t *p) { return p[0] | (p[1] << 8); }

uint32_t read16_msb(const uint8_t *p) { return (p[0] << 8) | p[1]; }

} // namespace

// Checks everything on a local copy and assigns *format only at the end, so a failed call leaves
// the caller's format as it was.
bool pixel_format_init(PixelFormat *format, int depth, int bytes_per_pixel, uint32_t red_mask, uint32_t green_mask,
                       uint32_t blue_mask, int byte_order)
{
    if (bytes_per_pixel < 2 || bytes_per_pixel > 4 || depth < 1 || depth > 32)
        return false;
    if (byte_order != PIXEL_LSB_FIRST && byte_order != PIXEL_MSB_FIRST)
        return false;
    // Four bytes are a case of their own because shifting a 32-bit value by 32 is undefined.
    uint32_t limit = bytes_per_pixel == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes_per_pixel)) - 1;
    PixelFormat f {};
    if (!channel_layout(red_mask, limit, &f.red_shift, &f.red_bits) ||
        !channel_layout(green_mask, limit, &f.green_shift, &f.green_bits) ||
        !channel_layout(blue_mask, limit, &f.blue_shift, &f.blue_bits))
        return false;
    // Overlapping masks would let one channel overwrite bits of another.
    if ((red_mask & green_mask) || (red_mask & blue_mask) || (green_mask & blue_mask))
        return false;
    f.depth = static_cast<uint8_t>(depth);
    f.bytes_per_pixel = static_cast<uint8_t>(bytes_per_pixel);
    f.byte_order = static_cast<uint8_t>(byte_order);
    f.red_mask = red_mask;
    f.green_mask = green_mask;
    f.blue_mask = blue_mask;
    // This can hold for 3 as well as 4 bytes per pixel, so code that needs 32-bit pixels must test
    // the size too.
    f.packed_rgb = red_mask == 0xFF0000 && green_mask == 0xFF00 && blue_mask == 0xFF;
    *format = f;
    return true;
}

// Using the host's byte order makes a pixel in memory equal to a native uint32_t. The fixed
// arguments pass every check, so the result needs no test.
PixelFormat pixel_format_rgb32()
{
    PixelFormat f {};
    pixel_format_init(&f, 24, 4, 0xFF0000, 0xFF00, 0xFF,
                      std::endian::native == std::endian::big ? PIXEL_MSB_FIRST : PIXEL_LSB_FIRST);
    return f;
}

// For 5-6-5 masks, 0xFF8040 becomes 31, 32 and 8, packed as 0xFC08. Bits above the low 24 of rgb
// are ignored.
uint32_t pixel_format_rgb_to_pixel(const PixelFormat *f, uint32_t rgb)
{
    if (f->packed_rgb)
        return rgb & 0xFFFFFF;
    uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return (narrow(r, f->red_bits) << f->red_shift) | (narrow(g, f->green_bits) << f->green_shift) |
           (narrow(b, f->blue_bits) << f->blue_shift);
}

// Masks first, so padding bits have no effect. Narrow channels do not return the exact colour:
// 0xFC08 in 5-6-5 comes back as 0xFF8242, not 0xFF8040.
uint32_t pixel_format_pixel_to_rgb(const PixelFormat *f, uint32_t pixel)
{
    if (f->packed_rgb)
        return pixel & 0xFFFFFF;
    uint32_t r = widen((pixel & f->red_mask) >> f->red_shift, f->red_bits);
    uint32_t g = widen((pixel & f->green_mask) >> f->green_shift, f->green_bits);
    uint32_t b = widen((pixel & f->blue_mask) >> f->blue_shift, f->blue_bits);
    return (r << 16) | (g << 8) | b;
}

// Store and read are picked for the same byte order, so one undoes the other. The default case is
// two bytes per pixel, the only other size pixel_format_init accepts.
void pixel_format_functions(const PixelFormat *f, PixelPutFn *store, PixelPutFn *invert, PixelReadFn *read)
{
    bool msb = f->byte_order == PIXEL_MSB_FIRST;
    switch (f->bytes_per_pixel) {
    case 4:
        *store = msb ? store32_msb : store32_lsb;
        *invert = invert32;
        *read = msb ? read32_msb : read32_lsb;
        break;
    case 3:
        *store = msb ? store24_msb : store24_lsb;
        *invert = invert24;
        *read = msb ? read24_msb : read24_lsb;
        break;
    default:
        *store = msb ? store16_msb : store16_lsb;
        *invert = invert16;
        *read = msb ? read16_msb : read16_lsb;
        break;
    }
}
