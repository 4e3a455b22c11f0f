// A second X connection for tests: reads back what the server holds
// (properties, pixels) and injects input with XTest. A test program that
// includes it links libXtst (see tests/backend/xtst.cmake).
#pragma once

#include <string>
#include <vector>

#include "toolkit/backend/x11.h"

#define Window XID_Window_
#define Font XID_Font_
#include <X11/extensions/XTest.h>
#undef Window
#undef Font

struct XClient {
    Display *d = nullptr;
    explicit XClient(const std::string &display) { d = XOpenDisplay(display.c_str()); }
    ~XClient()
    {
        if (d)
            XCloseDisplay(d);
    }
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    Atom atom(const char *name) { return XInternAtom(d, name, False); }

    // After this, everything this connection sent has been handled by the
    // server, and every event it caused for the other connection is in that
    // connection's queue (when other is given).
    void sync(Display *other = nullptr)
    {
        XSync(d, False);
        if (other)
            XSync(other, False);
    }

    // Raw 32-bit property values (longs) or 8-bit bytes; empty when absent.
    std::vector<long> prop32(XWin w, const char *name, Atom *type = nullptr)
    {
        std::vector<long> out;
        Atom t;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, w, atom(name), 0, 1 << 16, False, AnyPropertyType, &t, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (format == 32)
                out.assign(reinterpret_cast<long *>(data), reinterpret_cast<long *>(data) + n);
            XFree(data);
        }
        if (type)
            *type = t;
        return out;
    }
    std::string prop8(XWin w, const char *name, Atom *type = nullptr)
    {
        std::string out;
        Atom t = None;
        int format;
        unsigned long n, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, w, atom(name), 0, 1 << 16, False, AnyPropertyType, &t, &format, &n, &after, &data) ==
                Success &&
            data) {
            if (format == 8)
                out.assign(reinterpret_cast<char *>(data), n);
            XFree(data);
        }
        if (type)
            *type = t;
        return out;
    }
    // 0xRRGGBB of a window pixel as the server holds it.
    uint32_t pixel(XWin w, int x, int y)
    {
        XImage *img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img)
            return 0xdeadbeef;
        uint32_t p = static_cast<uint32_t>(XGetPixel(img, 0, 0)) & 0xffffff;
        XDestroyImage(img);
        return p;
    }
    void key(KeySym ks, bool press)
    {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, ks), press, CurrentTime);
        XFlush(d);
    }
    void tap(KeySym ks, std::vector<KeySym> mods = {})
    {
        for (KeySym m : mods)
            key(m, true);
        key(ks, true);
        key(ks, false);
        for (KeySym m : mods)
            key(m, false);
    }
};
