// Which widget gets each piece of user input. The X translator turns X
// events into these plain records and hands them over; the rules for keys
// (accelerators, menu bar, focus widget, default button, focus traversal),
// pointer buttons and motion (grab, popups, modal dialogs, double clicks,
// the wheel), window activation and close requests live here and hold no
// X types.
#pragma once

#include <cstdint>

#include "toolkit/backend/event.h"

struct Widget;
struct Window;

// Two presses of the same button on the same window make a double click
// when they are at most this far apart in time and on both axes.
constexpr uint32_t DOUBLE_CLICK_INTERVAL_MS = 350;
constexpr int DOUBLE_CLICK_DISTANCE = 2;

// The previous button press, for double clicks.
struct PressMemory {
    Window *window; // none: the next press starts anew
    uint32_t time;  // server time in ms
    int x, y;
    int xbutton;
};

// A key press or release looked up in the keyboard mapping.
struct KeyInput {
    uint32_t keysym;
    int ch;          // printable ASCII character of a press, -1 when none
    uint32_t state;  // MOD_* bits
    uint32_t rawKey; // symbol of group 0, level 0
    uint32_t hwCode;
    bool press;
    bool repeated;    // a press produced by auto-repeat
    const char *text; // UTF-8 text the input method composed, or none
    int textLen;
};

// A pointer button press or release at window pixels (x, y).
struct ButtonInput {
    bool press;
    int xbutton; // the display's button number; 4 to 7 are the wheel
    int x, y;
    uint32_t state; // MOD_* bits
    uint32_t time;  // server time in ms
};

// Queue a focus event for the widget.
void send_focus(Widget *w, FocusReason reason, bool lost);

// The toolkit's number of a display button (1 left, 3 middle, 2 right;
// buttons 8 and above keep their number; below 1 is 0).
int pointer_button_of(int xbutton);

// Whether a press continues the remembered one into a double click; the
// memory is cleared after a double click and holds the press otherwise.
bool press_is_double_click(PressMemory *memory, Window *win, const ButtonInput &in);

void route_key(Window *win, const KeyInput &key);
void route_button(Window *win, const ButtonInput &in);
void route_motion(Window *win, int x, int y, uint32_t state);
void route_pointer_enter(Window *win, int x, int y);
void route_pointer_leave(Window *win);
void route_window_activated(Window *win);
void route_window_deactivated(Window *win);
// The window manager asks to close the window.
void route_close_request(Window *win);

// The widget that takes a drop at window pixels (x, y): the nearest widget
// under it, itself included, that accepts drops; none when there is none or
// input to the window is blocked.
Widget *route_drop_target(Window *win, int x, int y);
// Queue a drop event for the target; it takes the paths (an array of
// malloc'd texts ended by a null entry, itself malloc'd).
void route_drop(Widget *target, char **paths);
