#include <algorithm>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/scroll.h"

namespace {

bool shown(const ScrollBar *b) { return b && (b->stateFlags & WIDGET_STATE_VISIBLE); }
int frame(const ScrollArea *a) { return (a->style & SCROLL_AREA_FRAME) ? 1 : 0; }

void set_shown(ScrollBar *b, bool on)
{
    if (!b)
        return;
    if (on)
        b->stateFlags |= WIDGET_STATE_VISIBLE;
    else
        b->stateFlags &= ~WIDGET_STATE_VISIBLE;
}

void set_pages(ScrollArea *a)
{
    if (!a->content)
        return;
    int w = a->content->width, h = a->content->height;
    if (a->pageHook)
        a->pageHook(a, &w, &h);
    if (a->hbar)
        scroll_bar_set_page(a->hbar, w);
    if (a->vbar)
        scroll_bar_set_page(a->vbar, h);
}

void area_layout(Widget *w)
{
    const int T = scroll_bar_thickness();
    auto *a = static_cast<ScrollArea *>(w);
    scroll_area_update_bars(a);
    int f = frame(a);
    int iw = std::max(w->width - 2 * f, 1), ih = std::max(w->height - 2 * f, 1);
    bool hs = shown(a->hbar), vs = shown(a->vbar);
    int cw = iw - (vs ? T : 0), ch = ih - (hs ? T : 0);
    if (a->content)
        widget_set_geometry(a->content, f, f, cw, ch);
    if (a->hbar)
        widget_set_geometry(a->hbar, f, f + ih - T, iw - (vs ? T : 0), T);
    if (a->vbar)
        widget_set_geometry(a->vbar, f + iw - T, f, T, ih - (hs ? T : 0));
    set_pages(a);
}

void area_hint(Widget *w)
{
    auto *a = static_cast<ScrollArea *>(w);
    w->hintWidth = a->content ? widget_layout_hint(a->content, 0) + 2 * frame(a) : 4;
    w->hintHeight = a->content ? widget_layout_hint(a->content, 1) + 2 * frame(a) : 4;
}

void area_draw(Widget *w, PixBuf *pb)
{
    const int T = scroll_bar_thickness();
    auto *a = static_cast<ScrollArea *>(w);
    if (a->style & SCROLL_AREA_FRAME)
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME));
    if (shown(a->hbar) && shown(a->vbar)) {
        int f = frame(a);
        pixbuf_fill_box(pb, w->width - f - T, w->height - f - T, T, T, theme_pixel(THEME_FACE));
    }
}

int area_event(Widget *w, Event *ev)
{
    auto *a = static_cast<ScrollArea *>(w);
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        if ((n->sender == a->hbar || n->sender == a->vbar) && a->content) {
            widget_redraw(a->content);
            return 1;
        }
    }
    return 0;
}

ScrollBar *make_bar(ScrollArea *a, bool vertical)
{
    ScrollBar *b = scroll_bar_new(a, 0, 0, 0, bit_if(vertical, SCROLL_BAR_VERTICAL));
    if (!b)
        return nullptr;
    b->notifyMode = NOTIFY_MODE_PARENT;
    b->userValue = vertical ? 1 : 0;
    return b;
}

} // namespace

ScrollArea *scroll_area_new(Widget *parent, uint32_t size, uint32_t style)
{
    // A larger record is a plain-data tail of the caller's.
    auto *a = size <= sizeof(ScrollArea)
                  ? widget_create<ScrollArea>(parent)
                  : static_cast<ScrollArea *>(widget_new_typed(parent, size, WIDGET_KIND_SCROLL_AREA));
    if (!a)
        return nullptr;
    a->style = style;
    a->typeFlags |= WIDGET_TYPE_CONTAINER;
    if (style & SCROLL_AREA_H)
        a->hbar = make_bar(a, false);
    if (style & SCROLL_AREA_V)
        a->vbar = make_bar(a, true);
    a->minHintWidth = static_cast<uint16_t>(a->vbar ? 19 : 4);
    a->minHintHeight = static_cast<uint16_t>(a->hbar ? 19 : 4);
    a->onLayout = area_layout;
    a->onCalcHint = area_hint;
    a->onDraw = area_draw;
    a->onEvent = area_event;
    return a;
}

void scroll_area_set_content(ScrollArea *a, Widget *content)
{
    a->content = content;
    widget_hint_changed(a);
}

void scroll_area_set_h_status(ScrollArea *a, int min, int max, int page)
{
    if (a->hbar)
        scroll_bar_set_status(a->hbar, min, max, page);
}

void scroll_area_set_v_status(ScrollArea *a, int min, int max, int page)
{
    if (a->vbar)
        scroll_bar_set_status(a->vbar, min, max, page);
}

int scroll_area_get_h_pos(const ScrollArea *a) { return a->hbar ? a->hbar->pos : 0; }
int scroll_area_get_v_pos(const ScrollArea *a) { return a->vbar ? a->vbar->pos : 0; }

bool scroll_area_set_h_page(ScrollArea *a, int page) { return a->hbar && scroll_bar_set_page(a->hbar, page) == 2; }
bool scroll_area_set_v_page(ScrollArea *a, int page) { return a->vbar && scroll_bar_set_page(a->vbar, page) == 2; }

void scroll_area_show_bars(ScrollArea *a, int request)
{
    if (request < 0) {
        if (scroll_area_update_bars(a))
            widget_relayout_keep_hints(a);
        return;
    }
    bool changed = shown(a->hbar) != bool(request & 1) || shown(a->vbar) != bool(request & 2);
    set_shown(a->hbar, request & 1);
    set_shown(a->vbar, request & 2);
    if (changed)
        widget_relayout_keep_hints(a);
}

bool scroll_area_update_bars(ScrollArea *a)
{
    const int T = scroll_bar_thickness();
    int f = frame(a);
    int W = std::max(a->width - 2 * f, 1), H = std::max(a->height - 2 * f, 1);
    if (a->pageHook)
        a->pageHook(a, &W, &H);
    bool hreq = false, hcond = false, vreq = false, vcond = false;
    if (a->hbar) {
        int len = a->hbar->max - a->hbar->min;
        hreq = len > W || (a->style & SCROLL_AREA_ALWAYS_H);
        hcond = len > W - T;
    }
    if (a->vbar) {
        int len = a->vbar->max - a->vbar->min;
        vreq = len > H || (a->style & SCROLL_AREA_ALWAYS_V);
        vcond = len > H - T;
    }
    bool hs = hreq, vs = vreq;
    if (a->hbar && a->vbar) {
        hs = hreq || (hcond && vreq);
        vs = vreq || (vcond && hreq);
    }
    bool changed = (a->hbar && shown(a->hbar) != hs) || (a->vbar && shown(a->vbar) != vs);
    set_shown(a->hbar, hs);
    set_shown(a->vbar, vs);
    if (changed) {
        widget_redraw(a);
        if (a->style & SCROLL_AREA_NOTIFY_BARS)
            widget_notify(a, (a->style & SCROLL_AREA_NOTIFY_SELF) ? a : nullptr, NOTIFY_CHANGED,
                          (hs ? 1 : 0) | (vs ? 2 : 0), 0);
    }
    return changed;
}
