// The application's event queue.
#include <algorithm>
#include <cstdlib>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"

Event *event_queue_add(Widget *widget, int type, size_t size)
{
    if (!widget || !g_app)
        return nullptr;
    // The size is raised to at least a plain Event, so type and target always fit. The zero fill
    // matters to callers that set only some fields.
    auto *ev = static_cast<Event *>(calloc(1, std::max(size, sizeof(Event))));
    if (!ev)
        return nullptr;
    ev->type = type;
    ev->target = widget;
    g_app->eventQueue.push_back(ev);
    return ev;
}

Event *event_queue_add_simple(Widget *widget, int type) { return event_queue_add(widget, type, sizeof(Event)); }

void event_free(Event *ev)
{
    if (!ev)
        return;
    // The cast relies on drop events being allocated as EventDrop. Paths that were never filled in
    // are null, which the free function accepts.
    if (ev->type == EVENT_DROP)
        event_drop_paths_free(static_cast<EventDrop *>(ev)->paths);
    free(ev);
}

void event_drop_paths_free(char **paths)
{
    if (!paths)
        return;
    for (char **p = paths; *p; p++)
        free(*p);
    free(paths);
}

void event_queue_remove_widget(Widget *widget)
{
    auto &q = g_app->eventQueue;
    // Records are freed inside the predicate, which remove_if applies once to each element. The
    // remaining events keep their order, and the erase drops the leftover slots at the end.
    auto it = std::remove_if(q.begin(), q.end(), [widget](Event *ev) {
        if (ev->target != widget)
            return false;
        event_free(ev);
        return true;
    });
    q.erase(it, q.end());
}

uint32_t key_code_make(uint32_t keysym, uint32_t state)
{
    // Folding makes the code independent of Shift's effect on letters: 'a' (0x61) with MOD_CTRL
    // (0x02) gives 0x20041. The mask 0x0f leaves out Num Lock and Caps Lock, so they do not
    // disturb accelerator matching.
    if (keysym >= 'a' && keysym <= 'z')
        keysym -= 'a' - 'A';
    return (keysym & 0xffff) | ((state & 0x0f) << 16);
}

uint32_t key_code_of_event(const EventKey *ev) { return key_code_make(ev->key, ev->state); }
