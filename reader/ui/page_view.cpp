/*
 * Shows the current page over the style's background and turns pointer and wheel input into
 * selection or page turns. Drawing and events both take the page's place from pageOriginInView, so
 * highlights and pointer positions agree. Input is mapped to a slot, and runButtonAction looks up
 * the action set for that slot in readerState. While readerState says a layout is running, drawing
 * uses pixels saved earlier by pageViewKeepPixels and leaves the page list alone.
 */
#include "reader/ui/page_view.h"

#include <memory>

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

struct PixBufFree {
    void operator()(PixBuf *pb) const { pixbuf_free(pb); }
};

// The record behind the Widget pointer that createPageView returns. Several functions here cast a
// Widget to it unchecked, so they must be given that widget or, where they test for it, null.
struct PageView : Widget {
    int requestWidth, requestHeight;
    PageSelection selection;
    // The pixels shown when the rest of a layout began: the view shows them
    // while it runs, since drawing a page would read the fonts and the page
    // list the layout is using.
    std::unique_ptr<PixBuf, PixBufFree> kept;
};

// Three cases: a plain colour without an image, a tiled image when the style's flag asks for it,
// otherwise the image scaled to the view.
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

// While a layout runs: the kept pixels, over the background where the view
// grew beyond them.
void drawKeptPixels(PageView *v, PixBuf *pb, const Style *style)
{
    const PixBuf *kept = v->kept.get();
    if (!kept)
        return;
    // A view that grew from 800 to 900 wide has 100 columns the copy does not cover; they get the
    // background instead of stale pixels.
    if (static_cast<uint32_t>(v->width) > kept->width || static_cast<uint32_t>(v->height) > kept->height)
        drawBackground(v, pb, style);
    pixbuf_blt(pb, 0, 0, kept, 0, 0, -1, -1);
}

void pageViewDraw(Widget *w, PixBuf *pb)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->style)
        return;
    // This test has to stay ahead of everything that reads the document, the current page or the
    // page list.
    if (rs->layoutInProgress) {
        drawKeptPixels(static_cast<PageView *>(w), pb, rs->style);
        return;
    }
    drawBackground(w, pb, rs->style);
    if (!rs->document || !rs->currentPage)
        return;
    int x = 0, y = 0;
    pageOriginInView(w, &x, &y);
    // The find match and the selection on their boxes.
    TextSpan spans[2];
    // count is also the next free slot: without a find match the selection goes into spans[0],
    // with one into spans[1].
    size_t count = 0;
    count += findBarMatch(&spans[count]) ? 1 : 0;
    count += selectionSpan(static_cast<PageView *>(w)->selection, &spans[count]) ? 1 : 0;
    PixBufPoint origin {};
    // The page is drawn relative to its own corner, so the origin moves there for the call. The
    // old origin is kept and put back, since pb belongs to the caller.
    pixbuf_set_origin(pb, pb->origin_x + x, pb->origin_y + y, &origin);
    drawPageOrSpreadHighlighted(rs->pageList, pb, rs->currentPage, spans, count);
    pixbuf_set_origin(pb, origin.x, origin.y, nullptr);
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
        // Selection works in page pixels; the page may sit off the view's corner.
        int originX = 0, originY = 0;
        pageOriginInView(w, &originX, &originY);
        // The left button selects by dragging; its page action waits for a
        // release that ends a click.
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT)) {
            // The inverse of the shift made when drawing: with the page 100 pixels into the view,
            // a pointer at x 150 is at x 50 on the page.
            selectionPress(sel, p->x - originX, p->y - originY);
        } else if (p->action == PointerAction::MOTION) {
            if (selectionMotion(sel, p->x - originX, p->y - originY))
                redrawPage();
        } else if (pointer_is_release(p, MOUSE_BUTTON_LEFT)) {
            // Read before selectionRelease, which clears document on a click. The redraw then
            // removes the old highlight even when the action turns no page.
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

// Call it before the layout starts, while the window image still holds the page. Without an image
// or with an empty view it returns and leaves an earlier copy in place; when the new pixbuf cannot
// be made there is no copy, and drawKeptPixels draws nothing.
void pageViewKeepPixels(Widget *view)
{
    auto *v = static_cast<PageView *>(view);
    const PixBuf *image = view && view->window ? view->window->image : nullptr;
    if (!image || view->width < 1 || view->height < 1)
        return;
    v->kept.reset(
        pixbuf_new_format(static_cast<uint32_t>(view->width), static_cast<uint32_t>(view->height), 0, &image->format));
    // The source corner is the view's position in the window, corrected by the image's current
    // origin.
    if (v->kept)
        pixbuf_blt(v->kept.get(), 0, 0, image, view->absX - image->origin_x, view->absY - image->origin_y, view->width,
                   view->height);
}

void pageViewDropPixels(Widget *view)
{
    if (view)
        static_cast<PageView *>(view)->kept.reset();
}

PageSelection *pageViewSelection(Widget *view) { return view ? &static_cast<PageView *>(view)->selection : nullptr; }

// A page 800 wide in a view of 1000 gets x 100. A page 1000 wide in a view of 800 gets x -200,
// which hides its left 200 pixels; a page too high gets y 0 and loses its bottom.
void pageOffsetInView(int viewWidth, int viewHeight, int pageWidth, int pageHeight, int *x, int *y)
{
    *x = pageWidth <= viewWidth ? (viewWidth - pageWidth) / 2 : viewWidth - pageWidth;
    *y = pageHeight <= viewHeight ? (viewHeight - pageHeight) / 2 : 0;
}

// Gives 0, 0 when there is no view, state or style, so callers can use the result untested.
void pageOriginInView(const Widget *view, int *x, int *y)
{
    *x = *y = 0;
    const ReaderState *rs = readerState;
    if (!view || !rs || !rs->style)
        return;
    int pageWidth = 0, pageHeight = 0;
    stylePageSize(rs->style, &pageWidth, &pageHeight);
    pageOffsetInView(view->width, view->height, pageWidth, pageHeight, x, y);
}

int pointerSlot(int button)
{
    if (button == MOUSE_BUTTON_LEFT)
        return BUTTON_SLOT_LEFT;
    if (button == MOUSE_BUTTON_RIGHT)
        return BUTTON_SLOT_RIGHT;
    return BUTTON_SLOT_NONE;
}

// The vertical step is tested first and wins: horzStep -1 with vertStep 2 is wheel down, and
// horzStep counts only when vertStep is 0.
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
    // BUTTON_SLOT_NONE is -1 and ends here, so callers pass the result of pointerSlot or
    // scrollSlot on unchecked.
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
    // pageViewDraw paints the whole background itself.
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
