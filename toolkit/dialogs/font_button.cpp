/*
 * Keeps a font description in a push button and lets the user change it in the modal font dialog
 * that the press hook opens. Every change to the description ends in show_label, so the caption
 * follows it. Only an accepted dialog notifies the parent; the two setters change the button
 * silently.
 */
#include "toolkit/dialogs/font_button.h"

#include "toolkit/dialogs/font_dialog.h"

namespace {

constexpr uint32_t ALL_OPTIONS = 0xff;
constexpr uint32_t SHORT_OPTIONS = FONT_DIALOG_STYLE | FONT_DIALOG_SIZE | FONT_DIALOG_PREVIEW;

void show_label(FontButton *b)
{
    Str text {};
    fontinfo_get_display_text(&b->info, &text);
    button_set_text(b, text.c_str());
    str_free(&text);
}

void run_dialog(Button *bb)
{
    auto *b = static_cast<FontButton *>(bb);
    // A cancelled dialog returns false with info untouched, so neither the label nor the parent
    // needs an update.
    if (!font_dialog_run(b->window, b->options, &b->info))
        return;
    show_label(b);
    widget_notify(b, nullptr, NOTIFY_CHANGED, 0, 0);
}

} // namespace

FontButton *font_button_new(Widget *parent, int id, bool all_options)
{
    auto *b = button_create<FontButton>(parent, WIDGET_KIND_FONT_BUTTON, id, 0, 0, BUTTON_STYLE_OWN_TEXT, "");
    if (!b)
        return nullptr;
    b->options = all_options ? ALL_OPTIONS : SHORT_OPTIONS;
    button_set_press_hook(b, run_dialog);
    show_label(b);
    return b;
}

void font_button_set_text(FontButton *b, const char *description)
{
    fontinfo_set_text(&b->info, description);
    show_label(b);
}

void font_button_get_text(const FontButton *b, Str *out) { fontinfo_get_text(&b->info, out); }

void font_button_set_info(FontButton *b, const FontInfo *info)
{
    fontinfo_free(&b->info);
    fontinfo_copy(&b->info, info);
    show_label(b);
}

void font_button_get_info(const FontButton *b, FontInfo *out)
{
    // The old contents of out are released first, so out must already hold a valid description,
    // empty or filled.
    fontinfo_free(out);
    fontinfo_copy(out, &b->info);
}
