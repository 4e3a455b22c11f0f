// The style's opened resources: its four fonts and its background image.
#include "reader/core/style.h"
#include "reader/core/style_mincho.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/vfont.h"

#include FT_GLYPH_H

namespace {

// The description with its size replaced by pixels.
std::string withPixelSize(const FontInfo *described, int pixels)
{
    FontInfoHolder info;
    fontinfo_copy(info.get(), described);
    info->size = -pixels;
    info->mask |= FONTINFO_SIZE;
    StrHolder out;
    fontinfo_get_text(info.get(), out.get());
    return out->c_str();
}

// The pixels a described size comes to: points at the description's
// resolution or the usual 96 dots per inch; none without a size.
std::optional<double> describedPixels(const FontInfo *info)
{
    if (!(info->mask & FONTINFO_SIZE))
        return std::nullopt;
    if (info->size < 0)
        return -info->size;
    const int dpi = (info->mask & FONTINFO_DPI) && info->dpi > 0 ? info->dpi : 96;
    return info->size * dpi / 72.0;
}

// Opens the font of a description field. A size whose pixels fall outside
// the field's range (points or pixels, the font system's resolution decides)
// is opened again at the nearest size inside it, and the description is
// changed to say so: what is drawn, shown in the dialog and saved agree.
Font *openInRange(Style *style, const char *key, const std::function<Font *(const char *)> &open)
{
    const StyleField *field = styleFieldOf(key);
    std::string &text = styleFieldText(style, *field);
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text.c_str());
    // Brought inside before opening where the description tells the size,
    // so that no face is set up at thousands of pixels first.
    if (std::optional<double> described = describedPixels(info.get())) {
        const int64_t pixels = int64_t(std::clamp(*described, 0.0, double(INT32_MAX)));
        const int64_t inside = styleFieldClamp(*field, pixels);
        if (inside != pixels)
            text = withPixelSize(info.get(), int(inside));
    }
    Font *font = open(text.c_str());
    if (!font)
        return nullptr;
    const int pixels = font_get_pixel_size(font);
    const int64_t inside = styleFieldClamp(*field, pixels);
    if (inside == pixels)
        return font;
    font_free(font);
    text = withPixelSize(info.get(), int(inside));
    return open(text.c_str());
}

// The larger size of the main and bold faces: a quarter more than theirs.
int largerPixels(int pixels) { return (pixels * 5 + 2) / 4; }

// A slant of about 11 degrees: the top of each glyph leans to the right
// by a fifth of its height over the baseline.
constexpr FT_Fixed SLANT = 0x10000 / 5;

void slantFont(Font *font)
{
    if (!font)
        return;
    FT_Matrix matrix = (font->draw_flags & FONTDRAW_MATRIX) ? font->matrix : FT_Matrix {0x10000, 0, 0, 0x10000};
    FT_Matrix shear {0x10000, SLANT, 0, 0x10000};
    FT_Matrix_Multiply(&shear, &matrix);
    font->matrix = matrix;
    font->draw_flags |= FONTDRAW_MATRIX;
}

// The faces made from the main, bold and gothic descriptions at the main
// font's size: larger text, the gothic face and slanted text.
void openFaceVariants(Style *style, FontSystem *readerFonts)
{
    if (!style->fontMain)
        return;
    const int pixels = font_get_pixel_size(style->fontMain);
    auto open = [readerFonts](const std::string &text, int size) {
        return vfont_open(readerFonts,
                          styleResolveFontText(styleFontTextWithPixels(text.c_str(), size).c_str()).c_str(), false);
    };
    style->fontLarge = open(style->fontmain, largerPixels(pixels));
    if (style->fontBold) {
        style->fontLargeBold = open(style->fontbold, largerPixels(font_get_pixel_size(style->fontBold)));
        if (vfont_same_face(style->fontLarge, style->fontLargeBold))
            vfont_set_synthetic_bold(style->fontLargeBold, true);
    }
    if (!style->fontgothic.empty())
        style->fontGothic = open(style->fontgothic, pixels);
    style->fontItalic = open(style->fontmain, pixels);
    slantFont(style->fontItalic);
}

} // namespace

std::string styleFontTextWithPixels(const char *text, int pixels)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text ? text : "");
    return withPixelSize(info.get(), pixels);
}

void styleCreateFonts(Style *style, const StyleFontEnv *env)
{
    styleFreeFonts(style);
    if (!env || !env->readerFonts)
        return;
    FontSystem *readerFonts = env->readerFonts;
    auto pageFont = [readerFonts](bool ruby) {
        return [readerFonts, ruby](const char *text) {
            return vfont_open(readerFonts, styleResolveFontText(text).c_str(), ruby);
        };
    };
    style->fontMain = openInRange(style, "fontmain", pageFont(false));
    style->fontBold = openInRange(style, "fontbold", pageFont(false));
    // A bold font that is the main face itself (as by default) would draw
    // bold text like any other: it is emboldened instead.
    if (vfont_same_face(style->fontMain, style->fontBold))
        vfont_set_synthetic_bold(style->fontBold, true);
    style->fontRuby = openInRange(style, "fontruby", pageFont(true));
    openFaceVariants(style, readerFonts);
    FontSystem *infoFonts = env->infoFonts ? env->infoFonts : env->readerFonts;
    style->fontInfo =
        openInRange(style, "fontinfo", [infoFonts](const char *text) { return font_open_text(infoFonts, text); });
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

bool styleHasJapaneseFont(const Style *style)
{
    const Font *font = style->fontMain;
    if (!font || !font->face)
        return false;
    // Hiragana, katakana and two common kanji: a Latin font or one with only
    // a few symbols from these blocks has not all of them.
    for (uint32_t cp : {0x3042u, 0x30A2u, 0x65E5u, 0x672Cu}) {
        if (FT_Get_Char_Index(font->face, cp) == 0)
            return false;
    }
    return true;
}

void styleFreeFonts(Style *style)
{
    for (Font **font : {&style->fontMain, &style->fontRuby, &style->fontBold, &style->fontInfo, &style->fontLarge,
                        &style->fontLargeBold, &style->fontGothic, &style->fontItalic}) {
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
