// The style's opened resources: its four fonts and its background image.
//
// Not yet connected: the vertical page fonts and the image loader are still
// being built, so a style has no fonts and no image for now, and the
// page-area size uses the 12-pixel metrics that stand in for a missing font.
#include "reader/core/style.h"

void styleCreateFonts(Style *style, const StyleFontEnv *env)
{
    (void)env;
    styleFreeFonts(style);
}

void styleFreeFonts(Style *style)
{
    style->fontMain = nullptr;
    style->fontRuby = nullptr;
    style->fontBold = nullptr;
    style->fontInfo = nullptr;
}

void styleLoadBackground(Style *style)
{
    styleFreeBackground(style);
}

void styleFreeBackground(Style *style)
{
    style->bkgndImage = nullptr;
}

int styleMainPixelSize(const Style *style)
{
    (void)style;
    return 12;
}
