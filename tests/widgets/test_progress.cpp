// The progress bar and the progress popup: a worker moves the bar while the
// calling thread runs a nested loop that blocks input to other windows.
#include <atomic>
#include <chrono>
#include <thread>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/progress.h"

namespace {

using ProgressTest = GuiTest;

TEST_F(ProgressTest, PercentTextRoundsPosition)
{
    ProgressBar *b = progress_new(win_, 0, 0, 0, PROGRESS_PERCENT);
    progress_set_status(b, 0, 3, 1);
    char buf[16];
    progress_percent_text(b, buf);
    EXPECT_STREQ(buf, "33%");
    EXPECT_FALSE(progress_set_pos(b, 7) && b->pos != 3);
    EXPECT_EQ(b->pos, 3);
    progress_set_status(b, 5, 5, 0); // max raised to min + 1, pos clamped
    EXPECT_EQ(b->max, 6);
    EXPECT_EQ(b->pos, 5);
}

struct Work {
    GuiTest *test;
    XClient *x;
    Button *button;
    int steps;
    std::atomic<bool> clicked {false};
    std::atomic<bool> release {false};
    int popupShown = 0;
};

Work *g_work;

void work(ProgressPopup *p)
{
    Work *w = g_work;
    progress_popup_set_status(p, 0, 4, 0);
    thread_lock();
    w->popupShown = (p->stateFlags & WIDGET_STATE_VISIBLE) ? 1 : 0;
    int bx = 100 + w->button->absX + w->button->width / 2, by = 100 + w->button->absY + w->button->height / 2;
    g_xb->pressRootX = g_xb->pressRootY = -1;
    thread_unlock();
    // Press a key and click the button of the other window while working.
    // The loop notes where a press happened even while input is blocked;
    // once it has the click's press, it has dropped the key before it. A
    // late release reaches a button that is not being pressed.
    w->x->tap(XK_space);
    XTestFakeMotionEvent(w->x->d, 0, bx, by, CurrentTime);
    XTestFakeButtonEvent(w->x->d, 1, True, CurrentTime);
    XTestFakeButtonEvent(w->x->d, 1, False, CurrentTime);
    XSync(w->x->d, False);
    auto press_taken = [&] {
        thread_lock();
        bool taken = g_xb->pressRootX == bx && g_xb->pressRootY == by;
        thread_unlock();
        return taken;
    };
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!press_taken() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    w->clicked = press_taken();
    for (int i = 0; i < 4; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        progress_popup_step(p);
        w->steps++;
    }
}

TEST_F(ProgressTest, PopupBlocksInputWhileWorkerRunsAndEndsWithIt)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
    Button *b = button_new(box, 5, 0, 0, 0, "Target");
    show(200, 100);
    Work w {this, x_.get(), b, 0};
    g_work = &w;
    ProgressPopup *p = progress_popup_new(0, PROGRESS_FRAME | PROGRESS_PERCENT);
    ASSERT_NE(p, nullptr);
    p->bar->minHintWidth = 150;
    ASSERT_TRUE(progress_popup_run(p, win_, 20, 20, nullptr, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP, work));
    EXPECT_TRUE(w.clicked) << "the click made while working did not arrive";
    EXPECT_EQ(w.steps, 4);
    EXPECT_EQ(w.popupShown, 1);
    EXPECT_EQ(p->bar->pos, 4);
    EXPECT_FALSE(g_app->flags & APP_INPUT_BLOCKED);
    EXPECT_FALSE(p->stateFlags & WIDGET_STATE_VISIBLE);
    EXPECT_GE(p->width, 150);
    // The click and the key made during the work reached nobody.
    EXPECT_TRUE(notes().empty());
    EXPECT_FALSE(button_drawn_pressed(b));
    // Afterwards input flows again.
    click(cx(b), cy(b));
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    widget_destroy(p);
}

} // namespace

namespace {

// With a show delay the popup maps only once the work has taken that long:
// work that ends sooner shows none; longer work gets it mapped.
std::atomic<bool> g_sawPopup {false};

void waitForPopup(ProgressPopup *p)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        thread_lock();
        const bool shown = p->shown && (p->stateFlags & WIDGET_STATE_VISIBLE);
        thread_unlock();
        if (shown || std::chrono::steady_clock::now() > end) {
            g_sawPopup = shown;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void quickWork(ProgressPopup *p)
{
    thread_lock();
    g_sawPopup = p->shown;
    thread_unlock();
}

TEST_F(ProgressTest, DelayedPopupMapsOnlyForWorkThatTakesLonger)
{
    show(200, 100);
    struct Case {
        uint32_t delay;
        void (*work)(ProgressPopup *);
        bool shown;
    };
    const Case cases[] = {{60000, quickWork, false}, {1, waitForPopup, true}};
    for (const Case &c : cases) {
        ProgressPopup *p = progress_popup_new(0, PROGRESS_FRAME | PROGRESS_PERCENT);
        ASSERT_NE(p, nullptr);
        p->showDelay = c.delay;
        g_sawPopup = !c.shown;
        ASSERT_TRUE(progress_popup_run(p, win_, 20, 20, nullptr, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP, c.work));
        EXPECT_EQ(g_sawPopup.load(), c.shown) << "delay " << c.delay;
        EXPECT_FALSE(p->shown);
        EXPECT_FALSE(timer_exists(p, 1));
        EXPECT_FALSE(g_app->flags & APP_INPUT_BLOCKED);
        widget_destroy(p);
    }
}

} // namespace
