// Bresenham lines and polygon outlines.
#include <cstdlib>

#include "toolkit/graphics/pixbuf.h"

namespace {

// Plots from (x1, y1) towards (x2, y2), each point clipped; the end point is
// plotted only when with_end is set.
void bresenham(PixBuf *pb, int64_t x, int64_t y, int64_t x2, int64_t y2, uint32_t pixel, bool with_end)
{
    // Spares walking the whole line when nothing can be drawn.
    if (pb->flags & PIXBUF_CLIPEMPTY)
        return;
    // 64-bit values hold the differences of any two int32_t coordinates, and twice those
    // differences, without overflow.
    int64_t dx = std::llabs(x2 - x), dy = std::llabs(y2 - y);
    int64_t sx = x2 < x ? -1 : 1, sy = y2 < y ? -1 : 1;
    auto plot = [&](int64_t px, int64_t py) {
        if (px >= INT32_MIN && px <= INT32_MAX && py >= INT32_MIN && py <= INT32_MAX)
            pixbuf_set_pixel(pb, static_cast<int32_t>(px), static_cast<int32_t>(py), pixel);
    };
    // The longer axis advances on each step and e decides when the other one follows. From (0, 0)
    // to (4, 2), e starts at 0 and the points are (0,0), (1,1), (2,1), (3,2), then (4,2) if
    // with_end is set.
    if (dx >= dy) {
        int64_t e = 2 * dy - dx;
        while (x != x2) {
            plot(x, y);
            if (e >= 0) {
                y += sy;
                e += 2 * (dy - dx);
            } else {
                e += 2 * dy;
            }
            x += sx;
        }
    } else {
        int64_t e = 2 * dx - dy;
        while (y != y2) {
            plot(x, y);
            if (e >= 0) {
                x += sx;
                e += 2 * (dx - dy);
            } else {
                e += 2 * dx;
            }
            y += sy;
        }
    }
    if (with_end)
        plot(x2, y2);
}

} // namespace

void pixbuf_line(PixBuf *pb, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel)
{
    bresenham(pb, x1, y1, x2, y2, pixel, true);
}

// Leaves out (x2, y2), so chained segments do not put a shared point twice. A line of zero length
// draws nothing.
void pixbuf_line_open(PixBuf *pb, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel)
{
    bresenham(pb, x1, y1, x2, y2, pixel, false);
}

void pixbuf_polygon(PixBuf *pb, const PixBufPoint *points, int count, uint32_t pixel)
{
    if (!points || count < 3)
        return;
    for (int i = 0; i < count; i++) {
        const PixBufPoint &a = points[i];
        // The modulo joins the last point to the first. Since each edge omits its end, every
        // corner is plotted by the one edge that starts there.
        const PixBufPoint &b = points[(i + 1) % count];
        bresenham(pb, a.x, a.y, b.x, b.y, pixel, false);
    }
}
