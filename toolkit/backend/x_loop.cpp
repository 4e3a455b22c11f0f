// The event loop over poll: timers, translating X events into toolkit
// events, dispatching the queue, the wake-up pipe and the toolkit mutex.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/backend/xbackend.h"

namespace {

int64_t mono_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Wait for input on the X connection or the pipe, at most timeout ms
// (-1 forever). The toolkit mutex is released meanwhile.
void wait_input(int timeout)
{
    XBackend *xb = g_xb;
    pollfd fds[2] = {{xb->fd, POLLIN, 0}, {xb->pipeRead, POLLIN, 0}};
    for (;;) {
        xb->mutex.unlock();
        int r = poll(fds, 2, timeout);
        int err = errno;
        xb->mutex.lock();
        if (r < 0 && err == EINTR)
            continue;
        if (r > 0 && (fds[1].revents & POLLIN)) {
            char buf[64];
            while (read(xb->pipeRead, buf, sizeof buf) > 0) { }
        }
        return;
    }
}

void loop_wait()
{
    int64_t ms = timer_next_wait_ms();
    if (ms == 0)
        return;
    wait_input(ms < 0 ? -1 : static_cast<int>(ms));
}

void dispatch_queue()
{
    App *app = g_app;
    while (app->currentLoop && app->currentLoop->running && !app->eventQueue.empty()) {
        Event *ev = app->eventQueue.front();
        app->eventQueue.pop_front();
        if (ev->target->onEvent)
            ev->target->onEvent(ev->target, ev);
        event_free(ev);
    }
}

bool run_queue_and_redraw()
{
    App *app = g_app;
    while (app->currentLoop && app->currentLoop->running && (app->pendingUpdates || !app->eventQueue.empty())) {
        dispatch_queue();
        Widget *chain = app->pendingUpdates;
        app->pendingUpdates = nullptr;
        while (chain) {
            Widget *next = chain->updateNext;
            chain->updateNext = nullptr;
            chain->internalFlags &= ~WIDGET_INT_IN_UPDATE_CHAIN;
            if (chain->onUpdate)
                chain->onUpdate(chain);
            chain = next;
        }
    }
    return app_draw_and_copy();
}

bool run_loop(LoopFrame *frame, bool wait)
{
    XBackend *xb = g_xb;
    if (!(xb->run & XRUN_LOOP_STARTED)) {
        xb->run |= XRUN_LOOP_STARTED;
        startup_notify_remove(xb);
    }
    XFlush(xb->display);
    for (;;) {
        timer_fire_due();
        xloop_translate_pending();
        if (run_queue_and_redraw())
            XSync(xb->display, False);
        else
            XFlush(xb->display);
        if (!frame->running || !wait)
            return frame->running;
        if (!XPending(xb->display))
            loop_wait();
    }
}

void lock(bool on)
{
    if (on)
        g_xb->mutex.lock();
    else
        g_xb->mutex.unlock();
}

void wakeup()
{
    char one = 1;
    if (write(g_xb->pipeWrite, &one, 1) < 0) {
        // A full pipe already wakes the loop.
    }
}

// --- routing ------------------------------------------------------------

LoopFrame *frame() { return g_app->currentLoop; }

bool in_popup_loop() { return frame() && frame()->kind == LOOP_POPUP; }

// A modal loop runs for another window than this one.
bool blocked_by_modal(Window *w)
{
    LoopFrame *f = frame();
    return f && f->kind == LOOP_MODAL && f->widget != w;
}

// A popup loop blocks windows other than popups.
bool blocked_for_wheel(Window *w)
{
    if (blocked_by_modal(w))
        return true;
    return in_popup_loop() && !(w->typeFlags & WIDGET_TYPE_POPUP);
}

Widget *default_button(Window *w)
{
    for (Widget *c = w->firstChild; c; c = widget_next_in(c, w))
        if ((c->stateFlags & WIDGET_STATE_DEFAULT_BUTTON) && widget_is_enabled(c))
            return c;
    return nullptr;
}

void focus_next(Window *w)
{
    Widget *start = w->focusWidget ? w->focusWidget : w;
    Widget *c = start;
    for (;;) {
        c = widget_next_in(c, w);
        if (!c)
            c = w;
        if (c == start)
            return;
        if (c != w && (c->stateFlags & WIDGET_STATE_TAKE_FOCUS) && widget_is_enabled(c)) {
            widget_set_focus_reason(c, FocusReason::KEYBOARD);
            return;
        }
    }
}

void route_key(Window *win, XKeyEvent *xev, bool press, bool repeated)
{
    App *app = g_app;
    uint32_t keysym;
    int ch;
    xkey_lookup(xev, &keysym, &ch);
    uint32_t state = xkey_state(xev->state);
    LoopFrame *f = frame();
    if (f && f->kind == LOOP_POPUP)
        win = static_cast<Window *>(f->widget);
    else if (f && f->kind == LOOP_MODAL && f->widget != win)
        return;
    bool grabbed = app->grabWidget != nullptr;
    bool managed = win->typeFlags & WIDGET_TYPE_MANAGED;
    if (press && managed && !grabbed && win->accel) {
        const AccelEntry *e = accel_find(win->accel, key_code_make(keysym, state));
        if (e) {
            Widget *to = e->target ? e->target : win->accel->defaultTarget;
            if (to) {
                auto *ev = static_cast<EventCommand *>(event_queue_add(to, EVENT_COMMAND, sizeof(EventCommand)));
                if (ev) {
                    ev->cmdId = e->cmdId;
                    ev->sourceKind = 2;
                    ev->source = win->accel;
                }
            }
            return;
        }
    }
    if (press && managed && !grabbed && win->menuBar && win->menuBar->onEvent) {
        // The menu bar sees the key first (Alt with an access key).
        EventKey k {};
        k.type = EVENT_KEY_PRESS;
        k.target = win->menuBar;
        k.key = keysym >= 0x10000 ? 0 : keysym;
        k.state = state;
        k.hwCode = xev->keycode;
        if (win->menuBar->onEvent(win->menuBar, &k))
            return;
    }
    bool is_return = keysym == KEYSYM_RETURN || keysym == KEYSYM_KP_ENTER;
    bool is_tab = keysym == KEYSYM_TAB || keysym == KEYSYM_KP_TAB;
    Widget *target = nullptr;
    Widget *fw = win->focusWidget;
    if (fw && !(fw->optionFlags & WIDGET_OPT_NO_KEYS)) {
        if (is_return)
            target = (fw->keyWishes & WIDGET_WANT_RETURN) ? fw : nullptr;
        else if (is_tab)
            target = (fw->keyWishes & WIDGET_WANT_TAB) ? fw : nullptr;
        else if (keysym == KEYSYM_ESCAPE)
            target = (fw->keyWishes & WIDGET_WANT_ESCAPE) ? fw : nullptr;
        else if (!(fw->optionFlags & WIDGET_OPT_PASS_KEYS))
            target = fw;
    }
    if (!target) {
        if (grabbed)
            target = win;
        else if (is_return) {
            Widget *db = default_button(win);
            target = db ? db : win;
        } else if (is_tab && managed && (win->style & WINDOW_STYLE_TAB_MOVES_FOCUS)) {
            if (press)
                focus_next(win);
            return;
        } else
            target = win;
    }
    if (repeated && !(target->stateFlags & WIDGET_STATE_KEY_REPEAT))
        return;
    if (!(target->eventMask & EVENT_MASK_KEY))
        return;
    auto *ev =
        static_cast<EventKey *>(event_queue_add(target, press ? EVENT_KEY_PRESS : EVENT_KEY_RELEASE, sizeof(EventKey)));
    if (ev) {
        ev->key = keysym >= 0x10000 ? 0 : keysym;
        ev->state = state;
        ev->rawKey = keycode_to_sym(xev->keycode);
        ev->hwCode = xev->keycode;
        ev->grabbed = grabbed;
    }
    if (press && ch >= 0 && (target->eventMask & EVENT_MASK_CHAR)) {
        auto *c = static_cast<EventChar *>(event_queue_add(target, EVENT_CHAR, sizeof(EventChar)));
        if (c)
            c->ch = static_cast<uint8_t>(ch);
    }
}

int toolkit_button(int xb)
{
    switch (xb) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    default: return xb < 1 ? 0 : xb;
    }
}

void set_under_pointer(Window *win, int x, int y)
{
    App *app = g_app;
    Widget *now = window_widget_at(win, x, y);
    if (now == app->widgetUnderPointer || app->grabWidget)
        return;
    if (app->widgetUnderPointer)
        event_queue_add_simple(app->widgetUnderPointer, EVENT_LEAVE);
    app->widgetUnderPointer = now;
    if (now) {
        auto *ev = static_cast<EventEnter *>(event_queue_add(now, EVENT_ENTER, sizeof(EventEnter)));
        if (ev) {
            ev->x = x - now->absX;
            ev->y = y - now->absY;
            ev->fx = ev->x << 8;
            ev->fy = ev->y << 8;
        }
        app->ops.window_set_cursor(win, now->cursor);
    }
}

void deliver_pointer(Window *win, PointerAction action, int xbutton, int x, int y, unsigned int xstate)
{
    App *app = g_app;
    Widget *target = app->grabWidget ? app->grabWidget : app->widgetUnderPointer;
    if (!target || !widget_is_enabled(target))
        return;
    bool blocked = blocked_by_modal(win);
    int rx = x - target->absX, ry = y - target->absY;
    int state = static_cast<int>(xkey_state(xstate));
    if (target->eventMask & EVENT_MASK_POINTER) {
        auto *ev = static_cast<EventPointer *>(
            event_queue_add(target, blocked ? EVENT_POINTER_BLOCKED : EVENT_POINTER, sizeof(EventPointer)));
        if (ev) {
            ev->action = action;
            ev->x = rx;
            ev->y = ry;
            ev->button = toolkit_button(xbutton);
            ev->xbutton = xbutton;
            ev->fx = rx << 8;
            ev->fy = ry << 8;
            ev->state = state;
        }
    }
    if (target->eventMask & EVENT_MASK_PEN) {
        auto *ev =
            static_cast<EventPen *>(event_queue_add(target, blocked ? EVENT_PEN_BLOCKED : EVENT_PEN, sizeof(EventPen)));
        if (ev) {
            ev->action = action;
            ev->button = toolkit_button(xbutton);
            ev->xbutton = xbutton;
            ev->state = state;
            ev->x = rx;
            ev->y = ry;
            ev->pressure = 1.0;
        }
    }
}

void handle_wheel(Window *win, int xbutton, unsigned int xstate)
{
    App *app = g_app;
    static const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    int h = steps[xbutton - 4][0], v = steps[xbutton - 4][1];
    Widget *target = app->grabWidget ? app->grabWidget : app->widgetUnderPointer;
    if (!target || !widget_is_enabled(target) || (app->flags & APP_INPUT_BLOCKED) || blocked_for_wheel(win))
        return;
    int state = static_cast<int>(xkey_state(xstate));
    if (target->optionFlags & WIDGET_OPT_WHEEL_AS_BUTTONS) {
        int button = v < 0 ? 4 : v > 0 ? 5 : h < 0 ? 6 : 7;
        for (PointerAction action : {PointerAction::PRESS, PointerAction::RELEASE}) {
            if (target->eventMask & EVENT_MASK_POINTER) {
                auto *ev = static_cast<EventPointer *>(event_queue_add(target, EVENT_POINTER, sizeof(EventPointer)));
                if (ev) {
                    ev->action = action;
                    ev->button = button;
                    ev->xbutton = -1;
                    ev->state = state;
                }
            }
            if (target->eventMask & EVENT_MASK_PEN) {
                auto *ev = static_cast<EventPen *>(event_queue_add(target, EVENT_PEN, sizeof(EventPen)));
                if (ev) {
                    ev->action = action;
                    ev->button = button;
                    ev->xbutton = -1;
                    ev->state = state;
                    ev->pressure = 1.0;
                }
            }
        }
        return;
    }
    if (!(target->eventMask & EVENT_MASK_SCROLL))
        return;
    auto *ev = static_cast<EventScroll *>(event_queue_add(target, EVENT_SCROLL, sizeof(EventScroll)));
    if (ev) {
        ev->horz = 10 * h;
        ev->vert = 10 * v;
        ev->horzStep = h;
        ev->vertStep = v;
        ev->state = state;
        ev->grabbed = app->grabWidget != nullptr;
    }
}

void handle_button(Window *win, XButtonEvent *e)
{
    XBackend *xb = g_xb;
    App *app = g_app;
    bool press = e->type == ButtonPress;
    int b = static_cast<int>(e->button);
    if (press) {
        xb->lastUserTime = e->time;
        xwindow_set_user_time(win, e->time);
        xb->pressRootX = e->x_root;
        xb->pressRootY = e->y_root;
        xb->pressButton = b;
    }
    if (b >= 4 && b <= 7) {
        if (press)
            handle_wheel(win, b, e->state);
        return;
    }
    if (in_popup_loop()) {
        auto *popup = static_cast<Window *>(frame()->widget);
        // Presses on the popup or on another popup of its chain (submenus)
        // stay with the popups.
        bool outside =
            !(win->typeFlags & WIDGET_TYPE_POPUP) || e->x < 0 || e->y < 0 || e->x >= win->width || e->y >= win->height;
        if (press && outside) {
            popup_end(popup, 1);
            return;
        }
    }
    if (app->flags & APP_INPUT_BLOCKED)
        return;
    PointerAction action = press ? PointerAction::PRESS : PointerAction::RELEASE;
    if (press) {
        bool dbl = xb->clickWindow == e->window && xb->clickButton == b && e->time - xb->clickTime <= 350 &&
                   abs(e->x - xb->clickX) <= 2 && abs(e->y - xb->clickY) <= 2;
        if (dbl) {
            action = PointerAction::DOUBLE_CLICK;
            xb->clickWindow = 0;
        } else {
            xb->clickWindow = e->window;
            xb->clickTime = e->time;
            xb->clickX = e->x;
            xb->clickY = e->y;
            xb->clickButton = b;
        }
    }
    app->windowUnderPointer = win;
    app->lastPointerX = e->x << 8;
    app->lastPointerY = e->y << 8;
    set_under_pointer(win, e->x, e->y);
    deliver_pointer(win, action, b, e->x, e->y, e->state);
}

void handle_motion(Window *win, XMotionEvent *e)
{
    App *app = g_app;
    if (in_popup_loop() && !(win->typeFlags & WIDGET_TYPE_POPUP)) {
        // Only the loop's second widget (a menu bar) sees motion there.
        Widget *w2 = frame()->widget2;
        if (!w2 || w2->window != win || (app->flags & APP_INPUT_BLOCKED) || !(w2->eventMask & EVENT_MASK_POINTER))
            return;
        auto *ev = static_cast<EventPointer *>(event_queue_add(w2, EVENT_POINTER, sizeof(EventPointer)));
        if (ev) {
            ev->x = e->x - w2->absX;
            ev->y = e->y - w2->absY;
            ev->fx = ev->x << 8;
            ev->fy = ev->y << 8;
            ev->state = static_cast<int>(xkey_state(e->state));
        }
        return;
    }
    if (app->flags & APP_INPUT_BLOCKED)
        return;
    app->windowUnderPointer = win;
    app->lastPointerX = e->x << 8;
    app->lastPointerY = e->y << 8;
    set_under_pointer(win, e->x, e->y);
    deliver_pointer(win, PointerAction::MOTION, 0, e->x, e->y, e->state);
}

void handle_crossing(Window *win, XCrossingEvent *e)
{
    App *app = g_app;
    if (e->mode != NotifyNormal && e->mode != NotifyUngrab)
        return;
    if (e->type == EnterNotify) {
        app->windowUnderPointer = win;
        app->lastPointerX = e->x << 8;
        app->lastPointerY = e->y << 8;
        if (!app->grabWidget) {
            event_queue_add(win, EVENT_ENTER, sizeof(EventEnter));
            set_under_pointer(win, e->x, e->y);
        }
        return;
    }
    if (app->windowUnderPointer != win)
        return;
    if (!app->grabWidget) {
        if (app->widgetUnderPointer && app->widgetUnderPointer != win)
            event_queue_add_simple(app->widgetUnderPointer, EVENT_LEAVE);
        event_queue_add_simple(win, EVENT_LEAVE);
    }
    app->windowUnderPointer = nullptr;
    app->widgetUnderPointer = nullptr;
}

void send_focus(Widget *w, FocusReason reason, bool lost)
{
    auto *ev = static_cast<EventFocus *>(event_queue_add(w, EVENT_FOCUS, sizeof(EventFocus)));
    if (ev) {
        ev->reason = reason;
        ev->lost = lost;
    }
}

void handle_focus(Window *win, XFocusChangeEvent *e)
{
    App *app = g_app;
    if (e->detail == NotifyPointer || e->detail == NotifyInferior)
        return;
    if (e->type == FocusIn) {
        if (win->stateFlags & WIDGET_STATE_FOCUSED)
            return;
        app->activeWindow = win;
        win->stateFlags |= WIDGET_STATE_FOCUSED;
        send_focus(win, FocusReason::ACTIVATION, false);
        if (!win->focusWidget) {
            Widget *r = win->rememberedFocus;
            win->rememberedFocus = nullptr;
            if (!(r && widget_set_focus_reason(r, FocusReason::RESTORED)))
                for (Widget *c = win->firstChild; c; c = widget_next_in(c, win))
                    if ((c->stateFlags & WIDGET_STATE_TAKE_FOCUS) &&
                        widget_set_focus_reason(c, FocusReason::ACTIVATION))
                        break;
        }
        return;
    }
    if (!(win->stateFlags & WIDGET_STATE_FOCUSED))
        return;
    Widget *grab = app->grabWidget;
    if (grab) {
        widget_ungrab_pointer();
        if (grab != win->focusWidget)
            send_focus(grab, FocusReason::GRAB_RELEASED, true);
    }
    if (in_popup_loop() && app->activeWindow == win)
        send_focus(frame()->widget, FocusReason::ACTIVATION, true);
    if (Widget *fw = win->focusWidget) {
        fw->stateFlags &= ~WIDGET_STATE_FOCUSED;
        win->focusWidget = nullptr;
        win->rememberedFocus = fw;
        send_focus(fw, grab == fw ? FocusReason::GRAB_RELEASED : FocusReason::ACTIVATION, true);
    }
    win->stateFlags &= ~WIDGET_STATE_FOCUSED;
    if (app->activeWindow == win)
        app->activeWindow = nullptr;
    send_focus(win, FocusReason::ACTIVATION, true);
}

void handle_protocols(Window *win, XClientMessageEvent *e)
{
    XBackend *xb = g_xb;
    App *app = g_app;
    Atom what = static_cast<Atom>(e->data.l[0]);
    Time t = static_cast<Time>(e->data.l[1]);
    if (t > xb->lastServerTime)
        xb->lastServerTime = t;
    if (what == xb->atoms[ATOM_WM_TAKE_FOCUS]) {
        if (!xb->lastUserTime)
            xb->lastUserTime = xb->lastServerTime;
        xwindow_set_user_time(win, xb->lastUserTime);
        XSetInputFocus(xb->display, win->backend->xwin, RevertToParent, t);
        XSync(xb->display, False);
    } else if (what == xb->atoms[ATOM_NET_WM_PING]) {
        XClientMessageEvent reply = *e;
        reply.window = xb->root;
        XSendEvent(xb->display, xb->root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                   reinterpret_cast<XEvent *>(&reply));
    } else if (what == xb->atoms[ATOM_WM_DELETE_WINDOW]) {
        xwindow_set_user_time(win, xb->lastUserTime);
        LoopFrame *f = frame();
        bool modal_other = f && f->kind == LOOP_MODAL && f->widget != win;
        if (!(app->flags & APP_INPUT_BLOCKED) && !modal_other)
            event_queue_add_simple(win, EVENT_CLOSE);
    }
}

Time event_time(const XEvent &ev)
{
    switch (ev.type) {
    case KeyPress:
    case KeyRelease: return ev.xkey.time;
    case ButtonPress:
    case ButtonRelease: return ev.xbutton.time;
    case MotionNotify: return ev.xmotion.time;
    case EnterNotify:
    case LeaveNotify: return ev.xcrossing.time;
    case PropertyNotify: return ev.xproperty.time;
    default: return 0;
    }
}

void on_key_press(Window *win, XEvent &ev)
{
    g_xb->lastUserTime = ev.xkey.time;
    xwindow_set_user_time(win, ev.xkey.time);
    if (!(g_app->flags & APP_INPUT_BLOCKED))
        route_key(win, &ev.xkey, true, false);
}

void on_key_release(Window *win, XEvent &ev)
{
    XBackend *xb = g_xb;
    if (g_app->flags & APP_INPUT_BLOCKED)
        return;
    // A release followed by a press of the same key at the same time is auto-repeat.
    if (XEventsQueued(xb->display, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(xb->display, &next);
        if (next.type == KeyPress && next.xkey.keycode == ev.xkey.keycode && next.xkey.time == ev.xkey.time) {
            XNextEvent(xb->display, &next);
            route_key(win, &next.xkey, true, true);
            return;
        }
    }
    route_key(win, &ev.xkey, false, false);
}

void on_button(Window *win, XEvent &ev) { handle_button(win, &ev.xbutton); }
void on_motion(Window *win, XEvent &ev) { handle_motion(win, &ev.xmotion); }
void on_crossing(Window *win, XEvent &ev) { handle_crossing(win, &ev.xcrossing); }
void on_focus(Window *win, XEvent &ev) { handle_focus(win, &ev.xfocus); }

void on_expose(Window *win, XEvent &ev)
{
    const XExposeEvent &e = ev.xexpose;
    window_add_update_rect(win, e.x, e.y, e.x + e.width - 1, e.y + e.height - 1);
}

void on_graphics_expose(Window *win, XEvent &ev)
{
    const XGraphicsExposeEvent &e = ev.xgraphicsexpose;
    window_add_update_rect(win, e.x, e.y, e.x + e.width - 1, e.y + e.height - 1);
}

void on_destroy(Window *win, XEvent &ev)
{
    if (ev.xdestroywindow.window == win->backend->xwin)
        win->backend->destroyed = 1;
}

void on_map(Window *win, XEvent &ev) { xwindow_handle_map(win, ev.type == MapNotify); }
void on_configure(Window *win, XEvent &ev) { xwindow_handle_configure(win, &ev.xconfigure); }

void on_property(Window *win, XEvent &ev)
{
    if (ev.xproperty.atom == g_xb->atoms[ATOM_NET_WM_STATE])
        xwindow_handle_state_property(win);
}

void on_client_message(Window *win, XEvent &ev)
{
    if (ev.xclient.message_type == g_xb->atoms[ATOM_WM_PROTOCOLS] && ev.xclient.format == 32)
        handle_protocols(win, &ev.xclient);
}

using Handler = void (*)(Window *, XEvent &);

struct HandlerTable {
    Handler of[LASTEvent];
};

constexpr HandlerTable make_handlers()
{
    HandlerTable t {};
    t.of[KeyPress] = on_key_press;
    t.of[KeyRelease] = on_key_release;
    t.of[ButtonPress] = on_button;
    t.of[ButtonRelease] = on_button;
    t.of[MotionNotify] = on_motion;
    t.of[EnterNotify] = on_crossing;
    t.of[LeaveNotify] = on_crossing;
    t.of[FocusIn] = on_focus;
    t.of[FocusOut] = on_focus;
    t.of[Expose] = on_expose;
    t.of[GraphicsExpose] = on_graphics_expose;
    t.of[DestroyNotify] = on_destroy;
    t.of[UnmapNotify] = on_map;
    t.of[MapNotify] = on_map;
    t.of[ConfigureNotify] = on_configure;
    t.of[PropertyNotify] = on_property;
    t.of[ClientMessage] = on_client_message;
    return t;
}

// X event type to its handler; types without one are dropped.
constexpr HandlerTable HANDLERS = make_handlers();

void translate(XEvent &ev)
{
    XBackend *xb = g_xb;
    if (Time t = event_time(ev); t > xb->lastServerTime)
        xb->lastServerTime = t;
    if (ev.type == MappingNotify) {
        if (ev.xmapping.request != MappingPointer)
            XRefreshKeyboardMapping(&ev.xmapping);
        return;
    }
    if (ev.type < 0 || ev.type >= LASTEvent || !HANDLERS.of[ev.type])
        return;
    Window *win = xwindow_find(ev.xany.window);
    if (!win || win->backend->destroyed)
        return;
    HANDLERS.of[ev.type](win, ev);
}

} // namespace

void xloop_translate_pending()
{
    Display *d = g_xb->display;
    while (XPending(d)) {
        XEvent ev;
        XNextEvent(d, &ev);
        translate(ev);
    }
}

bool xloop_wait_for(bool (*cond)(void *), void *arg, int timeout_ms)
{
    Display *d = g_xb->display;
    XFlush(d);
    int64_t end = mono_ms() + timeout_ms;
    for (;;) {
        timer_fire_due();
        xloop_translate_pending();
        if (cond(arg))
            return true;
        int64_t left = end - mono_ms();
        if (left <= 0)
            return false;
        int64_t t = timer_next_wait_ms();
        if (t < 0 || t > left)
            t = left;
        if (t > 0)
            wait_input(static_cast<int>(t));
    }
}

void xbackend_fill_loop_ops(BackendOps *ops)
{
    ops->run_loop = run_loop;
    ops->dispatch = dispatch_queue;
    ops->lock = lock;
    ops->wakeup = wakeup;
    ops->keycode_to_sym = keycode_to_sym;
    ops->key_name = key_name;
}
