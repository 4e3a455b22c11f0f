// Test helpers over the toolkit: a started App on a test X server, and a
// bounded wait that runs the event loop until a condition holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/backend/xvfb_fixture.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"

struct AppSession {
    std::vector<std::string> args;
    std::vector<char *> argv;
    int first = -1;
    int initResult = -1;
    int openResult = -1;

    explicit AppSession(const std::string &display, std::vector<std::string> extra = {}, bool open = true)
    {
        args.push_back("test_backend");
        args.push_back("--display=" + display);
        for (std::string &e : extra)
            args.push_back(e);
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        initResult = app_init(static_cast<int>(args.size()), argv.data(), &first);
        if (initResult == 0) {
            app_set_wm_names("yomite-test", "YomiteTest");
            if (open)
                openResult = app_open();
        }
    }
    ~AppSession() { app_end(); }
    bool ok() const { return initResult == 0 && openResult == 0; }
};

namespace test_detail {

struct Poller {
    std::function<bool()> cond;
    bool met = false;
};

inline int poller_event(Widget *w, Event *ev)
{
    if (ev->type != EVENT_TIMER)
        return 0;
    auto *p = static_cast<Poller *>(w->userPtr);
    if (static_cast<EventTimer *>(ev)->id == 1) {
        if (p->cond()) {
            p->met = true;
            loop_quit();
        }
    } else
        loop_quit(); // time is up
    return 1;
}

} // namespace test_detail

// Run the main loop until cond() holds (checked every 2 ms) or timeout_ms
// passed; returns whether it held. The helper widget lives in win.
inline bool run_until(Window *win, std::function<bool()> cond, int timeout_ms = 3000)
{
    test_detail::Poller p {std::move(cond)};
    Widget *w = widget_new(win, sizeof(Widget));
    w->stateFlags &= ~WIDGET_STATE_VISIBLE;
    w->userPtr = &p;
    w->onEvent = test_detail::poller_event;
    timer_add(w, 1, 2, nullptr);
    timer_add(w, 2, static_cast<uint32_t>(timeout_ms), nullptr);
    app_run();
    widget_destroy(w);
    return p.met || p.cond();
}
