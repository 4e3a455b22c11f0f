#include "toolkit/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

void default_hook(Slider *s, int pos, uint32_t flags) { widget_notify(s, nullptr, NOTIFY_CHANGED, pos, flags); }

bool vertical(const Slider *s) { return s->style & SLIDER_VERTICAL; }
int thickness(const Slider *s) { return theme_px((s->style & SLIDER_SMALL) ? 11 : 15); }
int inset(const Slider *s) { return theme_px((s->style & SLIDER_SMALL) ? 4 : 5); }
int length(const Slider *s) { return vertical(s) ? s->height : s->width; }

int round_div(int64_t a, int64_t b)
{
    return static_cast<int>(std::llround(static_cast<double>(a) / static_cast<double>(b)));
}

void slider_hint(Widget *w)
{
    auto *s = static_cast<Slider *>(w);
    int t = thickness(s);
    w->hintWidth = vertical(s) ? t : 2 * inset(s) + theme_px(20);
    w->hintHeight = vertical(s) ? 2 * inset(s) + theme_px(20) : t;
}

void slider_draw(Widget *w, PixBuf *pb)
{
    auto *s = static_cast<Slider *>(w);
    widget_draw_background(w, pb, nullptr);
    int e = inset(s), len = length(s), t = thickness(s);
    bool enabled = widget_is_enabled(w);
    uint32_t track = theme_pixel(enabled ? THEME_FRAME : THEME_FRAME_DISABLE);
    int rail = theme_px(3), across = (t - rail) / 2;
    int thumb = round_div(int64_t(s->pos - s->min) * (len - 2 * e - 1), s->max - s->min);
    uint32_t outline = (w->stateFlags & WIDGET_STATE_FOCUSED) ? theme_pixel(THEME_FRAME_FOCUS) : track;
    if (vertical(s)) {
        pixbuf_box(pb, across, e, rail, len - 2 * e, track);
        pixbuf_box(pb, 0, thumb, t, 2 * e + 1, outline);
        pixbuf_fill_box(pb, 1, thumb + 1, t - 2, 2 * e - 1, theme_pixel(THEME_FACE));
        pixbuf_hline(pb, 1, thumb + e, t - 2, outline);
    } else {
        pixbuf_box(pb, e, across, len - 2 * e, rail, track);
        pixbuf_box(pb, thumb, 0, 2 * e + 1, t, outline);
        pixbuf_fill_box(pb, thumb + 1, 1, 2 * e - 1, t - 2, theme_pixel(THEME_FACE));
        pixbuf_vline(pb, thumb + e, 1, t - 2, outline);
    }
}

bool set_and_report(Slider *s, int pos, uint32_t flags)
{
    bool changed = slider_set_pos(s, pos);
    if (changed && s->changeHook)
        s->changeHook(s, s->pos, flags | SLIDER_CHANGED);
    return changed;
}

int pointer_pos(const Slider *s, int along)
{
    bool small = s->style & SLIDER_SMALL;
    int d = std::max(length(s) - (small ? 9 : 11), 1);
    int p = std::clamp(along - (small ? 4 : 5), 0, d);
    return s->min + round_div(int64_t(s->max - s->min) * p, d);
}

void end_drag(Slider *s)
{
    s->dragging = false;
    if (widget_get_grab() == s)
        widget_ungrab_pointer();
    if (s->changeHook)
        s->changeHook(s, s->pos, SLIDER_DRAG_END | bit_if(s->pos != s->dragStartPos, SLIDER_CHANGED));
}

int slider_event(Widget *w, Event *ev)
{
    auto *s = static_cast<Slider *>(w);
    switch (ev->type) {
    case EVENT_KEY_PRESS: {
        uint32_t k = static_cast<EventKey *>(ev)->key;
        int to;
        if (k == 0xff50 || k == 0xff95)
            to = s->min;
        else if (k == 0xff57 || k == 0xff9c)
            to = s->max;
        else if ((!vertical(s) && (k == KEYSYM_LEFT || k == 0xff96)) ||
                 (vertical(s) && (k == KEYSYM_UP || k == 0xff97)))
            to = s->pos - 1;
        else if ((!vertical(s) && (k == KEYSYM_RIGHT || k == 0xff98)) ||
                 (vertical(s) && (k == KEYSYM_DOWN || k == 0xff99)))
            to = s->pos + 1;
        else
            return 0;
        set_and_report(s, to, SLIDER_KEY);
        return 1;
    }
    case EVENT_SCROLL: {
        auto *sc = static_cast<EventScroll *>(ev);
        int step = sc->horzStep ? sc->horzStep : (vertical(s) ? sc->vertStep : -sc->vertStep);
        set_and_report(s, s->pos + step, SLIDER_WHEEL);
        return 1;
    }
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        int along = vertical(s) ? p->y : p->x;
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !s->dragging) {
            if (along < 0 || along >= length(s))
                return 1;
            widget_set_focus_redraw(w);
            widget_grab_pointer(w);
            s->dragging = true;
            s->dragStartPos = s->pos;
            set_and_report(s, pointer_pos(s, along), SLIDER_DRAG_START);
            return 1;
        }
        if (p->action == PointerAction::MOTION && s->dragging) {
            set_and_report(s, pointer_pos(s, along), SLIDER_DRAG_MOVE);
            return 1;
        }
        if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && s->dragging) {
            end_drag(s);
            return 1;
        }
        return 0;
    }
    case EVENT_FOCUS:
        if (static_cast<EventFocus *>(ev)->lost && s->dragging)
            end_drag(s);
        widget_redraw(w);
        return 1;
    default: return 0;
    }
}

} // namespace

Slider *slider_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *s = widget_create<Slider>(parent);
    if (!s)
        return nullptr;
    widget_setup(s, id, layout_flags, packed_margins);
    s->style = style;
    s->min = 0;
    s->max = 100;
    s->changeHook = default_hook;
    s->stateFlags |= WIDGET_STATE_TAKE_FOCUS | WIDGET_STATE_KEY_REPEAT;
    s->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_SCROLL | EVENT_MASK_KEY;
    s->onEvent = slider_event;
    s->onDraw = slider_draw;
    s->onCalcHint = slider_hint;
    return s;
}

int slider_get_pos(const Slider *s) { return s->pos; }

void slider_set_status(Slider *s, int min, int max, int pos)
{
    s->min = min;
    s->max = std::max(max, min + 1);
    s->pos = std::clamp(pos, s->min, s->max);
    widget_redraw(s);
}

void slider_set_range(Slider *s, int min, int max) { slider_set_status(s, min, max, s->pos); }

bool slider_set_pos(Slider *s, int pos)
{
    pos = std::clamp(pos, s->min, s->max);
    if (pos == s->pos)
        return false;
    s->pos = pos;
    widget_redraw(s);
    return true;
}
