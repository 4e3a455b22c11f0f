// The font button: a push button that shows a font's short description and
// runs the font dialog; on OK it takes the choice and notifies its parent
// with NOTIFY_CHANGED.
#pragma once

#include <cstdint>

#include "toolkit/graphics/font_info.h"
#include "toolkit/widgets/button.h"

constexpr uint32_t WIDGET_KIND_FONT_BUTTON = 0x24;

struct FontButton : Button {
    static constexpr uint32_t KIND = WIDGET_KIND_FONT_BUTTON;
    FontInfo info {};     // released with the button
    uint32_t options = 0; // of the font dialog
    ~FontButton() { fontinfo_free(&info); }
};

// all_options: every part of the dialog; otherwise style, size and preview.
FontButton *font_button_new(Widget *parent, int id, bool all_options);
void font_button_set_text(FontButton *b, const char *description);
void font_button_get_text(const FontButton *b, Str *out);
void font_button_set_info(FontButton *b, const FontInfo *info);
void font_button_get_info(const FontButton *b, FontInfo *out);
