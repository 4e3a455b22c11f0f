/*
 * Keeps a widget tree's sizes, positions and states consistent. A changed size hint marks a widget
 * and its ancestors; app_recalc_hints recomputes the marked branches children first, and
 * widget_layout then runs the onLayout callbacks from the top down. While APP_LAYOUT_PASS is set
 * in g_app, nested layout calls return at once and widget_set_geometry just stores its values.
 * Deferred updates wait in a chain linked through updateNext, with its head in g_app, and are run
 * before a layout pass. Leave, focus loss, notifications and commands are put in the event queue
 * instead of calling a handler directly.
 */
#include "toolkit/widgets/widget_tree.h"

#include <algorithm>

#include "toolkit/backend/app.h"
#include "toolkit/backend/cursor.h"
#include "toolkit/backend/loop.h"
#include "toolkit/base/int_range.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/container.h"

namespace {

// Each position is built from the parent's cached one, so the walk has to reach a parent before
// its children. A child with x 20 under a parent at absX 100 gets 120. Windows keep the absX and
// absY they have.
void set_abs_subtree(Widget *w)
{
    for (Widget *c = w; c; c = widget_next_in(c, w)) {
        if (c == w && (c->typeFlags & WIDGET_TYPE_WINDOW))
            continue;
        if (c->parent && !(c->typeFlags & WIDGET_TYPE_WINDOW)) {
            c->absX = int_clamp(int64_t {c->parent->absX} + c->x);
            c->absY = int_clamp(int64_t {c->parent->absY} + c->y);
        }
    }
}

// A widget left visible and enabled no longer: it loses the pointer and the
// focus.
void after_hidden(Widget *w)
{
    App *app = g_app;
    // widget_enable calls this in both directions; a widget that is enabled again leaves here with
    // pointer and focus untouched.
    if (widget_is_enabled(w))
        return;
    // The pointer or the focus may be on a descendant of w, which is cut off together with it.
    if (app->widgetUnderPointer && widget_is_ancestor_or_self(app->widgetUnderPointer, w)) {
        event_queue_add_simple(app->widgetUnderPointer, EVENT_LEAVE);
        app->widgetUnderPointer = nullptr;
    }
    Window *win = w->window;
    if (win && win->focusWidget && widget_is_ancestor_or_self(win->focusWidget, w)) {
        Widget *f = win->focusWidget;
        f->stateFlags &= ~WIDGET_STATE_FOCUSED;
        win->focusWidget = nullptr;
        // The focus is already cleared here, so it stays consistent even when no event can be
        // allocated.
        auto *ev = static_cast<EventFocus *>(event_queue_add(f, EVENT_FOCUS, sizeof(EventFocus)));
        if (ev)
            ev->lost = 1;
    }
}

// Shared by window_hint and window_layout, so that the size a window asks for and the placing of
// its children follow the same rules.
const LayoutParams WINDOW_LAYOUT = {CONTAINER_VBOX, 2, 0, 0, {0, 0, 0, 0}};

void window_hint(Widget *w) { layout_calc_hint(w, &WINDOW_LAYOUT); }

// Called outside a layout pass, this starts one through widget_layout, which sets the flag and
// calls back here; the second entry places the children.
void window_layout(Widget *w)
{
    if (!(g_app->flags & APP_LAYOUT_PASS)) {
        widget_layout(w);
        return;
    }
    layout_place_children(w, &WINDOW_LAYOUT);
}

void window_background(Widget *, PixBuf *pb, const WidgetRect *r)
{
    // Both corners of a WidgetRect belong to it, hence the + 1: x1 = 0 and x2 = 99 are 100 pixels.
    pixbuf_fill_box(pb, r->x1, r->y1, r->x2 - r->x1 + 1, r->y2 - r->y1 + 1, theme_pixel(THEME_FACE));
}

void window_draw(Widget *w, PixBuf *pb) { widget_draw_background(w, pb, nullptr); }

} // namespace

bool widget_kind_matches(const Widget *w, uint32_t kind, uint32_t min_size)
{
    // Top-level windows are the backend's records, never a family's.
    if (!w || (w->typeFlags & WIDGET_TYPE_WINDOW) || w->recordSize < min_size || w->recordSize < sizeof(WidgetTyped))
        return false;
    uint32_t k = static_cast<const WidgetTyped *>(w)->kind;
    // A family matches by its upper bits: asked for 0x20, a record of kind 0x23 matches, while
    // asked for 0x21 only 0x21 does. The size check above comes first because a plain Widget
    // record has no kind to read.
    return (kind & 0xf) ? k == kind : (k & ~0xfu) == kind;
}

// The size is raised to that of WidgetTyped if smaller, so there is room for kind.
WidgetTyped *widget_new_typed(Widget *parent, uint32_t size, uint32_t kind)
{
    auto *w = static_cast<WidgetTyped *>(widget_new(parent, std::max<uint32_t>(size, sizeof(WidgetTyped))));
    if (w)
        w->kind = kind;
    return w;
}

// Layout flags are added to those already set, while id and margins are replaced. A packed value
// of 0x04020402 means left 4, top 2, right 4 and bottom 2 before scaling.
void widget_setup(Widget *w, int id, uint32_t layout_flags, uint32_t packed)
{
    w->id = id;
    w->layoutFlags |= layout_flags;
    // Margins are designed at 96 dpi and follow the interface scale.
    w->marginLeft = static_cast<uint16_t>(theme_px(packed >> 24 & 0xff));
    w->marginTop = static_cast<uint16_t>(theme_px(packed >> 16 & 0xff));
    w->marginRight = static_cast<uint16_t>(theme_px(packed >> 8 & 0xff));
    w->marginBottom = static_cast<uint16_t>(theme_px(packed & 0xff));
}

// Tests root itself too and returns the first match in tree order, so with duplicate ids the later
// ones are not found.
Widget *widget_find_by_id(Widget *root, int id)
{
    for (Widget *c = root; c; c = widget_next_in(c, root))
        if (c->id == id)
            return c;
    return nullptr;
}

// A widget without its own font inherits that of its nearest ancestor with one; a null widget gets
// the default font.
Font *widget_get_font(const Widget *w)
{
    for (; w; w = w->parent)
        if (w->font)
            return w->font;
    return app_get_default_font();
}

int widget_font_height(const Widget *w)
{
    Font *f = widget_get_font(w);
    return f ? font_get_height(f) : 12;
}

// The parent is redrawn, not just the widget, because the area the widget leaves has to be painted
// again. Windows are not moved here.
void widget_move(Widget *w, int x, int y)
{
    if (w->typeFlags & WIDGET_TYPE_WINDOW)
        return;
    if (w->parent)
        widget_redraw(w->parent);
    w->x = x;
    w->y = y;
    set_abs_subtree(w);
    if (w->parent)
        widget_redraw(w->parent);
}

// Returns false when nothing was done: the size is the same, or the window is maximized or
// fullscreen. Sizes below 1 become 1.
bool widget_resize(Widget *w, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (w->typeFlags & WIDGET_TYPE_WINDOW) {
        auto *win = static_cast<Window *>(w);
        if (win->winState & (WINDOW_MAXIMIZED | WINDOW_FULLSCREEN))
            return false;
        if (w->width == width && w->height == height)
            return false;
        window_resize(win, width, height);
        return true;
    }
    if (w->width == width && w->height == height)
        return false;
    if (w->parent)
        widget_redraw(w->parent);
    w->width = width;
    w->height = height;
    if (w->onResized)
        w->onResized(w);
    // A fixed size is itself the layout hint, so the ancestors' hints are out of date now. They
    // are marked before widget_layout, which recomputes marked hints first.
    if (w->layoutFlags & (LAYOUT_FIXED_W | LAYOUT_FIXED_H))
        widget_hint_changed(w);
    widget_layout(w);
    widget_redraw(w);
    return true;
}

void widget_set_geometry(Widget *w, int x, int y, int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Inside a pass the walk in widget_layout reaches the children later, so storing the geometry
    // is enough. WIDGET_INT_PLACED ends the use of the initial size as the hint.
    if (g_app->flags & APP_LAYOUT_PASS) {
        bool changed = w->width != width || w->height != height;
        w->x = x;
        w->y = y;
        w->width = width;
        w->height = height;
        w->internalFlags |= WIDGET_INT_PLACED;
        if (w->parent && !(w->typeFlags & WIDGET_TYPE_WINDOW)) {
            w->absX = int_clamp(int64_t {w->parent->absX} + x);
            w->absY = int_clamp(int64_t {w->parent->absY} + y);
        }
        if (changed && w->onResized)
            w->onResized(w);
        return;
    }
    widget_move(w, x, y);
    widget_resize(w, width, height);
}

// Both axes count in font heights, columns too: 20 columns at a font height of 15 give 300 pixels.
// The clamp keeps the result within the 16-bit fields.
void widget_set_initial_size_lines(Widget *w, int columns, int lines)
{
    int fh = widget_font_height(w);
    w->initialWidth = static_cast<uint16_t>(std::clamp(columns * fh, 0, 0xffff));
    w->initialHeight = static_cast<uint16_t>(std::clamp(lines * fh, 0, 0xffff));
}

// Grows each axis on its own and shrinks neither: 80x30 with a hint of 100x20 becomes 100x30.
void widget_grow_to_hint(Widget *w)
{
    app_recalc_hints();
    int hw = std::max(w->hintWidth, int(w->minHintWidth)), hh = std::max(w->hintHeight, int(w->minHintHeight));
    if (w->width < hw || w->height < hh)
        widget_resize(w, std::max(w->width, hw), std::max(w->height, hh));
}

// The first source that applies wins: the current size if fixed, the initial size until the first
// placement, the fixed hint, then the larger of computed and minimum hint. A fixed hint is not
// raised to the minimum.
int widget_layout_hint(const Widget *w, int axis)
{
    if (w->layoutFlags & (axis ? LAYOUT_FIXED_H : LAYOUT_FIXED_W))
        return axis ? w->height : w->width;
    int initial = axis ? w->initialHeight : w->initialWidth;
    if (initial && !(w->internalFlags & WIDGET_INT_PLACED))
        return initial;
    int fixed = axis ? w->fixedHintHeight : w->fixedHintWidth;
    if (fixed)
        return fixed;
    int hint = axis ? w->hintHeight : w->hintWidth;
    int min = axis ? w->minHintHeight : w->minHintWidth;
    return std::max(hint, min);
}

// Only marks; nothing is computed until app_recalc_hints. The marks go up to the root because
// recalc descends only through widgets with the descendant bit.
void widget_hint_changed(Widget *w)
{
    for (Widget *p = w; p; p = p->parent)
        p->internalFlags |= WIDGET_INT_HINT | WIDGET_INT_HINT_DESCENDANT;
}

namespace {

void recalc(Widget *w)
{
    // Children come first, since a container's hint may depend on theirs. Each bit is cleared
    // before the work it stands for, so a mark set by a callback is kept for the next run.
    if (w->internalFlags & WIDGET_INT_HINT_DESCENDANT) {
        w->internalFlags &= ~WIDGET_INT_HINT_DESCENDANT;
        for (Widget *c = w->firstChild; c; c = c->next)
            recalc(c);
        // A hint below changed, so this one may change too (widgets added
        // by widget_new mark only their ancestors' descendant bit).
        w->internalFlags |= WIDGET_INT_HINT;
    }
    if (w->internalFlags & WIDGET_INT_HINT) {
        w->internalFlags &= ~WIDGET_INT_HINT;
        if (w->onCalcHint)
            w->onCalcHint(w);
        else if (auto *c = widget_as<Container>(w); c && c->layoutHint)
            c->layoutHint(w);
    }
}

} // namespace

void app_recalc_hints()
{
    Widget *root = g_app->rootWidget;
    if (root->internalFlags & WIDGET_INT_HINT_DESCENDANT)
        recalc(root);
}

void app_run_updates()
{
    App *app = g_app;
    // Each widget is unlinked before its onUpdate runs, so the callback may request another
    // update, which this same loop then handles. The latest request runs first.
    while (Widget *w = app->pendingUpdates) {
        app->pendingUpdates = w->updateNext;
        w->updateNext = nullptr;
        w->internalFlags &= ~WIDGET_INT_IN_UPDATE_CHAIN;
        if (w->onUpdate)
            w->onUpdate(w);
    }
}

void widget_layout(Widget *w)
{
    App *app = g_app;
    if (app->flags & APP_LAYOUT_PASS)
        return;
    // Hints and updates are settled before the flag is set, because an onUpdate that resizes or
    // lays out widgets would be cut short inside a pass.
    app_recalc_hints();
    app_run_updates();
    app->flags |= APP_LAYOUT_PASS;
    // The absolute position is refreshed before onLayout, which may place children relative to it.
    // The starting widget keeps its own position.
    for (Widget *c = w; c; c = widget_next_in(c, w)) {
        if (c != w && c->parent && !(c->typeFlags & WIDGET_TYPE_WINDOW)) {
            c->absX = int_clamp(int64_t {c->parent->absX} + c->x);
            c->absY = int_clamp(int64_t {c->parent->absY} + c->y);
        }
        if (c->onLayout)
            c->onLayout(c);
    }
    app->flags &= ~APP_LAYOUT_PASS;
}

// Lays out only from w downwards; the ancestors' hints are refreshed, but their children are not
// placed anew.
void widget_relayout(Widget *w)
{
    widget_hint_changed(w);
    widget_layout(w);
    widget_redraw(w);
}

void widget_relayout_keep_hints(Widget *w)
{
    widget_layout(w);
    widget_redraw(w);
}

// A negative request toggles, 0 hides and a positive one shows; the result tells whether anything
// changed. For a child widget the parent is only marked and redrawn, so a new arrangement waits
// for the next layout pass.
bool widget_show(Widget *w, int request)
{
    bool on = w->stateFlags & WIDGET_STATE_VISIBLE;
    bool want = request < 0 ? !on : request > 0;
    if (want == on)
        return false;
    if (w->typeFlags & WIDGET_TYPE_WINDOW) {
        window_show(static_cast<Window *>(w), want);
    } else {
        if (want)
            w->stateFlags |= WIDGET_STATE_VISIBLE;
        else
            w->stateFlags &= ~WIDGET_STATE_VISIBLE;
        if (w->parent) {
            widget_hint_changed(w->parent);
            widget_redraw(w->parent);
        }
    }
    if (!want)
        after_hidden(w);
    return true;
}

bool widget_enable(Widget *w, int request)
{
    bool on = w->stateFlags & WIDGET_STATE_ENABLED;
    bool want = request < 0 ? !on : request > 0;
    if (want == on)
        return false;
    if (want)
        w->stateFlags |= WIDGET_STATE_ENABLED;
    else
        w->stateFlags &= ~WIDGET_STATE_ENABLED;
    after_hidden(w);
    widget_redraw(w);
    return true;
}

bool widget_set_focus_redraw(Widget *w)
{
    // Read before the focus moves, as afterwards the window no longer tells which widget lost it.
    Widget *old = w->window ? w->window->focusWidget : nullptr;
    bool r = widget_set_focus(w);
    if (r) {
        widget_redraw(w);
        if (old)
            widget_redraw(old);
    }
    return r;
}

bool widget_move_focus_by_arrow(Widget *w, uint32_t keysym)
{
    int dir;
    switch (keysym) {
    case KEYSYM_LEFT:
    case 0xff96: dir = 0; break;
    case KEYSYM_UP:
    case 0xff97: dir = 1; break;
    case KEYSYM_RIGHT:
    case 0xff98: dir = 2; break;
    case KEYSYM_DOWN:
    case 0xff99: dir = 3; break;
    default: return false;
    }
    auto *box = widget_as<Container>(w->parent);
    if (!box)
        return false;
    auto ok = [](Widget *c) { return (c->stateFlags & WIDGET_STATE_TAKE_FOCUS) && widget_is_enabled(c); };
    // Directions 0 and 1 (left, up) go back through the siblings, 2 and 3 (right, down) go
    // forward.
    bool back = dir < 2;
    Widget *to = nullptr;
    // Up and down move by a whole row: with 3 columns, down from child 1 goes to child 4, then 7,
    // until one can take the focus. Left and right follow child order and so cross row ends.
    if (box->layoutKind == CONTAINER_GRID && (dir == 1 || dir == 3)) {
        Widget *c = w;
        for (;;) {
            for (int i = 0; c && i < box->columns; i++)
                c = back ? c->prev : c->next;
            if (!c || ok(c))
                break;
        }
        to = c;
    } else {
        bool vertical = dir == 1 || dir == 3;
        if (box->layoutKind == CONTAINER_VBOX && !vertical)
            return false;
        if (box->layoutKind == CONTAINER_HBOX && vertical)
            return false;
        for (Widget *c = back ? w->prev : w->next; c; c = back ? c->prev : c->next)
            if (ok(c)) {
                to = c;
                break;
            }
    }
    if (!to)
        return false;
    Widget *old = w->window->focusWidget;
    if (!widget_set_focus_reason(to, FocusReason::KEYBOARD))
        return false;
    widget_redraw(to);
    if (old)
        widget_redraw(old);
    return true;
}

void widget_draw_background(Widget *w, PixBuf *pb, const WidgetRect *r)
{
    WidgetRect rr = r ? *r : WidgetRect {0, 0, w->width - 1, w->height - 1};
    for (Widget *b = w; b; b = b->parent) {
        if (b->onDrawBackground) {
            // The nearest ancestor with a background paints it in its own coordinates. With w at
            // absX 30 and b at 10, dx is 20, and columns 0 to 49 of w are 20 to 69 of b. For a
            // window the offset is w's absolute position itself, which puts the origin at 0, 0.
            int dx = w->absX - b->absX, dy = w->absY - b->absY;
            if (b->typeFlags & WIDGET_TYPE_WINDOW)
                dx = w->absX, dy = w->absY;
            WidgetRect br {rr.x1 + dx, rr.y1 + dy, rr.x2 + dx, rr.y2 + dy};
            PixBufPoint prev;
            pixbuf_set_origin(pb, w->absX - dx, w->absY - dy, &prev);
            b->onDrawBackground(b, pb, &br);
            pixbuf_set_origin(pb, prev.x, prev.y, nullptr);
            return;
        }
        if (b->optionFlags & WIDGET_OPT_NO_BACKGROUND)
            return;
    }
}

void widget_request_update(Widget *w)
{
    // A widget may be in the chain only once; linking it again would overwrite updateNext and lose
    // or loop the rest.
    if (w->internalFlags & WIDGET_INT_IN_UPDATE_CHAIN)
        return;
    w->internalFlags |= WIDGET_INT_IN_UPDATE_CHAIN;
    w->updateNext = g_app->pendingUpdates;
    g_app->pendingUpdates = w;
}

void widget_update_now(Widget *w)
{
    if (!(w->internalFlags & WIDGET_INT_IN_UPDATE_CHAIN))
        return;
    // Walking the links instead of the widgets lets the head and a later entry be removed in the
    // same way.
    for (Widget **pp = &g_app->pendingUpdates; *pp; pp = &(*pp)->updateNext)
        if (*pp == w) {
            *pp = w->updateNext;
            break;
        }
    w->updateNext = nullptr;
    w->internalFlags &= ~WIDGET_INT_IN_UPDATE_CHAIN;
    if (w->onUpdate)
        w->onUpdate(w);
}

Widget *widget_notify_receiver(Widget *sender, Widget *target)
{
    // WIDGET_NOTIFY_SKIP_RECEIVER is a marker and not a widget, so it must not be dereferenced or
    // returned.
    if (target && target != WIDGET_NOTIFY_SKIP_RECEIVER)
        return target;
    bool skip_receiver = target == WIDGET_NOTIFY_SKIP_RECEIVER;
    Widget *root = g_app->rootWidget;
    // Climbs from the sender until an ancestor's notifyReceiver or a notify mode decides, at the
    // latest at the window. The sender's own notifyReceiver is not considered.
    for (Widget *w = sender; w && w != root; w = w->parent) {
        if (w != sender && w->notifyReceiver && !skip_receiver)
            return w;
        switch (w->notifyMode) {
        case NOTIFY_MODE_SELF: return w;
        case NOTIFY_MODE_PARENT:
            if (w->parent && w->parent != root)
                return w->parent;
            break;
        case NOTIFY_MODE_GRANDPARENT:
            if (w->parent && w->parent->parent && w->parent->parent != root)
                return w->parent->parent;
            break;
        case NOTIFY_MODE_WINDOW: return w->window;
        case NOTIFY_MODE_TARGET: return w->notifyTarget;
        default: break;
        }
        if (w->typeFlags & WIDGET_TYPE_WINDOW)
            return w;
    }
    return nullptr;
}

// Without a receiver, or when no event can be allocated, the notification is dropped silently.
void widget_notify(Widget *sender, Widget *target, int type, int64_t param1, int64_t param2)
{
    Widget *to = widget_notify_receiver(sender, target);
    if (!to)
        return;
    auto *ev = static_cast<EventNotify *>(event_queue_add(to, EVENT_NOTIFY, sizeof(EventNotify)));
    if (!ev)
        return;
    ev->sender = sender;
    ev->senderId = sender->id;
    ev->notifyType = type;
    ev->param1 = param1;
    ev->param2 = param2;
}

void widget_send_command(Widget *w, int cmd_id, int source_kind, void *source, int64_t value)
{
    auto *ev = static_cast<EventCommand *>(event_queue_add(w, EVENT_COMMAND, sizeof(EventCommand)));
    if (!ev)
        return;
    ev->cmdId = cmd_id;
    ev->sourceKind = source_kind;
    ev->source = source;
    ev->value = value;
}

Widget *widget_get_grab() { return g_app->grabWidget; }

void widget_set_cursor_id(Widget *w, uint32_t cursor_id)
{
    // Cursors by id come from the shared cache; the widget holds one
    // reference while it shows it.
    if (static_cast<uint32_t>(w->cursorId) == cursor_id)
        return;
    // Only a cursor set by id holds a cache reference. It is released after the new cursor is in
    // place, so the widget does not show one already given back.
    BackendCursor old = w->cursorId ? w->cursor : 0;
    w->cursorId = static_cast<int>(cursor_id);
    widget_set_cursor(w, cursor_id ? cursor_get(cursor_id) : 0);
    if (old)
        cursor_release(old);
}

// Replaces these four callbacks, so a window with its own onDraw or onLayout must set it after
// this call.
void window_init_layout(Window *win)
{
    win->onCalcHint = window_hint;
    win->onLayout = window_layout;
    win->onDraw = window_draw;
    win->onDrawBackground = window_background;
}

void window_show_sized(Window *win, int w, int h)
{
    app_recalc_hints();
    int iw = widget_layout_hint(win, 0), ih = widget_layout_hint(win, 1);
    if (win->initialWidth)
        iw = win->initialWidth;
    if (win->initialHeight)
        ih = win->initialHeight;
    // A size of 0 or less takes the preferred one, and a given size is a wish with that as its
    // lower bound: with iw 300, w = 200 gives 300 and w = 400 gives 400. Layout follows before the
    // window is shown.
    window_resize(win, w <= 0 ? iw : std::max(w, iw), h <= 0 ? ih : std::max(h, ih));
    widget_layout(win);
    window_show(win, true);
}

void window_show_initial(Window *win) { window_show_sized(win, 0, 0); }

// Both sizes count in font heights; 0 stays 0 and so selects the preferred size.
void window_show_sized_lines(Window *win, int w, int h)
{
    int fh = widget_font_height(win);
    window_show_sized(win, w * fh, h * fh);
}
