#include "reader/core/style_fit.h"

#include <algorithm>
#include <cmath>

#include "reader/core/style.h"
#include "reader/core/style_screen.h"

namespace {

// The bounds a styles.conf value of chars and lines is kept within.
constexpr int64_t MAX_COUNT = 200;

int32_t countThatFits(int64_t room, int64_t step)
{
    if (step <= 0)
        return static_cast<int32_t>(MAX_COUNT);
    return static_cast<int32_t>(std::clamp<int64_t>(room / step, 1, MAX_COUNT));
}

} // namespace

StyleFit styleFitFor(const Style *style, int pixelSize, int width, int height)
{
    // The inverse of stylePageSizeFor, in 64 bits: a column is s + charspace
    // per character less one charspace, a page pages × lines line pitches
    // plus the margins and the space between the pages.
    const int64_t s = std::max(1, pixelSize);
    const int64_t pages = style->pages == 2 ? 2 : 1;
    const int64_t pitch = s + int64_t(std::trunc(double(style->linespace) / 100.0 * double(s) + 0.5));
    const StyleSpacing sp = styleScreenSpacing(style);
    const int64_t across = int64_t(width) - sp.mgleft - sp.mgright - (pages - 1) * sp.pagespace;
    const int64_t down = int64_t(height) - sp.mgtop - sp.mgbottom + sp.charspace;
    return {countThatFits(down, s + sp.charspace), countThatFits(across, pages * pitch)};
}

bool styleFitToView(Style *style, int width, int height)
{
    if (!style || !style->fit)
        return false;
    const StyleFit fit = styleFitFor(style, styleMainPixelSize(style), width, height);
    if (fit.chars == style->chars && fit.lines == style->lines)
        return false;
    style->chars = fit.chars;
    style->lines = fit.lines;
    return true;
}
