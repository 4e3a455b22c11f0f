#include "reader/ui/page_view.h"

#include "reader/core/layout_reader.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/ui/find_bar.h"
#include "reader/ui/main_window.h"
#include "reader/ui/page_selection.h"
#include "toolkit/backend/event.h"
#include "toolkit/graphics/image_draw.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

struct PageView : Widget {
    int requestWidth, requestHeight;
    PageSelection selection;
};

void drawBackground(Widget *w, PixBuf *pb, const Style *style)
{
    if (!style->bkgndImage) {
        pixbuf_fill_box(pb, 0, 0, w->width, w->height, pixbuf_rgb_to_pixel(pb, style->colbkgnd));
    } else if (style->flags & STYLE_TILE_BACKGROUND) {
        pixbuf_tile_image(pb, 0, 0, w->width, w->height, style->bkgndImage);
    } else {
        pixbuf_draw_image_scaled(pb, 0, 0, w->width, w->height, style->bkgndImage, 5);
    }
}

void pageViewDraw(Widget *w, PixBuf *pb)
{
    ReaderState *rs = readerState;
    if (!rs || rs->layoutInProgress || !rs->style)
        return;
    drawBackground(w, pb, rs->style);
    if (!rs->document || !rs->currentPage)
        return;
    // The find match and the selection on their boxes.
    TextSpan spans[2];
    size_t count = 0;
    count += findBarMatch(&spans[count]) ? 1 : 0;
    count += selectionSpan(static_cast<PageView *>(w)->selection, &spans[count]) ? 1 : 0;
    drawPageOrSpreadHighlighted(rs->pageList, pb, rs->currentPage, spans, count);
}

void pageViewHint(Widget *w)
{
    auto *v = static_cast<PageView *>(w);
    w->hintWidth = v->requestWidth;
    w->hintHeight = v->requestHeight;
}

int pageViewEvent(Widget *w, Event *ev)
{
    switch (ev->type) {
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        PageSelection &sel = static_cast<PageView *>(w)->selection;
        // The left button selects by dragging; its page action waits for a
        // release that ends a click.
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT)) {
            selectionPress(sel, p->x, p->y);
        } else if (p->action == PointerAction::MOTION) {
            if (selectionMotion(sel, p->x, p->y))
                redrawPage();
        } else if (pointer_is_release(p, MOUSE_BUTTON_LEFT)) {
            const bool hadSelection = sel.document != nullptr;
            if (selectionRelease(sel)) {
                if (hadSelection)
                    redrawPage();
                runButtonAction(pointerSlot(p->button));
            }
        } else if (p->action == PointerAction::PRESS || p->action == PointerAction::DOUBLE_CLICK) {
            runButtonAction(pointerSlot(p->button));
        }
        return 1;
    }
    case EVENT_SCROLL: {
        auto *s = static_cast<EventScroll *>(ev);
        runButtonAction(scrollSlot(s->horzStep, s->vertStep));
        return 1;
    }
    default: return widget_default_event(w, ev);
    }
}

} // namespace

PageSelection *pageViewSelection(Widget *view) { return view ? &static_cast<PageView *>(view)->selection : nullptr; }

int pointerSlot(int button)
{
    if (button == MOUSE_BUTTON_LEFT)
        return BUTTON_SLOT_LEFT;
    if (button == MOUSE_BUTTON_RIGHT)
        return BUTTON_SLOT_RIGHT;
    return BUTTON_SLOT_NONE;
}

int scrollSlot(int horzStep, int vertStep)
{
    if (vertStep < 0)
        return BUTTON_SLOT_WHEEL_UP;
    if (vertStep > 0)
        return BUTTON_SLOT_WHEEL_DOWN;
    if (horzStep < 0)
        return BUTTON_SLOT_WHEEL_LEFT;
    if (horzStep > 0)
        return BUTTON_SLOT_WHEEL_RIGHT;
    return BUTTON_SLOT_NONE;
}

void runButtonAction(int slot)
{
    if (!readerState || slot < 0 || slot >= READER_BUTTONS)
        return;
    switch (readerState->buttonActions[slot]) {
    case BUTTON_ACTION_NEXT_PAGE: movePage(MOVE_NEXT); break;
    case BUTTON_ACTION_PREV_PAGE: movePage(MOVE_PREV); break;
    default: break;
    }
}

Widget *createPageView(Widget *parent)
{
    auto *v = widget_new_record<PageView>(parent);
    if (!v)
        return nullptr;
    widget_setup(v, 0, LAYOUT_EXPAND_W | LAYOUT_EXPAND_H | LAYOUT_FILL, 0);
    v->requestWidth = v->requestHeight = 1;
    v->optionFlags |= WIDGET_OPT_NO_BACKGROUND;
    v->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_SCROLL;
    v->onDraw = pageViewDraw;
    v->onCalcHint = pageViewHint;
    v->onEvent = pageViewEvent;
    widget_hint_changed(v);
    return v;
}

void setPageViewRequest(Widget *view, int width, int height)
{
    auto *v = static_cast<PageView *>(view);
    v->requestWidth = width < 1 ? 1 : width;
    v->requestHeight = height < 1 ? 1 : height;
    // The containers above take their hints from it again.
    for (Widget *w = v; w; w = w->parent)
        widget_hint_changed(w);
}
