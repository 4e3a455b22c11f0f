// The widget core under the backend: destruction order and what a
// destroyed widget leaves behind (events, timers, pointer state).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/backend/app_session.h"

namespace {

struct DestroyLog {
    std::vector<int> ids;
    Widget *other = nullptr; // destroyed from inside the first handler
};

void log_destroy(Widget *w)
{
    auto *log = static_cast<DestroyLog *>(w->userPtr);
    log->ids.push_back(w->id);
    if (log->other) {
        Widget *o = log->other;
        log->other = nullptr;
        widget_destroy(o);
    }
}

TEST(WidgetCore, NestedDestroyFreesEverythingOnce)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    DestroyLog log;
    Window *win = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(win, nullptr);
    Widget *a = widget_new(win, sizeof(Widget));
    Widget *b = widget_new(win, sizeof(Widget));
    Widget *c = widget_new(b, sizeof(Widget));
    int id = 1;
    for (Widget *w : {static_cast<Widget *>(win), a, b, c}) {
        w->id = id++;
        w->userPtr = &log;
        w->onDestroy = log_destroy;
    }
    log.other = c;
    event_queue_add_simple(c, EVENT_CLOSE);
    timer_add(b, 1, 1000, nullptr);
    g_app->widgetUnderPointer = c;
    widget_destroy(win);
    // Pre-order, each handler once; c's ran from inside the window's.
    EXPECT_EQ(log.ids, (std::vector<int> {1, 4, 2, 3}));
    EXPECT_TRUE(g_app->eventQueue.empty());
    EXPECT_TRUE(g_app->timers.empty());
    EXPECT_EQ(g_app->widgetUnderPointer, nullptr);
    EXPECT_EQ(g_app->rootWidget->firstChild, nullptr);
}

TEST(WidgetCore, DestroyingOneChildKeepsItsSiblings)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    Window *win = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    Widget *a = widget_new(win, sizeof(Widget));
    Widget *b = widget_new(win, sizeof(Widget));
    Widget *c = widget_new(win, sizeof(Widget));
    widget_destroy(b);
    EXPECT_EQ(win->firstChild, a);
    EXPECT_EQ(a->next, c);
    EXPECT_EQ(c->prev, a);
    EXPECT_EQ(win->lastChild, c);
    EXPECT_TRUE(widget_is_ancestor_or_self(c, win));
    EXPECT_EQ(widget_next_in(a, win), c);
    EXPECT_EQ(widget_next_in(c, win), nullptr);
}

// A record with C++ members: constructed on creation, destroyed once with
// its window, whatever the members own.
struct OwningWidget : Widget {
    std::string text = "初期値";
    std::vector<std::string> rows;
    std::shared_ptr<int> alive;
};

TEST(WidgetCore, ConstructedRecordsDestroyTheirMembers)
{
    if (!xvfb_shared(false).ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(xvfb_shared(false).display());
    ASSERT_TRUE(s.ok());
    Window *win = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(win, nullptr);
    auto counter = std::make_shared<int>(0);
    auto *w = widget_new_record<OwningWidget>(win);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->text, "初期値");
    EXPECT_EQ(w->parent, win);
    EXPECT_EQ(w->recordSize, sizeof(OwningWidget));
    EXPECT_TRUE(w->stateFlags & WIDGET_STATE_VISIBLE);
    w->rows.assign(100, std::string(1000, 'x'));
    w->alive = counter;
    EXPECT_EQ(counter.use_count(), 2);
    widget_destroy(win);
    // The destructor ran: the shared count dropped back (the leak checker
    // of the sanitizer build also sees the rows freed).
    EXPECT_EQ(counter.use_count(), 1);
}

} // namespace
