// A shown, focused top-level window on the test X server whose handler
// records the notifications and commands it receives, with helpers that
// drive the pointer and the keyboard through XTest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/clock.h"
#include "toolkit/widgets/widget_tree.h"

struct Received {
    int type;
    Widget *sender;
    int senderId;
    int notifyType;
    int64_t param1, param2;
    int cmdId;
    int sourceKind;
};

class GuiTest : public testing::Test {
protected:
    static constexpr int WIN_X = 100, WIN_Y = 100;

    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        win_ = window_new(nullptr, 0, WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_TAB_MOVES_FOCUS);
        ASSERT_NE(win_, nullptr);
        window_init_layout(win_);
        win_->userPtr = this;
        win_->onEvent = record;
    }
    void TearDown() override { session_.reset(); }

    // Show at (WIN_X, WIN_Y) with at least the given size and activate it.
    void show(int w, int h)
    {
        WindowState st {WIN_X, WIN_Y, 1, 1, 0, 0, WINDOW_STATE_POSITION};
        window_apply_state(win_, &st);
        window_show_sized(win_, w, h);
        ASSERT_TRUE(win_->winState & WINDOW_MAPPED);
        XSetInputFocus(x_->d, win_->backend->xwin, RevertToParent, CurrentTime);
        XSync(x_->d, False);
        ASSERT_TRUE(run_until(win_, [this] { return g_app->activeWindow == win_; }));
        settle();
        got_.clear();
    }
    // Let the loop take what is queued.
    void settle()
    {
        run_until(
            win_, [] { return false; }, 30);
    }
    bool wait(std::function<bool()> cond, int ms = 3000) { return run_until(win_, std::move(cond), ms); }
    // Every input sent so far has been handled, and the events it caused
    // too: the server has delivered the input, it is read into the queue at
    // once, and the queue is seen empty after it.
    void drain()
    {
        x_->sync(g_xb->display);
        xloop_translate_pending();
        ASSERT_TRUE(wait([] { return g_app->eventQueue.empty(); }));
    }

    // Window-relative pointer input.
    void move(int x, int y)
    {
        XTestFakeMotionEvent(x_->d, 0, WIN_X + x, WIN_Y + y, CurrentTime);
        XFlush(x_->d);
    }
    void button(int b, bool press)
    {
        XTestFakeButtonEvent(x_->d, static_cast<unsigned>(b), press, CurrentTime);
        XFlush(x_->d);
    }
    void click(int x, int y)
    {
        move(x, y);
        button(1, true);
        button(1, false);
    }
    // Centre of a widget in window coordinates.
    static int cx(const Widget *w) { return w->absX + w->width / 2; }
    static int cy(const Widget *w) { return w->absY + w->height / 2; }
    uint32_t screen_pixel(int x, int y) { return x_->pixel(win_->backend->xwin, x, y); }

    std::vector<Received> notes(int type = -1) const
    {
        std::vector<Received> out;
        for (const Received &r : got_)
            if (r.type == EVENT_NOTIFY && (type < 0 || r.notifyType == type))
                out.push_back(r);
        return out;
    }
    std::vector<Received> commands() const
    {
        std::vector<Received> out;
        for (const Received &r : got_)
            if (r.type == EVENT_COMMAND)
                out.push_back(r);
        return out;
    }

    static int record(Widget *w, Event *ev)
    {
        auto *t = static_cast<GuiTest *>(w->userPtr);
        Received r {};
        r.type = ev->type;
        if (ev->type == EVENT_NOTIFY) {
            auto *n = static_cast<EventNotify *>(ev);
            r.sender = n->sender;
            r.senderId = n->senderId;
            r.notifyType = n->notifyType;
            r.param1 = n->param1;
            r.param2 = n->param2;
        } else if (ev->type == EVENT_COMMAND) {
            auto *c = static_cast<EventCommand *>(ev);
            r.cmdId = c->cmdId;
            r.sourceKind = c->sourceKind;
        } else
            return 0;
        t->got_.push_back(r);
        return 1;
    }

    // A sequence run inside the event loop, so that it goes on while nested
    // loops (popups) run: each step waits until its condition holds, then
    // acts. True when every step ran and the loops are back at the start.
    struct Step {
        std::function<bool()> until;
        std::function<void()> then;
    };
    bool script(std::vector<Step> steps, int timeout_ms = 5000)
    {
        struct Run {
            std::vector<Step> steps;
            size_t index;
            long long deadline;
            int depth;
            bool ok;
        } run {std::move(steps), 0, now_ms() + timeout_ms, g_app->loopDepth + 1, false};
        Widget *w = widget_new(win_, sizeof(Widget));
        w->stateFlags &= ~WIDGET_STATE_VISIBLE;
        w->userPtr = &run;
        w->onEvent = [](Widget *self, Event *ev) {
            if (ev->type != EVENT_TIMER)
                return 0;
            auto *r = static_cast<Run *>(self->userPtr);
            if (now_ms() > r->deadline) {
                loop_quit(); // again on every tick until the outer loop ends
                return 1;
            }
            if (r->index == r->steps.size()) {
                if (g_app->loopDepth == r->depth) {
                    r->ok = true;
                    loop_quit();
                }
                return 1;
            }
            Step &s = r->steps[r->index];
            if (!s.until || s.until()) {
                r->index++;
                if (s.then)
                    s.then();
            }
            return 1;
        };
        timer_add(w, 1, 3, nullptr);
        app_run();
        widget_destroy(w);
        if (!run.ok)
            ADD_FAILURE() << "script stopped before step " << run.index;
        return run.ok;
    }
    static long long now_ms() { return time_now_ms(); }
    // A step that waits the given time.
    static std::function<bool()> after(int ms)
    {
        auto start = std::make_shared<long long>(0);
        return [start, ms] {
            if (!*start)
                *start = now_ms();
            return now_ms() - *start >= ms;
        };
    }
    // The n-th visible popup window, or none.
    static Window *popup(int n)
    {
        for (Widget *c = g_app->rootWidget->firstChild; c; c = c->next)
            if ((c->typeFlags & WIDGET_TYPE_POPUP) && (c->stateFlags & WIDGET_STATE_VISIBLE) && n-- == 0)
                return static_cast<Window *>(c);
        return nullptr;
    }
    static int popups()
    {
        int n = 0;
        while (popup(n))
            n++;
        return n;
    }
    // Root position of a window.
    void root_pos(Window *w, int *x, int *y)
    {
        XWin child;
        XTranslateCoordinates(x_->d, w->backend->xwin, DefaultRootWindow(x_->d), 0, 0, x, y, &child);
    }
    void root_click(int x, int y)
    {
        XTestFakeMotionEvent(x_->d, 0, x, y, CurrentTime);
        button(1, true);
        button(1, false);
    }

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
    Window *win_ = nullptr;
    std::vector<Received> got_;
};
