#include "toolkit/widgets/key_field.h"

#include <algorithm>

#include "toolkit/backend/accel.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"

namespace {

// Shift, Control, Caps Lock, Shift Lock, Meta, Alt, Super and Hyper keys:
// held for a combination, never a key of their own.
bool is_modifier_key(uint32_t keysym) { return keysym >= 0xffe1 && keysym <= 0xffee; }

void field_hint(Widget *w)
{
    w->hintWidth = theme_px(40);
    w->hintHeight = widget_font_height(w) + theme_px(6);
}

void field_draw(Widget *w, PixBuf *pb)
{
    auto *f = static_cast<KeyField *>(w);
    bool enabled = widget_is_enabled(w);
    bool focused = w->stateFlags & WIDGET_STATE_FOCUSED;
    pixbuf_box(pb, 0, 0, w->width, w->height,
               theme_pixel(!enabled  ? THEME_FRAME_DISABLE
                           : focused ? THEME_FRAME_FOCUS
                                     : THEME_FRAME));
    pixbuf_fill_box(pb, 1, 1, w->width - 2, w->height - 2,
                    theme_pixel(enabled ? THEME_FACE_TEXTBOX : THEME_FACE_DISABLE));
    int tw = widget_text_width(w, f->text.c_str(), static_cast<int64_t>(f->text.size()));
    int x = std::max(3, (w->width - tw) / 2), fh = widget_font_height(w);
    if (pixbuf_set_clip(pb, 3, 0, w->width - 6, w->height)) {
        widget_draw_text(w, pb, x, 3, f->text.c_str(), static_cast<int64_t>(f->text.size()),
                         theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE));
        if (focused) {
            pixbuf_set_xor_mode(pb);
            pixbuf_vline(pb, f->text.empty() ? w->width / 2 : x + tw, 3, fh, pixbuf_rgb_to_pixel(pb, 0xffffff));
            pixbuf_set_normal_mode(pb);
        }
        pixbuf_reset_clip(pb);
    }
}

int field_event(Widget *w, Event *ev)
{
    auto *f = static_cast<KeyField *>(w);
    switch (ev->type) {
    case EVENT_KEY_PRESS: {
        auto *k = static_cast<EventKey *>(ev);
        if (!k->key || is_modifier_key(k->key))
            return 1;
        if ((f->style & KEY_FIELD_RETURN_ENDS) && (k->key == KEYSYM_RETURN || k->key == KEYSYM_KP_ENTER)) {
            widget_notify(f, nullptr, KEY_FIELD_NOTIFY_RETURN, 0, 0);
            return 1;
        }
        uint32_t code = key_code_of_event(k);
        if (code == f->key)
            return 1;
        key_field_set(f, code);
        if (f->style & KEY_FIELD_NOTIFY)
            widget_notify(f, nullptr, KEY_FIELD_NOTIFY_CHANGED, code, 0);
        return 1;
    }
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        if (!pointer_is_press(p, MOUSE_BUTTON_LEFT))
            return 0;
        widget_set_focus_redraw(w);
        return 1;
    }
    case EVENT_FOCUS: widget_redraw(w); return 1;
    default: return 0;
    }
}

} // namespace

KeyField *key_field_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *f = widget_create<KeyField>(parent);
    if (!f)
        return nullptr;
    widget_setup(f, id, layout_flags, packed_margins);
    f->style = style;
    f->stateFlags |= WIDGET_STATE_TAKE_FOCUS;
    f->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_KEY;
    f->keyWishes = 0xff;
    f->onEvent = field_event;
    f->onDraw = field_draw;
    f->onCalcHint = field_hint;
    return f;
}

void key_field_set(KeyField *f, uint32_t key_code)
{
    f->key = key_code;
    f->text.clear();
    accel_key_text(f->text, key_code);
    widget_redraw(f);
}

uint32_t key_field_get(const KeyField *f) { return f->key; }
