// The event loop: key presses as Events, accelerators, pointer clicks and
// the wheel, timers, a worker thread waking the loop, modal loops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/accel.h"
#include "toolkit/backend/xbackend.h"

namespace {

// Sends input to a toolkit window through a second X connection and checks which events its
// handler receives. LoopTest opens the session, the client and a focused window whose userPtr
// leads record_event to a Recorder, where an event becomes one flat Rec. The tests built on it
// inject keys, clicks or messages, then run the loop until the recorded events or the toolkit's
// state meet a condition. Tests that call app_run or dialog_run need a handler or another thread
// to end the loop, and a thread takes the toolkit lock before it calls loop_quit.
struct Rec {
    int type;
    uint32_t key, state, code;
    int ch;
    int action, x, y, button, vert;
    int cmd, sourceKind;
};

// Reached from the handler through the widget's userPtr, so it has to stay alive as long as events
// can still be delivered to that widget.
struct Recorder {
    std::vector<Rec> events;
    int count(int type) const
    {
        int n = 0;
        for (const Rec &r : events)
            n += r.type == type;
        return n;
    }
};

// Copies the fields that matter for the event's type into a Rec, so that tests can look at them
// after the handler has returned. Fields that do not belong to the type stay 0.
int record_event(Widget *w, Event *ev)
{
    auto *r = static_cast<Recorder *>(w->userPtr);
    Rec rec {};
    rec.type = ev->type;
    // -1 stands for "no character", which keeps such records apart from a real character code.
    rec.ch = -1;
    switch (ev->type) {
    case EVENT_KEY_PRESS:
    case EVENT_KEY_RELEASE: {
        auto *k = static_cast<EventKey *>(ev);
        rec.key = k->key;
        rec.state = k->state;
        rec.code = key_code_of_event(k);
        break;
    }
    case EVENT_CHAR: rec.ch = static_cast<EventChar *>(ev)->ch; break;
    case EVENT_POINTER:
    case EVENT_POINTER_BLOCKED: {
        auto *p = static_cast<EventPointer *>(ev);
        rec.action = static_cast<int>(p->action);
        rec.x = p->x;
        rec.y = p->y;
        rec.button = p->button;
        break;
    }
    case EVENT_SCROLL: rec.vert = static_cast<EventScroll *>(ev)->vert; break;
    case EVENT_COMMAND: {
        auto *c = static_cast<EventCommand *>(ev);
        rec.cmd = c->cmdId;
        rec.sourceKind = c->sourceKind;
        break;
    }
    default: break;
    }
    r->events.push_back(rec);
    return 1;
}

// A shown, focused window at (100, 100) that records its events.
class LoopTest : public testing::Test {
protected:
    // Skipping or failing here keeps the test body from running, so the tests can use win_ and x_
    // without checking them.
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display());
        ASSERT_TRUE(session_->ok());
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        win_ = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
        ASSERT_NE(win_, nullptr);
        win_->userPtr = &rec_;
        win_->onEvent = record_event;
        win_->eventMask = EVENT_MASK_KEY | EVENT_MASK_CHAR | EVENT_MASK_POINTER | EVENT_MASK_SCROLL;
        // With the window at (100, 100), a root position turns into a window position by
        // subtracting 100 on both axes.
        WindowState st {100, 100, 200, 150, 0, 0, WINDOW_STATE_POSITION};
        window_apply_state(win_, &st);
        window_show(win_, true);
        // The X server refuses to focus a window that is not viewable, so the mapped state is
        // checked before XSetInputFocus.
        ASSERT_TRUE(win_->winState & WINDOW_MAPPED);
        XSetInputFocus(x_->d, win_->backend->xwin, RevertToParent, CurrentTime);
        XSync(x_->d, False);
        // Faked keys go to whatever window has the focus, so no test may start typing before the
        // toolkit has noticed the change.
        ASSERT_TRUE(run_until(win_, [this] { return g_app->activeWindow == win_; }));
        // Showing and focusing the window may already have produced events; the counts in the
        // tests start from zero.
        rec_.events.clear();
    }
    // Ends the session while rec_ still exists. Left to the destructors, rec_ would go first, as
    // the member declared last, and the window's userPtr would dangle during the shutdown.
    void TearDown() override { session_.reset(); }
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
    Window *win_ = nullptr;
    Recorder rec_;
};

// What to tap and what the press must report. expectKey is the symbol with Shift applied,
// expectCode the form used for accelerators with the KEY_ modifier bits, and expectChar is -1 if
// no character event may come.
struct KeyCase {
    const char *name;
    KeySym key;
    std::vector<KeySym> mods;
    uint32_t expectKey, expectState, expectCode;
    int expectChar;
};

class KeyPresses : public LoopTest, public testing::WithParamInterface<KeyCase> { };

TEST_P(KeyPresses, ArriveWithKeyCodeAndModifiers)
{
    const KeyCase &c = GetParam();
    x_->tap(c.key, c.mods);
    // Held modifiers are keys with releases of their own: Ctrl+Shift+PageDown gives three. Waiting
    // for all of them means the press and its character have been handled too.
    ASSERT_TRUE(run_until(
        win_, [this] { return rec_.count(EVENT_KEY_RELEASE) >= 1 + static_cast<int>(GetParam().mods.size()); }));
    // The modifiers' own presses are recorded as well, so the wanted one is picked out by its key.
    const Rec *press = nullptr;
    for (const Rec &r : rec_.events)
        if (r.type == EVENT_KEY_PRESS && r.key == c.expectKey)
            press = &r;
    ASSERT_NE(press, nullptr);
    // Only the low four bits are compared; anything else set in the state does not matter here.
    EXPECT_EQ(press->state & 0x0f, c.expectState);
    EXPECT_EQ(press->code, c.expectCode);
    // Stays -1 if no character event was recorded, which is what the Ctrl and keypad Enter cases
    // expect.
    int ch = -1;
    for (const Rec &r : rec_.events)
        if (r.type == EVENT_CHAR)
            ch = r.ch;
    EXPECT_EQ(ch, c.expectChar);
}

// The code holds the capital letter with or without Shift: XK_a alone gives key 'a' and code 'A',
// with Shift key 'A' and code KEY_SHIFT | 'A'.
const KeyCase KEY_CASES[] = {
    {"Letter", XK_a, {}, 'a', 0, 'A', 'a'},
    {"ShiftLetter", XK_a, {XK_Shift_L}, 'A', MOD_SHIFT, KEY_SHIFT | 'A', 'A'},
    {"CtrlLetterNoChar", XK_o, {XK_Control_L}, 'o', MOD_CTRL, KEY_CTRL | 'O', -1},
    {"CtrlShiftPageDown",
     XK_Page_Down,
     {XK_Control_L, XK_Shift_L},
     0xff56,
     MOD_CTRL | MOD_SHIFT,
     KEY_CTRL | KEY_SHIFT | 0xff56,
     -1},
    {"KeypadEnter", XK_KP_Enter, {}, 0xff8d, 0, 0xff8d, -1},
    {"Digit", XK_5, {}, '5', 0, '5', '5'},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyPresses, testing::ValuesIn(KEY_CASES),
                         [](const testing::TestParamInfo<KeyCase> &i) { return std::string(i.param.name); });

TEST(KeyText, NamesAndModifiers)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    // The last check asks the toolkit's own display connection for a keycode, so a session must be
    // open.
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    std::string t;
    // The modifiers are written in a fixed order, whatever order they were combined in.
    accel_key_text(t, KEY_CTRL | KEY_SHIFT | KEY_ALT | KEY_LOGO | 'O');
    EXPECT_EQ(t, "Shift+Ctrl+Alt+Logo+O");
    // The same string is passed again on purpose: the text must replace the old content, not be
    // added to it.
    accel_key_text(t, 0xff56);
    EXPECT_EQ(t, "PageDown");
    accel_key_text(t, KEY_CTRL | 0xff9a);
    EXPECT_EQ(t, "Ctrl+KP_PageUp");
    accel_key_text(t, 0);
    EXPECT_EQ(t, "");
    // The lookup ignores Shift: the keycode found for XK_A comes back as the small letter.
    EXPECT_EQ(g_app->ops.keycode_to_sym(XKeysymToKeycode(g_xb->display, XK_A)), static_cast<uint32_t>('a'));
}

TEST_F(LoopTest, AcceleratorBecomesCommand)
{
    AccelTable *t = accel_new();
    // Command id 7 is what must come back in the event's cmdId.
    accel_add(t, 7, KEY_CTRL | 'O', nullptr);
    accel_set_default_target(t, win_);
    window_set_accelerators(win_, t);
    x_->tap(XK_o, {XK_Control_L});
    // The releases of O and Ctrl come after the press, so once both are in, a press that slipped
    // past the accelerator would be in the record too.
    ASSERT_TRUE(
        run_until(win_, [this] { return rec_.count(EVENT_COMMAND) == 1 && rec_.count(EVENT_KEY_RELEASE) >= 2; }));
    for (const Rec &r : rec_.events) {
        if (r.type == EVENT_COMMAND) {
            EXPECT_EQ(r.cmd, 7);
            EXPECT_EQ(r.sourceKind, COMMAND_SOURCE_ACCELERATOR);
        }
        EXPECT_FALSE(r.type == EVENT_KEY_PRESS && r.key == 'o') << "the key went past the accelerator";
    }
    // Detached before it is freed, so that the window never points to a freed table.
    window_set_accelerators(win_, nullptr);
    accel_free(t);
}

// Builds the server's repeat pattern by hand: a release directly followed by a press with the same
// time, as at 200 and at 300. Only the release at 400 has no such press after it and must be
// delivered.
TEST_F(LoopTest, AutoRepeatIsOnePressPerRepeatWithoutReleases)
{
    XWin id = win_->backend->xwin;
    KeyCode kc = XKeysymToKeycode(x_->d, XK_b);
    // XSendEvent is used instead of XTest because the test has to choose the time stamps itself.
    auto send = [&](int type, Time t) {
        XEvent ev {};
        ev.xkey.type = type;
        ev.xkey.display = x_->d;
        ev.xkey.window = id;
        ev.xkey.root = DefaultRootWindow(x_->d);
        ev.xkey.time = t;
        ev.xkey.keycode = kc;
        ev.xkey.same_screen = True;
        XSendEvent(x_->d, id, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &ev);
    };
    for (bool repeat : {false, true}) {
        rec_.events.clear();
        // The first pass runs without the flag and expects the repeated presses to be swallowed;
        // the second expects all three of them.
        if (repeat)
            win_->stateFlags |= WIDGET_STATE_KEY_REPEAT;
        send(KeyPress, 100);
        send(KeyRelease, 200);
        send(KeyPress, 200);
        send(KeyRelease, 300);
        send(KeyPress, 300);
        send(KeyRelease, 400);
        x_->sync(g_xb->display); // all six in the toolkit's queue at once, as the server sends repeats
        ASSERT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_KEY_RELEASE) == 1; }));
        // The condition is never met, so the loop simply runs on for a while and surplus events
        // would still be counted.
        run_until(
            win_, [] { return false; }, 30);
        EXPECT_EQ(rec_.count(EVENT_KEY_PRESS), repeat ? 3 : 1);
        EXPECT_EQ(rec_.count(EVENT_KEY_RELEASE), 1);
    }
}

TEST_F(LoopTest, InputBlockedDropsKeysAndButtons)
{
    // With blocking alone, input is thrown away; the next test adds app_defer_input, which keeps
    // it.
    app_block_input(true);
    x_->tap(XK_a);
    XTestFakeMotionEvent(x_->d, 0, 150, 150, CurrentTime);
    XTestFakeButtonEvent(x_->d, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->d, 1, False, CurrentTime);
    XSync(x_->d, False);
    // No event is expected that could end the wait, so the loop runs for a limited time before the
    // counts are checked.
    run_until(
        win_, [] { return false; }, 60);
    EXPECT_EQ(rec_.count(EVENT_KEY_PRESS), 0);
    EXPECT_EQ(rec_.count(EVENT_POINTER), 0);
    app_block_input(false);
}

// Deferred input is kept while blocked and comes afterwards in its order:
// the key before the click, each press before its release.
TEST_F(LoopTest, DeferredInputArrivesInOrderOnceDeferringEnds)
{
    // The pointer is moved into the window beforehand and its event cleared, so that only the key
    // and the button are held back later.
    XTestFakeMotionEvent(x_->d, 0, 150, 150, CurrentTime);
    XSync(x_->d, False);
    ASSERT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_POINTER) > 0; }));
    rec_.events.clear();
    app_block_input(true);
    app_defer_input(true);
    x_->tap(XK_a);
    XTestFakeButtonEvent(x_->d, 1, True, CurrentTime);
    XTestFakeButtonEvent(x_->d, 1, False, CurrentTime);
    x_->sync(g_xb->display);
    // Four entries are due: press and release of the key, then press and release of the button.
    run_until(
        win_, [] { return g_xb->deferredInput.size() >= 4; }, 1000);
    EXPECT_TRUE(rec_.events.empty());
    app_block_input(false);
    app_defer_input(false);
    ASSERT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_POINTER) >= 2; }));
    // Pointer events are entered as 100 plus their action, so that one list shows the order of
    // keys and button steps together.
    std::vector<int> order;
    for (const Rec &r : rec_.events)
        if (r.type == EVENT_KEY_PRESS || r.type == EVENT_KEY_RELEASE || r.type == EVENT_POINTER)
            order.push_back(r.type == EVENT_POINTER ? 100 + r.action : r.type);
    const std::vector<int> want = {EVENT_KEY_PRESS, EVENT_KEY_RELEASE, 100 + static_cast<int>(PointerAction::PRESS),
                                   100 + static_cast<int>(PointerAction::RELEASE)};
    EXPECT_EQ(order, want);
    EXPECT_TRUE(g_xb->deferredInput.empty());
}

// Input held back until a handler ends deferring comes through even when
// nothing else arrives on the connection to wake the loop.
std::atomic<bool> g_quitByKey {false};
constexpr int END_DEFERRING_TIMER = 7;

// Stands in for record_event: the timer ends the deferring from inside the loop, and the held key
// press that then arrives quits it.
int end_deferring_then_quit_on_key(Widget *w, Event *ev)
{
    if (ev->type == EVENT_TIMER && static_cast<EventTimer *>(ev)->id == END_DEFERRING_TIMER) {
        // A timer goes on firing until it is removed, and this step is needed only once.
        timer_remove(w, END_DEFERRING_TIMER);
        app_defer_input(false);
        return 1;
    }
    if (ev->type == EVENT_KEY_PRESS) {
        g_quitByKey = true;
        loop_quit();
    }
    return record_event(w, ev);
}

TEST_F(LoopTest, InputDeferredUntilAHandlerEndsItDoesNotWaitForMoreInput)
{
    app_defer_input(true);
    x_->tap(XK_a);
    x_->sync(g_xb->display);
    // Both the press and the release must already be held back, so that nothing is left on the
    // connection to wake the loop later.
    ASSERT_TRUE(run_until(win_, [] { return g_xb->deferredInput.size() >= 2; }));
    g_quitByKey = false;
    win_->onEvent = end_deferring_then_quit_on_key;
    timer_add(win_, END_DEFERRING_TIMER, 1, nullptr);
    bool done = false; // under the toolkit lock
    // Keeps a failure from hanging the test: after 5000 rounds of at least 1 ms it quits the loop
    // itself, and g_quitByKey is still false then.
    std::thread watchdog([&] {
        for (int i = 0; i < 5000; i++) {
            thread_lock();
            const bool over = done;
            thread_unlock();
            if (over)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread_lock();
        loop_quit();
        // The loop may be asleep waiting for input, so it is woken to notice the quit.
        loop_wakeup();
        thread_unlock();
    });
    app_run();
    done = true;
    // The watchdog takes the lock in every round to read done; joining it with the lock held would
    // deadlock.
    thread_unlock();
    watchdog.join();
    thread_lock();
    win_->onEvent = record_event;
    // Also covers the case that the timer never got to end the deferring.
    app_defer_input(false);
    EXPECT_TRUE(g_quitByKey) << "the held key waited for other input";
}

TEST_F(LoopTest, ClicksDoubleClicksAndWheel)
{
    // Root position (110, 120) is (10, 20) in the window, which is what each press must report.
    XTestFakeMotionEvent(x_->d, 0, 110, 120, CurrentTime);
    for (int i = 0; i < 3; i++) {
        XTestFakeButtonEvent(x_->d, 1, True, CurrentTime);
        XTestFakeButtonEvent(x_->d, 1, False, CurrentTime);
    }
    XTestFakeButtonEvent(x_->d, 3, True, CurrentTime);
    XTestFakeButtonEvent(x_->d, 3, False, CurrentTime);
    XTestFakeButtonEvent(x_->d, 5, True, CurrentTime);
    XTestFakeButtonEvent(x_->d, 5, False, CurrentTime);
    XFlush(x_->d);
    // The wheel turn was injected last, so all clicks are in the record once it arrives.
    ASSERT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_SCROLL) == 1; }));
    std::vector<int> presses;
    for (const Rec &r : rec_.events)
        if (r.type == EVENT_POINTER && (r.action == 1 || r.action == 3)) {
            // Packs action and button into one number: 11 is a press of the left button, 31 its
            // double click.
            presses.push_back(r.action * 10 + r.button);
            EXPECT_EQ(r.x, 10);
            EXPECT_EQ(r.y, 20);
        }
    // press, double click, then a plain press again; the right button is 2
    EXPECT_EQ(presses, (std::vector<int> {11, 31, 11, 12}));
    for (const Rec &r : rec_.events) {
        if (r.type == EVENT_SCROLL) {
            // X reports the wheel as a press and a release of button 5; together they must make a
            // single scroll event.
            EXPECT_EQ(r.vert, 10);
        }
    }
}

TEST_F(LoopTest, TimersFireAndAreReplaced)
{
    EXPECT_NE(timer_add(win_, 5, 0, nullptr), nullptr); // behaves as 1 ms
    // The existing timer must stay as it is: had the 1000 ms interval taken over, three firings
    // would need about three seconds.
    EXPECT_FALSE(timer_add_if_absent(win_, 5, 1000, nullptr));
    EXPECT_TRUE(timer_exists(win_, 5));
    ASSERT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_TIMER) >= 3; }));
    EXPECT_TRUE(timer_remove(win_, 5));
    // A second removal finds nothing and says so.
    EXPECT_FALSE(timer_remove(win_, 5));
    EXPECT_TRUE(timer_add_if_absent(win_, 6, 100000, nullptr));
    // Drops a widget's timers without naming their ids; timer 6 would otherwise still be pending.
    timer_remove_widget(win_);
    EXPECT_FALSE(timer_exists(win_, 6));
}

TEST_F(LoopTest, WorkerThreadEndsTheLoop)
{
    // Only the worker can end this loop; the timer is a safety net.
    struct Guard {
        bool fired = false;
    } guard;
    // A child widget carries the safety timer, so that its event does not go to the window's
    // recorder.
    Widget *safety = widget_new(win_, sizeof(Widget));
    safety->userPtr = &guard;
    safety->onEvent = [](Widget *w, Event *ev) {
        if (ev->type == EVENT_TIMER) {
            static_cast<Guard *>(w->userPtr)->fired = true;
            loop_quit();
        }
        return 1;
    };
    timer_add(safety, 1, 5000, nullptr);
    std::atomic<bool> done {false};
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // The worker can get the lock during app_run only because the loop lets go of it while
        // waiting.
        thread_lock();
        loop_quit();
        done = true;
        thread_unlock();
        // Without the wake-up the loop might sleep on until the 5000 ms timer, and the 4 second
        // limit below would fail.
        loop_wakeup();
    });
    auto t0 = std::chrono::steady_clock::now();
    app_run();
    auto waited = std::chrono::steady_clock::now() - t0;
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(guard.fired);
    EXPECT_LT(waited, std::chrono::seconds(4));
}

// Shared between the test and the timers of modal_script. ended makes sure that the dialog is told
// to finish only once, as the poll timer keeps firing.
struct ModalScript {
    XClient *x;
    Window *main;
    Window *dialog;
    int senderId;
    const Recorder *mainEvents;
    bool ended;
};

// The release of the click reached the main window, marked as blocked. The
// server delivers the close message before the faked input it was sent
// ahead of, so by then the close message has been translated too.
bool click_seen(const Recorder &rec)
{
    for (const Rec &r : rec.events)
        if (r.type == EVENT_POINTER_BLOCKED && r.action == static_cast<int>(PointerAction::RELEASE))
            return true;
    return false;
}

enum : int { SCRIPT_START = 1, SCRIPT_POLL = 2, SCRIPT_SAFETY = 3 };

// Plays window manager and user while dialog_run holds the test: the start timer sends the input,
// the poll timer waits until it has arrived and then ends the dialog, and the safety timer quits a
// loop that got stuck.
int modal_script(Widget *w, Event *ev)
{
    auto *s = static_cast<ModalScript *>(w->userPtr);
    if (ev->type != EVENT_TIMER)
        return 0;
    int id = static_cast<EventTimer *>(ev)->id;
    if (id == SCRIPT_START) {
        // Removed first, so that the close request and the click are sent a single time.
        timer_remove(w, SCRIPT_START);
        // The window manager asks to close the main window while the dialog runs.
        XEvent cm {};
        cm.xclient.type = ClientMessage;
        cm.xclient.window = s->main->backend->xwin;
        cm.xclient.message_type = s->x->atom("WM_PROTOCOLS");
        cm.xclient.format = 32;
        cm.xclient.data.l[0] = static_cast<long>(s->x->atom("WM_DELETE_WINDOW"));
        XSendEvent(s->x->d, s->main->backend->xwin, False, 0, &cm);
        // And the user clicks into the main window.
        XTestFakeMotionEvent(s->x->d, 0, 250, 200, CurrentTime);
        // Root position (250, 200) is (150, 100) in the main window, inside its 200 by 150 area.
        XTestFakeButtonEvent(s->x->d, 1, True, CurrentTime);
        XTestFakeButtonEvent(s->x->d, 1, False, CurrentTime);
        s->x->sync();
    } else if (id == SCRIPT_POLL) {
        // The dialog's OK or Cancel button reports once both have arrived.
        if (s->ended || !click_seen(*s->mainEvents))
            return 1;
        s->ended = true;
        // The notification is queued for the dialog, where dialog_ok_cancel_handler receives it
        // with the sender's id like that of a real button.
        auto *n = static_cast<EventNotify *>(event_queue_add(s->dialog, EVENT_NOTIFY, sizeof(EventNotify)));
        n->sender = w;
        n->senderId = s->senderId;
    } else
        loop_quit(); // safety
    return 1;
}

TEST_F(LoopTest, ModalLoopEndsThroughOkCancelHandler)
{
    for (int sender : {1, 2}) {
        rec_.events.clear();
        Window *d = dialog_new(win_, 0,
                               WINDOW_STYLE_DECORATED | WINDOW_STYLE_TAB_MOVES_FOCUS | WINDOW_STYLE_DIALOG |
                                   WINDOW_STYLE_TRANSIENT);
        ASSERT_NE(d, nullptr);
        d->onEvent = dialog_ok_cancel_handler;
        // A value that neither button gives, so the result must have been set on the way out: 1
        // for sender 1 and 0 for sender 2.
        d->result = 99;
        Widget *script = widget_new(d, sizeof(Widget));
        ModalScript ms {x_.get(), win_, d, sender, &rec_, false};
        script->userPtr = &ms;
        script->onEvent = modal_script;
        timer_add(script, SCRIPT_START, 5, nullptr);
        timer_add(script, SCRIPT_POLL, 5, nullptr);
        timer_add(script, SCRIPT_SAFETY, 10000, nullptr);
        window_resize(d, 80, 60);
        window_show(d, true);
        int64_t result = dialog_run(d, true);
        EXPECT_EQ(result, sender == 1 ? 1 : 0);
        EXPECT_EQ(rec_.count(EVENT_CLOSE), 0) << "close request queued during the modal loop";
        // A blocked click must come only as EVENT_POINTER_BLOCKED, never as an ordinary pointer
        // event as well.
        EXPECT_EQ(rec_.count(EVENT_POINTER), 0);
        EXPECT_GE(rec_.count(EVENT_POINTER_BLOCKED), 2); // press and release, marked as blocked
    }
    // Without a modal loop the same message is a close request.
    XEvent cm {};
    cm.xclient.type = ClientMessage;
    cm.xclient.window = win_->backend->xwin;
    cm.xclient.message_type = x_->atom("WM_PROTOCOLS");
    cm.xclient.format = 32;
    cm.xclient.data.l[0] = static_cast<long>(x_->atom("WM_DELETE_WINDOW"));
    XSendEvent(x_->d, win_->backend->xwin, False, 0, &cm);
    XFlush(x_->d);
    EXPECT_TRUE(run_until(win_, [this] { return rec_.count(EVENT_CLOSE) == 1; }));
}

} // namespace

namespace {

// Each child records into its own Recorder, which is how the focus test tells who received a key.
Widget *focusable_child(Window *win, Recorder *rec, uint32_t extra_state)
{
    Widget *c = widget_new(win, sizeof(Widget));
    c->stateFlags |= WIDGET_STATE_TAKE_FOCUS | extra_state;
    c->eventMask = EVENT_MASK_KEY;
    c->userPtr = rec;
    c->onEvent = record_event;
    return c;
}

TEST_F(LoopTest, FocusTabAndDefaultButton)
{
    // A window whose Tab key moves the focus, with an edit-like child and a default button.
    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_TAB_MOVES_FOCUS | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    Recorder wrec, arec, brec;
    w->userPtr = &wrec;
    w->onEvent = record_event;
    w->eventMask = EVENT_MASK_KEY;
    // Created before b, and therefore the one that gets the focus when the window becomes active.
    Widget *a = focusable_child(w, &arec, 0);
    Widget *b = focusable_child(w, &brec, WIDGET_STATE_DEFAULT_BUTTON);
    window_resize(w, 120, 80);
    window_show(w, true);
    XSetInputFocus(x_->d, w->backend->xwin, RevertToParent, CurrentTime);
    x_->sync();
    ASSERT_TRUE(run_until(w, [&] { return w->focusWidget == a; })); // first focusable on activation
    x_->tap(XK_x);
    // Return goes to the default button although the focus stays on a, so a counts one press and b
    // the other.
    x_->tap(XK_Return);
    ASSERT_TRUE(run_until(w, [&] { return brec.count(EVENT_KEY_RELEASE) == 1; }));
    EXPECT_EQ(arec.count(EVENT_KEY_PRESS), 1); // x went to the focus widget
    EXPECT_EQ(brec.count(EVENT_KEY_PRESS), 1); // Return to the default button
    x_->tap(XK_Tab);
    ASSERT_TRUE(run_until(w, [&] { return w->focusWidget == b; }));
    // By now b has the focus and has seen one press, so keypad Enter makes it two.
    x_->tap(XK_KP_Enter);
    ASSERT_TRUE(run_until(w, [&] { return brec.count(EVENT_KEY_PRESS) == 2; }));
    EXPECT_EQ(wrec.count(EVENT_KEY_PRESS), 0);
    // A window losing the focus remembers its focus widget.
    XSetInputFocus(x_->d, win_->backend->xwin, RevertToParent, CurrentTime);
    x_->sync();
    ASSERT_TRUE(run_until(w, [&] { return g_app->activeWindow == win_; }));
    EXPECT_EQ(w->focusWidget, nullptr);
    EXPECT_EQ(w->rememberedFocus, b);
}

TEST_F(LoopTest, ConfigureNotifiesMergeIntoOneResize)
{
    for (int i = 1; i <= 3; i++)
        XResizeWindow(x_->d, win_->backend->xwin, 300 + i, 200 + i);
    // All three size changes must be queued before the loop runs, otherwise it could handle them
    // one by one.
    x_->sync(g_xb->display);
    ASSERT_TRUE(run_until(win_, [this] { return win_->width == 303; }));
    EXPECT_EQ(win_->height, 203);
    EXPECT_EQ(rec_.count(EVENT_CONFIGURE), 1);
    // The image is allocated wider than the window: a width of 303 is rounded up to 320.
    EXPECT_EQ(win_->image->alloc_width, 320u);
}

} // namespace
