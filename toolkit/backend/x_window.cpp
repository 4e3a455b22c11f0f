// Top-level X windows and their window-manager properties, states,
// popups and the work area.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/int_range.h"

namespace {

// Upper bound for window_show_op, so that a window manager that never maps the window cannot block
// the caller for good.
const int MAP_WAIT_MS = 2000;
// Upper bound for request_state: a window manager may ignore a state request, and then no change
// ever arrives.
const int STATE_WAIT_MS = 300;

// The _MOTIF_WM_HINTS property: flags, functions, decorations, input mode,
// status.
constexpr int MWM_HINTS_LENGTH = 5;
// Bits of the first element of the property; each one declares that the matching later element is
// to be read.
enum : long {
    MWM_HINTS_FUNCTIONS = 0x01,
    MWM_HINTS_DECORATIONS = 0x02,
    MWM_HINTS_INPUT_MODE = 0x04,
};
enum : long {
    MWM_FUNC_RESIZE = 0x02,
    MWM_FUNC_MOVE = 0x04,
    MWM_FUNC_MINIMIZE = 0x08,
    MWM_FUNC_MAXIMIZE = 0x10,
    MWM_FUNC_CLOSE = 0x20,
};
enum : long {
    MWM_DECOR_BORDER = 0x02,
    MWM_DECOR_TITLE = 0x08,
    MWM_DECOR_MENU = 0x10,
    MWM_DECOR_MINIMIZE = 0x20,
    MWM_DECOR_MAXIMIZE = 0x40,
};

// Configure-event state bits of the window state flags.
int configure_state_of(uint8_t win_state)
{
    // Takes a full winState as well as a mask of changed bits, which is how
    // xwindow_handle_state_property fills changedState.
    return ((win_state & WINDOW_MAXIMIZED) ? CONFIGURE_MAXIMIZED : 0) |
           ((win_state & WINDOW_FULLSCREEN) ? CONFIGURE_FULLSCREEN : 0);
}

// StructureNotifyMask brings the map, unmap and configure notifications. Without it WINDOW_MAPPED
// would not follow the server and the wait in window_show_op would run to its limit.
const long BASE_EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask |
                         LeaveWindowMask | PointerMotionMask | ExposureMask | StructureNotifyMask;

// Creates an unmapped window of 1 by 1 pixel, since X refuses a size of zero; the real size comes
// with a later resize. The caller must store the same event mask in WindowBackend::eventMask.
XWin create_xwindow(bool popup)
{
    XBackend *xb = g_xb;
    XSetWindowAttributes attr;
    memset(&attr, 0, sizeof attr);
    // The server discards the old contents on a resize and sends exposures instead of keeping
    // pixels at a corner.
    attr.bit_gravity = ForgetGravity;
    attr.event_mask = BASE_EVENTS | (popup ? 0 : FocusChangeMask | PropertyChangeMask);
    attr.do_not_propagate_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | Button5MotionMask;
    // The window manager leaves override-redirect windows alone: a popup gets no frame, is not
    // moved, and is not given the focus, so its mask has no focus events either.
    attr.override_redirect = popup ? True : False;
    return XCreateWindow(xb->display, xb->root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                         CWBitGravity | CWEventMask | CWDontPropagate | CWOverrideRedirect, &attr);
}

void set_atom_prop(XWin w, Atom prop, Atom value)
{
    // Xlib reads format 32 data as an array of long, also where long has 64 bits; a 32-bit
    // variable here would be read past its end.
    long v = static_cast<long>(value);
    XChangeProperty(g_xb->display, w, prop, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&v), 1);
}

// The zeroed memory is a valid initial state: xwin 0 means that no X window exists yet, and no
// pending bit is set. On failure *out is null.
bool window_alloc(WindowBackend **out)
{
    *out = static_cast<WindowBackend *>(calloc(1, sizeof(WindowBackend)));
    return *out != nullptr;
}

// Releases the X side only; the WindowBackend itself stays allocated. Since xwin becomes 0, a
// second call returns early and the other operations that test xwin do nothing.
void window_destroy(Window *w)
{
    WindowBackend *b = w->backend;
    if (!b || !b->xwin)
        return;
    // The input context and the drag state refer to the window, so they go before it.
    xime_destroy_context(w);
    xdnd_forget_window(w);
    // When destroyed is set the X window is already gone, and destroying it again would raise a
    // BadWindow error.
    if (!b->destroyed)
        XDestroyWindow(g_xb->display, b->xwin);
    b->xwin = 0;
    XFlush(g_xb->display);
}

bool is_mapped(void *arg) { return static_cast<Window *>(arg)->winState & WINDOW_MAPPED; }

// Showing blocks until xwindow_handle_map has set WINDOW_MAPPED or the wait runs out. Hiding does
// not wait: the flag is cleared when the unmap notification is handled.
void window_show_op(Window *w, bool show)
{
    XBackend *xb = g_xb;
    WindowBackend *b = w->backend;
    if (!b->xwin)
        return;
    if (show) {
        // The window manager looks at the user time when the window is mapped to decide whether it
        // may take the focus, so it must be set before XMapRaised.
        if (xb->lastUserTime && b->userTimeWin)
            xwindow_set_user_time(w, xb->lastUserTime);
        xdnd_announce(w);
        XMapRaised(xb->display, b->xwin);
        xloop_wait_for(is_mapped, w, MAP_WAIT_MS);
    } else {
        // Withdrawing also sends the root window a synthetic unmap event, which tells the window
        // manager to let go of the window even if it was iconified.
        XWithdrawWindow(xb->display, b->xwin, xb->screen);
        XFlush(xb->display);
    }
}

void window_resize_op(Window *w, int width, int height)
{
    if (w->backend->xwin)
        XResizeWindow(g_xb->display, w->backend->xwin, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

void window_set_cursor_op(Window *w, BackendCursor c)
{
    WindowBackend *b = w->backend;
    // The last cursor is remembered so that repeated calls, for instance on pointer motion, skip
    // the round trip of XSync below.
    if (!b->xwin || b->cursor == c)
        return;
    b->cursor = c;
    if (c)
        XDefineCursor(g_xb->display, b->xwin, c);
    else
        XUndefineCursor(g_xb->display, b->xwin);
    XSync(g_xb->display, False);
}

// Creates the X window and sets the properties a window manager reads when it is mapped, so all of
// this has to happen before window_show_op. Returns false, with xwin 0, if there is no window.
bool window_create_op(Window *w)
{
    XBackend *xb = g_xb;
    Display *d = xb->display;
    WindowBackend *b = w->backend;
    b->xwin = create_xwindow(false);
    if (!b->xwin)
        return false;
    b->eventMask = static_cast<uint32_t>(BASE_EVENTS | FocusChangeMask | PropertyChangeMask);
    xbackend_set_window_identity(b->xwin, true);
    uint32_t style = w->style;
    if (style & WINDOW_STYLE_DIALOG) {
        set_atom_prop(b->xwin, xatom("_NET_WM_WINDOW_TYPE"), xatom("_NET_WM_WINDOW_TYPE_DIALOG"));
        // The modal state is asked for by a message once the window is mapped; xwindow_handle_map
        // sends it from this bit.
        b->pending |= PENDING_MODAL;
    } else
        set_atom_prop(b->xwin, xatom("_NET_WM_WINDOW_TYPE"), xatom("_NET_WM_WINDOW_TYPE_NORMAL"));
    if (xb->caps & XCAP_USER_TIME) {
        // The user time changes with input, and a separate window keeps those changes from waking
        // clients that watch the properties of the main window. As a child it is destroyed along
        // with its parent.
        b->userTimeWin = XCreateSimpleWindow(d, b->xwin, -1, -1, 1, 1, 0, 0, 0);
        long v = static_cast<long>(b->userTimeWin);
        XChangeProperty(d, b->xwin, xatom("_NET_WM_USER_TIME_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&v), 1);
    }
    bool resizable = !(style & WINDOW_STYLE_NO_RESIZE);
    // The bits list what is allowed. A style of title, close and no resize gives functions 0x04 |
    // 0x20 = 0x24 and decorations 0x08.
    long functions = MWM_FUNC_MOVE | (resizable ? long(MWM_FUNC_RESIZE) : 0L);
    if (style & WINDOW_STYLE_CLOSE)
        functions |= MWM_FUNC_CLOSE;
    if (style & WINDOW_STYLE_MINIMIZE)
        functions |= MWM_FUNC_MINIMIZE;
    // Maximizing changes the size, so a window of fixed size gets neither the function nor, below,
    // the button.
    if ((style & WINDOW_STYLE_MAXIMIZE) && resizable)
        functions |= MWM_FUNC_MAXIMIZE;
    long decorations = 0;
    if (style & WINDOW_STYLE_TITLE)
        decorations |= MWM_DECOR_TITLE;
    if (style & WINDOW_STYLE_BORDER)
        decorations |= MWM_DECOR_BORDER;
    if (style & WINDOW_STYLE_MENU)
        decorations |= MWM_DECOR_MENU;
    if (style & WINDOW_STYLE_MINIMIZE)
        decorations |= MWM_DECOR_MINIMIZE;
    if ((style & WINDOW_STYLE_MAXIMIZE) && resizable)
        decorations |= MWM_DECOR_MAXIMIZE;
    // The input mode of 0 means modeless; modality goes through PENDING_MODAL instead.
    long hints[MWM_HINTS_LENGTH] = {MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS | MWM_HINTS_INPUT_MODE, functions,
                                    decorations, 0, 0};
    Atom motif = xatom("_MOTIF_WM_HINTS");
    XChangeProperty(d, b->xwin, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char *>(hints),
                    MWM_HINTS_LENGTH);
    // The owner is a widget, so the hint names the X window of the window that contains it.
    if ((style & WINDOW_STYLE_TRANSIENT) && w->owner && w->owner->window && w->owner->window->backend)
        XSetTransientForHint(d, b->xwin, w->owner->window->backend->xwin);
    Atom protocols[3] = {xb->atoms[ATOM_WM_DELETE_WINDOW], xb->atoms[ATOM_WM_TAKE_FOCUS], xb->atoms[ATOM_NET_WM_PING]};
    XSetWMProtocols(d, b->xwin, protocols, 3);
    if (!(style & WINDOW_STYLE_NO_IME))
        xime_create_context(w);
    XFlush(d);
    return true;
}

// Sets the title twice: as UTF-8 for current window managers and as compound text in the older
// WM_NAME and WM_ICON_NAME. A null title counts as empty.
void window_set_title_op(Window *w, const char *utf8)
{
    Display *d = g_xb->display;
    XWin x = w->backend->xwin;
    if (!x)
        return;
    const char *t = utf8 ? utf8 : "";
    int len = static_cast<int>(strlen(t));
    Atom utf8_string = g_xb->atoms[ATOM_UTF8_STRING];
    for (const char *name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
        XChangeProperty(d, x, xatom(name), utf8_string, 8, PropModeReplace, reinterpret_cast<const unsigned char *>(t),
                        len);
    XTextProperty tp;
    memset(&tp, 0, sizeof tp);
    bool converted = false;
    if (len > 0) {
        char *list[1] = {const_cast<char *>(t)};
        // A negative result is an error; a positive one counts characters that could not be
        // converted, and the text is still usable.
        converted = Xutf8TextListToTextProperty(d, list, 1, XCompoundTextStyle, &tp) >= 0;
    }
    if (!converted) {
        // An empty title or a failed conversion still has to replace the old name, so a property
        // of zero items is set. This static buffer must not reach XFree, hence the test of
        // converted below.
        static unsigned char empty[1] = {0};
        tp.value = empty;
        tp.encoding = g_xb->atoms[ATOM_COMPOUND_TEXT];
        tp.format = 8;
        tp.nitems = 0;
    }
    XSetWMName(d, x, &tp);
    XSetWMIconName(d, x, &tp);
    if (converted)
        XFree(tp.value);
    XFlush(d);
}

// rgba holds width * height pixels of four bytes, in rows without padding. An empty size leaves
// the present icon in place.
void window_set_icon_op(Window *w, int width, int height, const uint8_t *rgba)
{
    if (!w->backend->xwin || width <= 0 || height <= 0)
        return;
    size_t n = size_t(width) * size_t(height);
    // The property starts with width and height, then one long per pixel: a 16 by 16 icon takes 2
    // + 256 = 258 elements.
    std::vector<long> data(2 + n);
    data[0] = width;
    data[1] = height;
    for (size_t i = 0; i < n; i++) {
        const uint8_t *p = rgba + i * 4;
        // Bytes R 10, G 20, B 30, A FF (hex) become the ARGB value FF102030. The casts to uint32_t
        // keep the shift of the alpha byte out of the sign bit of int.
        data[2 + i] = static_cast<long>((uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
    }
    XChangeProperty(g_xb->display, w->backend->xwin, xatom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(data.data()), static_cast<int>(data.size()));
    XFlush(g_xb->display);
}

struct StateWait {
    Window *w;
    uint8_t bit;
    uint8_t before;
};

// before holds the masked bit, not just 0 or 1, so both sides compare as the same mask.
bool state_changed(void *arg)
{
    auto *s = static_cast<StateWait *>(arg);
    return (s->w->winState & s->bit) != s->before;
}

// A mapped window gets the request as a message to the window manager, followed by a short wait
// for the answer. Switching on before the window is mapped only records the pending bit, which
// xwindow_handle_map turns into the message. winState is not touched here: it changes when the
// window manager updates the property.
void request_state(Window *w, bool on, uint8_t bit, uint8_t pending, Atom a1, Atom a2)
{
    if (!on || (w->winState & WINDOW_MAPPED)) {
        StateWait s {w, bit, static_cast<uint8_t>(w->winState & bit)};
        xwindow_send_state(w, on, a1, a2);
        xloop_wait_for(state_changed, &s, STATE_WAIT_MS);
    } else
        w->backend->pending |= pending;
}

void window_maximize_op(Window *w, bool on)
{
    XBackend *xb = g_xb;
    // Both directions travel in one message, so the window manager can apply them as one change.
    request_state(w, on, WINDOW_MAXIMIZED, PENDING_MAXIMIZE, xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_VERT],
                  xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_HORZ]);
}

void window_fullscreen_op(Window *w, bool on)
{
    request_state(w, on, WINDOW_FULLSCREEN, PENDING_FULLSCREEN, g_xb->atoms[ATOM_NET_WM_STATE_FULLSCREEN], 0);
}

void window_iconify_op(Window *w)
{
    if (w->backend->xwin)
        XIconifyWindow(g_xb->display, w->backend->xwin, g_xb->screen);
}

// Hands the drag over to the window manager, which moves or resizes the window from the recorded
// press position until the button is released.
void send_moveresize(Window *w, int direction)
{
    XBackend *xb = g_xb;
    // The button press gave this client an implicit pointer grab; while it lasts the window
    // manager cannot grab the pointer for its own drag.
    XUngrabPointer(xb->display, CurrentTime);
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w->backend->xwin;
    ev.xclient.message_type = xatom("_NET_WM_MOVERESIZE");
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = xb->pressRootX;
    ev.xclient.data.l[1] = xb->pressRootY;
    ev.xclient.data.l[2] = direction;
    ev.xclient.data.l[3] = xb->pressButton;
    XSendEvent(xb->display, xb->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XFlush(xb->display);
}

// Direction 8 is the move in the _NET_WM_MOVERESIZE numbering; 0 to 7 are the resize directions,
// clockwise from the top left.
void window_start_move_op(Window *w) { send_moveresize(w, 8); }

void window_start_resize_op(Window *w, int edges)
{
    int dir;
    // edges is a mask of 1 top, 2 bottom, 4 left and 8 right. Top and left, 1 + 4 = 5, gives
    // direction 0, the top left corner. Opposite edges such as 3 or 12, and no edge at all, start
    // nothing.
    switch (edges) {
    case 1: dir = 1; break;
    case 2: dir = 5; break;
    case 4: dir = 7; break;
    case 5: dir = 0; break;
    case 6: dir = 6; break;
    case 8: dir = 3; break;
    case 9: dir = 2; break;
    case 10: dir = 4; break;
    default: return;
    }
    send_moveresize(w, dir);
}

// Root coordinates of the window's contents, without the frame; 0, 0 when there is no X window.
void root_position(Window *w, int *x, int *y)
{
    XWin child;
    *x = *y = 0;
    if (w->backend->xwin)
        XTranslateCoordinates(g_xb->display, w->backend->xwin, g_xb->root, 0, 0, x, y, &child);
}

void window_get_state_op(Window *w, WindowState *st)
{
    st->flags = WINDOW_STATE_POSITION;
    // A maximized or fullscreen window reports the size and position it had in its normal state,
    // so that window_apply_state_op can restore both. If both states are on, maximized is the one
    // reported.
    if (w->winState & (WINDOW_MAXIMIZED | WINDOW_FULLSCREEN)) {
        st->flags = WINDOW_STATE_POSITION |
                    ((w->winState & WINDOW_MAXIMIZED) ? WINDOW_STATE_MAXIMIZED : WINDOW_STATE_FULLSCREEN);
        st->x = st->y = 0;
        st->width = w->normalWidth;
        st->height = w->normalHeight;
        st->normalX = w->backend->normalX;
        st->normalY = w->backend->normalY;
        return;
    }
    long ext[4];
    xwindow_frame_extents(w->backend->xwin, ext);
    int x, y;
    root_position(w, &x, &y);
    // Positions are those of the outer frame corner: contents at 105, 130 with a left extent of 5
    // and a top extent of 30 give 100, 100. window_apply_state_op expects the same convention.
    st->x = x - static_cast<int>(ext[0]);
    st->y = y - static_cast<int>(ext[2]);
    st->width = w->width;
    st->height = w->height;
    st->normalX = st->normalY = 0;
}

void window_apply_state_op(Window *w, const WindowState *st)
{
    // A saved size beyond the work area shows nothing more and costs a
    // window image of that size: it is cut to the work area.
    int area[4];
    xwindow_work_area(area);
    // The upper bound is at least 1, because std::clamp requires that it is not below the lower
    // one.
    const int width = std::clamp(st->width, 1, std::max(area[2], 1));
    const int height = std::clamp(st->height, 1, std::max(area[3], 1));
    w->normalWidth = width;
    w->normalHeight = height;
    bool special = st->flags & (WINDOW_STATE_MAXIMIZED | WINDOW_STATE_FULLSCREEN);
    if (special) {
        w->winWidth = w->width = width;
        w->winHeight = w->height = height;
        window_resize_op(w, w->width, w->height);
    } else
        window_resize(w, width, height);
    if (st->flags & WINDOW_STATE_POSITION) {
        // For the special states st->x and st->y are 0, and the position to return to is in
        // normalX and normalY.
        int x = special ? st->normalX : st->x, y = special ? st->normalY : st->y;
        long ext[4];
        xwindow_frame_extents(w->backend->xwin, ext);
        xwindow_keep_inside(&x, &y, w->normalWidth, w->normalHeight, ext, area);
        // A window manager may choose its own place when it maps a window, so the position is kept
        // and the move repeated in xwindow_handle_map.
        if (!(w->winState & WINDOW_MAPPED)) {
            w->backend->pendingX = x;
            w->backend->pendingY = y;
            w->backend->pending |= PENDING_MOVE;
        }
        w->backend->normalX = x;
        w->backend->normalY = y;
        XMoveWindow(g_xb->display, w->backend->xwin, x, y);
    }
    // The state comes last, when the normal geometry is already stored for the way back.
    // Fullscreen wins if both flags are set.
    if (st->flags & WINDOW_STATE_FULLSCREEN)
        window_fullscreen(w, 1);
    else if (st->flags & WINDOW_STATE_MAXIMIZED)
        window_maximize(w, 1);
}

// Computes the popup's corner from the anchor rectangle, whose far corner is inclusive. With
// neither side flag the popup is centred: an anchor from 100 to 199 and a width of 50 give 100 +
// (99 - 50) / 2 = 124. LEFTWARD and UPWARD then shift by the full size, so the popup ends at that
// point instead of starting there.
void place(const int a[4], int w, int h, uint32_t f, int *ox, int *oy)
{
    // a = x1, y1, x2, y2
    int x = (f & POPUP_PLACE_AT_LEFT) ? a[0] : (f & POPUP_PLACE_AT_RIGHT) ? a[2] : a[0] + (a[2] - a[0] - w) / 2;
    int y = (f & POPUP_PLACE_AT_TOP) ? a[1] : (f & POPUP_PLACE_AT_BOTTOM) ? a[3] : a[1] + (a[3] - a[1] - h) / 2;
    *ox = (f & POPUP_PLACE_LEFTWARD) ? x - w : x;
    *oy = (f & POPUP_PLACE_UPWARD) ? y - h : y;
}

// Mirrors the horizontal flags and keeps the vertical ones: at the right edge growing rightward
// becomes at the left edge growing leftward. The XOR toggles LEFTWARD, which was cleared from r
// before.
uint32_t flip_h(uint32_t f)
{
    uint32_t r = f & ~uint32_t(POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_RIGHT | POPUP_PLACE_LEFTWARD);
    if (f & POPUP_PLACE_AT_LEFT)
        r |= POPUP_PLACE_AT_RIGHT;
    if (f & POPUP_PLACE_AT_RIGHT)
        r |= POPUP_PLACE_AT_LEFT;
    return r | ((f & POPUP_PLACE_LEFTWARD) ^ POPUP_PLACE_LEFTWARD);
}

uint32_t flip_v(uint32_t f)
{
    uint32_t r = f & ~uint32_t(POPUP_PLACE_AT_TOP | POPUP_PLACE_AT_BOTTOM | POPUP_PLACE_UPWARD);
    if (f & POPUP_PLACE_AT_TOP)
        r |= POPUP_PLACE_AT_BOTTOM;
    if (f & POPUP_PLACE_AT_BOTTOM)
        r |= POPUP_PLACE_AT_TOP;
    return r | ((f & POPUP_PLACE_UPWARD) ^ POPUP_PLACE_UPWARD);
}

void popup_show_op(Window *p, int x, int y, int maxw, int maxh, const PopupAnchor *anchor, uint32_t placement)
{
    XBackend *xb = g_xb;
    WindowBackend *b = p->backend;
    // A popup gets its X window at the first show and keeps it for later ones.
    if (!b->xwin) {
        b->xwin = create_xwindow(true);
        if (!b->xwin)
            return;
        b->eventMask = static_cast<uint32_t>(BASE_EVENTS);
    }
    int area[4];
    xwindow_work_area(area);
    int w = std::min(maxw, area[2]), h = std::min(maxh, area[3]);
    // The size has to be settled before placing, since place and the flip tests use p->width and
    // p->height.
    window_resize(p, w, h);
    int ax = x, ay = y;
    if (Widget *o = p->owner) {
        int rx = 0, ry = 0;
        if (o->window && o->window->backend)
            root_position(o->window, &rx, &ry);
        ax += rx + o->absX;
        ay += ry + o->absY;
    }
    // Without an anchor the rectangle is the single point x, y, taken relative to the owner if
    // there is one.
    int a[4] = {ax, ay, ax, ay};
    if (anchor) {
        a[0] = ax + anchor->x;
        a[1] = ay + anchor->y;
        // The far corner is inclusive: an anchor at 10 with width 20 covers 10 to 29.
        a[2] = a[0] + anchor->width - 1;
        a[3] = a[1] + anchor->height - 1;
    }
    int px, py;
    place(a, p->width, p->height, placement, &px, &py);
    // Each axis flips on its own, only when the popup would leave the work area, and the other
    // coordinate of the second place call is dropped. The flipped position is not tested again;
    // xwindow_keep_inside below moves it in if it does not fit either.
    if ((placement & POPUP_PLACE_FLIP_H) && (px < area[0] || px + p->width > area[0] + area[2])) {
        int fy;
        place(a, p->width, p->height, flip_h(placement), &px, &fy);
    }
    if ((placement & POPUP_PLACE_FLIP_V) && (py < area[1] || py + p->height > area[1] + area[3])) {
        int fx;
        place(a, p->width, p->height, flip_v(placement), &fx, &py);
    }
    long none[4] = {0, 0, 0, 0};
    xwindow_keep_inside(&px, &py, p->width, p->height, none, area);
    XMoveWindow(xb->display, b->xwin, px, py);
    window_show(p, true);
    // The server refuses a grab on a window that is not viewable, so this follows window_show.
    // With owner events on, this program's other windows still get their own pointer events, while
    // those outside go to the popup.
    if (!(p->popupFlags & POPUP_NO_GRAB) && !(g_app->flags & APP_DEBUG_MODE))
        XGrabPointer(xb->display, b->xwin, True,
                     ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask | PointerMotionMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
}

} // namespace

Window *xwindow_find(XWin xwin)
{
    // A window without an X window has xwin 0, so looking up 0 would match the wrong one.
    if (!g_app || !g_app->rootWidget || !xwin)
        return nullptr;
    for (Widget *c = g_app->rootWidget->firstChild; c; c = c->next) {
        auto *w = static_cast<Window *>(c);
        if ((w->typeFlags & WIDGET_TYPE_WINDOW) && w->backend && w->backend->xwin == xwin)
            return w;
    }
    return nullptr;
}

// Writes to the separate time window when window_create_op made one, else to the window itself.
// Popups are skipped, as the window manager does not manage them.
void xwindow_set_user_time(Window *w, Time t)
{
    WindowBackend *b = w->backend;
    XWin target = b->userTimeWin ? b->userTimeWin : b->xwin;
    if (!target || (w->typeFlags & WIDGET_TYPE_POPUP))
        return;
    long v = static_cast<long>(t);
    XChangeProperty(g_xb->display, target, g_xb->atoms[ATOM_NET_WM_USER_TIME], XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&v), 1);
}

// Asks the window manager, through the root window, to add or remove one or two states; a2 is 0
// when there is only one. Nothing is flushed here, so a caller that does not go on to wait must
// flush itself.
void xwindow_send_state(Window *w, bool add, Atom a1, Atom a2)
{
    XBackend *xb = g_xb;
    XEvent ev;
    memset(&ev, 0, sizeof ev);
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w->backend->xwin;
    ev.xclient.message_type = xb->atoms[ATOM_NET_WM_STATE];
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = add ? 1 : 0;
    ev.xclient.data.l[1] = static_cast<long>(a1);
    ev.xclient.data.l[2] = static_cast<long>(a2);
    XSendEvent(xb->display, xb->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void xwindow_handle_map(Window *w, bool mapped)
{
    XBackend *xb = g_xb;
    if (!mapped) {
        w->winState &= ~WINDOW_MAPPED;
        event_queue_add_simple(w, EVENT_UNMAPPED);
        return;
    }
    w->winState |= WINDOW_MAPPED;
    WindowBackend *b = w->backend;
    uint8_t p = b->pending;
    // Cleared before the requests go out, so each is sent once and a later map does not repeat it.
    b->pending = 0;
    if (p & PENDING_MOVE)
        XMoveWindow(xb->display, b->xwin, b->pendingX, b->pendingY);
    if (p & PENDING_HIDDEN)
        xwindow_send_state(w, true, xb->atoms[ATOM_NET_WM_STATE_HIDDEN], 0);
    if (p & PENDING_MAXIMIZE)
        xwindow_send_state(w, true, xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_VERT],
                           xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_HORZ]);
    if (p & PENDING_FULLSCREEN)
        xwindow_send_state(w, true, xb->atoms[ATOM_NET_WM_STATE_FULLSCREEN], 0);
    if (p & PENDING_MODAL)
        xwindow_send_state(w, true, xb->atoms[ATOM_NET_WM_STATE_MODAL], 0);
    if (p & PENDING_ABOVE)
        xwindow_send_state(w, true, xb->atoms[ATOM_NET_WM_STATE_ABOVE], 0);
    // The launcher's busy feedback ends when the program shows its first window.
    startup_notify_remove(xb);
    XFlush(xb->display);
    event_queue_add_simple(w, EVENT_MAPPED);
}

// Takes in a new size or position from the server. Queued configure events of the same window are
// drained first, so a fast drag costs one layout for the newest size instead of one per step.
void xwindow_handle_configure(Window *w, XConfigureEvent *ev)
{
    Display *d = g_xb->display;
    int width = ev->width, height = ev->height;
    bool synthetic = ev->send_event;
    int sx = ev->x, sy = ev->y;
    XEvent next;
    while (XCheckTypedWindowEvent(d, ev->window, ConfigureNotify, &next)) {
        width = next.xconfigure.width;
        height = next.xconfigure.height;
        // Only events sent by the window manager carry root coordinates; in the server's own, x
        // and y are relative to the frame, so their position is ignored.
        if (next.xconfigure.send_event) {
            synthetic = true;
            sx = next.xconfigure.x;
            sy = next.xconfigure.y;
        }
    }
    // The position while maximized or fullscreen is not the one to return to, so the normal
    // position is left alone then.
    if (synthetic && !(w->winState & (WINDOW_MAXIMIZED | WINDOW_FULLSCREEN))) {
        long ext[4];
        xwindow_frame_extents(w->backend->xwin, ext);
        w->backend->normalX = sx - static_cast<int>(ext[0]);
        w->backend->normalY = sy - static_cast<int>(ext[2]);
    }
    if (width == w->width && height == w->height)
        return;
    window_resized_by_wm(w, width, height);
    // Merge with a configure event still waiting at the end of the queue.
    auto &q = g_app->eventQueue;
    // Only the last event is looked at: merging with an earlier one would move the new size ahead
    // of events queued in between.
    if (!q.empty() && q.back()->type == EVENT_CONFIGURE && q.back()->target == w &&
        static_cast<EventConfigure *>(q.back())->what == CONFIGURE_SIZE) {
        auto *c = static_cast<EventConfigure *>(q.back());
        c->width = width;
        c->height = height;
        return;
    }
    auto *c = static_cast<EventConfigure *>(event_queue_add(w, EVENT_CONFIGURE, sizeof(EventConfigure)));
    if (c) {
        c->width = width;
        c->height = height;
        c->what = CONFIGURE_SIZE;
        c->state = configure_state_of(w->winState);
    }
}

// Brings winState in line with the states the window manager has published, and so ends the wait
// in request_state. A missing property leaves n at 0, which counts as no state.
void xwindow_handle_state_property(Window *w)
{
    XBackend *xb = g_xb;
    long atoms[64];
    int n = 0;
    xprop_get_cardinals(w->backend->xwin, xb->atoms[ATOM_NET_WM_STATE], XA_ATOM, atoms, 64, &n);
    bool max = false, full = false;
    for (int i = 0; i < n; i++) {
        Atom a = static_cast<Atom>(atoms[i]);
        if (a == xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_VERT] || a == xb->atoms[ATOM_NET_WM_STATE_MAXIMIZED_HORZ])
            max = true;
        if (a == xb->atoms[ATOM_NET_WM_STATE_FULLSCREEN])
            full = true;
    }
    uint8_t before = w->winState;
    w->winState = static_cast<uint8_t>((w->winState & ~(WINDOW_MAXIMIZED | WINDOW_FULLSCREEN)) |
                                       (max ? WINDOW_MAXIMIZED : 0) | (full ? WINDOW_FULLSCREEN : 0));
    // The XOR leaves just the bits that differ: from maximized to fullscreen both are set, and
    // changes to other states return below without an event.
    uint8_t changed = before ^ w->winState;
    if (!(changed & (WINDOW_MAXIMIZED | WINDOW_FULLSCREEN)))
        return;
    if (w->onLayout)
        w->onLayout(w);
    auto *c = static_cast<EventConfigure *>(event_queue_add(w, EVENT_CONFIGURE, sizeof(EventConfigure)));
    if (c) {
        c->width = w->width;
        c->height = w->height;
        c->what = CONFIGURE_STATE;
        c->state = (max ? CONFIGURE_MAXIMIZED : 0) | (full ? CONFIGURE_FULLSCREEN : 0);
        c->changedState = configure_state_of(changed);
    }
}

// Copies at most max items into out, which must have room for them. False means the property is
// missing, unreadable or of another type or format; an empty one of the right type gives true with
// a count of 0, so callers check the count too.
bool xprop_get_cardinals(XWin w, Atom prop, Atom type, long *out, int max, int *count)
{
    *count = 0;
    if (!w)
        return false;
    Atom actual;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(g_xb->display, w, prop, 0, max, False, type, &actual, &format, &n, &after, &data) !=
            Success ||
        !data)
        return false;
    bool ok = format == 32 && actual == type;
    if (ok) {
        // Xlib delivers format 32 items as long, whatever its width.
        const long *v = reinterpret_cast<const long *>(data);
        int k = static_cast<int>(std::min<unsigned long>(n, static_cast<unsigned long>(max)));
        for (int i = 0; i < k; i++)
            out[i] = v[i];
        *count = k;
    }
    XFree(data);
    return ok;
}

// The order is left, right, top, bottom. If fewer than four values are there, those already copied
// are wiped, so the caller can use ext without testing the result.
bool xwindow_frame_extents(XWin xwin, long ext[4])
{
    int n;
    ext[0] = ext[1] = ext[2] = ext[3] = 0;
    if (!xprop_get_cardinals(xwin, xatom("_NET_FRAME_EXTENTS"), XA_CARDINAL, ext, 4, &n) || n < 4) {
        ext[0] = ext[1] = ext[2] = ext[3] = 0;
        return false;
    }
    return true;
}

// Gives x, y, width and height of the current desktop's work area; the whole screen stands in
// whenever the properties are missing or too short.
void xwindow_work_area(int area[4])
{
    XBackend *xb = g_xb;
    area[0] = area[1] = 0;
    area[2] = DisplayWidth(xb->display, xb->screen);
    area[3] = DisplayHeight(xb->display, xb->screen);
    long desk;
    int n;
    // The bound on desk also limits the buffer allocated below, since the number comes from
    // another client.
    if (!xprop_get_cardinals(xb->root, xatom("_NET_CURRENT_DESKTOP"), XA_CARDINAL, &desk, 1, &n) || n < 1 || desk < 0 ||
        desk > 1024)
        return;
    // The property lists four values per desktop: for desktop 2 it needs 12, and its own start at
    // index 8.
    std::vector<long> wa(static_cast<size_t>(desk) * 4 + 4);
    if (!xprop_get_cardinals(xb->root, xatom("_NET_WORKAREA"), XA_CARDINAL, wa.data(), static_cast<int>(wa.size()),
                             &n) ||
        n < desk * 4 + 4)
        return;
    // Another client wrote these: a position that fits an int, a size of at
    // least one pixel.
    const long *v = &wa[static_cast<size_t>(desk) * 4];
    area[0] = int_clamp(v[0]);
    area[1] = int_clamp(v[1]);
    area[2] = int_clamp(std::max(v[2], 1L));
    area[3] = int_clamp(std::max(v[3], 1L));
}

namespace {

// One axis of keeping a window inside an area. Saved positions and sizes,
// frame extents and work areas all come from outside, so the sums are taken
// in 64 bits; the result lies at or after the area start and never past
// where it was asked to be, so it fits an int.
int keep_axis_inside(int pos, int size, long frame_before, long frame_after, int start, int length)
{
    // Negative extents count as 0, so they cannot make the window seem smaller than it is.
    const int64_t frame = std::clamp<long>(frame_before, 0, INT_MAX) + std::clamp<long>(frame_after, 0, INT_MAX);
    const int64_t extent = std::max(size, 0) + frame;
    const int64_t end = int64_t {start} + std::max(length, 0);
    int64_t p = pos;
    // With an area of 0 to 1000, position 900, size 300 and a frame of 5 + 5, the extent is 310
    // and the window moves to 690. At size 1200 the result would be -210, and the start of the
    // area wins: the far end sticks out, not the title.
    if (p + extent > end)
        p = end - extent;
    return int_clamp(std::max<int64_t>(p, start));
}

} // namespace

void xwindow_keep_inside(int *x, int *y, int w, int h, const long frame[4], const int area[4])
{
    *x = keep_axis_inside(*x, w, frame[0], frame[1], area[0], area[2]);
    *y = keep_axis_inside(*y, h, frame[2], frame[3], area[1], area[3]);
}

// The operations have internal linkage, so this table is how the rest of the toolkit reaches them.
void xbackend_fill_window_ops(BackendOps *ops)
{
    ops->window_alloc = window_alloc;
    ops->window_destroy = window_destroy;
    ops->window_show = window_show_op;
    ops->window_resize = window_resize_op;
    ops->window_set_cursor = window_set_cursor_op;
    ops->window_create = window_create_op;
    ops->window_set_title = window_set_title_op;
    ops->window_set_icon = window_set_icon_op;
    ops->window_maximize = window_maximize_op;
    ops->window_fullscreen = window_fullscreen_op;
    ops->window_iconify = window_iconify_op;
    ops->window_start_move = window_start_move_op;
    ops->window_start_resize = window_start_resize_op;
    ops->window_get_state = window_get_state_op;
    ops->window_apply_state = window_apply_state_op;
    ops->popup_show = popup_show_op;
}
