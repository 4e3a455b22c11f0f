// The font dialog's preview: a sunken box with a sample text in the chosen
// font, in a horizontal line and down a vertical column.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/widgets/widget_tree.h"

struct Font;
struct FontInfo;

constexpr uint32_t WIDGET_KIND_FONT_PREVIEW = 0x1d0;

struct FontPreview : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_FONT_PREVIEW;
    std::string text;
    Font *horizontal = nullptr; // owned; none when the choice does not open
    Font *vertical = nullptr;   // owned; none without vertical data
    ~FontPreview();
};

// 55 pixels tall, as wide as its place.
FontPreview *font_preview_new(Widget *parent, int id, const char *text);
// reopen: open the fonts anew (family, style, size, file changed); otherwise
// only apply the rendering options of info to them.
void font_preview_set(FontPreview *p, const FontInfo *info, bool reopen);
