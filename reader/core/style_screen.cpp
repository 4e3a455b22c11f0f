/*
 * Passes a style's six spacings through theme_px on each call; the style itself keeps the unscaled
 * values.
 */
#include "reader/core/style_screen.h"

#include "reader/core/style.h"
#include "toolkit/graphics/theme_metrics.h"

StyleSpacing styleScreenSpacing(const Style *style)
{
    return StyleSpacing {theme_px(style->charspace), theme_px(style->pagespace), theme_px(style->mgleft),
                         theme_px(style->mgtop),     theme_px(style->mgright),   theme_px(style->mgbottom)};
}
