// Tooltips: a small popup window with a text, shown without taking the
// pointer or the keyboard.
#pragma once

#include <cstdint>

struct Widget;
struct Window;
struct PopupAnchor;

// Destroy old (may be none), then show a tooltip with text at (x, y) of the
// owner widget, placed by anchor and placement as popups are. None for an
// empty text. The text is always copied.
Window *tooltip_show(Window *old, Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement,
                     const char *text);
// The text a tooltip shows ("" for none or another window).
const char *tooltip_text(const Window *tooltip);
