// Pixels, blended pixels, straight lines and rectangles.
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "toolkit/graphics/pixbuf.h"

namespace {

// Takes buffer coordinates, with the origin already added, and does no clipping, so callers pass
// only positions inside a rectangle from pixbuf_visible_rect. The 64-bit products keep large
// offsets from overflowing.
uint8_t *at(const PixBuf *pb, int32_t px, int32_t py)
{
    return pb->pixels + static_cast<int64_t>(py) * pb->bytes_per_line + static_cast<int64_t>(px) * pb->bytes_per_pixel;
}

// One channel of d blended towards s by coverage a (0-255).
uint32_t mix(uint32_t d, uint32_t s, int a)
{
    // The quotient truncates towards zero, so rising and falling channels move by equal amounts: d
    // = 200, s = 100, a = 128 gives 200 - 50 = 150, and d = 100, s = 200 gives 100 + 50 = 150.
    int v = static_cast<int>(d) + (static_cast<int>(s) - static_cast<int>(d)) * a / 255;
    return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

int coverage(int a) { return a < 0 ? 0 : a > 255 ? 255 : a; }

// Where the channels of a 32-bit 0x00RRGGBB pixel lie in memory, in either
// byte order, and the colour's channels.
struct Rgb32Layout {
    // Byte offsets from 0 to 3 within a pixel; at_pad is the byte that holds no channel.
    int at_r, at_g, at_b, at_pad;
    int sr, sg, sb;
};

// False when spans must go pixel by pixel: not 32-bit 0xRRGGBB, or drawing
// in a mode other than plain stores.
bool rgb32_layout(const PixBuf *pb, uint32_t colour, Rgb32Layout *l)
{
    // The put test matters because the direct paths write bytes themselves and would bypass any
    // other drawing function installed in put.
    if (pb->bytes_per_pixel != 4 || !pb->format.packed_rgb || pb->put != pb->store_fn)
        return false;
    // Least significant byte first, 0x00RRGGBB lies in memory as B, G, R, pad, so red is at offset
    // 2 and the pad at 3; the other order is pad, R, G, B.
    const bool msb = pb->format.byte_order == PIXEL_MSB_FIRST;
    *l = Rgb32Layout {msb ? 1 : 2,
                      msb ? 2 : 1,
                      msb ? 3 : 0,
                      msb ? 0 : 3,
                      static_cast<int>((colour >> 16) & 0xFF),
                      static_cast<int>((colour >> 8) & 0xFF),
                      static_cast<int>(colour & 0xFF)};
    return true;
}

#if defined(__SSE2__)
// Four 32-bit pixels blended towards one colour, each by its own coverage,
// with the arithmetic of the scalar loop: d + (s - d) * c / 255 per channel,
// the quotient truncated towards zero. |s - d| * c is at most 65025, so it
// fits an unsigned 16-bit lane, and for every t up to 65535
// t / 255 == (t * 0x8081) >> 23. Pixels of coverage 0 keep all four bytes;
// the others get a zero pad byte.
struct GreyBlend4 {
    __m128i colour;   // the colour's channels in 16-bit lanes, two pixels
    __m128i pad_mask; // 0xFF in the pad byte of each of four pixels

    // The memcpy into px keeps memory order, so the lanes of colour line up with the bytes that
    // blend() loads, whichever layout the buffer has. solid must carry a zero pad byte.
    GreyBlend4(const uint8_t solid[4], int at_pad)
    {
        uint32_t px;
        std::memcpy(&px, solid, 4);
        colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(px)), _mm_setzero_si128());
        uint8_t pad[4] = {0, 0, 0, 0};
        pad[at_pad] = 0xFF;
        std::memcpy(&px, pad, 4);
        pad_mask = _mm_set1_epi32(static_cast<int>(px));
    }

    // Blends two pixels held as eight 16-bit lanes. The arithmetic runs on the magnitude of s - d,
    // and the sign is put back at the end. For d = 200, s = 100, c = 128: size is 100, t is 12800,
    // q is 50 and the result is 150.
    __m128i half(__m128i d, __m128i c) const
    {
        // A signed compare is good enough here, since both sides hold values of 0-255. The mask is
        // all ones (-1) where true, so xor with it followed by subtracting it negates exactly
        // those lanes.
        const __m128i above = _mm_cmpgt_epi16(d, colour); // s - d < 0
        const __m128i diff = _mm_sub_epi16(colour, d);
        const __m128i size = _mm_sub_epi16(_mm_xor_si128(diff, above), above);
        const __m128i t = _mm_mullo_epi16(size, c);
        // mulhi already drops 16 bits of the product; shifting by 7 more makes up the 23 of the
        // formula.
        const __m128i q = _mm_srli_epi16(_mm_mulhi_epu16(t, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
        return _mm_add_epi16(d, _mm_sub_epi16(_mm_xor_si128(q, above), above));
    }

    // The lowest byte of cov4 belongs to the first pixel. p needs no alignment, but all 16 bytes
    // from it are read and written back, so four whole pixels must lie there.
    void blend(uint8_t *p, uint32_t cov4) const
    {
        const __m128i zero = _mm_setzero_si128();
        __m128i c = _mm_cvtsi32_si128(static_cast<int>(cov4));
        // Coverages a b c d become aabbccdd here and aaaa bbbb cccc dddd after the next step.
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c); // each coverage in the four bytes of its pixel
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(c, zero));
        // 0xFF only in the pad bytes of pixels with non-zero coverage. Without the compare,
        // untouched pixels would lose their pad byte as well.
        const __m128i clear_pad = _mm_andnot_si128(_mm_cmpeq_epi8(c, zero), pad_mask);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(p), _mm_andnot_si128(clear_pad, _mm_packus_epi16(lo, hi)));
    }
};
#endif

} // namespace

// Writes through put, so the current drawing mode applies; a point outside the visible area is
// dropped.
void pixbuf_set_pixel(PixBuf *pb, int32_t x, int32_t y, uint32_t pixel)
{
    Rect v;
    if (pixbuf_visible_rect(pb, x, y, 1, 1, &v))
        pb->put(at(pb, v.x1, v.y1), pixel);
}

void pixbuf_set_pixel_rgb(PixBuf *pb, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b)
{
    pixbuf_set_pixel(pb, x, y, pixbuf_rgb_to_pixel(pb, (r << 16) | (g << 8) | b));
}

// Reads the old colour as RGB, mixes each channel by its own coverage and converts back to the
// buffer's format, so it works for any pixel format. Coverages outside 0-255 are clamped.
void pixbuf_blend_pixel_lcd(PixBuf *pb, int32_t x, int32_t y, uint32_t colour, int cov_r, int cov_g, int cov_b)
{
    if (pb->flags & PIXBUF_CLIPEMPTY)
        return;
    const uint8_t *addr = pixbuf_pixel_address(pb, x, y);
    // Without an address there is nothing to read, and the mix starts from black; pixbuf_set_pixel
    // still does its own clipping before storing.
    uint32_t d = addr ? pixbuf_read_rgb(pb, addr) : 0;
    uint32_t r = mix((d >> 16) & 0xFF, (colour >> 16) & 0xFF, coverage(cov_r));
    uint32_t g = mix((d >> 8) & 0xFF, (colour >> 8) & 0xFF, coverage(cov_g));
    uint32_t b = mix(d & 0xFF, colour & 0xFF, coverage(cov_b));
    pixbuf_set_pixel(pb, x, y, pixbuf_rgb_to_pixel(pb, (r << 16) | (g << 8) | b));
}

void pixbuf_blend_pixel(PixBuf *pb, int32_t x, int32_t y, uint32_t colour, int cov)
{
    pixbuf_blend_pixel_lcd(pb, x, y, colour, cov, cov, cov);
}

// The three coverage pointers advance together by step. Interleaved triples at c are passed as c,
// c + 1, c + 2 with step 3; one shared coverage row is the same pointer three times with step 1.
void pixbuf_blend_span(PixBuf *pb, int32_t x, int32_t y, uint32_t colour, const uint8_t *red, const uint8_t *green,
                       const uint8_t *blue, int step, int32_t n)
{
    Rect v;
    if (n < 1 || !pixbuf_visible_rect(pb, x, y, n, 1, &v))
        return;
    // Pixels cut off on the left.
    const int64_t skip = v.x1 - (static_cast<int64_t>(x) + pb->origin_x);
    // The coverages must advance with the clipped start: x = -3 with origin 0 skips 3 pixels,
    // which at step 3 is 9 bytes.
    const size_t first = static_cast<size_t>(skip) * static_cast<size_t>(step);
    red += first;
    green += first;
    blue += first;
    const int32_t count = v.x2 - v.x1 + 1;
    Rgb32Layout l;
    // The per-pixel route adds the origin again, so the origin is taken off v.x1 before each call.
    if (!rgb32_layout(pb, colour, &l)) {
        for (int32_t i = 0; i < count; i++, red += step, green += step, blue += step)
            if (*red | *green | *blue)
                pixbuf_blend_pixel_lcd(pb, v.x1 + i - pb->origin_x, y, colour, *red, *green, *blue);
        return;
    }
    const int at_r = l.at_r, at_g = l.at_g, at_b = l.at_b, at_pad = l.at_pad, sr = l.sr, sg = l.sg, sb = l.sb;
    uint8_t *p = at(pb, v.x1, v.y1);
    for (int32_t i = 0; i < count; i++, p += 4, red += step, green += step, blue += step) {
        // Zero coverage leaves the whole pixel alone, pad byte included.
        const int cr = *red, cg = *green, cb = *blue;
        if (!(cr | cg | cb))
            continue;
        // mix() without its clamps: for coverages of 0-255 the result lies
        // between the two channel values.
        const int dr = p[at_r], dg = p[at_g], db = p[at_b];
        p[at_r] = static_cast<uint8_t>(dr + (sr - dr) * cr / 255);
        p[at_g] = static_cast<uint8_t>(dg + (sg - dg) * cg / 255);
        p[at_b] = static_cast<uint8_t>(db + (sb - db) * cb / 255);
        // Same pad value as storing a 0x00RRGGBB pixel would leave.
        p[at_pad] = 0;
    }
}

namespace {

// The direct grey blend of 32-bit 0xRRGGBB rows towards one colour.
struct GreyRows {
    // Prepared once per colour and layout, then usable for any number of rows.
    Rgb32Layout l;
    // A fully covered pixel becomes the colour itself: mix() gives
    // d + (s - d) * 255 / 255 = s exactly.
    std::array<uint8_t, 4> solid;
#if defined(__SSE2__)
    // Must stay declared after solid: members are initialised in declaration order, and this one
    // reads solid's bytes in its constructor.
    GreyBlend4 four;
#endif

    // The empty initialiser zeroes the pad byte, the one offset not assigned below.
    static std::array<uint8_t, 4> solid_of(const Rgb32Layout &l)
    {
        std::array<uint8_t, 4> s {};
        s[l.at_r] = static_cast<uint8_t>(l.sr);
        s[l.at_g] = static_cast<uint8_t>(l.sg);
        s[l.at_b] = static_cast<uint8_t>(l.sb);
        return s;
    }

    explicit GreyRows(const Rgb32Layout &layout)
        : l(layout),
          solid(solid_of(layout))
#if defined(__SSE2__)
          ,
          four(solid.data(), layout.at_pad)
#endif
    {
    }

    // Blends `count` visible pixels from p by the coverages from cov.
    void blend(uint8_t *p, const uint8_t *cov, int32_t count) const
    {
        // Stores through a uint8_t pointer may alias the members, so local copies spare reloading
        // them after every written byte.
        const int at_r = l.at_r, at_g = l.at_g, at_b = l.at_b, at_pad = l.at_pad, sr = l.sr, sg = l.sg, sb = l.sb;
        int32_t i = 0;
        while (i < count) {
            // Glyph rows are mostly empty: step over eight clear pixels at once.
            if (i + 8 <= count) {
                uint64_t eight;
                // memcpy lets cov + i have any alignment.
                std::memcpy(&eight, cov + i, sizeof eight);
                if (!eight) {
                    i += 8;
                    continue;
                }
            }
#if defined(__SSE2__)
            // Groups of four continue while they fit, leaving at most three pixels to the scalar
            // code: with 14 covered pixels, i goes 0, 4, 8, then 12 and 13 singly.
            if (i + 4 <= count) {
                uint32_t cov4;
                std::memcpy(&cov4, cov + i, sizeof cov4);
                if (cov4)
                    four.blend(p + static_cast<size_t>(i) * 4, cov4);
                i += 4;
                continue;
            }
#endif
            const int c = cov[i];
            uint8_t *q = p + static_cast<size_t>(i) * 4;
            if (c == 255) {
                std::memcpy(q, solid.data(), 4);
            } else if (c) {
                const int dr = q[at_r], dg = q[at_g], db = q[at_b];
                q[at_r] = static_cast<uint8_t>(dr + (sr - dr) * c / 255);
                q[at_g] = static_cast<uint8_t>(dg + (sg - dg) * c / 255);
                q[at_b] = static_cast<uint8_t>(db + (sb - db) * c / 255);
                q[at_pad] = 0;
            }
            i++;
        }
    }
};

} // namespace

// One coverage byte serves all three channels. Coverages cut off on the left are skipped before
// either route starts, so cov[0] then belongs to column v.x1.
void pixbuf_blend_grey_span(PixBuf *pb, int32_t x, int32_t y, uint32_t colour, const uint8_t *cov, int32_t n)
{
    Rect v;
    if (n < 1 || !pixbuf_visible_rect(pb, x, y, n, 1, &v))
        return;
    cov += v.x1 - (static_cast<int64_t>(x) + pb->origin_x);
    const int32_t count = v.x2 - v.x1 + 1;
    Rgb32Layout l;
    if (!rgb32_layout(pb, colour, &l)) {
        for (int32_t i = 0; i < count; i++)
            if (cov[i])
                pixbuf_blend_pixel_lcd(pb, v.x1 + i - pb->origin_x, y, colour, cov[i], cov[i], cov[i]);
        return;
    }
    GreyRows(l).blend(at(pb, v.x1, v.y1), cov, count);
}

// Clips the box once and sets up the blend once for all its rows, where calling the span function
// per row would repeat both. pitch is the distance in bytes between coverage rows.
void pixbuf_blend_grey_box(PixBuf *pb, int32_t x, int32_t y, uint32_t colour, const uint8_t *cov, int64_t pitch,
                           int32_t w, int32_t h)
{
    Rect v;
    Rgb32Layout l;
    if (!cov || !pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    if (!rgb32_layout(pb, colour, &l)) {
        // Here the loop covers the unclipped height, because each span clips itself and finds its
        // own first coverage.
        for (int32_t r = 0; r < h; r++)
            pixbuf_blend_grey_span(pb, x, y + r, colour, cov + r * pitch, w);
        return;
    }
    const int64_t left = static_cast<int64_t>(x) + pb->origin_x;
    const int64_t top = static_cast<int64_t>(y) + pb->origin_y;
    const int32_t count = v.x2 - v.x1 + 1;
    const GreyRows rows(l);
    // First visible coverage: with x = -2, y = -1, origin 0 and pitch 16, one row and two columns
    // are skipped, an offset of 18.
    const uint8_t *c = cov + (v.y1 - top) * pitch + (v.x1 - left);
    uint8_t *p = at(pb, v.x1, v.y1);
    for (int32_t row = v.y1; row <= v.y2; row++, c += pitch, p += pb->bytes_per_line)
        rows.blend(p, c, count);
}

// Changes no pixels. It hints the two ends of each visible row for writing; in a wide box the
// cache lines between them get no hint.
void pixbuf_prefetch_box(const PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    for (int32_t row = v.y1; row <= v.y2; row++) {
        __builtin_prefetch(at(pb, v.x1, row), 1);
        // Aims at the last byte of the last pixel, since a pixel may straddle two cache lines.
        __builtin_prefetch(at(pb, v.x2, row) + pb->bytes_per_pixel - 1, 1);
    }
}

void pixbuf_hline(PixBuf *pb, int32_t x, int32_t y, int32_t w, uint32_t pixel)
{
    Rect v;
    if (pixbuf_visible_rect(pb, x, y, w, 1, &v))
        pixbuf_put_run(pb, at(pb, v.x1, v.y1), v.x2 - v.x1 + 1, pixel);
}

void pixbuf_vline(PixBuf *pb, int32_t x, int32_t y, int32_t h, uint32_t pixel)
{
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, 1, h, &v))
        return;
    uint8_t *p = at(pb, v.x1, v.y1);
    for (int32_t row = v.y1; row <= v.y2; row++, p += pb->bytes_per_line)
        pb->put(p, pixel);
}

// Outlines the box inside its w by h area. Corners are put twice, once by a side and once by a
// row, so an inverting put would cancel itself there; pixbuf_box_once avoids that.
void pixbuf_box(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel)
{
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    // The unclipped edges, in 64 bits to avoid overflow. A side is drawn only if clipping left it
    // in place: with x = -5, w = 10 and origin 0, left is -5 but v.x1 is 0, so no false border
    // appears at column 0, while the right side at 4 is drawn.
    int64_t left = static_cast<int64_t>(x) + pb->origin_x;
    int64_t top = static_cast<int64_t>(y) + pb->origin_y;
    int64_t right = left + w - 1, bottom = top + h - 1;
    int32_t vw = v.x2 - v.x1 + 1;
    int32_t vh = v.y2 - v.y1 + 1;
    if (v.x1 == left)
        for (int32_t i = 0; i < vh; i++)
            pb->put(at(pb, v.x1, v.y1 + i), pixel);
    if (v.x2 == right)
        for (int32_t i = 0; i < vh; i++)
            pb->put(at(pb, v.x2, v.y1 + i), pixel);
    if (v.y1 == top)
        pixbuf_put_run(pb, at(pb, v.x1, v.y1), vw, pixel);
    if (v.y2 == bottom)
        pixbuf_put_run(pb, at(pb, v.x1, v.y2), vw, pixel);
}

// Puts each outline pixel exactly once: full rows at top and bottom, then the sides without their
// corners. A 4 by 3 box takes 4 + 4 + 1 + 1 = 10 pixels.
void pixbuf_box_once(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel)
{
    if (w < 1 || h < 1)
        return;
    int64_t right = static_cast<int64_t>(x) + w - 1;
    int64_t bottom = static_cast<int64_t>(y) + h - 1;
    pixbuf_hline(pb, x, y, w, pixel);
    // With h = 1 the bottom row is the top row and must not be repeated. A bottom beyond INT32_MAX
    // cannot be passed on as a coordinate.
    if (h > 1 && bottom <= INT32_MAX)
        pixbuf_hline(pb, x, static_cast<int32_t>(bottom), w, pixel);
    // The y test keeps y + 1 from overflowing.
    if (h > 2 && y < INT32_MAX) {
        pixbuf_vline(pb, x, y + 1, h - 2, pixel);
        // At width 1 both sides are the same column, which is already drawn.
        if (w >= 2 && right <= INT32_MAX)
            pixbuf_vline(pb, static_cast<int32_t>(right), y + 1, h - 2, pixel);
    }
}

void pixbuf_fill_box(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t pixel)
{
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    uint8_t *first = at(pb, v.x1, v.y1);
    int32_t vw = v.x2 - v.x1 + 1;
    pixbuf_put_run(pb, first, vw, pixel);
    size_t bytes = static_cast<size_t>(vw) * pb->bytes_per_pixel;
    uint8_t *p = first;
    for (int32_t row = v.y1 + 1; row <= v.y2; row++) {
        p += pb->bytes_per_line;
        std::memcpy(p, first, bytes);
    }
}
