// The X11 connection: opening and closing the display, colour conversion,
// the X error handler.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/xbackend.h"

// Sets up and tears down the one X connection that g_xb points to, and converts colours for its
// visual. xbackend_new publishes g_xb before xbackend_open fills it in, because helpers such as
// xatom reach the display through the global. An open that fails leaves its partial state in
// place, and xbackend_close releases whatever was acquired. The colour functions rely on the
// masks, shifts and losses that opening stores.
XBackend *g_xb = nullptr;

namespace {

// The order must match the ATOM_ constants: XInternAtoms fills xb->atoms by position and the
// lookups index it by constant.
const char *const ATOM_NAMES[ATOM_COUNT] = {
    "_RUV_SELECTION",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_TAKE_FOCUS",
    "_NET_WM_PING",
    "_NET_WM_USER_TIME",
    "_NET_WM_STATE",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_FULLSCREEN",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "CLIPBOARD",
    "TARGETS",
    "XdndEnter",
    "XdndPosition",
    "XdndLeave",
    "XdndDrop",
    "XdndStatus",
    "XdndActionCopy",
    "text/uri-list",
    "text/plain;charset=utf-8",
};

// Finds where a channel's run of set bits starts and how many of 8 bits it lacks: 0xf800 gives
// shift 11 and, with 5 bits, loss 3. An empty mask gives shift 0 and loss 8.
void mask_info(uint32_t mask, uint8_t *shift, uint8_t *loss)
{
    int s = 0, bits = 0;
    // Without a set bit the search below would never find its end.
    if (mask) {
        while (!(mask & (1u << s)))
            s++;
        for (uint32_t m = mask >> s; m & 1; m >>= 1)
            bits++;
    }
    *shift = static_cast<uint8_t>(s);
    *loss = static_cast<uint8_t>(bits >= 8 ? 0 : 8 - bits);
}

// An opt value wins over the application's own name. The local strings give Xlib writable text
// that lives until the call returns.
void set_class_hint(Display *d, XWin w)
{
    XClassHint hint;
    std::string name = g_app->optWmname ? g_app->optWmname : g_app->wmName;
    std::string cls = g_app->optWmclass ? g_app->optWmclass : g_app->wmClass;
    hint.res_name = name.data();
    hint.res_class = cls.data();
    XSetClassHint(d, w, &hint);
}

} // namespace

void xbackend_set_window_identity(XWin w, bool with_leader)
{
    Display *d = g_xb->display;
    // Xlib takes format 32 properties as an array of long, even where long has 64 bits, so the pid
    // is widened first.
    long pid = getpid();
    XChangeProperty(d, w, xatom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(&pid), 1);
    if (with_leader) {
        long leader = static_cast<long>(g_xb->leader);
        XChangeProperty(d, w, xatom("WM_CLIENT_LEADER"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&leader), 1);
    }
    set_class_hint(d, w);
}

Atom xatom(const char *name) { return XInternAtom(g_xb->display, name, False); }

// Returning lets the program go on after an X error, where Xlib's default handler would exit.
// Errors arrive asynchronously, so the call that caused one may be long past.
int xbackend_error_handler(Display *d, XErrorEvent *e)
{
    if (e->request_code == 42)
        return 0; // SetInputFocus races with unmapping
    if (e->request_code == 17 && e->error_code == BadAtom)
        return 0;
    char text[256] = "", reqname[256] = "", num[16];
    XGetErrorText(d, e->error_code, text, sizeof text);
    snprintf(num, sizeof num, "%d", e->request_code);
    XGetErrorDatabaseText(d, "XRequest", num, "", reqname, sizeof reqname);
    fprintf(stderr, "X error: %d %s\n  req:%d(%s) minor:%d\n", e->error_code, text, e->request_code, reqname,
            e->minor_code);
    fflush(stderr);
    return 0;
}

XBackend *xbackend_new()
{
    XBackend *xb = new (std::nothrow) XBackend();
    if (!xb)
        return nullptr;
    // Zero is a valid descriptor, so -1 marks a pipe end that xbackend_close must not close.
    xb->pipeRead = xb->pipeWrite = -1;
    g_xb = xb;
    return xb;
}

// Takes a backend in any state of opening, even null, by testing each resource. A display that is
// set also means the mutex is held, since xbackend_open does both together.
void xbackend_close(XBackend *xb)
{
    if (!xb)
        return;
    if (xb->pipeRead >= 0)
        close(xb->pipeRead);
    if (xb->pipeWrite >= 0)
        close(xb->pipeWrite);
    if (xb->display) {
        // The mutex was locked at opening by the loop thread.
        xb->mutex.unlock();
        // The input method and clipboard are closed while the display and g_xb still exist.
        xime_close();
        xclipboard_close();
        if (xb->gc)
            XFreeGC(xb->display, xb->gc);
        if (xb->leader)
            XDestroyWindow(xb->display, xb->leader);
        XSync(xb->display, False);
        XCloseDisplay(xb->display);
    }
    if (g_xb == xb)
        g_xb = nullptr;
    delete xb;
}

// Returns false at the first step that fails and undoes nothing itself; the caller has to pass xb
// to xbackend_close.
bool xbackend_open(XBackend *xb)
{
    XSetErrorHandler(xbackend_error_handler);
    Display *d = XOpenDisplay(g_app->optDisplay);
    if (!d)
        return false;
    xb->display = d;
    // From here on xbackend_close unlocks the mutex.
    xb->mutex.lock();
    xb->screen = DefaultScreen(d);
    xb->root = RootWindow(d, xb->screen);
    xb->fd = ConnectionNumber(d);
    xb->visual = DefaultVisual(d, xb->screen);
    xb->colormap = DefaultColormap(d, xb->screen);
    xb->depth = DefaultDepth(d, xb->screen);
    // Pixels are built from the visual's channel masks, not from palette entries, so shallow
    // displays are refused.
    if (xb->depth <= 8)
        return false;

    xb->redMask = static_cast<uint32_t>(xb->visual->red_mask);
    xb->greenMask = static_cast<uint32_t>(xb->visual->green_mask);
    xb->blueMask = static_cast<uint32_t>(xb->visual->blue_mask);
    xb->packedRgb = xb->redMask == 0xff0000 && xb->greenMask == 0xff00 && xb->blueMask == 0xff;
    mask_info(xb->redMask, &xb->redShift, &xb->redLoss);
    mask_info(xb->greenMask, &xb->greenShift, &xb->greenLoss);
    mask_info(xb->blueMask, &xb->blueShift, &xb->blueLoss);

    int bpp = 0, count_formats = 0;
    if (XPixmapFormatValues *pf = XListPixmapFormats(d, &count_formats)) {
        for (int i = 0; i < count_formats; i++)
            if (pf[i].depth == xb->depth)
                bpp = pf[i].bits_per_pixel;
        XFree(pf);
    }
    // Bytes per pixel come from the server's format list, not from the depth: depth 24 stored in
    // 32 bits gives (32 + 7) / 8 = 4.
    if (!pixel_format_init(&xb->format, xb->depth, (bpp + 7) / 8, xb->redMask, xb->greenMask, xb->blueMask,
                           ImageByteOrder(d) == LSBFirst ? PIXEL_LSB_FIRST : PIXEL_MSB_FIRST))
        return false;
    // These entries depend on the display's format, so they are filled here and not in
    // xbackend_fill_ops.
    pixel_format_functions(&xb->format, &g_app->ops.pixel_store, &g_app->ops.pixel_invert, &g_app->ops.pixel_read);

    XInternAtoms(d, const_cast<char **>(ATOM_NAMES), ATOM_COUNT, False, xb->atoms);
    int major = 1, minor = 0;
    XkbLibraryVersion(&major, &minor);
    XkbQueryExtension(d, nullptr, nullptr, nullptr, &major, &minor);
    int shm_major, shm_minor;
    Bool pixmaps;
    if (XShmQueryExtension(d) && XShmQueryVersion(d, &shm_major, &shm_minor, &pixmaps))
        xb->caps |= XCAP_SHM;

    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, xb->root, xatom("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (format == 32) {
            // Format 32 data comes back as longs, not as 32-bit integers, hence the cast.
            const long *list = reinterpret_cast<const long *>(data);
            for (unsigned long i = 0; i < count; i++)
                if (static_cast<Atom>(list[i]) == xb->atoms[ATOM_NET_WM_USER_TIME])
                    xb->caps |= XCAP_USER_TIME;
        }
        XFree(data);
    }

    int fds[2];
    if (pipe(fds) != 0)
        return false;
    xb->pipeRead = fds[0];
    xb->pipeWrite = fds[1];
    // Neither end may block: a read from an empty pipe or a write to a full one returns at once.
    for (int fd : fds)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);

    XSetWindowAttributes attr;
    attr.override_redirect = False;
    // An InputOnly window must have depth 0 and border 0. It is not mapped here; it serves as the
    // leader that WM_CLIENT_LEADER names.
    xb->leader = XCreateWindow(d, xb->root, 10, 10, 10, 10, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &attr);
    xbackend_set_window_identity(xb->leader, true);
    char *argv0 = const_cast<char *>(g_app->programPath ? g_app->programPath : "");
    XSetCommand(d, xb->leader, &argv0, 1);

    startup_read_id(xb);
    xb->gc = XCreateGC(d, xb->root, 0, nullptr);
    xselection_init();
    xime_open();
    XFlush(d);
    return true;
}

uint32_t rgb_to_pixel(uint8_t r, uint8_t g, uint8_t b)
{
    const XBackend *xb = g_xb;
    if (xb->packedRgb)
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    // Shallow visuals drop each channel's low bits before shifting. With 5-6-5 masks, 255, 128, 0
    // gives 31 << 11 | 32 << 5 = 0xfc00.
    if (xb->depth < 24)
        return ((uint32_t(r) >> xb->redLoss) << xb->redShift) | ((uint32_t(g) >> xb->greenLoss) << xb->greenShift) |
               ((uint32_t(b) >> xb->blueLoss) << xb->blueShift);
    return (uint32_t(r) << xb->redShift) | (uint32_t(g) << xb->greenShift) | (uint32_t(b) << xb->blueShift);
}

// Goes back to 0xRRGGBB. Bits dropped by rgb_to_pixel are lost, so on shallow visuals a round trip
// may give a slightly different colour.
uint32_t pixel_to_rgb(uint32_t pixel)
{
    const XBackend *xb = g_xb;
    if (xb->packedRgb)
        return pixel & 0xffffff;
    uint32_t r = (pixel & xb->redMask) >> xb->redShift;
    uint32_t g = (pixel & xb->greenMask) >> xb->greenShift;
    uint32_t b = (pixel & xb->blueMask) >> xb->blueShift;
    if (xb->depth > 16)
        return (r << 16) | (g << 8) | b;
    // Fills the lost low bits with ones, so full intensity stays full: a 5-bit 31 becomes (32 <<
    // 3) - 1 = 255, and 16 becomes 135.
    auto widen = [](uint32_t c, int loss) { return ((c + 1) << loss) - 1; };
    return (widen(r, xb->redLoss) << 16) | (widen(g, xb->greenLoss) << 8) | widen(b, xb->blueLoss);
}

void xbackend_fill_ops(BackendOps *ops)
{
    ops->create = xbackend_new;
    ops->close = xbackend_close;
    ops->open = xbackend_open;
    ops->rgb_to_pixel = rgb_to_pixel;
    ops->pixel_to_rgb = pixel_to_rgb;
    xbackend_fill_window_ops(ops);
    xbackend_fill_loop_ops(ops);
    xbackend_fill_image_ops(ops);
    xbackend_fill_cursor_ops(ops);
    xbackend_fill_selection_ops(ops);
}
