// The X input method: one input method for the display, an input context
// for each managed window, focused while a text-entry widget has the focus.
// The input method may come up after the program and may go away at any
// time: its destruction is noticed through its destroy callback, from then
// on keys are looked up directly, and a server that starts again is taken
// up through the instantiate callback.
#include <cstring>
#include <string>

#include "toolkit/backend/app.h"
#include "toolkit/backend/ime.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/message.h"

namespace {

// Input styles in order of preference, the first the input method lists is
// taken. With preedit callbacks the text being composed is the program's
// to show, and the server needs no fonts of its own.
constexpr XIMStyle WANTED_STYLES[] = {
    XIMPreeditCallbacks | XIMStatusNothing, XIMPreeditCallbacks | XIMStatusNone, XIMPreeditNothing | XIMStatusNothing,
    XIMPreeditNothing | XIMStatusNone,      XIMPreeditNone | XIMStatusNothing,   XIMPreeditNone | XIMStatusNone,
};

// The client data of the callbacks is the toolkit window of the context.
int on_preedit_start(XIC, XPointer client, XPointer)
{
    xime_preedit_start(reinterpret_cast<Window *>(client));
    return -1; // no length limit
}
int on_preedit_done(XIC, XPointer, XPointer)
{
    xime_preedit_done();
    return 0;
}
int on_preedit_draw(XIC, XPointer client, XPointer call)
{
    xime_preedit_draw(reinterpret_cast<Window *>(client), reinterpret_cast<XIMPreeditDrawCallbackStruct *>(call));
    return 0;
}
int on_preedit_caret(XIC, XPointer, XPointer) { return 0; }

// A lookup result that fits here needs no second try.
constexpr int LOOKUP_BUFFER = 32;

void on_instantiate(Display *, XPointer, XPointer);

XIC context_of(Window *win) { return static_cast<XIC>(win->backend ? win->backend->inputContext : nullptr); }

template <typename F> void for_each_window(F f)
{
    if (!g_app || !g_app->rootWidget)
        return;
    for (Widget *c = g_app->rootWidget->firstChild; c; c = c->next) {
        auto *w = static_cast<Window *>(c);
        if ((w->typeFlags & WIDGET_TYPE_WINDOW) && (w->typeFlags & WIDGET_TYPE_MANAGED) && w->backend &&
            w->backend->xwin && !w->backend->destroyed)
            f(w);
    }
}

void wait_for_server()
{
    XRegisterIMInstantiateCallback(g_xb->display, nullptr, nullptr, nullptr, on_instantiate, nullptr);
}

// The input method is gone with its contexts; forget them without touching
// them and, unless the server hung, wait for a server to come up again. A
// hung server still holds its selection: the X library would at once try
// to open it and wait for it again.
void forget_im(bool wait_again = true)
{
    XBackend *xb = g_xb;
    xb->im = nullptr;
    xb->imServer = None;
    if (g_app && g_app->rootWidget)
        for (Widget *c = g_app->rootWidget->firstChild; c; c = c->next) {
            auto *w = static_cast<Window *>(c);
            if ((w->typeFlags & WIDGET_TYPE_WINDOW) && w->backend)
                w->backend->inputContext = nullptr;
        }
    if (wait_again)
        wait_for_server();
}

// Runs a request that waits for the server's answer. A server that gives
// none within the bound is taken for hung and let go like a dead one, so
// that keys go on being typed without it: false then.
template <typename F> bool ask_server(XWin wake, F request)
{
    xime_watch_begin(wake);
    request();
    if (xime_watch_end())
        return true;
    msg_warning("the input method server does not answer; keys are typed without it\n");
    xime_preedit_done();
    if (g_xb->im)
        forget_im(false);
    return false;
}

void on_destroy(XIM, XPointer, XPointer)
{
    if (g_xb) {
        xime_preedit_done();
        forget_im();
    }
}

// The selection a server named by the locale modifiers ("@im=NAME") holds
// while it runs, and its owner now; None for the X library's own method.
void remember_server()
{
    XBackend *xb = g_xb;
    xb->imServer = None;
    xb->imServerOwner = 0;
    const char *mods = XSetLocaleModifiers(nullptr);
    const char *at = mods ? strstr(mods, "@im=") : nullptr;
    if (!at)
        return;
    at += 4;
    std::string name(at, strcspn(at, "@"));
    if (name.empty() || name == "none" || name == "local")
        return;
    xb->imServer = XInternAtom(xb->display, ("@server=" + name).c_str(), False);
    xb->imServerOwner = XGetSelectionOwner(xb->display, xb->imServer);
}

// Destroying a context or closing the method waits for the server's answer,
// which a dead server never gives: whether the server still runs. Its
// death may not have reached the destroy callback yet.
bool server_alive()
{
    XBackend *xb = g_xb;
    if (!xb->im)
        return false;
    return xb->imServer == None || XGetSelectionOwner(xb->display, xb->imServer) == xb->imServerOwner;
}

XIMStyle choose_style(XIM im)
{
    XIMStyles *styles = nullptr;
    if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) || !styles)
        return 0;
    XIMStyle chosen = 0;
    for (XIMStyle want : WANTED_STYLES) {
        for (unsigned short i = 0; i < styles->count_styles && !chosen; i++)
            if (styles->supported_styles[i] == want)
                chosen = want;
        if (chosen)
            break;
    }
    XFree(styles);
    return chosen;
}

bool open_im()
{
    XBackend *xb = g_xb;
    XIM im = XOpenIM(xb->display, nullptr, nullptr, nullptr);
    if (!im)
        return false;
    XIMStyle style = choose_style(im);
    if (!style) {
        XCloseIM(im);
        return false;
    }
    XIMCallback destroy = {nullptr, on_destroy};
    XSetIMValues(im, XNDestroyCallback, &destroy, nullptr);
    xb->im = im;
    xb->imStyle = style;
    remember_server();
    // The library's own method answers at once, a server may not.
    if (xb->imServer != None)
        xime_watch_start();
    for_each_window([](Window *w) {
        if (!(w->style & WINDOW_STYLE_NO_IME))
            xime_create_context(w);
    });
    return true;
}

void on_instantiate(Display *d, XPointer, XPointer)
{
    if (!g_xb || g_xb->im)
        return;
    if (open_im())
        XUnregisterIMInstantiateCallback(d, nullptr, nullptr, nullptr, on_instantiate, nullptr);
}

// A text made only of control bytes (Ctrl with a letter) is no input.
bool is_control_text(const char *text, int len)
{
    for (int i = 0; i < len; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != 0x7f)
            return false;
    }
    return true;
}

} // namespace

void xime_open()
{
    if (!XSupportsLocale() || !XSetLocaleModifiers(""))
        return;
    if (!open_im())
        wait_for_server();
}

void xime_close()
{
    XBackend *xb = g_xb;
    if (!xb || !xb->display)
        return;
    XUnregisterIMInstantiateCallback(xb->display, nullptr, nullptr, nullptr, on_instantiate, nullptr);
    xime_preedit_done();
    if (xb->im && !server_alive()) {
        forget_im();
        XUnregisterIMInstantiateCallback(xb->display, nullptr, nullptr, nullptr, on_instantiate, nullptr);
    }
    if (xb->im)
        for_each_window(xime_destroy_context);
    // A server found hung meanwhile is let go without closing.
    if (XIM im = xb->im) {
        xb->im = nullptr;
        ask_server(xb->leader, [im] { XCloseIM(im); });
    }
    XUnregisterIMInstantiateCallback(xb->display, nullptr, nullptr, nullptr, on_instantiate, nullptr);
    xime_watch_stop();
}

void xime_create_context(Window *win)
{
    XBackend *xb = g_xb;
    WindowBackend *b = win->backend;
    if (!xb->im || !b || !b->xwin || b->inputContext)
        return;
    XIC ic = nullptr;
    bool answered = ask_server(b->xwin, [&] {
        if (xb->imStyle & XIMPreeditCallbacks) {
            XPointer data = reinterpret_cast<XPointer>(win);
            XICCallback start = {data, on_preedit_start};
            XICCallback done = {data, on_preedit_done};
            XICCallback draw = {data, on_preedit_draw};
            XICCallback caret = {data, on_preedit_caret};
            XVaNestedList preedit =
                XVaCreateNestedList(0, XNPreeditStartCallback, &start, XNPreeditDoneCallback, &done,
                                    XNPreeditDrawCallback, &draw, XNPreeditCaretCallback, &caret, nullptr);
            ic = XCreateIC(xb->im, XNInputStyle, xb->imStyle, XNClientWindow, b->xwin, XNFocusWindow, b->xwin,
                           XNPreeditAttributes, preedit, nullptr);
            XFree(preedit);
        } else
            ic = XCreateIC(xb->im, XNInputStyle, xb->imStyle, XNClientWindow, b->xwin, XNFocusWindow, b->xwin, nullptr);
    });
    if (!answered || !ic)
        return;
    b->inputContext = ic;
    unsigned long filter = 0;
    if (!ask_server(b->xwin, [&] {
            filter = 0;
            XGetICValues(ic, XNFilterEvents, &filter, nullptr);
        }))
        return;
    if (filter & ~b->eventMask) {
        b->eventMask |= static_cast<uint32_t>(filter);
        XSelectInput(xb->display, b->xwin, static_cast<long>(b->eventMask));
    }
    // A text field may already have the focus.
    if (win->focusWidget && (win->focusWidget->stateFlags & WIDGET_STATE_TEXT_INPUT) &&
        (win->focusWidget->stateFlags & WIDGET_STATE_FOCUSED))
        ask_server(b->xwin, [ic] { XSetICFocus(ic); });
}

void xime_destroy_context(Window *win)
{
    xime_preedit_forget_window(win);
    XIC ic = context_of(win);
    if (!ic)
        return;
    if (!server_alive()) {
        forget_im();
        return;
    }
    win->backend->inputContext = nullptr;
    ask_server(win->backend->xwin, [ic] { XDestroyIC(ic); });
}

// Also without an input method: the X library watches the root window
// through the filter for a server to come up. A key is sent to the server,
// which answers it; without an input method no key is, as the contexts of
// a server let go as hung may still be listening.
bool xime_filter(XEvent *ev)
{
    bool key = ev->type == KeyPress || ev->type == KeyRelease;
    if (!key)
        return XFilterEvent(ev, None);
    if (!g_xb->im)
        return false;
    bool taken = false;
    ask_server(ev->xkey.window, [&] { taken = XFilterEvent(ev, None); });
    return taken;
}

bool xime_lookup(Window *win, XKeyEvent *ev, uint32_t *keysym, int *ch, std::string *text)
{
    XIC ic = context_of(win);
    if (!ic || !g_xb->im)
        return false;
    std::string buf(LOOKUP_BUFFER, '\0');
    KeySym ks = NoSymbol;
    Status status = XLookupNone;
    int n = Xutf8LookupString(ic, ev, buf.data(), static_cast<int>(buf.size()), &ks, &status);
    if (status == XBufferOverflow) {
        buf.assign(static_cast<size_t>(n) + 1, '\0');
        n = Xutf8LookupString(ic, ev, buf.data(), static_cast<int>(buf.size()), &ks, &status);
    }
    *keysym = (status == XLookupKeySym || status == XLookupBoth) ? static_cast<uint32_t>(ks) : 0;
    *ch = -1;
    text->clear();
    if ((status == XLookupChars || status == XLookupBoth) && n > 0) {
        if (n == 1 && buf[0] >= 32 && buf[0] <= 126)
            *ch = buf[0];
        // A key that brings its own symbol is typed from the symbol, as
        // without an input method; text without a symbol was composed.
        else if (status == XLookupChars && !is_control_text(buf.data(), n))
            text->assign(buf.data(), static_cast<size_t>(n));
    }
    return true;
}

void ime_focus_event(Widget *target, bool gained)
{
    XBackend *xb = g_xb;
    if (!xb || !xb->im || !target || !target->window)
        return;
    Window *win = target->window;
    if (!(win->typeFlags & WIDGET_TYPE_MANAGED))
        return;
    XIC ic = context_of(win);
    if (!ic)
        return;
    // A synchronous server answers a focus change only after the client
    // has taken what the server sent before: let the filter take it first.
    XSync(xb->display, False);
    xloop_translate_pending();
    ic = context_of(win);
    if (!ic || !xb->im)
        return;
    if (gained && (target->stateFlags & WIDGET_STATE_TEXT_INPUT))
        ask_server(win->backend->xwin, [ic] { XSetICFocus(ic); });
    else {
        ask_server(win->backend->xwin, [ic] { XUnsetICFocus(ic); });
        xime_preedit_done();
    }
}
