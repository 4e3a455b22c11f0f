/*
 * Builds the push button on the press protocol: button_setup installs BUTTON_ACTIONS together with
 * the draw and hint functions, and the protocol then calls back into the functions here. A click
 * ends in fire, which runs pressHook; the default hook sends NOTIFY_CHANGED. The variants reuse
 * button_setup and replace hint, draw or hook afterwards, so their own values must be set after
 * it.
 */
#include "toolkit/widgets/button.h"

#include <algorithm>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

void default_press(Button *b) { widget_notify(b, nullptr, NOTIFY_CHANGED, 0, 0); }

// Short texts get a fixed minimum size, longer ones a margin. At 96 dpi a text 40 wide gives 64,
// one 41 wide gives 65 and one 60 wide gives 70. Adding tw % 2 keeps the spare space even, so that
// the centred text has equal margins; the height does the same with th.
void button_hint(Widget *w)
{
    auto *b = static_cast<Button *>(w);
    int tw = b->label.width, th = b->label.height;
    int width, height;
    // Sizes designed at 96 dpi; the text's own size already follows the scale.
    if (b->style & BUTTON_STYLE_COMPACT_W)
        width = tw + theme_px(8);
    else
        width = tw > theme_px(53) ? tw + theme_px(10) : theme_px(64) + tw % 2;
    if (b->style & BUTTON_STYLE_COMPACT_H)
        height = th + theme_px(6);
    else
        height = th > theme_px(13) ? th + theme_px(8) : theme_px(22) + th % 2;
    // A compact button is at least as wide as it is high, so a very short text still gives a
    // square.
    if (b->style & BUTTON_STYLE_COMPACT_W)
        width = std::max(width, height);
    w->hintWidth = width;
    w->hintHeight = height;
}

void button_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<Button *>(w);
    bool enabled = widget_is_enabled(w);
    uint32_t flags = bit_if(button_drawn_pressed(b), BUTTON_PRESSED) |
                     bit_if(w->stateFlags & WIDGET_STATE_FOCUSED, BUTTON_FOCUSED) | bit_if(!enabled, BUTTON_DISABLED) |
                     bit_if(w->stateFlags & WIDGET_STATE_DEFAULT_BUTTON, BUTTON_DEFAULT);
    pixbuf_draw_button(pb, 0, 0, w->width, w->height, flags);
    // The pressed look moves the text one pixel right and down: in a height of 22 a label 13 high
    // starts at 4, pressed at 5.
    int d = button_drawn_pressed(b) ? 1 : 0;
    label_text_draw(&b->label, w, pb, d, (w->height - b->label.height) / 2 + d, w->width,
                    theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE), LABEL_ALIGN_CENTRE);
}

void fire(Button *b)
{
    if (b->pressHook)
        b->pressHook(b);
}

bool acts_at_once(AbstractButton *ab)
{
    auto *b = static_cast<Button *>(ab);
    if (!(b->style & BUTTON_STYLE_ON_PRESS))
        return false;
    // The hook runs on the press itself; returning true keeps the protocol from starting a press,
    // so press_ended does not fire it again.
    fire(b);
    return true;
}

void press_started(AbstractButton *ab)
{
    auto *b = static_cast<Button *>(ab);
    b->state = BUTTON_STATE_DRAWN_PRESSED;
    widget_redraw(b);
}

// The action happens on release; focus loss only cancels.
void press_ended(AbstractButton *ab, bool released)
{
    auto *b = static_cast<Button *>(ab);
    // State and redraw come before fire, so the hook already finds the button no longer drawn as
    // pressed.
    b->state = 0;
    widget_redraw(b);
    if (released)
        fire(b);
}

constexpr AbstractButtonActions BUTTON_ACTIONS = {abstract_button_is_space_or_return, acts_at_once, press_started,
                                                  press_ended};

} // namespace

void button_setup(Button *b, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style, const char *text)
{
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    b->pressHook = default_press;
    abstract_button_init(b, &BUTTON_ACTIONS);
    // Return is one of the press keys in BUTTON_ACTIONS, so the button also has to ask for it.
    b->keyWishes |= WIDGET_WANT_RETURN;
    b->onDraw = button_draw;
    b->onCalcHint = button_hint;
    label_text_set(&b->label, b, text, style & BUTTON_STYLE_OWN_TEXT);
}

Button *button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                   const char *text)
{
    return button_create<Button>(parent, WIDGET_KIND_BUTTON, id, layout_flags, packed_margins, style, text);
}

void button_set_text(Button *b, const char *text)
{
    // The label is set first, because button_hint computes the new size from its width and height.
    label_text_set(&b->label, b, text, b->style & BUTTON_STYLE_OWN_TEXT);
    widget_hint_changed(b);
}

void button_set_press_hook(Button *b, void (*hook)(Button *)) { b->pressHook = hook ? hook : default_press; }
