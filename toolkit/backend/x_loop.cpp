// The event loop over poll and the X translator: timers, X events turned
// into the plain input records of event_routing.h (one table from X event
// type to handler), the wake-up pipe and the toolkit mutex. Which widget
// gets the input is decided by the routing, not here.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "toolkit/base/clock.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event_routing.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/backend/xbackend.h"

namespace {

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

// Held input waits for its turn once deferring has ended.
bool deferred_input_due() { return !(g_app->flags & APP_INPUT_DEFERRED) && !g_xb->deferredInput.empty(); }

void loop_wait()
{
    int64_t ms = timer_next_wait_ms();
    if (ms == 0)
        return;
    wait_input(ms < 0 ? -1 : static_cast<int>(ms));
}

bool run_loop(LoopFrame *frame, bool wait)
{
    XBackend *xb = g_xb;
    XFlush(xb->display);
    for (;;) {
        timer_fire_due();
        xloop_translate_pending();
        if (loop_run_queue_and_redraw())
            XSync(xb->display, False);
        else
            XFlush(xb->display);
        if (!frame->running || !wait)
            return frame->running;
        // Input held back until now is not on the connection: it would
        // not wake the wait.
        if (!XPending(xb->display) && !deferred_input_due())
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

bool input_blocked() { return g_app->flags & APP_INPUT_BLOCKED; }

bool is_user_input(int type)
{
    return type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease ||
           type == MotionNotify;
}

// Held back while input is deferred; the input method sees it when it
// comes back, so that a composed text keeps its order too.
bool defer_input(const XEvent &ev)
{
    if (!(g_app->flags & APP_INPUT_DEFERRED) || !is_user_input(ev.type))
        return false;
    g_xb->deferredInput.push_back(ev);
    return true;
}

// Deferred input goes back to the head of Xlib's queue, oldest first, so
// that it is translated (auto-repeat pairs included) as if it came now.
void restore_deferred_input()
{
    XBackend *xb = g_xb;
    if (!deferred_input_due())
        return;
    for (auto it = xb->deferredInput.rbegin(); it != xb->deferredInput.rend(); ++it)
        XPutBackEvent(xb->display, &*it);
    xb->deferredInput.clear();
}

void key_event(Window *win, XKeyEvent *xev, bool press, bool repeated)
{
    KeyInput key {};
    std::string text;
    if (!press || !xime_lookup(win, xev, &key.keysym, &key.ch, &text))
        xkey_lookup(xev, &key.keysym, &key.ch);
    key.text = text.data();
    key.textLen = static_cast<int>(text.size());
    key.state = xkey_state(xev->state);
    key.rawKey = keycode_to_sym(xev->keycode);
    key.hwCode = xev->keycode;
    key.press = press;
    key.repeated = repeated;
    route_key(win, key);
}

void handle_protocols(Window *win, XClientMessageEvent *e)
{
    XBackend *xb = g_xb;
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
        route_close_request(win);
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
    if (!input_blocked())
        key_event(win, &ev.xkey, true, false);
}

void on_key_release(Window *win, XEvent &ev)
{
    XBackend *xb = g_xb;
    if (input_blocked())
        return;
    // A release followed by a press of the same key at the same time is auto-repeat.
    if (XEventsQueued(xb->display, QueuedAfterReading)) {
        XEvent next;
        XPeekEvent(xb->display, &next);
        if (next.type == KeyPress && next.xkey.keycode == ev.xkey.keycode && next.xkey.time == ev.xkey.time) {
            XNextEvent(xb->display, &next);
            if (!xime_filter(&next))
                key_event(win, &next.xkey, true, true);
            return;
        }
    }
    key_event(win, &ev.xkey, false, false);
}

void on_button(Window *win, XEvent &ev)
{
    const XButtonEvent &e = ev.xbutton;
    bool press = e.type == ButtonPress;
    if (press) {
        XBackend *xb = g_xb;
        xb->lastUserTime = e.time;
        xwindow_set_user_time(win, e.time);
        // Moves and resizes by pointer start from the last press.
        xb->pressRootX = e.x_root;
        xb->pressRootY = e.y_root;
        xb->pressButton = static_cast<int>(e.button);
    }
    // Server times are 32-bit milliseconds.
    route_button(win,
                 {press, static_cast<int>(e.button), e.x, e.y, xkey_state(e.state), static_cast<uint32_t>(e.time)});
}

void on_motion(Window *win, XEvent &ev) { route_motion(win, ev.xmotion.x, ev.xmotion.y, xkey_state(ev.xmotion.state)); }

void on_crossing(Window *win, XEvent &ev)
{
    const XCrossingEvent &e = ev.xcrossing;
    if (e.mode != NotifyNormal && e.mode != NotifyUngrab)
        return;
    if (e.type == EnterNotify)
        route_pointer_enter(win, e.x, e.y);
    else
        route_pointer_leave(win);
}

void on_focus(Window *win, XEvent &ev)
{
    const XFocusChangeEvent &e = ev.xfocus;
    if (e.detail == NotifyPointer || e.detail == NotifyInferior)
        return;
    if (e.type == FocusIn)
        route_window_activated(win);
    else
        route_window_deactivated(win);
}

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
    else
        xdnd_handle_message(win, ev.xclient);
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
    if (defer_input(ev))
        return;
    if (xime_filter(&ev))
        return;
    // Selection events are addressed to the leader window, no toolkit window.
    if (ev.type == SelectionRequest) {
        xclipboard_handle_request(ev.xselectionrequest);
        return;
    }
    if (ev.type == SelectionClear) {
        xclipboard_handle_clear(ev.xselectionclear);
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
    restore_deferred_input();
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
    int64_t end = time_now_ms() + timeout_ms;
    for (;;) {
        timer_fire_due();
        xloop_translate_pending();
        if (cond(arg))
            return true;
        int64_t left = end - time_now_ms();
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
    ops->dispatch = loop_dispatch_queue;
    ops->lock = lock;
    ops->wakeup = wakeup;
    ops->keycode_to_sym = keycode_to_sym;
    ops->key_name = key_name;
}
