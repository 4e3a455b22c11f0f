// Start-up notification: the id handed over by the launcher and the
// "remove" message sent when the first window is mapped.

#include <cstdlib>
#include <cstring>

#include "toolkit/backend/xbackend.h"

// An unset or empty variable leaves xb untouched.
void startup_read_id(XBackend *xb)
{
    const char *env = getenv("DESKTOP_STARTUP_ID");
    if (!env || !*env)
        return;
    xb->startupId = env;
    xb->hasStartupId = true;
    // Child processes would otherwise inherit the id and claim the same launch.
    unsetenv("DESKTOP_STARTUP_ID");
    size_t pos = xb->startupId.find("_TIME");
    // An id such as app_TIME4321 yields 4321, the number after the five characters of "_TIME";
    // window_show_op later passes it on as the user time.
    if (pos != std::string::npos)
        xb->lastUserTime = static_cast<Time>(strtoul(xb->startupId.c_str() + pos + 5, nullptr, 0));
    XChangeProperty(xb->display, xb->leader, xatom("_NET_STARTUP_ID"), xb->atoms[ATOM_UTF8_STRING], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(xb->startupId.data()),
                    static_cast<int>(xb->startupId.size()));
}

std::string startup_remove_message(const std::string &id)
{
    std::string s = "remove: ID=\"";
    for (char c : id) {
        if (c == ' ' || c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
    s += '"';
    return s;
}

// xwindow_handle_map calls this at each map; the cleared id makes later calls return at once.
void startup_notify_remove(XBackend *xb)
{
    if (!xb->hasStartupId)
        return;
    std::string msg = startup_remove_message(xb->startupId);
    xb->startupId.clear();
    xb->hasStartupId = false;
    Display *d = xb->display;
    XSetWindowAttributes attr;
    attr.override_redirect = True;
    attr.event_mask = PropertyChangeMask;
    // This window is never mapped: its id only ties the pieces of one message together for the
    // receiver.
    XWin w = XCreateWindow(d, xb->root, -100, -100, 1, 1, 0, CopyFromParent, CopyFromParent, CopyFromParent,
                           CWOverrideRedirect | CWEventMask, &attr);
    Atom begin = xatom("_NET_STARTUP_INFO_BEGIN"), cont = xatom("_NET_STARTUP_INFO");
    size_t total = msg.size() + 1; // with the terminating zero
    // A format 8 client message holds 20 bytes, so a total of 45 goes out as 20, 20 and 5. The
    // zero in the last piece ends the text.
    for (size_t off = 0; off < total; off += 20) {
        XEvent ev;
        memset(&ev, 0, sizeof ev);
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = off == 0 ? begin : cont;
        ev.xclient.format = 8;
        size_t n = total - off < 20 ? total - off : 20;
        memcpy(ev.xclient.data.b, msg.c_str() + off, n);
        XSendEvent(d, xb->root, False, PropertyChangeMask, &ev);
    }
    XDestroyWindow(d, w);
    XFlush(d);
}
