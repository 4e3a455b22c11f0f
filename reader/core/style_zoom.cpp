// Text size by steps, and keeping the page font sizes in styles.conf.
#include "reader/core/style_zoom.h"

#include <cmath>
#include <memory>
#include <vector>

#include "reader/core/style.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/graphics/font.h"

namespace {

constexpr const char *PAGE_FONT_KEYS[] = {"fontmain", "fontbold", "fontruby"};

struct IniFree {
    void operator()(IniReader *ini) const { ini_free(ini); }
};

int64_t clampedPixels(const char *key, double pixels)
{
    return styleFieldClamp(*styleFieldOf(key), std::llround(pixels));
}

// The size a page font is drawn at: the opened font's, or one in the same
// proportion to the main font as by default.
int openedPixels(const Font *font, int mainPixels, double defaultRatio)
{
    return font ? font_get_pixel_size(font) : int(std::lround(mainPixels * defaultRatio));
}

} // namespace

int styleZoomStep(int pixels, int direction)
{
    double next = pixels;
    if (direction > 0)
        next = std::max(pixels * 1.1, pixels + 1.0);
    else if (direction < 0)
        next = std::min(pixels / 1.1, pixels - 1.0);
    return int(clampedPixels("fontmain", next));
}

bool styleZoomPageFonts(Style *style, int pixels)
{
    const int main = styleMainPixelSize(style);
    const int target = int(clampedPixels("fontmain", pixels));
    if (target == main || main <= 0)
        return false;
    const double scale = double(target) / main;
    const int sizes[] = {target, int(clampedPixels("fontbold", openedPixels(style->fontBold, main, 1.0) * scale)),
                         int(clampedPixels("fontruby", openedPixels(style->fontRuby, main, 0.5) * scale))};
    for (size_t i = 0; i < std::size(PAGE_FONT_KEYS); i++) {
        std::string &text = styleFieldText(style, *styleFieldOf(PAGE_FONT_KEYS[i]));
        text = styleFontTextWithPixels(text.c_str(), sizes[i]);
    }
    return true;
}

bool styleSavePageFonts(const char *configDir, const Style *style)
{
    std::vector<std::unique_ptr<Style>> styles;
    int count = 0;
    std::unique_ptr<IniReader, IniFree> ini(stylesOpenRead(configDir, &count));
    // As the style list reads the file: the first missing group or group
    // without a name ends it.
    for (int i = 0; ini && i < count; i++) {
        if (!ini_select_group_number(ini.get(), i) || !ini_get_raw(ini.get(), "name", nullptr))
            break;
        styles.push_back(std::make_unique<Style>());
        styleReadGroup(ini.get(), styles.back().get());
    }
    ini.reset();
    Style *own = nullptr;
    for (const auto &s : styles)
        if (s->name == style->name && !own)
            own = s.get();
    if (!own) {
        styles.push_back(std::make_unique<Style>());
        own = styles.back().get();
        styleCopy(own, style);
    }
    for (const char *key : PAGE_FONT_KEYS) {
        const StyleField &f = *styleFieldOf(key);
        styleFieldText(own, f) = styleFieldText(style, f);
    }
    std::vector<const Style *> list;
    for (const auto &s : styles)
        list.push_back(s.get());
    return stylesWriteAll(configDir, list.data(), int(list.size()));
}
