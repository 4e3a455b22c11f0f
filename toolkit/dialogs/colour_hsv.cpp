/*
 * Converts between packed 0xRRGGBB and whole-number HSV through doubles in 0..1. Rounding to whole
 * degrees and percents loses detail, so a round trip need not return the same colour.
 */
#include "toolkit/dialogs/colour_hsv.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation after adding 0.5 rounds half up for the non-negative values used here.
int round_half_up(double x) { return static_cast<int>(std::trunc(x + 0.5)); }

} // namespace

ColourHsv colour_hsv_from_rgb(uint32_t rgb)
{
    const double r = ((rgb >> 16) & 0xff) / 255.0, g = ((rgb >> 8) & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b}), d = max - min;
    double h = 0;
    if (d > 0) {
        if (max == r)
            h = (g - b) / d;
        else if (max == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        // Hues between magenta and red come out negative: 0xFF0080 gives -0.502, then 5.498, which
        // is 330 degrees.
        if (h < 0)
            h += 6;
        if (h >= 6)
            h -= 6;
    }
    const double s = max > 0 ? d / max : 0;
    // Just under 6 sextants can still round up to a full turn.
    return {round_half_up(h * 60) % 360, round_half_up(s * 100), round_half_up(max * 100)};
}

uint32_t colour_hsv_to_rgb(ColourHsv hsv)
{
    const double h = std::clamp(hsv.h, 0, 359) / 60.0, s = std::clamp(hsv.s, 0, 100) / 100.0,
                 v = std::clamp(hsv.v, 0, 100) / 100.0;
    double r = v, g = v, b = v;
    if (s > 0) {
        // Hue 30 at full saturation and value gives h 0.5, sector 0 and t 0.5, hence (1, 0.5, 0)
        // and 0xFF8000.
        const int i = static_cast<int>(std::trunc(h)) % 6;
        const double f = h - std::trunc(h);
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
        r = sectors[i][0];
        g = sectors[i][1];
        b = sectors[i][2];
    }
    auto byte = [](double x) { return static_cast<uint32_t>(std::clamp(round_half_up(x * 255), 0, 255)); };
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}
