// The press protocol every clickable widget shares: a pointer press takes
// the focus, grabs the pointer and starts the press; a press key starts it
// from the keyboard; the release of that button or key ends it, wherever
// the pointer is; losing the focus cancels it. The family says which keys
// press it, what a started and an ended press do, and whether it acts at
// once on the press instead.
#pragma once

#include <cstdint>

#include "toolkit/widgets/widget_tree.h"

struct AbstractButton;

struct AbstractButtonActions {
    bool (*isPressKey)(uint32_t keysym);
    // Called on a press before anything else; true when the button acted at
    // once and no press starts. None: a press always starts.
    bool (*actsAtOnce)(AbstractButton *);
    // The press started: show it.
    void (*pressStarted)(AbstractButton *);
    // The press ended, by its release (true) or by focus loss (false).
    void (*pressEnded)(AbstractButton *, bool released);
};

struct AbstractButton : WidgetTyped {
    const AbstractButtonActions *actions;
    bool pressing;
    int pressKey; // the key that pressed it, -1 the pointer
};

// Space and keypad Space; with Return and keypad Enter.
bool abstract_button_is_space(uint32_t keysym);
bool abstract_button_is_space_or_return(uint32_t keysym);

// Focusable, with pointer and key events, no press running.
void abstract_button_init(AbstractButton *b, const AbstractButtonActions *actions);
// The event handler of the protocol; keys that press nothing go to
// widget_move_focus_by_arrow.
int abstract_button_event(Widget *w, Event *ev);
