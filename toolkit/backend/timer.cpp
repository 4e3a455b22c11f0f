// Timers: queued as timer events when due, ordered by due time.
#include <climits>

#include "toolkit/base/clock.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"

struct Timer {
    Widget *widget;
    int id;
    int64_t interval; // ns
    void *param;
    int64_t due; // monotonic ns
};

namespace {

void insert_ordered(Timer *t)
{
    auto &list = g_app->timers;
    auto it = list.begin();
    while (it != list.end() && (*it)->due <= t->due)
        ++it;
    list.insert(it, t);
}

} // namespace

Timer *timer_add(Widget *widget, int id, uint32_t interval_ms, void *param)
{
    timer_remove(widget, id);
    auto *t = new (std::nothrow) Timer;
    if (!t)
        return nullptr;
    t->widget = widget;
    t->id = id;
    t->interval = int64_t(interval_ms < 1 ? 1 : interval_ms) * 1000000;
    t->param = param;
    t->due = time_now_ns() + t->interval;
    insert_ordered(t);
    return t;
}

bool timer_add_if_absent(Widget *widget, int id, uint32_t interval_ms, void *param)
{
    if (timer_exists(widget, id))
        return false;
    return timer_add(widget, id, interval_ms, param) != nullptr;
}

bool timer_exists(Widget *widget, int id)
{
    for (Timer *t : g_app->timers)
        if (t->widget == widget && t->id == id)
            return true;
    return false;
}

bool timer_remove(Widget *widget, int id)
{
    auto &list = g_app->timers;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->widget == widget && (*it)->id == id) {
            delete *it;
            list.erase(it);
            return true;
        }
    return false;
}

void timer_remove_widget(Widget *widget)
{
    auto &list = g_app->timers;
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->widget == widget) {
            delete *it;
            it = list.erase(it);
        } else
            ++it;
    }
}

void timer_fire_due()
{
    auto &list = g_app->timers;
    int64_t now = time_now_ns();
    while (!list.empty() && list.front()->due <= now) {
        Timer *t = list.front();
        list.pop_front();
        auto *ev = static_cast<EventTimer *>(event_queue_add(t->widget, EVENT_TIMER, sizeof(EventTimer)));
        if (ev) {
            ev->id = t->id;
            ev->param = t->param;
        }
        t->due = now + t->interval;
        insert_ordered(t);
    }
}

int64_t timer_next_wait_ms()
{
    auto &list = g_app->timers;
    if (list.empty())
        return -1;
    int64_t d = list.front()->due - time_now_ns();
    if (d <= 0)
        return 0;
    int64_t ms = (d + 999999) / 1000000;
    return ms > INT_MAX ? INT_MAX : ms;
}

void timers_free_all()
{
    for (Timer *t : g_app->timers)
        delete t;
    g_app->timers.clear();
}
