// A shown, focused top-level window on the test X server whose handler
// records the notifications and commands it receives, with helpers that
// drive the pointer and the keyboard through XTest.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/xbackend.h"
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
        WindowState st{WIN_X, WIN_Y, 1, 1, 0, 0, WINDOW_STATE_POSITION};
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
    void settle() { run_until(win_, [] { return false; }, 30); }
    bool wait(std::function<bool()> cond, int ms = 3000) { return run_until(win_, std::move(cond), ms); }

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
        Received r{};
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

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
    Window *win_ = nullptr;
    std::vector<Received> got_;
};
