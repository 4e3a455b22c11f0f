// Running loops: main, modal dialog and popup loops.
#include "toolkit/backend/loop.h"

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/ime.h"
#include "toolkit/backend/widget_core.h"

namespace {

void run_frame(uint8_t kind, Widget *w, Widget *w2)
{
    App *app = g_app;
    LoopFrame frame {app->currentLoop, w, w2, kind, 1};
    app->currentLoop = &frame;
    app->loopDepth++;
    app->ops.run_loop(&frame, true);
    app->currentLoop = frame.previous;
    app->loopDepth--;
}

} // namespace

void app_run() { run_frame(LOOP_MAIN, nullptr, nullptr); }

void loop_quit()
{
    if (g_app && g_app->currentLoop)
        g_app->currentLoop->running = 0;
}

int64_t dialog_run(Window *dialog, bool destroy)
{
    run_frame(LOOP_MODAL, dialog, nullptr);
    int64_t result = dialog->result;
    if (destroy)
        widget_destroy(dialog);
    return result;
}

void dialog_end(Window *dialog, int64_t result)
{
    dialog->result = result;
    loop_quit();
}

int dialog_default_handler(Widget *, Event *ev)
{
    if (ev->type == EVENT_CLOSE) {
        loop_quit();
        return 1;
    }
    if (ev->type == EVENT_KEY_PRESS) {
        auto *k = static_cast<EventKey *>(ev);
        if (k->key == KEYSYM_ESCAPE && !k->grabbed) {
            loop_quit();
            return 1;
        }
    }
    return 0;
}

int dialog_ok_cancel_handler(Widget *w, Event *ev)
{
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        if (n->senderId == DIALOG_ID_OK || n->senderId == DIALOG_ID_CANCEL) {
            dialog_end(static_cast<Window *>(w), n->senderId == DIALOG_ID_OK ? DIALOG_RESULT_OK : DIALOG_RESULT_CANCEL);
            return 1;
        }
        return 0;
    }
    return dialog_default_handler(w, ev);
}

bool popup_run(Window *popup, Widget *owner, int x, int y, int maxw, int maxh, const PopupAnchor *anchor,
               uint32_t placement)
{
    popup->owner = owner;
    g_app->ops.popup_show(popup, x, y, maxw, maxh, anchor, placement);
    if (!(popup->stateFlags & WIDGET_STATE_VISIBLE))
        return false;
    run_frame(LOOP_POPUP, popup, nullptr);
    return true;
}

void popup_end(Window *popup, PopupEndReason reason)
{
    if (popup->endHook)
        popup->endHook(popup, reason);
    loop_quit();
}

void loop_dispatch_queue()
{
    App *app = g_app;
    while (app->currentLoop && app->currentLoop->running && !app->eventQueue.empty()) {
        Event *ev = app->eventQueue.front();
        app->eventQueue.pop_front();
        if (ev->type == EVENT_FOCUS)
            ime_focus_event(ev->target, !static_cast<EventFocus *>(ev)->lost);
        if (ev->target->onEvent)
            ev->target->onEvent(ev->target, ev);
        event_free(ev);
    }
}

bool loop_run_queue_and_redraw()
{
    App *app = g_app;
    while (app->currentLoop && app->currentLoop->running && (app->pendingUpdates || !app->eventQueue.empty())) {
        loop_dispatch_queue();
        Widget *chain = app->pendingUpdates;
        app->pendingUpdates = nullptr;
        while (chain) {
            Widget *next = chain->updateNext;
            chain->updateNext = nullptr;
            chain->internalFlags &= ~WIDGET_INT_IN_UPDATE_CHAIN;
            if (chain->onUpdate)
                chain->onUpdate(chain);
            chain = next;
        }
    }
    return app_draw_and_copy();
}

void thread_lock() { g_app->ops.lock(true); }
void thread_unlock() { g_app->ops.lock(false); }
void loop_wakeup() { g_app->ops.wakeup(); }
