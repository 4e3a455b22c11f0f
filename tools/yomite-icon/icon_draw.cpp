/*
 * Builds one list of coloured rectangles and renders it in two ways, as antialiased RGBA pixels
 * and as SVG text. Both outputs read the same list, so a change to a shape reaches both. The list
 * runs from bottom to top: the SVG writer emits it forwards, while the pixel code searches it
 * backwards for the first shape that holds a sample point. Shapes stay in design units, and the
 * pixel code scales its sample points to them.
 */
#include "tools/yomite-icon/icon_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

const int ICON_THEME_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
const int ICON_THEME_SIZE_COUNT = sizeof ICON_THEME_SIZES / sizeof ICON_THEME_SIZES[0];

namespace {

// Colours are 0xRRGGBB, the order that drawIcon unpacks and iconSvg prints.
constexpr uint32_t COVER = 0x8E2A22;
constexpr uint32_t PAPER = 0xFAF2E3;
constexpr uint32_t SPINE = 0x5C1812;
constexpr uint32_t INK = 0x202020;
constexpr uint32_t RUBY = 0xB03A2E;

std::vector<IconShape> makeShapes()
{
    std::vector<IconShape> s;
    // Cover: a deep red rounded rectangle; two cream pages on it with a
    // darker spine between them.
    s.push_back({1, 4, 46, 42, 5, COVER});
    s.push_back({4, 7, 19, 36, 0, PAPER});
    s.push_back({25, 7, 19, 36, 0, PAPER});
    s.push_back({23, 6, 2, 38, 0, SPINE});
    // Columns of text, read from the right: characters as short strokes,
    // with ruby marks beside the first column of each page.
    static const int COLUMNS[] = {40, 35, 30, 19, 14, 9};
    static const int LENGTHS[] = {30, 24, 28, 30, 18, 26};
    for (int i = 0; i < 6; i++) {
        // Strokes start every 4 units and are 3 long, the last one cut to end with its column: for
        // length 30 it starts at 38 and is min(3, 40 - 38) = 2 long.
        for (int y = 10; y < 10 + LENGTHS[i]; y += 4)
            s.push_back({double(COLUMNS[i]), double(y), 2, double(std::min(3, 10 + LENGTHS[i] - y)), 0, INK});
        // Columns 0 and 3 are the rightmost of each page; their marks at x 43 and 22 end flush
        // with the page edges at 44 and 23.
        if (i == 0 || i == 3)
            for (int y = 12; y < 20; y += 3)
                s.push_back({double(COLUMNS[i] + 3), double(y), 1, 1, 0, RUBY});
    }
    return s;
}

bool inside(const IconShape &s, double u, double v)
{
    if (u < s.x || u >= s.x + s.w || v < s.y || v >= s.y + s.h)
        return false;
    if (s.radius <= 0)
        return true;
    // The nearest point of the rectangle shrunk by radius on each side. The radius must not exceed
    // half of w or h, as std::clamp needs ordered bounds. For the cover, (1.5, 4.5) clamps to (6,
    // 9), and 40.5 > 25 puts it outside.
    const double cx = std::clamp(u, s.x + s.radius, s.x + s.w - s.radius);
    const double cy = std::clamp(v, s.y + s.radius, s.y + s.h - s.radius);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= s.radius * s.radius;
}

// The colour of the topmost shape at a design point; false outside all.
bool colourAt(double u, double v, uint32_t *rgb)
{
    const std::vector<IconShape> &shapes = iconShapes();
    for (auto s = shapes.rbegin(); s != shapes.rend(); ++s)
        if (inside(*s, u, v)) {
            *rgb = s->rgb;
            return true;
        }
    return false;
}

} // namespace

const std::vector<IconShape> &iconShapes()
{
    static const std::vector<IconShape> shapes = makeShapes();
    return shapes;
}

void drawIcon(int size, uint8_t *rgba)
{
    constexpr int SAMPLES = 4;
    const double unit = double(ICON_SIZE) / size;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            double r = 0, g = 0, b = 0;
            int covered = 0;
            for (int j = 0; j < SAMPLES; j++)
                for (int i = 0; i < SAMPLES; i++) {
                    uint32_t rgb = 0;
                    // Samples sit at the centres of a 4 × 4 grid: at size 16 the unit is 3 and the
                    // first pixel samples at 0.375, 1.125, 1.875 and 2.625.
                    if (!colourAt((x + (i + 0.5) / SAMPLES) * unit, (y + (j + 0.5) / SAMPLES) * unit, &rgb))
                        continue;
                    r += rgb >> 16;
                    g += (rgb >> 8) & 0xFF;
                    b += rgb & 0xFF;
                    covered++;
                }
            uint8_t *p = rgba + (size_t(y) * size + x) * 4;
            if (covered == 0) {
                std::memset(p, 0, 4);
                continue;
            }
            // Averaged over the covered samples only, so an edge pixel keeps its full colour and
            // fades by alpha alone; 8 covered of 16 give alpha 128.
            p[0] = uint8_t(std::lround(r / covered));
            p[1] = uint8_t(std::lround(g / covered));
            p[2] = uint8_t(std::lround(b / covered));
            p[3] = uint8_t(std::lround(255.0 * covered / (SAMPLES * SAMPLES)));
        }
}

std::string iconSvg()
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n";
    char line[160];
    for (const IconShape &s : iconShapes()) {
        std::snprintf(line, sizeof line, "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\"", s.x, s.y, s.w, s.h);
        out += line;
        if (s.radius > 0) {
            std::snprintf(line, sizeof line, " rx=\"%g\"", s.radius);
            out += line;
        }
        std::snprintf(line, sizeof line, " fill=\"#%06x\"/>\n", s.rgb);
        out += line;
    }
    out += "</svg>\n";
    return out;
}
