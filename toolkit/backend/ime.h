// The input method as the event dispatch sees it: the input context of a
// window follows the keyboard focus, focused while a text-entry widget has it.
#pragma once

struct Widget;

// Called as each focus event is dispatched to its target.
void ime_focus_event(Widget *target, bool gained);
