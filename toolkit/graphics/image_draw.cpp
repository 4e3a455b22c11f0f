// Copying, tiling and scaling Images into PixBufs.
#include <algorithm>
#include <cstdlib>

#include "toolkit/graphics/image_draw.h"

namespace {

// Takes buffer coordinates, with the origin already applied, and does no clipping; the callers
// pass positions from a visible rectangle. The 64-bit products keep large offsets from
// overflowing.
uint8_t *at(const PixBuf *pb, int32_t px, int32_t py)
{
    return pb->pixels + static_cast<int64_t>(py) * pb->bytes_per_line + static_cast<int64_t>(px) * pb->bytes_per_pixel;
}

const uint8_t *image_at(const Image *im, int64_t x, int64_t y)
{
    return im->pixels + y * im->bytes_per_line + x * im->bytes_per_pixel;
}

// Uses just the first three bytes, so the alpha of an RGBA image is ignored and its pixels
// overwrite the buffer.
uint32_t image_pixel(const PixBuf *pb, const uint8_t *p)
{
    return pixbuf_rgb_to_pixel(pb, (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2]);
}

bool usable(const Image *im) { return im && im->pixels && im->width > 0 && im->height > 0; }

} // namespace

void pixbuf_draw_image(PixBuf *pb, int32_t x, int32_t y, const Image *im, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (!pb || !usable(im) || sx < 0 || sy < 0 || sx >= im->width || sy >= im->height)
        return;
    if (w < 0)
        w = im->width;
    if (h < 0)
        h = im->height;
    // Keep the source rectangle inside the image.
    w = std::min(w, im->width - sx);
    // sx and sy were checked to be inside the image, so at least one column and one row remain
    // available.
    h = std::min(h, im->height - sy);
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    // The visible rectangle is in buffer coordinates, so the origin is added to x before
    // comparing. With x = -5, origin 0 and sx = 0, the first visible column 0 shows image column
    // 5.
    int64_t fx = sx + (v.x1 - (static_cast<int64_t>(x) + pb->origin_x));
    int64_t fy = sy + (v.y1 - (static_cast<int64_t>(y) + pb->origin_y));
    for (int32_t py = v.y1; py <= v.y2; py++, fy++) {
        const uint8_t *s = image_at(im, fx, fy);
        uint8_t *d = at(pb, v.x1, py);
        for (int32_t px = v.x1; px <= v.x2; px++) {
            pb->put(d, image_pixel(pb, s));
            s += im->bytes_per_pixel;
            d += pb->bytes_per_pixel;
        }
    }
}

void pixbuf_tile_image(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, const Image *im)
{
    if (!pb || !usable(im))
        return;
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    // The % operator keeps the sign of the dividend, so negative distances need a correction: -7
    // with size 8 becomes 1.
    auto wrap = [](int64_t value, int64_t size) {
        int64_t r = value % size;
        return r < 0 ? r + size : r;
    };
    // The phase depends on the origin and not on x or y, so neighbouring rectangles tiled
    // separately join without a seam.
    int64_t col0 = wrap(static_cast<int64_t>(v.x1) - pb->origin_x, im->width);
    int64_t row = wrap(static_cast<int64_t>(v.y1) - pb->origin_y, im->height);
    for (int32_t py = v.y1; py <= v.y2; py++) {
        uint8_t *d = at(pb, v.x1, py);
        int64_t col = col0;
        for (int32_t px = v.x1; px <= v.x2; px++) {
            pb->put(d, image_pixel(pb, image_at(im, col, row)));
            d += pb->bytes_per_pixel;
            if (++col == im->width)
                col = 0;
        }
        if (++row == im->height)
            row = 0;
    }
}

void pixbuf_draw_image_scaled(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, const Image *im, int n)
{
    if (!pb || !usable(im))
        return;
    if (w == im->width && h == im->height) {
        pixbuf_draw_image(pb, x, y, im, 0, 0, w, h);
        return;
    }
    Rect v;
    if (!pixbuf_visible_rect(pb, x, y, w, h, &v))
        return;
    n = std::clamp(n, 1, 64);
    // `p` and `s` are source pixels per drawn pixel, and `q` and `u` the distances between
    // samples, in 16.16 fixed point. From 100 to 50 columns with n = 2, p is 2 and q is 65536, so
    // drawn column 3 averages source columns 6 and 7.
    double p = static_cast<double>(im->width) / w;
    double s = static_cast<double>(im->height) / h;
    auto q = static_cast<int64_t>(p / n * 65536);
    auto u = static_cast<int64_t>(s / n * 65536);
    auto col_step = static_cast<int64_t>(p * 65536);
    auto row_step = static_cast<int64_t>(s * 65536);
    // Starts at the first visible pixel, so a clipped image keeps the same scale and position as
    // an unclipped one.
    auto x0 = static_cast<int64_t>((static_cast<int64_t>(v.x1) - pb->origin_x - x) * p * 65536);
    auto yy = static_cast<int64_t>((static_cast<int64_t>(v.y1) - pb->origin_y - y) * s * 65536);
    // Byte offsets of the n sample rows and the n sample columns.
    auto *work = static_cast<int64_t *>(std::malloc(2 * static_cast<size_t>(n) * sizeof(int64_t)));
    if (!work)
        return;
    int64_t *rows = work, *cols = work + n;
    const uint32_t samples = static_cast<uint32_t>(n * n);
    for (int32_t py = v.y1; py <= v.y2; py++, yy += row_step) {
        // Offsets are computed once per row, and those of the columns once per pixel, leaving just
        // additions in the sample loop. The min holds samples at the last row.
        for (int k = 0; k < n; k++)
            rows[k] = std::min<int64_t>((yy + k * u) >> 16, im->height - 1) * im->bytes_per_line;
        uint8_t *d = at(pb, v.x1, py);
        int64_t xx = x0;
        for (int32_t px = v.x1; px <= v.x2; px++, xx += col_step) {
            for (int k = 0; k < n; k++)
                cols[k] = std::min<int64_t>((xx + k * q) >> 16, im->width - 1) * im->bytes_per_pixel;
            // Even 64 x 64 samples of 255 sum to 1044480, well within 32 bits.
            uint32_t r = 0, g = 0, b = 0;
            for (int i = 0; i < n; i++)
                for (int k = 0; k < n; k++) {
                    const uint8_t *sp = im->pixels + rows[i] + cols[k];
                    r += sp[0], g += sp[1], b += sp[2];
                }
            uint32_t rgb = ((r / samples) << 16) | ((g / samples) << 8) | (b / samples);
            pb->put(d, pixbuf_rgb_to_pixel(pb, rgb));
            d += pb->bytes_per_pixel;
        }
    }
    std::free(work);
}

void image_fit_rect(Box *r, int32_t bw, int32_t bh, bool no_enlarge)
{
    int32_t iw = r->width, ih = r->height;
    if (iw <= 0 || ih <= 0 || bw <= 0 || bh <= 0) {
        *r = Box {0, 0, 0, 0};
        return;
    }
    // An image larger than the box in either direction still goes through the scaling below.
    if (no_enlarge && iw <= bw && ih <= bh) {
        r->x = (bw - iw) >> 1;
        r->y = (bh - ih) >> 1;
        return;
    }
    // Tries the full box height first. For 400 x 300 in a 200 x 200 box the width would be 267, so
    // the full width is used instead: height 150, with y = 25.
    auto wd = static_cast<int64_t>(static_cast<double>(bh) / ih * iw + 0.5);
    if (wd < bw) {
        *r = Box {static_cast<int32_t>((bw - wd) >> 1), 0, static_cast<int32_t>(wd), bh};
    } else {
        auto hd = static_cast<int64_t>(static_cast<double>(bw) / iw * ih + 0.5);
        *r = Box {0, static_cast<int32_t>((bh - hd) >> 1), bw, static_cast<int32_t>(hd)};
    }
}
