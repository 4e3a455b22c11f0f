// The style's opened resources: its four fonts and its background image.
#include "reader/core/style.h"
#include "reader/core/style_mincho.h"

#include <cstdio>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/vfont.h"

void styleCreateFonts(Style *style, const StyleFontEnv *env)
{
    styleFreeFonts(style);
    if (!env || !env->readerFonts)
        return;
    style->fontMain = vfont_open(env->readerFonts, styleResolveFontText(style->fontmain.c_str()).c_str(), false);
    style->fontBold = vfont_open(env->readerFonts, styleResolveFontText(style->fontbold.c_str()).c_str(), false);
    // A bold font that is the main face itself (as by default) would draw
    // bold text like any other: it is emboldened instead.
    if (vfont_same_face(style->fontMain, style->fontBold))
        vfont_set_synthetic_bold(style->fontBold, true);
    style->fontRuby = vfont_open(env->readerFonts, styleResolveFontText(style->fontruby.c_str()).c_str(), true);
    FontSystem *infoFonts = env->infoFonts ? env->infoFonts : env->readerFonts;
    style->fontInfo = font_open_text(infoFonts, style->fontinfo.c_str());
    if (env->emphasisFont && style->fontMain) {
        // Marks are half the size of the characters they stand beside and
        // antialiased as the text is.
        char size[32];
        std::snprintf(size, sizeof size, "size=-%d", (font_get_pixel_size(style->fontMain) + 1) / 2);
        font_set_size_text(env->emphasisFont, size);
        font_copy_rendering(env->emphasisFont, style->fontMain);
    } else if (env->emphasisFont) {
        font_set_size_text(env->emphasisFont, style->fontruby.c_str());
    }
}

void styleFreeFonts(Style *style)
{
    for (Font **font : {&style->fontMain, &style->fontRuby, &style->fontBold, &style->fontInfo}) {
        font_free(*font);
        *font = nullptr;
    }
}

void styleLoadBackground(Style *style)
{
    styleFreeBackground(style);
    if (!style->bkgndfile.empty())
        style->bkgndImage = image_load_file(style->bkgndfile.c_str(), 24, 0);
}

void styleFreeBackground(Style *style)
{
    image_free(style->bkgndImage);
    style->bkgndImage = nullptr;
}

int styleMainPixelSize(const Style *style) { return font_get_pixel_size(style->fontMain); }
