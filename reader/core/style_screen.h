// A style's pixel spacings on the screen: the margins, the space between
// characters and the space between the two pages of a spread are written
// in styles.conf as pixels at 96 dpi and grow with the interface scale, as
// the fonts given in points do, so that a page at 192 dpi is the page at
// 96 dpi twice the size.
#pragma once

#include <cstdint>

struct Style;

struct StyleSpacing {
    int32_t charspace;
    int32_t pagespace;
    int32_t mgleft, mgtop, mgright, mgbottom;
};

StyleSpacing styleScreenSpacing(const Style *style);
