// Event loops: main, modal dialog and popup loops, timers.
#pragma once

#include <cstdint>

struct Widget;
struct Window;
struct Event;

enum : uint8_t {
    LOOP_MAIN = 0,
    LOOP_MODAL = 1,
    LOOP_POPUP = 2,
};

struct LoopFrame {
    LoopFrame *previous;
    Widget *widget;
    Widget *widget2;
    uint8_t kind;
    uint8_t running;
};

void app_run();
void loop_quit();
int64_t dialog_run(Window *dialog, bool destroy);
void dialog_end(Window *dialog, int64_t result);
int dialog_default_handler(Widget *w, Event *ev);
int dialog_ok_cancel_handler(Widget *w, Event *ev);

// Widget ids of the OK and Cancel buttons and the results they end a dialog
// with.
enum : int {
    DIALOG_ID_OK = 1,
    DIALOG_ID_CANCEL = 2,
};
enum : int64_t {
    DIALOG_RESULT_CANCEL = 0,
    DIALOG_RESULT_OK = 1,
};

struct PopupAnchor {
    int x, y, width, height;
};

// Popup placement against the anchor rectangle: which edge the popup starts
// at on each axis (centred when neither), the direction it extends in, and
// whether it flips to the other side when it would leave the work area.
enum : uint32_t {
    POPUP_PLACE_AT_LEFT = 0x01,
    POPUP_PLACE_AT_TOP = 0x02,
    POPUP_PLACE_AT_RIGHT = 0x04,
    POPUP_PLACE_AT_BOTTOM = 0x08,
    POPUP_PLACE_LEFTWARD = 0x10, // otherwise rightward
    POPUP_PLACE_UPWARD = 0x20,   // otherwise downward
    POPUP_PLACE_FLIP_H = 0x100,
    POPUP_PLACE_FLIP_V = 0x200,
};
bool popup_run(Window *popup, Widget *owner, int x, int y, int maxw, int maxh, const PopupAnchor *anchor,
               uint32_t placement);
// Why a popup's loop ended, as its end hook is told.
enum PopupEndReason : int {
    POPUP_END_CLOSED = 0,    // closed by its owner (a menu choice, the menu bar)
    POPUP_END_CANCELLED = 1, // Escape, focus loss or a press outside the popup
};
void popup_end(Window *popup, PopupEndReason reason);

// One pass over the queue: each event to its target's handler (backend
// operation 4), while the current loop runs.
void loop_dispatch_queue();
// Dispatch and run deferred updates until both are empty, then draw and
// copy to the screen; true when something was copied.
bool loop_run_queue_and_redraw();

// Timers, identified by (widget, id).
struct Timer;
Timer *timer_add(Widget *widget, int id, uint32_t interval_ms, void *param);
bool timer_add_if_absent(Widget *widget, int id, uint32_t interval_ms, void *param);
bool timer_exists(Widget *widget, int id);
bool timer_remove(Widget *widget, int id);
void timer_remove_widget(Widget *widget);

// Queue timer events for every due timer and reschedule them.
void timer_fire_due();
// Milliseconds until the first timer is due: -1 none, 0 already due.
int64_t timer_next_wait_ms();
void timers_free_all();

// Worker threads take the toolkit mutex around every toolkit call and wake
// the loop after a change.
void thread_lock();
void thread_unlock();
void loop_wakeup();
