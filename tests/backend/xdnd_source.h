// A drag source for tests, speaking XDND version 5 over a connection of its
// own: it enters a window, moves to a root position, then drops (serving
// the URI list it was given) or leaves, and records the target's answers.
// run() blocks until the exchange is over; every wait in it is bounded.
#pragma once

#include <poll.h>

#include <string>

#include "toolkit/backend/x11.h"
#include "toolkit/base/clock.h"

struct DropSource {
    Display *d = nullptr;
    XWin src = 0;
    std::string uriList;   // served as text/uri-list
    bool offerUris = true; // text/uri-list among the types
    bool typeList = false; // types given in XdndTypeList, not the message
    bool drop = true;      // drop, or leave after the position
    // Results: -1 when no answer came.
    int statusAccept = -1; // bit 0 of XdndStatus
    int finished = -1;     // bit 0 of XdndFinished
    int requests = 0;      // selection requests served

    explicit DropSource(const std::string &display)
    {
        d = XOpenDisplay(display.c_str());
        if (d)
            src = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    }
    ~DropSource()
    {
        if (d)
            XCloseDisplay(d);
    }
    DropSource(const DropSource &) = delete;
    DropSource &operator=(const DropSource &) = delete;

    Atom atom(const char *name) { return XInternAtom(d, name, False); }

    void send(XWin target, const char *type, long l1, long l2, long l3, long l4)
    {
        XClientMessageEvent m {};
        m.type = ClientMessage;
        m.window = target;
        m.message_type = atom(type);
        m.format = 32;
        m.data.l[0] = static_cast<long>(src);
        m.data.l[1] = l1;
        m.data.l[2] = l2;
        m.data.l[3] = l3;
        m.data.l[4] = l4;
        XSendEvent(d, target, False, NoEventMask, reinterpret_cast<XEvent *>(&m));
        XFlush(d);
    }

    void serve(const XSelectionRequestEvent &r)
    {
        XSelectionEvent n {};
        n.type = SelectionNotify;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.time = r.time;
        n.property = None;
        if (r.target == atom("text/uri-list")) {
            XChangeProperty(d, r.requestor, r.property, r.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(uriList.data()), static_cast<int>(uriList.size()));
            n.property = r.property;
        }
        requests++;
        XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent *>(&n));
        XFlush(d);
    }

    // Handle events until a client message of the type comes (its data 1 is
    // returned) or timeout_ms passes (-1).
    long wait_message(const char *type, int timeout_ms)
    {
        Atom want = atom(type);
        long long end = time_now_ms() + timeout_ms;
        for (;;) {
            while (XPending(d)) {
                XEvent ev;
                XNextEvent(d, &ev);
                if (ev.type == SelectionRequest)
                    serve(ev.xselectionrequest);
                else if (ev.type == ClientMessage && ev.xclient.message_type == want)
                    return ev.xclient.data.l[1];
            }
            long long left = end - time_now_ms();
            if (left <= 0)
                return -1;
            pollfd p = {ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
        }
    }

    void run(XWin target, int root_x, int root_y)
    {
        Atom uri = atom("text/uri-list"), plain = atom("text/plain"), png = atom("image/png");
        Atom types[3] = {plain, offerUris ? uri : png, None};
        XSetSelectionOwner(d, atom("XdndSelection"), src, CurrentTime);
        long version = 5L << 24;
        if (typeList) {
            long all[4] = {static_cast<long>(plain), static_cast<long>(png), static_cast<long>(plain),
                           static_cast<long>(offerUris ? uri : png)};
            XChangeProperty(d, src, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char *>(all), 4);
            send(target, "XdndEnter", version | 1, 0, 0, 0);
        } else
            send(target, "XdndEnter", version, static_cast<long>(types[0]), static_cast<long>(types[1]), 0);
        send(target, "XdndPosition", 0, (static_cast<long>(root_x) << 16) | root_y, CurrentTime,
             static_cast<long>(atom("XdndActionCopy")));
        long status = wait_message("XdndStatus", 3000);
        statusAccept = status < 0 ? -1 : static_cast<int>(status & 1);
        if (!drop) {
            send(target, "XdndLeave", 0, 0, 0, 0);
            return;
        }
        send(target, "XdndDrop", 0, CurrentTime, 0, 0);
        long fin = wait_message("XdndFinished", 3000);
        finished = fin < 0 ? -1 : static_cast<int>(fin & 1);
    }
};
