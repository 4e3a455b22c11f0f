#include "tools/yomite-icon/icon_draw.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr int N = ICON_SIZE;

struct Canvas {
    uint8_t *px;
    void put(int x, int y, uint32_t rgb, uint8_t a = 255)
    {
        if (x < 0 || y < 0 || x >= N || y >= N)
            return;
        uint8_t *p = px + (y * N + x) * 4;
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
        p[3] = a;
    }
    void box(int x, int y, int w, int h, uint32_t rgb)
    {
        for (int j = y; j < y + h; j++)
            for (int i = x; i < x + w; i++)
                put(i, j, rgb);
    }
};

// Inside a rectangle with corners rounded by radius r.
bool inRounded(int x, int y, int x0, int y0, int x1, int y1, int r)
{
    if (x < x0 || x > x1 || y < y0 || y > y1)
        return false;
    const int cx = x < x0 + r ? x0 + r : (x > x1 - r ? x1 - r : x);
    const int cy = y < y0 + r ? y0 + r : (y > y1 - r ? y1 - r : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

} // namespace

void drawIcon(uint8_t *rgba)
{
    std::memset(rgba, 0, N * N * 4);
    Canvas c {rgba};
    // Cover: a deep red rounded rectangle with a darker spine in the middle.
    for (int y = 0; y < N; y++)
        for (int x = 0; x < N; x++)
            if (inRounded(x, y, 1, 4, N - 2, N - 3, 5))
                c.put(x, y, 0x8E2A22);
    // Two cream pages, slightly inset from the cover.
    c.box(4, 7, 19, 36, 0xFAF2E3);
    c.box(25, 7, 19, 36, 0xFAF2E3);
    c.box(23, 6, 2, 38, 0x5C1812);
    // Columns of text, read from the right: dashes of varying length.
    static const int COLUMNS[] = {40, 35, 30, 19, 14, 9};
    static const int LENGTHS[] = {30, 24, 28, 30, 18, 26};
    for (int i = 0; i < 6; i++) {
        const int x = COLUMNS[i];
        for (int y = 10; y < 10 + LENGTHS[i]; y++)
            if ((y - 10) % 4 != 3)
                c.box(x, y, 2, 1, 0x202020);
        // A ruby mark beside the first column of each page.
        if (i == 0 || i == 3)
            for (int y = 12; y < 20; y += 3)
                c.put(x + 3, y, 0xB03A2E);
    }
}
