// The program's icon, drawn in code: an open book with vertical columns of
// text. The picture is a list of shapes on a 48-unit square, rasterised
// with coverage at any pixel size and written as SVG for the scalable icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The window icon's size and the design grid of the shapes.
constexpr int ICON_SIZE = 48;

// The sizes of the hicolor theme's fixed-size icons.
extern const int ICON_THEME_SIZES[];
extern const int ICON_THEME_SIZE_COUNT;

// A filled rectangle in design units, corners rounded by radius; later
// shapes paint over earlier ones.
struct IconShape {
    double x, y, w, h, radius;
    uint32_t rgb;
};

const std::vector<IconShape> &iconShapes();

// Fills rgba (size * size * 4 bytes, R, G, B, A per pixel, rows top to
// bottom, not premultiplied) with the icon at that size; 4 × 4 samples a
// pixel give its coverage.
void drawIcon(int size, uint8_t *rgba);

// The icon as an SVG document.
std::string iconSvg();
