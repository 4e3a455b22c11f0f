// A bound on the waits for the input method server. Changing the focus of
// an input context, making or destroying one and filtering a key each send
// the server a request and wait inside the X library until its answer
// arrives; a server that never answers would hold the program there for
// ever. A watch thread with a connection of its own ends such a wait: past
// the bound it sends the program a message of the input method protocol
// that names no data, the library's wait takes it, finds nothing to read
// and gives the request up.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "toolkit/backend/xbackend.h"

namespace {

// How long a server may take to answer before it counts as hung.
constexpr int DEFAULT_BOUND_MS = 3000;
// The bound set by xime_watch_set_bound, kept for the watches started later.
int g_boundMs = DEFAULT_BOUND_MS;

struct Watch {
    Display *display = nullptr; // the thread's own connection
    Atom protocol = None;
    Atom noData = None;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    int boundMs = g_boundMs;
    uint64_t generation = 0; // counts the waits begun
    XWin target = None;      // the window to wake while a wait runs
    bool fired = false;
    bool stop = false;
};

Watch *g_watch = nullptr;

// The library takes any protocol message as the server's; one of format 32
// names a property of its own window to read, and this one is never set.
void send_wake(Watch *w, XWin target)
{
    XEvent ev {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = target;
    ev.xclient.message_type = w->protocol;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 4;
    ev.xclient.data.l[1] = static_cast<long>(w->noData);
    XSendEvent(w->display, target, False, NoEventMask, &ev);
    XFlush(w->display);
}

void watch_run(Watch *w)
{
    std::unique_lock lock(w->mutex);
    while (!w->stop) {
        if (w->target == None) {
            w->changed.wait(lock);
            continue;
        }
        uint64_t gen = w->generation;
        auto moved = [w, gen] { return w->stop || w->target == None || w->generation != gen; };
        if (w->changed.wait_for(lock, std::chrono::milliseconds(w->boundMs), moved))
            continue;
        send_wake(w, w->target);
        w->fired = true;
        w->target = None;
    }
}

} // namespace

void xime_watch_start()
{
    if (g_watch || !g_xb || !g_xb->display)
        return;
    Display *d = XOpenDisplay(DisplayString(g_xb->display));
    if (!d)
        return;
    auto *w = new Watch();
    w->display = d;
    w->protocol = XInternAtom(d, "_XIM_PROTOCOL", False);
    w->noData = XInternAtom(d, "_RUV_XIM_NO_ANSWER", False);
    // Without the thread the waits are simply not bounded.
    try {
        w->thread = std::thread(watch_run, w);
    } catch (const std::system_error &) {
        XCloseDisplay(d);
        delete w;
        return;
    }
    g_watch = w;
}

void xime_watch_stop()
{
    Watch *w = g_watch;
    if (!w)
        return;
    g_watch = nullptr;
    {
        std::lock_guard lock(w->mutex);
        w->stop = true;
    }
    w->changed.notify_one();
    w->thread.join();
    XCloseDisplay(w->display);
    delete w;
}

void xime_watch_set_bound(int ms)
{
    g_boundMs = ms > 0 ? ms : DEFAULT_BOUND_MS;
    if (Watch *w = g_watch) {
        std::lock_guard lock(w->mutex);
        w->boundMs = g_boundMs;
    }
}

void xime_watch_begin(XWin wake)
{
    Watch *w = g_watch;
    if (!w || wake == None)
        return;
    {
        std::lock_guard lock(w->mutex);
        w->generation++;
        w->target = wake;
        w->fired = false;
    }
    w->changed.notify_one();
}

bool xime_watch_end()
{
    Watch *w = g_watch;
    if (!w)
        return true;
    std::lock_guard lock(w->mutex);
    w->target = None;
    bool answered = !w->fired;
    w->fired = false;
    return answered;
}
