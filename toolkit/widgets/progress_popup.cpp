#include <algorithm>

#include "toolkit/backend/app.h"
#include "toolkit/base/thread.h"
#include "toolkit/widgets/progress.h"

namespace {

void run_work(WorkerThread *t)
{
    auto *p = static_cast<ProgressPopup *>(t->user_data);
    p->work(p);
    progress_popup_end(p);
}

// Runs under the lock; wakes the loop when something changed.
template <class F> void locked(F f)
{
    thread_lock();
    if (f())
        loop_wakeup();
    thread_unlock();
}

constexpr int SHOW_TIMER = 1;

// Maps the popup where the run was asked to show it, the bar at its hint size.
void show_popup(ProgressPopup *p)
{
    int w = std::max(widget_layout_hint(p, 0), 1), h = std::max(widget_layout_hint(p, 1), 1);
    g_app->ops.popup_show(p, p->showX, p->showY, w, h, p->hasAnchor ? &p->showAnchor : nullptr, p->showPlacement);
    widget_layout(p);
    p->shown = true;
    p->shownOnce = true;
}

// The delayed show: the work is still running when the timer fires.
int popup_event(Widget *w, Event *ev)
{
    if (ev->type != EVENT_TIMER || static_cast<EventTimer *>(ev)->id != SHOW_TIMER)
        return 0;
    auto *p = static_cast<ProgressPopup *>(w);
    timer_remove(p, SHOW_TIMER);
    if (p->thread && !p->shown)
        show_popup(p);
    return 1;
}

} // namespace

ProgressPopup *progress_popup_new(uint32_t size, uint32_t progress_style)
{
    const uint32_t flags = POPUP_NO_GRAB | POPUP_NO_DEFAULT_HANDLER;
    // A larger record is a plain-data tail of the caller's.
    auto *p = size <= sizeof(ProgressPopup) ? popup_create<ProgressPopup>(flags)
                                            : static_cast<ProgressPopup *>(popup_new(size, flags));
    if (!p)
        return nullptr;
    window_init_layout(p);
    p->bar = progress_new(p, 0, LAYOUT_FILL, 0, progress_style);
    if (!p->bar) {
        widget_destroy(p);
        return nullptr;
    }
    return p;
}

bool progress_popup_run(ProgressPopup *p, Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement,
                        void (*work)(ProgressPopup *))
{
    App *app = g_app;
    p->work = work;
    p->thread = worker_new(run_work, p);
    if (!p->thread)
        return false;
    app_recalc_hints();
    p->owner = owner;
    p->showX = x;
    p->showY = y;
    p->hasAnchor = anchor != nullptr;
    if (anchor)
        p->showAnchor = *anchor;
    p->showPlacement = placement;
    p->shown = false;
    p->shownOnce = false;
    if (p->showDelay > 0) {
        p->onEvent = popup_event;
        timer_add(p, SHOW_TIMER, p->showDelay, nullptr);
    } else {
        show_popup(p);
    }
    app_block_input(true);
    bool started = worker_start(p->thread);
    if (started) {
        LoopFrame frame {app->currentLoop, p, nullptr, LOOP_MAIN, 1};
        app->currentLoop = &frame;
        app->loopDepth++;
        app->ops.run_loop(&frame, true);
        app->currentLoop = frame.previous;
        app->loopDepth--;
    }
    app_block_input(false);
    // The worker may still be between its last call and its end.
    thread_unlock();
    worker_join(p->thread);
    thread_lock();
    worker_free(p->thread);
    p->thread = nullptr;
    timer_remove(p, SHOW_TIMER);
    if (p->shown)
        window_show(p, false);
    p->shown = false;
    return started;
}

void progress_popup_set_status(ProgressPopup *p, int min, int max, int pos)
{
    locked([&] {
        progress_set_status(p->bar, min, max, pos);
        return true;
    });
}

void progress_popup_set_pos(ProgressPopup *p, int pos)
{
    locked([&] { return progress_set_pos(p->bar, pos); });
}

void progress_popup_step(ProgressPopup *p)
{
    locked([&] { return progress_set_pos(p->bar, p->bar->pos + 1); });
}

void progress_popup_set_text(ProgressPopup *p, const char *text)
{
    locked([&] {
        progress_set_text(p->bar, text);
        return true;
    });
}

void progress_popup_end(ProgressPopup *p)
{
    thread_lock();
    // The nested loop is the innermost one while the worker runs.
    if (g_app->currentLoop && g_app->currentLoop->widget == p)
        g_app->currentLoop->running = 0;
    loop_wakeup();
    thread_unlock();
}
