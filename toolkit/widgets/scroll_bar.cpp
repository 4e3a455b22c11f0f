#include <algorithm>
#include <cmath>

#include "toolkit/backend/loop.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/scroll.h"

namespace {

const int DRAG_TIMER = 0;

int iround(double v) { return static_cast<int>(std::lround(v)); }
bool vertical(const ScrollBar *b) { return b->style & SCROLL_BAR_VERTICAL; }
int track(const ScrollBar *b) { return vertical(b) ? b->height : b->width; }
int range(const ScrollBar *b) { return std::max(b->max - b->min - b->page, 0); }

void default_hook(ScrollBar *b, int pos, uint32_t flags) { widget_notify(b, nullptr, NOTIFY_CHANGED, pos, flags); }

void report(ScrollBar *b, uint32_t flags)
{
    if (b->pos != b->reportedPos)
        flags |= SCROLL_CHANGED;
    b->reportedPos = b->pos;
    if (b->changeHook)
        b->changeHook(b, b->pos, flags);
}

void bar_hint(Widget *w) { w->hintWidth = w->hintHeight = scroll_bar_thickness(); }

void bar_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<ScrollBar *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_SCROLLBAR_FACE));
    int start, len;
    if (!scroll_bar_thumb(b, &start, &len))
        return;
    if (vertical(b)) {
        pixbuf_vline(pb, 0, 0, w->height, theme_pixel(THEME_FRAME));
        pixbuf_fill_box(pb, 1, start, w->width - 1, len, theme_pixel(THEME_SCROLLBAR_GRIP));
    } else {
        pixbuf_hline(pb, 0, 0, w->width, theme_pixel(THEME_FRAME));
        pixbuf_fill_box(pb, start, 1, len, w->height - 1, theme_pixel(THEME_SCROLLBAR_GRIP));
    }
}

void end_drag(ScrollBar *b)
{
    b->dragging = false;
    if (widget_get_grab() == b)
        widget_ungrab_pointer();
    bool pending = timer_remove(b, DRAG_TIMER);
    uint32_t flags = SCROLL_DRAG_END | bit_if(pending, SCROLL_CHANGED);
    report(b, flags);
}

int bar_event(Widget *w, Event *ev)
{
    auto *b = static_cast<ScrollBar *>(w);
    int start, len;
    switch (ev->type) {
    case EVENT_POINTER: {
        if (!scroll_bar_thumb(b, &start, &len))
            return 1;
        auto *p = static_cast<EventPointer *>(ev);
        int at = vertical(b) ? p->y : p->x;
        int room = std::max(track(b) - len, 1);
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !b->dragging) {
            if (at < start || at >= start + len) {
                scroll_bar_set_pos(b, iround(double(at - len / 2) / room * range(b)) + b->min);
                b->dragOffset = len / 2;
            } else
                b->dragOffset = at - start;
            b->dragging = true;
            widget_grab_pointer(w);
            report(b, SCROLL_DRAG_START);
            return 1;
        }
        if (p->action == PointerAction::MOTION && b->dragging) {
            if (scroll_bar_set_pos(b, b->min + iround(double(at - b->dragOffset) * range(b) / room)))
                timer_add_if_absent(b, DRAG_TIMER, 20, nullptr);
            return 1;
        }
        if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && b->dragging) {
            end_drag(b);
            return 1;
        }
        return 0;
    }
    case EVENT_TIMER:
        timer_remove(b, DRAG_TIMER);
        report(b, SCROLL_DRAG_MOVE);
        return 1;
    case EVENT_FOCUS:
        if (static_cast<EventFocus *>(ev)->lost && b->dragging)
            end_drag(b);
        return 1;
    default: return 0;
    }
}

} // namespace

int scroll_bar_thickness() { return theme_px(SCROLL_BAR_THICKNESS); }

ScrollBar *scroll_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *b = widget_create<ScrollBar>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    b->max = b->page = 1;
    b->changeHook = default_hook;
    b->eventMask |= EVENT_MASK_POINTER;
    b->onEvent = bar_event;
    b->onDraw = bar_draw;
    b->onCalcHint = bar_hint;
    return b;
}

bool scroll_bar_thumb(const ScrollBar *b, int *start, int *length)
{
    int r = range(b);
    if (r <= 0)
        return false;
    int t = track(b);
    int len = std::max(8, iround(double(b->page) * t / (b->max - b->min)));
    len = std::min(len, t);
    *length = len;
    *start = std::clamp(iround(double(b->pos - b->min) * (t - len) / r), 0, t - len);
    return true;
}

void scroll_bar_set_status(ScrollBar *b, int min, int max, int page)
{
    b->min = min;
    b->max = std::max(max, min + 1);
    b->page = page <= 0 || page > b->max - b->min ? b->max - b->min : page;
    b->pos = std::clamp(b->pos, b->min, b->max - b->page);
    widget_redraw(b);
}

int scroll_bar_set_page(ScrollBar *b, int page)
{
    int p = page <= 0 || page > b->max - b->min ? b->max - b->min : page;
    if (p == b->page)
        return 0;
    b->page = p;
    int pos = std::clamp(b->pos, b->min, b->max - b->page);
    bool clamped = pos != b->pos;
    b->pos = pos;
    widget_redraw(b);
    return clamped ? 2 : 1;
}

bool scroll_bar_set_pos(ScrollBar *b, int pos)
{
    pos = std::clamp(pos, b->min, b->max - b->page);
    if (pos == b->pos)
        return false;
    b->pos = pos;
    widget_redraw(b);
    return true;
}

bool scroll_bar_to_end(ScrollBar *b) { return scroll_bar_set_pos(b, b->max - b->page); }

int scroll_bar_get_pos(const ScrollBar *b) { return b->pos; }
