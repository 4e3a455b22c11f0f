/*
 * Keeps the tree of widgets below the application's root widget, from linking a zeroed record to
 * freeing it, and paints the windows in it. Redraw requests only set flags and grow an update
 * rectangle per window; app_draw_and_copy later draws the flagged widgets into the window images
 * and hands the rectangles to the backend. Destruction has two passes, handlers first and frees
 * after, and APP_DESTROYING in g_app makes nested calls leave the freeing to the outermost one.
 * Windows are widgets directly under the root whose platform side is reached through g_app->ops,
 * so g_app, its ops and its root must be set up before a window is made.
 */
#include "toolkit/backend/widget_core.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/event_routing.h"
#include "toolkit/backend/loop.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"

namespace {

// Leaves a trail of WIDGET_INT_HINT_DESCENDANT from the root down to w, so that a later pass can
// find the widget by following flagged branches only.
void mark_hint_up(Widget *w)
{
    w->internalFlags |= WIDGET_INT_HINT | WIDGET_INT_HINT_DESCENDANT;
    for (Widget *p = w->parent; p; p = p->parent)
        p->internalFlags |= WIDGET_INT_HINT_DESCENDANT;
}

// The neighbours, or the parent's end pointers where there is no neighbour, are joined around w. A
// widget without a parent has no siblings to fix and is left as it is.
void unlink(Widget *w)
{
    Widget *p = w->parent;
    if (!p)
        return;
    if (w->prev)
        w->prev->next = w->next;
    else
        p->firstChild = w->next;
    if (w->next)
        w->next->prev = w->prev;
    else
        p->lastChild = w->prev;
    w->prev = w->next = w->parent = nullptr;
}

// Release what one widget holds in the toolkit and free its record.
void free_one(Widget *w)
{
    App *app = g_app;
    Window *win = w->window;
    // From here on each pointer to w held by its window or by App is cleared before the record
    // goes, since a stale one would be followed by the next event or focus change. w->window is
    // still readable because free_subtree frees children before their window.
    if (win && win->focusWidget == w) {
        win->focusWidget = nullptr;
        w->stateFlags &= ~WIDGET_STATE_FOCUSED;
    }
    if (win && win->rememberedFocus == w)
        win->rememberedFocus = nullptr;
    timer_remove_widget(w);
    if (w->typeFlags & WIDGET_TYPE_WINDOW) {
        auto *tw = static_cast<Window *>(w);
        pixbuf_free(tw->image);
        tw->image = nullptr;
        // The backend record exists as soon as window_alloc succeeds, so window_destroy also runs
        // for a window whose window_create failed.
        if (tw->backend) {
            app->ops.window_destroy(tw);
            free(tw->backend);
            tw->backend = nullptr;
        }
        if (app->activeWindow == tw)
            app->activeWindow = nullptr;
        if (app->windowUnderPointer == tw)
            app->windowUnderPointer = nullptr;
        if (app->lastPress.window == tw)
            app->lastPress.window = nullptr;
    }
    event_queue_remove_widget(w);
    if (app->grabWidget == w)
        app->grabWidget = nullptr;
    if (app->widgetUnderPointer == w)
        app->widgetUnderPointer = nullptr;
    if (app->widgetUnderPointerAtGrab == w)
        app->widgetUnderPointerAtGrab = nullptr;
    // The chain is singly linked. Walking it by the address of each link lets the head and a
    // middle entry be cut out in the same way.
    if (w->internalFlags & WIDGET_INT_IN_UPDATE_CHAIN) {
        for (Widget **pp = &app->pendingUpdates; *pp; pp = &(*pp)->updateNext)
            if (*pp == w) {
                *pp = w->updateNext;
                break;
            }
    }
    if (w->ownedCursor && app->ops.cursor_free)
        app->ops.cursor_free(w->ownedCursor);
    unlink(w);
    if (w->releaseRecord)
        w->releaseRecord(w);
    else
        free(w);
}

// Children go first because free_one of a child still reads its window. free_one unlinks the
// widget from its parent, so firstChild moves on each round and the loop ends.
void free_subtree(Widget *w)
{
    while (w->firstChild)
        free_subtree(w->firstChild);
    free_one(w);
}

// Free every subtree whose destroy handlers have run.
void free_destroyed(Widget *w)
{
    Widget *c = w->firstChild;
    while (c) {
        // Read before the child may be freed together with its links.
        Widget *next = c->next;
        // This test comes before the pending one because the widget passed to widget_destroy
        // carries both flags and must be freed whole, not merely searched.
        if (c->internalFlags & WIDGET_INT_DESTROYED)
            free_subtree(c);
        else if (c->internalFlags & WIDGET_INT_DESTROY_PENDING)
            free_destroyed(c);
        c = next;
    }
    // The survivors on the path lose the mark, so the next destroy starts with clean ancestors.
    w->internalFlags &= ~WIDGET_INT_DESTROY_PENDING;
}

// Draws parents before children and earlier siblings before later ones, so later siblings end up
// on top. A hidden widget returns with its marks untouched, and they stay for a pass in which it
// is visible.
void draw_tree(Widget *w, int vx1, int vy1, int vx2, int vy2)
{
    // (vx1..vy2) is the part of the window the ancestors leave visible.
    if (!(w->stateFlags & WIDGET_STATE_VISIBLE))
        return;
    // Corners are inclusive. A widget at absX 10 with width 20 covers 10 to 29; under a parent
    // visible up to 24 it is clipped to 10 to 24, and its children inherit that limit.
    int x1 = std::max(vx1, w->absX), y1 = std::max(vy1, w->absY);
    int x2 = std::min(vx2, w->absX + w->width - 1), y2 = std::min(vy2, w->absY + w->height - 1);
    if (w->internalFlags & WIDGET_INT_DRAW) {
        // Cleared before onDraw runs, so a redraw the handler asks for is kept for the next pass.
        // It is also cleared when the widget is clipped away entirely.
        w->internalFlags &= ~WIDGET_INT_DRAW;
        PixBuf *pb = w->window ? w->window->image : nullptr;
        Rect r {x1, y1, x2, y2};
        if (x1 <= x2 && y1 <= y2 && w->onDraw && pb && pixbuf_set_base_clip(pb, &r)) {
            pixbuf_set_origin(pb, w->absX, w->absY, nullptr);
            w->onDraw(w, pb);
            // The clip and origin belong to the image all widgets of the window share, so they are
            // reset before the next widget draws.
            pixbuf_set_base_clip(pb, nullptr);
            pixbuf_set_origin(pb, 0, 0, nullptr);
        }
    }
    if (!(w->internalFlags & WIDGET_INT_DRAW_DESCENDANT))
        return;
    w->internalFlags &= ~WIDGET_INT_DRAW_DESCENDANT;
    for (Widget *c = w->firstChild; c; c = c->next)
        draw_tree(c, x1, y1, x2, y2);
}

Widget *hit(Widget *w, int x, int y)
{
    // Goes from the last child back, the reverse of the drawing order, so of two overlapping
    // siblings the one drawn on top is found.
    for (Widget *c = w->lastChild; c; c = c->prev) {
        if (!(c->stateFlags & WIDGET_STATE_VISIBLE))
            continue;
        if (x >= c->absX && y >= c->absY && x < c->absX + c->width && y < c->absY + c->height)
            return hit(c, x, y);
    }
    return w;
}

// Windows fill their background with the face colour.
void window_draw_background(Widget *, PixBuf *pb, const WidgetRect *r)
{
    pixbuf_fill_box(pb, r->x1, r->y1, r->x2 - r->x1 + 1, r->y2 - r->y1 + 1,
                    pixbuf_rgb_to_pixel(pb, theme_rgb(THEME_FACE)));
}

// A plain-data record of at least a Window's size.
Window *calloc_window(uint32_t *size)
{
    *size = std::max<uint32_t>(*size, sizeof(Window));
    return static_cast<Window *>(calloc(1, *size));
}

// Common part of windows, dialogs and popups: links the record under the root, makes it its own
// window and gives it a backend record and a 1x1 image. The window starts hidden and appears only
// through window_show. After a failure the record has already been released, so callers must not
// touch it again.
Window *new_toplevel(Window *win, uint32_t size, void (*release)(Widget *), uint32_t type)
{
    if (!win)
        return nullptr;
    widget_place(win, nullptr, size, release);
    win->window = win;
    win->onDrawBackground = window_draw_background;
    win->typeFlags |= WIDGET_TYPE_CONTAINER | WIDGET_TYPE_WINDOW | type;
    win->stateFlags &= ~WIDGET_STATE_VISIBLE;
    win->notifyMode = NOTIFY_MODE_SELF;
    win->winWidth = win->winHeight = 1;
    App *app = g_app;
    if (!app->ops.window_alloc(&win->backend) || !(win->image = app->ops.image_create(1, 1))) {
        // Frees through release, or free when there is none, along with whatever part of the
        // backend and image was made.
        widget_destroy(win);
        return nullptr;
    }
    return win;
}

// Ends the popup when it loses focus or on an Escape press not flagged as grabbed. Returning 1
// reports the event as handled; everything else gives 0.
int popup_default_event(Widget *w, Event *ev)
{
    auto *win = static_cast<Window *>(w);
    bool end = false;
    if (ev->type == EVENT_FOCUS && static_cast<EventFocus *>(ev)->lost)
        end = true;
    if (ev->type == EVENT_KEY_PRESS) {
        auto *k = static_cast<EventKey *>(ev);
        end = k->key == KEYSYM_ESCAPE && !k->grabbed;
    }
    if (!end)
        return 0;
    popup_end(win, POPUP_END_CANCELLED);
    return 1;
}

} // namespace

Widget *widget_new(Widget *parent, uint32_t size)
{
    // A caller may pass 0 or a size too small for the base part and still gets a whole Widget.
    size = std::max<uint32_t>(size, sizeof(Widget));
    auto *w = static_cast<Widget *>(calloc(1, size));
    if (!w)
        return nullptr;
    return widget_place(w, parent, size, nullptr);
}

// Expects a zeroed record and sets only the fields whose defaults are not zero. The widget becomes
// the last child, which puts it on top of its siblings.
Widget *widget_place(Widget *w, Widget *parent, uint32_t size, void (*release)(Widget *))
{
    w->recordSize = size;
    w->releaseRecord = release;
    w->stateFlags = WIDGET_STATE_VISIBLE | WIDGET_STATE_ENABLED;
    w->hintWidth = w->hintHeight = 1;
    w->width = w->height = 1;
    w->onEvent = widget_default_event;
    // The marker is the pointer value 1 and must be replaced before anything reads through parent.
    if (parent == WIDGET_NO_PARENT)
        parent = nullptr;
    else if (!parent)
        parent = g_app->rootWidget;
    if (parent) {
        w->parent = parent;
        // A child of the root belongs to no window until new_toplevel makes
        // it a window of its own.
        w->window = parent == g_app->rootWidget ? nullptr : parent->window;
        w->prev = parent->lastChild;
        if (parent->lastChild)
            parent->lastChild->next = w;
        else
            parent->firstChild = w;
        parent->lastChild = w;
        // The new widget starts at its parent's corner, as its own x and y are still 0. Windows
        // count from their own corner, so children of the root get 0.
        w->absX = parent->absX;
        w->absY = parent->absY;
        if (parent == g_app->rootWidget)
            w->absX = w->absY = 0;
    }
    mark_hint_up(w);
    return w;
}

// A close request that reaches this default handler ends the main loop; a window that should
// merely go away needs its own onEvent.
int widget_default_event(Widget *, Event *ev)
{
    if (ev->type != EVENT_CLOSE)
        return 0;
    loop_quit();
    return 1;
}

// Marks the path up to the top, runs the onDestroy handlers parent before child, then frees. No
// record is freed while handlers run, so a handler may still read its parent, siblings and
// children, and may destroy further widgets.
void widget_destroy(Widget *w)
{
    if (!w)
        return;
    App *app = g_app;
    bool outer = !(app->flags & APP_DESTROYING);
    app->flags |= APP_DESTROYING;
    for (Widget *p = w; p; p = p->parent)
        p->internalFlags |= WIDGET_INT_DESTROY_PENDING;
    for (Widget *c = w; c; c = widget_next_in(c, w)) {
        // Skips widgets whose handler a nested call has already run, so onDestroy runs once per
        // widget.
        if (c->internalFlags & WIDGET_INT_DESTROYED)
            continue;
        c->internalFlags |= WIDGET_INT_DESTROYED;
        if (c->onDestroy)
            c->onDestroy(c);
    }
    // A nested call stops here. The pending marks it left on its ancestors lead the outer call's
    // walk to its widgets.
    if (!outer)
        return;
    app->flags &= ~APP_DESTROYING;
    Widget *top = w;
    while (top->parent)
        top = top->parent;
    // Without a parent there is no surviving tree to search. Otherwise the walk starts at the top,
    // so it also collects widgets that handlers destroyed in other branches.
    if (top == w)
        free_subtree(w);
    else
        free_destroyed(top);
}

void widget_destroy_children(Widget *w)
{
    while (w->firstChild)
        widget_destroy(w->firstChild);
}

// Preorder step within root's subtree: first child, else next sibling, else the next sibling of
// the nearest ancestor below root. For root A with children B and C, and D under B, the order is
// A, B, D, C, then null.
Widget *widget_next_in(Widget *w, Widget *root)
{
    if (w->firstChild)
        return w->firstChild;
    for (; w && w != root; w = w->parent)
        if (w->next)
            return w->next;
    return nullptr;
}

bool widget_is_ancestor_or_self(const Widget *w, const Widget *candidate)
{
    for (; w; w = w->parent)
        if (w == candidate)
            return true;
    return false;
}

// Each ancestor must be visible and enabled too, up to but not including the root. A chain that
// ends without meeting the root is detached and counts as disabled.
bool widget_is_enabled(const Widget *w)
{
    const uint32_t need = WIDGET_STATE_VISIBLE | WIDGET_STATE_ENABLED;
    for (; w && w != g_app->rootWidget; w = w->parent)
        if ((w->stateFlags & need) != need)
            return false;
    return w != nullptr;
}

bool widget_point_inside(const Widget *w, int x, int y) { return x >= 0 && y >= 0 && x < w->width && y < w->height; }

// Keeps one bounding box with inclusive corners, not a list. Adding 20,20 to 29,29 to a pending
// 0,0 to 9,9 gives 0,0 to 29,29. While WIDGET_INT_UPDATE_RECT is clear the old corners mean
// nothing and are overwritten.
void window_add_update_rect(Window *win, int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1)
        return;
    if (win->internalFlags & WIDGET_INT_UPDATE_RECT) {
        win->updateX1 = std::min(win->updateX1, x1);
        win->updateY1 = std::min(win->updateY1, y1);
        win->updateX2 = std::max(win->updateX2, x2);
        win->updateY2 = std::max(win->updateY2, y2);
    } else {
        win->updateX1 = x1;
        win->updateY1 = y1;
        win->updateX2 = x2;
        win->updateY2 = y2;
        win->internalFlags |= WIDGET_INT_UPDATE_RECT;
    }
}

// Marks the whole subtree, because drawing a parent paints over its children. The ancestors get
// only the descendant mark, which lets draw_tree reach w without redrawing them.
void widget_redraw(Widget *w)
{
    for (Widget *c = w; c; c = widget_next_in(c, w)) {
        c->internalFlags |= WIDGET_INT_DRAW | WIDGET_INT_DRAW_DESCENDANT;
        c->drawRect = {0, 0, c->width - 1, c->height - 1};
    }
    for (Widget *p = w->parent; p; p = p->parent)
        p->internalFlags |= WIDGET_INT_DRAW_DESCENDANT;
    widget_redraw_screen_rect(w, nullptr);
}

// Adds to what is copied to the screen without marking anything for drawing. r is in the widget's
// own coordinates, and null means the whole widget.
void widget_redraw_screen_rect(Widget *w, const WidgetRect *r)
{
    if (!w->window)
        return;
    WidgetRect rr = r ? *r : WidgetRect {0, 0, w->width - 1, w->height - 1};
    window_add_update_rect(w->window, rr.x1 + w->absX, rr.y1 + w->absY, rr.x2 + w->absX, rr.y2 + w->absY);
}

bool app_draw_and_copy()
{
    App *app = g_app;
    Widget *root = app->rootWidget;
    // All windows are drawn before any is copied, so the copies show the finished images.
    if (root->internalFlags & WIDGET_INT_DRAW_DESCENDANT) {
        root->internalFlags &= ~WIDGET_INT_DRAW_DESCENDANT;
        for (Widget *c = root->firstChild; c; c = c->next)
            draw_tree(c, 0, 0, c->width - 1, c->height - 1);
    }
    bool copied = false;
    for (Widget *c = root->firstChild; c; c = c->next) {
        if (!(c->typeFlags & WIDGET_TYPE_WINDOW))
            continue;
        auto *win = static_cast<Window *>(c);
        if (!(win->internalFlags & WIDGET_INT_UPDATE_RECT))
            continue;
        // Dropped even when the window is hidden or has no image; window_show asks for a full
        // redraw when the window appears again.
        win->internalFlags &= ~WIDGET_INT_UPDATE_RECT;
        if (!(win->stateFlags & WIDGET_STATE_VISIBLE) || !win->image)
            continue;
        // Update rectangles may reach outside the window, for instance from a child that sticks
        // out, and are cut to it here.
        int x1 = std::max(win->updateX1, 0), y1 = std::max(win->updateY1, 0);
        int x2 = std::min(win->updateX2, win->width - 1), y2 = std::min(win->updateY2, win->height - 1);
        if (x1 > x2 || y1 > y2)
            continue;
        app->ops.image_put(win, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
        copied = true;
    }
    return copied;
}

Widget *window_widget_at(Window *win, int x, int y)
{
    if (x < 0 || y < 0 || x >= win->width || y >= win->height)
        return nullptr;
    return hit(win, x, y);
}

// In an active window the focus moves at once: the old holder gets its loss event before w gets
// its gain. In an inactive window w is only stored in rememberedFocus. False means nothing
// changed, also when w already has the focus.
bool widget_set_focus_reason(Widget *w, FocusReason reason)
{
    if (!w || (w->stateFlags & WIDGET_STATE_FOCUSED) || !(w->stateFlags & WIDGET_STATE_TAKE_FOCUS))
        return false;
    for (Widget *p = w->parent; p; p = p->parent)
        if (p->optionFlags & WIDGET_OPT_NO_FOCUS_TREE)
            return false;
    Window *win = w->window;
    bool active = win->stateFlags & WIDGET_STATE_FOCUSED;
    if (active && !widget_is_enabled(w))
        return false;
    if (Widget *old = win->focusWidget) {
        old->stateFlags &= ~WIDGET_STATE_FOCUSED;
        win->focusWidget = nullptr;
        send_focus(old, reason, true);
    }
    if (active) {
        win->focusWidget = w;
        w->stateFlags |= WIDGET_STATE_FOCUSED;
        send_focus(w, reason, false);
    } else {
        win->rememberedFocus = w;
        win->focusSetWhileInactive = 1;
    }
    return true;
}

// The cursor is always stored, but the backend hears of it only while the pointer is over w and
// nobody holds a grab; widget_ungrab_pointer catches up afterwards.
void widget_set_cursor(Widget *w, BackendCursor c)
{
    w->cursor = c;
    App *app = g_app;
    if (w->window && app->widgetUnderPointer == w && !app->grabWidget)
        app->ops.window_set_cursor(w->window, c);
}

// Only one grab exists at a time, and a second request fails even from the same widget.
bool widget_grab_pointer(Widget *w)
{
    App *app = g_app;
    if (app->grabWidget || !w->window)
        return false;
    app->grabWidget = w;
    app->widgetUnderPointerAtGrab = app->widgetUnderPointer;
    return true;
}

void widget_ungrab_pointer()
{
    App *app = g_app;
    Widget *g = app->grabWidget;
    if (!g)
        return;
    // Crossings are made up for at the end of the grab: if the pointer is now over another widget,
    // or none, the grabber gets a leave event and the widget under the pointer an enter event.
    app->grabWidget = nullptr;
    Widget *now = app->widgetUnderPointer;
    if (now != g) {
        event_queue_add_simple(g, EVENT_LEAVE);
        if (now)
            event_queue_add(now, EVENT_ENTER, sizeof(EventEnter));
    }
    if (now && now->window)
        app->ops.window_set_cursor(now->window, now->cursor);
}

// Takes over the record in every case, so a null result means it is already freed. A null record,
// from a failed allocation, just gives null.
Window *window_new_in(Window *record, uint32_t size, void (*release)(Widget *), Widget *owner, uint32_t style)
{
    Window *win = new_toplevel(record, size, release, WIDGET_TYPE_MANAGED);
    if (!win)
        return nullptr;
    if (style & WINDOW_STYLE_TITLE)
        style |= WINDOW_STYLE_BORDER;
    win->style = style;
    win->owner = owner;
    if (!g_app->ops.window_create(win)) {
        widget_destroy(win);
        return nullptr;
    }
    return win;
}

Window *dialog_new_in(Window *record, uint32_t size, void (*release)(Widget *), Widget *owner, uint32_t style)
{
    Window *win = new_toplevel(record, size, release, WIDGET_TYPE_MANAGED | WIDGET_TYPE_DIALOG);
    if (!win)
        return nullptr;
    style |= WINDOW_STYLE_DIALOG | WINDOW_STYLE_TRANSIENT;
    if (style & WINDOW_STYLE_TITLE)
        style |= WINDOW_STYLE_BORDER;
    win->style = style;
    win->owner = owner;
    win->onEvent = dialog_default_handler;
    win->eventMask |= EVENT_MASK_KEY;
    if (!g_app->ops.window_create(win)) {
        widget_destroy(win);
        return nullptr;
    }
    return win;
}

// Unlike the other two kinds this does not call window_create; the popup leaves here with only its
// backend record and 1x1 image.
Window *popup_new_in(Window *record, uint32_t size, void (*release)(Widget *), uint32_t popup_flags)
{
    Window *win = new_toplevel(record, size, release, WIDGET_TYPE_POPUP);
    if (!win)
        return nullptr;
    win->popupFlags = popup_flags;
    if (!(popup_flags & POPUP_NO_DEFAULT_HANDLER))
        win->onEvent = popup_default_event;
    win->eventMask |= EVENT_MASK_KEY;
    return win;
}

Window *window_new(Widget *owner, uint32_t size, uint32_t style)
{
    Window *record = calloc_window(&size);
    return window_new_in(record, size, nullptr, owner, style);
}

Window *dialog_new(Widget *owner, uint32_t size, uint32_t style)
{
    Window *record = calloc_window(&size);
    return dialog_new_in(record, size, nullptr, owner, style);
}

Window *popup_new(uint32_t size, uint32_t popup_flags)
{
    Window *record = calloc_window(&size);
    return popup_new_in(record, size, nullptr, popup_flags);
}

// accel shares its storage with a popup's endHook, and menuBar with popupFlags, so both setters
// ignore popups; writing there would overwrite the hook or the flags.
void window_set_accelerators(Window *win, AccelTable *table)
{
    if (win->typeFlags & WIDGET_TYPE_MANAGED)
        win->accel = table;
}

void window_set_menu_bar(Window *win, Widget *menu_bar)
{
    if (win->typeFlags & WIDGET_TYPE_MANAGED)
        win->menuBar = menu_bar;
}

void window_set_title(Window *win, const char *utf8) { g_app->ops.window_set_title(win, utf8); }

void window_set_icon_rgba(Window *win, int w, int h, const uint8_t *rgba)
{
    g_app->ops.window_set_icon(win, w, h, rgba);
}

bool window_set_icon_png(Window *win, const void *png, size_t size)
{
    ImageDecoder dec {};
    image_decoder_png(&dec, nullptr, 0);
    ImageSource src {};
    src.kind = IMAGE_SOURCE_MEMORY;
    src.data = png;
    src.size = size;
    Image *img = image_load(&src, &dec, 32, 0);
    if (!img)
        return false;
    // The backend gets no row length, so only four bytes per pixel without padding between rows
    // will do.
    bool ok = img->bytes_per_pixel == 4 && img->bytes_per_line == img->width * 4;
    if (ok)
        g_app->ops.window_set_icon(win, img->width, img->height, img->pixels);
    image_free(img);
    return ok;
}

namespace {

// Layout runs after the window's own resize handler and before the redraw, so the marked
// rectangles use the children's new places.
void after_resize(Window *win)
{
    if (win->onResized)
        win->onResized(win);
    if (win->onLayout)
        win->onLayout(win);
    widget_redraw(win);
}

} // namespace

void window_resize(Window *win, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    App *app = g_app;
    win->winWidth = win->width = w;
    win->winHeight = win->height = h;
    // Only the first size set is recorded as the normal one; later resizes leave it alone.
    if (win->normalWidth == 0 && win->normalHeight == 0) {
        win->normalWidth = w;
        win->normalHeight = h;
    }
    app->ops.image_resize(win->image, w, h, 1, 1);
    app->ops.window_resize(win, w, h);
    after_resize(win);
}

// The window already has this size on screen, so only the image and the layout follow. With steps
// of 32 a width of 100 gets a 128 wide image, which saves reallocating at every small step of a
// drag.
void window_resized_by_wm(Window *win, int w, int h)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    win->winWidth = win->width = w;
    win->winHeight = win->height = h;
    g_app->ops.image_resize(win->image, w, h, 32, 32);
    after_resize(win);
}

// Marks the window for drawing before the backend shows it. Asking for the current state does
// nothing.
void window_show(Window *win, bool show)
{
    bool visible = win->stateFlags & WIDGET_STATE_VISIBLE;
    if (visible == show)
        return;
    if (show) {
        win->stateFlags |= WIDGET_STATE_VISIBLE;
        widget_redraw(win);
    } else
        win->stateFlags &= ~WIDGET_STATE_VISIBLE;
    g_app->ops.window_show(win, show);
}

// A negative request toggles, 0 restores and a positive one maximises. winState is not changed
// here, and requests during full screen are dropped.
void window_maximize(Window *win, int request)
{
    bool on = win->winState & WINDOW_MAXIMIZED;
    bool want = request < 0 ? !on : request > 0;
    if (want == on || (win->winState & WINDOW_FULLSCREEN))
        return;
    g_app->ops.window_maximize(win, want);
}

void window_fullscreen(Window *win, int request)
{
    // A maximised window goes full screen too; the window manager gives it
    // back maximised when full screen ends.
    bool on = win->winState & WINDOW_FULLSCREEN;
    bool want = request < 0 ? !on : request > 0;
    if (want == on)
        return;
    g_app->ops.window_fullscreen(win, want);
}

void window_get_state(Window *win, WindowState *st) { g_app->ops.window_get_state(win, st); }

void window_apply_state(Window *win, const WindowState *st) { g_app->ops.window_apply_state(win, st); }
