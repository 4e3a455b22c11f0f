// Reading a selection as its requestor: the owner is asked to convert it
// into the property _RUV_SELECTION of the leader window; the answer is read
// whole or, when the owner sends it in pieces (INCR), piece by piece. Every
// wait is bounded, so an owner that never answers cannot freeze the program.
#include <poll.h>

#include <cstring>

#include "toolkit/backend/selection.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/clock.h"

namespace {

struct NotifyMatch {
    XWin requestor;
    Atom selection;
    Atom target;
};

Bool is_notify(Display *, XEvent *ev, XPointer arg)
{
    const auto *m = reinterpret_cast<const NotifyMatch *>(arg);
    const XSelectionEvent &s = ev->xselection;
    return ev->type == SelectionNotify && s.requestor == m->requestor && s.selection == m->selection &&
           s.target == m->target;
}

struct PropertyMatch {
    XWin window;
    Atom property;
};

Bool is_new_value(Display *, XEvent *ev, XPointer arg)
{
    const auto *m = reinterpret_cast<const PropertyMatch *>(arg);
    const XPropertyEvent &p = ev->xproperty;
    return ev->type == PropertyNotify && p.window == m->window && p.atom == m->property && p.state == PropertyNewValue;
}

using EventPredicate = Bool (*)(Display *, XEvent *, XPointer);

// Take the first event that matches from the queue, waiting for it until
// deadline (ms of the monotonic clock). Other events stay queued in order.
bool wait_event(Display *d, EventPredicate pred, void *arg, XEvent *out, int64_t deadline)
{
    for (;;) {
        if (XCheckIfEvent(d, out, pred, reinterpret_cast<XPointer>(arg)))
            return true;
        int64_t left = deadline - time_now_ms();
        if (left <= 0)
            return false;
        pollfd p = {ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
    }
}

// Drop answers to earlier requests that came too late.
void drop_stale(Display *d, EventPredicate pred, void *arg)
{
    XEvent ev;
    while (XCheckIfEvent(d, &ev, pred, reinterpret_cast<XPointer>(arg))) { }
}

size_t item_size(int format) { return format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long); }

// Read and delete the whole property, appending its items to out. False
// when it is missing or would make out larger than max_bytes.
bool read_property(Display *d, XWin w, Atom prop, SelectionData *out, size_t max_bytes)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, w, prop, 0, 0, False, AnyPropertyType, &type, &format, &count, &after, &data) != Success)
        return false;
    if (data)
        XFree(data);
    if (type == None) {
        return false;
    }
    if (after > max_bytes || out->bytes.size() + after > max_bytes) {
        XDeleteProperty(d, w, prop);
        return false;
    }
    data = nullptr;
    long words = static_cast<long>((after + 3) / 4);
    if (XGetWindowProperty(d, w, prop, 0, words, True, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        type == None) {
        if (data)
            XFree(data);
        return false;
    }
    out->type = type;
    out->format = format;
    if (data && count)
        out->bytes.append(reinterpret_cast<const char *>(data), count * item_size(format));
    out->count += count;
    if (data)
        XFree(data);
    return true;
}

// The pieces of an incremental answer: each new value of the property is
// read and deleted, which asks for the next; an empty piece ends it.
SelectionFetch read_incremental(Display *d, XWin w, Atom prop, SelectionData *out, size_t max_bytes)
{
    PropertyMatch match = {w, prop};
    out->type = None;
    out->format = 0;
    out->count = 0;
    for (;;) {
        XEvent ev;
        if (!wait_event(d, is_new_value, &match, &ev, time_now_ms() + SELECTION_WAIT_MS))
            return SelectionFetch::NO_ANSWER;
        size_t before = out->bytes.size();
        SelectionData piece;
        if (!read_property(d, w, prop, &piece, max_bytes - before))
            return SelectionFetch::FAILED;
        if (piece.bytes.empty())
            return out->type == None ? SelectionFetch::FAILED : SelectionFetch::OK;
        if (out->type != None && (piece.type != out->type || piece.format != out->format))
            return SelectionFetch::FAILED;
        out->type = piece.type;
        out->format = piece.format;
        out->bytes += piece.bytes;
        out->count += piece.count;
    }
}

} // namespace

void xselection_init()
{
    XBackend *xb = g_xb;
    XSelectInput(xb->display, xb->leader, PropertyChangeMask);
}

SelectionFetch xselection_fetch(Atom selection, Atom target, Time time, SelectionData *out, size_t max_bytes)
{
    XBackend *xb = g_xb;
    Display *d = xb->display;
    XWin w = xb->leader;
    Atom prop = xb->atoms[ATOM_RUV_SELECTION];
    *out = SelectionData {};
    NotifyMatch notify = {w, selection, target};
    PropertyMatch newValue = {w, prop};
    drop_stale(d, is_notify, &notify);
    XDeleteProperty(d, w, prop);
    drop_stale(d, is_new_value, &newValue);
    XConvertSelection(d, selection, target, prop, w, time);
    XFlush(d);
    XEvent ev;
    if (!wait_event(d, is_notify, &notify, &ev, time_now_ms() + SELECTION_WAIT_MS))
        return SelectionFetch::NO_ANSWER;
    if (ev.xselection.property == None)
        return SelectionFetch::REFUSED;
    // Our own deletion of the property must not count as a new piece.
    drop_stale(d, is_new_value, &newValue);
    if (!read_property(d, w, prop, out, max_bytes))
        return SelectionFetch::FAILED;
    if (out->type != xatom("INCR"))
        return SelectionFetch::OK;
    // The property was deleted by reading it: the owner now sends the pieces.
    out->bytes.clear();
    return read_incremental(d, w, prop, out, max_bytes);
}
