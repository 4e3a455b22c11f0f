// Fitting a style's page to a view: the characters per column and columns
// per page that fill a given area with the style's font size, spacing and
// margins.
#pragma once

#include <cstdint>

struct Style;

struct StyleFit {
    int32_t chars;
    int32_t lines;
};

// The counts that fill a view of width × height pixels at the given main
// font size: the largest ones whose page area still fits, at least 1 and at
// most the largest counts a style may hold. Any size, however small, large
// or negative, gives such counts.
StyleFit styleFitFor(const Style *style, int pixelSize, int width, int height);

// With the style's fit setting on, sets chars and lines to fill the view at
// the main font's size; true when either changed (the book must be laid out
// again).
bool styleFitToView(Style *style, int width, int height);
