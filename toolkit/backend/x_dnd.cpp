// Files dragged from other programs (XDND version 5): the source's messages
// are answered, and a drop of a URI list becomes a drop event holding the
// local paths for the widget under the pointer that takes drops.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event_routing.h"
#include "toolkit/backend/selection.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/str.h"

namespace {

constexpr long XDND_VERSION = 5;
// A URI list longer than this is not read.
constexpr size_t DROP_MAX_BYTES = 4 << 20;
// At most this many paths are taken from one drop.
constexpr int DROP_MAX_PATHS = 4096;

void forget_drag()
{
    XBackend *xb = g_xb;
    xb->dndWindow = nullptr;
    xb->dndSource = 0;
    xb->dndUriList = false;
    xb->dndHasTarget = false;
}

bool window_takes_drops(const Widget *w)
{
    if (w->stateFlags & WIDGET_STATE_ACCEPT_DROP)
        return true;
    for (const Widget *c = w->firstChild; c; c = c->next)
        if (window_takes_drops(c))
            return true;
    return false;
}

void send_to_source(XWin source, Atom type, long d1, long d2, long d3, long d4)
{
    XBackend *xb = g_xb;
    Window *win = xb->dndWindow;
    XClientMessageEvent m {};
    m.type = ClientMessage;
    m.display = xb->display;
    m.window = source;
    m.message_type = type;
    m.format = 32;
    m.data.l[0] = win ? static_cast<long>(win->backend->xwin) : 0;
    m.data.l[1] = d1;
    m.data.l[2] = d2;
    m.data.l[3] = d3;
    m.data.l[4] = d4;
    XSendEvent(xb->display, source, False, NoEventMask, reinterpret_cast<XEvent *>(&m));
    XFlush(xb->display);
}

bool has_uri_list(const long *types, size_t n)
{
    Atom want = g_xb->atoms[ATOM_TEXT_URI_LIST];
    for (size_t i = 0; i < n; i++)
        if (static_cast<Atom>(types[i]) == want)
            return true;
    return false;
}

// The source's types: the three of the message, or its XdndTypeList.
bool source_offers_uri_list(const XClientMessageEvent &e, XWin source)
{
    if (!(e.data.l[1] & 1))
        return has_uri_list(&e.data.l[2], 3);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(g_xb->display, source, xatom("XdndTypeList"), 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32)
        found = has_uri_list(reinterpret_cast<const long *>(data), count);
    if (data)
        XFree(data);
    return found;
}

void on_enter(Window *win, const XClientMessageEvent &e)
{
    XBackend *xb = g_xb;
    forget_drag();
    XWin source = static_cast<XWin>(e.data.l[0]);
    xb->dndWindow = win;
    xb->dndSource = source;
    xb->dndUriList = source_offers_uri_list(e, source);
}

void on_position(Window *win, const XClientMessageEvent &e)
{
    XBackend *xb = g_xb;
    XWin source = static_cast<XWin>(e.data.l[0]);
    if (!xb->dndWindow || xb->dndWindow != win || source != xb->dndSource)
        return;
    int rootX = static_cast<int>((e.data.l[2] >> 16) & 0xffff);
    int rootY = static_cast<int>(e.data.l[2] & 0xffff);
    int x = 0, y = 0;
    XWin child;
    XTranslateCoordinates(xb->display, xb->root, win->backend->xwin, rootX, rootY, &x, &y, &child);
    bool accept = xb->dndUriList && route_drop_target(win, x, y) != nullptr;
    xb->dndHasTarget = accept;
    xb->dndX = x;
    xb->dndY = y;
    send_to_source(source, xatom("XdndStatus"), accept ? 3 : 0, 0, 0,
                   accept ? static_cast<long>(xb->atoms[ATOM_XDND_ACTION_COPY]) : 0);
}

// The path of a file URI's remainder: a host of "localhost" or of this
// machine is dropped; other hosts name no local file.
bool local_path(const char *entry, std::string *path)
{
    if (entry[0] == '/') {
        *path = entry;
        return true;
    }
    const char *slash = strchr(entry, '/');
    if (!slash)
        return false;
    std::string host(entry, static_cast<size_t>(slash - entry));
    char name[HOST_NAME_MAX + 1] = "";
    gethostname(name, sizeof name);
    name[HOST_NAME_MAX] = 0;
    if (host != "localhost" && host != name)
        return false;
    *path = slash;
    return true;
}

// The URI list as an array of paths ended by a null entry; none when it
// holds no local file.
char **paths_of_uri_list(const std::string &text)
{
    char *list = str_uri_list_to_paths(text.c_str(), true);
    if (!list)
        return nullptr;
    std::vector<std::string> paths;
    for (int i = 0; i < DROP_MAX_PATHS; i++) {
        const char *entry = str_list_field(list, i);
        if (!entry || !*entry)
            break;
        std::string path;
        if (local_path(entry, &path))
            paths.push_back(std::move(path));
    }
    mem_free(list);
    if (paths.empty())
        return nullptr;
    auto **out = static_cast<char **>(calloc(paths.size() + 1, sizeof(char *)));
    if (!out)
        return nullptr;
    for (size_t i = 0; i < paths.size(); i++) {
        out[i] = strdup(paths[i].c_str());
        if (!out[i]) {
            event_drop_paths_free(out);
            return nullptr;
        }
    }
    return out;
}

void on_drop(Window *win, const XClientMessageEvent &e)
{
    XBackend *xb = g_xb;
    XWin source = static_cast<XWin>(e.data.l[0]);
    if (!xb->dndWindow || xb->dndWindow != win || source != xb->dndSource) {
        // Not a drag we took part in: still tell the source it is over.
        xb->dndWindow = win;
        send_to_source(source, xatom("XdndFinished"), 0, 0, 0, 0);
        forget_drag();
        return;
    }
    // The widget is looked up again: it may have gone since the position.
    Widget *target = xb->dndHasTarget ? route_drop_target(win, xb->dndX, xb->dndY) : nullptr;
    bool accepted = false;
    if (target) {
        SelectionData data;
        Time t = static_cast<Time>(e.data.l[2]);
        if (xselection_fetch(xatom("XdndSelection"), xb->atoms[ATOM_TEXT_URI_LIST], t, &data, DROP_MAX_BYTES) ==
                SelectionFetch::OK &&
            data.format == 8) {
            // The text ends at its first zero byte.
            std::string text(data.bytes.c_str());
            if (char **paths = paths_of_uri_list(text)) {
                route_drop(target, paths);
                accepted = true;
            }
        }
    }
    send_to_source(source, xatom("XdndFinished"), accepted ? 1 : 0, 0,
                   accepted ? static_cast<long>(xb->atoms[ATOM_XDND_ACTION_COPY]) : 0, 0);
    forget_drag();
}

} // namespace

void xdnd_handle_message(Window *win, const XClientMessageEvent &e)
{
    XBackend *xb = g_xb;
    if (e.format != 32)
        return;
    Atom type = e.message_type;
    if (type == xb->atoms[ATOM_XDND_ENTER])
        on_enter(win, e);
    else if (type == xb->atoms[ATOM_XDND_POSITION])
        on_position(win, e);
    else if (type == xb->atoms[ATOM_XDND_DROP])
        on_drop(win, e);
    else if (type == xb->atoms[ATOM_XDND_LEAVE] && xb->dndWindow == win)
        forget_drag();
}

void xdnd_announce(Window *win)
{
    XBackend *xb = g_xb;
    XWin w = win->backend->xwin;
    if (!w)
        return;
    Atom aware = xatom("XdndAware");
    if (window_takes_drops(win)) {
        long version = XDND_VERSION;
        XChangeProperty(xb->display, w, aware, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&version), 1);
    } else
        XDeleteProperty(xb->display, w, aware);
}

void xdnd_forget_window(Window *win)
{
    if (g_xb && g_xb->dndWindow == win)
        forget_drag();
}
