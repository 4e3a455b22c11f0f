#include "toolkit/widgets/button.h"

#include <algorithm>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"

namespace {

const uint32_t KEYSYM_SPACE = 0x20, KEYSYM_KP_SPACE = 0xff80;

bool is_press_key(uint32_t k)
{
    return k == KEYSYM_SPACE || k == KEYSYM_KP_SPACE || k == KEYSYM_RETURN || k == KEYSYM_KP_ENTER;
}

void default_press(Button *b) { widget_notify(b, nullptr, NOTIFY_CHANGED, 0, 0); }

void button_destroy(Widget *w) { label_text_free(&static_cast<Button *>(w)->label); }

void button_hint(Widget *w)
{
    auto *b = static_cast<Button *>(w);
    int tw = b->label.width, th = b->label.height;
    int width, height;
    if (b->style & BUTTON_STYLE_COMPACT_W)
        width = tw + 8;
    else
        width = tw > 53 ? tw + 10 : 64 + tw % 2;
    if (b->style & BUTTON_STYLE_COMPACT_H)
        height = th + 6;
    else
        height = th > 13 ? th + 8 : 22 + th % 2;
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
    int d = button_drawn_pressed(b) ? 1 : 0;
    label_text_draw(&b->label, w, pb, d, (w->height - b->label.height) / 2 + d, w->width,
                    theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE), LABEL_ALIGN_CENTRE);
}

void end_press(Button *b, bool fire)
{
    if (widget_get_grab() == b)
        widget_ungrab_pointer();
    b->state = 0;
    b->pressKey = -1;
    widget_redraw(b);
    if (fire && b->pressHook)
        b->pressHook(b);
}

int button_event(Widget *w, Event *ev)
{
    auto *b = static_cast<Button *>(w);
    switch (ev->type) {
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !(b->state & BUTTON_STATE_PRESSING)) {
            widget_set_focus_redraw(w);
            if (b->style & BUTTON_STYLE_ON_PRESS) {
                if (b->pressHook)
                    b->pressHook(b);
                return 1;
            }
            widget_grab_pointer(w);
            b->state = BUTTON_STATE_PRESSING | BUTTON_STATE_DRAWN_PRESSED;
            b->pressKey = -1;
            widget_redraw(w);
            return 1;
        }
        if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && (b->state & BUTTON_STATE_PRESSING) && b->pressKey == -1) {
            end_press(b, true);
            return 1;
        }
        return 0;
    }
    case EVENT_KEY_PRESS: {
        auto *k = static_cast<EventKey *>(ev);
        if (is_press_key(k->key) && !(b->state & BUTTON_STATE_PRESSING)) {
            if (b->style & BUTTON_STYLE_ON_PRESS) {
                if (b->pressHook)
                    b->pressHook(b);
                return 1;
            }
            b->state = BUTTON_STATE_PRESSING | BUTTON_STATE_DRAWN_PRESSED;
            b->pressKey = static_cast<int>(k->key);
            widget_redraw(w);
            return 1;
        }
        return widget_move_focus_by_arrow(w, k->key) ? 1 : 0;
    }
    case EVENT_KEY_RELEASE: {
        auto *k = static_cast<EventKey *>(ev);
        if ((b->state & BUTTON_STATE_PRESSING) && b->pressKey >= 0 && static_cast<uint32_t>(b->pressKey) == k->key) {
            end_press(b, true);
            return 1;
        }
        return 0;
    }
    case EVENT_FOCUS:
        if (static_cast<EventFocus *>(ev)->lost && (b->state & BUTTON_STATE_PRESSING))
            end_press(b, false);
        widget_redraw(w);
        return 1;
    default: return 0;
    }
}

} // namespace

Button *button_new_sized(Widget *parent, uint32_t size, uint32_t kind, int id, uint32_t layout_flags,
                         uint32_t packed_margins, uint32_t style, const char *text)
{
    auto *b = static_cast<Button *>(widget_new_typed(parent, std::max<uint32_t>(size, sizeof(Button)), kind));
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    b->pressKey = -1;
    b->pressHook = default_press;
    b->stateFlags |= WIDGET_STATE_TAKE_FOCUS;
    b->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_KEY;
    b->keyWishes |= WIDGET_WANT_RETURN;
    b->onDestroy = button_destroy;
    b->onEvent = button_event;
    b->onDraw = button_draw;
    b->onCalcHint = button_hint;
    label_text_set(&b->label, b, text, style & BUTTON_STYLE_OWN_TEXT);
    return b;
}

Button *button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                   const char *text)
{
    return button_new_sized(parent, sizeof(Button), WIDGET_KIND_BUTTON, id, layout_flags, packed_margins, style, text);
}

void button_set_text(Button *b, const char *text)
{
    label_text_set(&b->label, b, text, b->style & BUTTON_STYLE_OWN_TEXT);
    widget_hint_changed(b);
}

void button_set_press_hook(Button *b, void (*hook)(Button *)) { b->pressHook = hook ? hook : default_press; }
