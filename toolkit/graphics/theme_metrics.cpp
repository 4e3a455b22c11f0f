/*
 * Keeps one scale for the whole process and derives pixel sizes, margins, the picture factor and
 * the font resolution from it at each call. A new scale therefore affects only values asked for
 * afterwards.
 */
#include "toolkit/graphics/theme_metrics.h"

#include <algorithm>
#include <cmath>

namespace {

double g_scale = 1.0;

double clamped(double scale)
{
    // Comparisons with NaN are false, so std::clamp would let it through.
    if (std::isnan(scale))
        return 1.0;
    return std::clamp(scale, THEME_SCALE_MIN, THEME_SCALE_MAX);
}

} // namespace

void theme_set_scale(double scale) { g_scale = clamped(scale); }

double theme_scale() { return g_scale; }

double theme_scale_for_dpi(double dpi) { return clamped(dpi / THEME_BASE_DPI); }

int theme_px(int px)
{
    if (px == 0)
        return 0;
    const long scaled = std::lround(px * g_scale);
    if (scaled == 0)
        return px > 0 ? 1 : -1;
    return static_cast<int>(scaled);
}

uint32_t theme_scale_margins(uint32_t packed)
{
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int side = static_cast<int>((packed >> shift) & 0xff);
        out |= static_cast<uint32_t>(std::min(theme_px(side), 255)) << shift;
    }
    return out;
}

// Rounds to the nearest whole number: 1.4 gives 1, 1.5 gives 2.
int theme_picture_factor() { return std::max(1, static_cast<int>(std::lround(g_scale))); }

uint32_t theme_font_dpi() { return static_cast<uint32_t>(std::lround(THEME_BASE_DPI * g_scale)); }
