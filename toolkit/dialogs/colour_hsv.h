// Integer HSV of the colour dialog: hue 0..359 degrees, saturation and
// value 0..100 percent, each rounded half up from the exact value.
#pragma once

#include <cstdint>

struct ColourHsv {
    int h, s, v;
};

ColourHsv colour_hsv_from_rgb(uint32_t rgb);
uint32_t colour_hsv_to_rgb(ColourHsv hsv);
