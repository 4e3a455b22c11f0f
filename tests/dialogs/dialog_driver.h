// Drives a running modal dialog from a timer of its owner window: each step
// is retried on every tick until it reports done, so a step that waits for
// an effect (a field's text, a list's rows) never races the dialog. Input
// goes through XTest to the dialog's X window. A script that stalls ends the
// dialog with DIALOG_DRIVER_STALLED so that the test fails instead of
// hanging.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/widgets/widget_tree.h"

constexpr int64_t DIALOG_DRIVER_STALLED = -999;

// A step gets the top dialog; true when it is done.
using DialogStep = std::function<bool(Window *)>;

struct DialogDriver {
    XClient *x = nullptr;
    std::vector<DialogStep> steps;
    size_t next = 0;
    Window *focused = nullptr;
    int ticks = 0;
    bool stalled = false;

    // The window of the innermost modal loop, once it is mapped (also while
    // a popup menu runs over it).
    static Window *top_dialog()
    {
        LoopFrame *f = g_app->currentLoop;
        while (f && f->kind == LOOP_POPUP)
            f = f->previous;
        if (!f || f->kind != LOOP_MODAL)
            return nullptr;
        auto *d = static_cast<Window *>(f->widget);
        return (d->winState & WINDOW_MAPPED) ? d : nullptr;
    }
    // Whether a popup (a menu) runs now.
    static bool popup_running() { return g_app->currentLoop && g_app->currentLoop->kind == LOOP_POPUP; }

    void tick()
    {
        Window *d = top_dialog();
        if (!d)
            return;
        if (++ticks > 1500) { // 30 s at 20 ms a tick
            stalled = true;
            ADD_FAILURE() << "the dialog script stalled at step " << next;
            dialog_end(d, DIALOG_DRIVER_STALLED);
            return;
        }
        if (focused != d) {
            XSetInputFocus(x->d, d->backend->xwin, RevertToParent, CurrentTime);
            XSync(x->d, False);
            focused = d;
            return;
        }
        if (next < steps.size() && steps[next](d))
            next++;
    }

    static int on_event(Widget *w, Event *ev)
    {
        if (ev->type != EVENT_TIMER)
            return 0;
        static_cast<DialogDriver *>(w->userPtr)->tick();
        return 1;
    }

    // Ticks from a hidden widget in owner.
    void attach(Window *owner)
    {
        Widget *w = widget_new(owner, sizeof(Widget));
        w->stateFlags &= ~WIDGET_STATE_VISIBLE;
        w->userPtr = this;
        w->onEvent = on_event;
        timer_add(w, 1, 20, nullptr);
    }

    // Step builders.
    DialogStep key(KeySym ks, std::vector<KeySym> mods = {})
    {
        return [this, ks, mods](Window *) {
            x->tap(ks, mods);
            return true;
        };
    }
    // ASCII text, one key at a time.
    DialogStep type(std::string text)
    {
        return [this, text](Window *) {
            for (char c : text) {
                const KeySym ks = static_cast<KeySym>(static_cast<unsigned char>(c));
                if (std::isupper(static_cast<unsigned char>(c)))
                    x->tap(ks, {XK_Shift_L});
                else if (c == '/')
                    x->tap(XK_slash);
                else
                    x->tap(ks);
            }
            return true;
        };
    }
    // Presses and releases the left button at (dx, dy) of a widget.
    void click_at(Window *d, Widget *w, int dx, int dy, bool twice = false)
    {
        XWin child;
        int rx = 0, ry = 0;
        XTranslateCoordinates(x->d, d->backend->xwin, DefaultRootWindow(x->d), w->absX + dx, w->absY + dy, &rx, &ry,
                              &child);
        XTestFakeMotionEvent(x->d, -1, rx, ry, CurrentTime);
        for (int i = 0; i < (twice ? 2 : 1); i++) {
            XTestFakeButtonEvent(x->d, 1, True, CurrentTime);
            XTestFakeButtonEvent(x->d, 1, False, CurrentTime);
        }
        XFlush(x->d);
    }
    // A click in the middle of the widget with that id.
    DialogStep click(int id)
    {
        return [this, id](Window *d) {
            Widget *w = widget_find_by_id(d, id);
            if (!w || !w->width)
                return false;
            click_at(d, w, w->width / 2, w->height / 2);
            return true;
        };
    }
    // The window manager's close request.
    DialogStep close()
    {
        return [this](Window *d) {
            XEvent e {};
            e.xclient.type = ClientMessage;
            e.xclient.window = d->backend->xwin;
            e.xclient.message_type = x->atom("WM_PROTOCOLS");
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(x->atom("WM_DELETE_WINDOW"));
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(x->d, d->backend->xwin, False, NoEventMask, &e);
            XFlush(x->d);
            return true;
        };
    }
    // Remembers the top dialog in *out.
    static DialogStep remember(Window **out)
    {
        return [out](Window *d) {
            *out = d;
            return true;
        };
    }
    // Waits for another dialog over *below and hands it to look.
    static DialogStep over(Window **below, std::function<void(Window *)> look)
    {
        return [below, look](Window *d) {
            if (d == *below)
                return false;
            look(d);
            return true;
        };
    }
    // Waits until *dialog is the top one again.
    static DialogStep back_to(Window **dialog)
    {
        return [dialog](Window *d) { return d == *dialog; };
    }
    // Waits for a condition.
    static DialogStep until(std::function<bool(Window *)> cond) { return cond; }
};

// An X session with the built-in texts, a second connection for XTest and an
// owner window for the dialogs.
class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, nullptr, nullptr);
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        owner_ = window_new(nullptr, 0, 0x17e);
        ASSERT_NE(owner_, nullptr);
        driver_.x = x_.get();
        driver_.attach(owner_);
    }
    void TearDown() override
    {
        if (owner_)
            widget_destroy(owner_);
        x_.reset();
        session_.reset();
    }
    // Steps for the next dialog run.
    void script(std::vector<DialogStep> steps)
    {
        driver_.steps = std::move(steps);
        driver_.next = 0;
        driver_.ticks = 0;
        driver_.focused = nullptr; // a new dialog may reuse the old one's address
    }
    bool script_done() const { return driver_.next == driver_.steps.size() && !driver_.stalled; }

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
    Window *owner_ = nullptr;
    DialogDriver driver_;
};
