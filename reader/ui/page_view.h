// The page view: draws the current page or spread over the style's
// background and turns pages by the pointer buttons and the wheel.
#pragma once

#include <cstdint>

struct Widget;

// Creates the page view as the next child of parent.
Widget *createPageView(Widget *parent);
// Sets the size the page view asks the layout for (1x1 normally).
void setPageViewRequest(Widget *view, int width, int height);

// Keeps a copy of what the view shows now; while a layout runs, the view
// draws that copy instead of a page. pageViewDropPixels lets it go.
void pageViewKeepPixels(Widget *view);
void pageViewDropPixels(Widget *view);

// Where the page area of pageWidth × pageHeight goes in a view of
// viewWidth × viewHeight: centred when it fits; otherwise against the right
// and top edges, where a vertical page begins, so what is cut off is the
// end of the page.
void pageOffsetInView(int viewWidth, int viewHeight, int pageWidth, int pageHeight, int *x, int *y);
// The same for the current style's page in the given view.
void pageOriginInView(const Widget *view, int *x, int *y);

// The six button-action slots, in the order of the "button" group of
// main.conf.
enum : int {
    BUTTON_SLOT_NONE = -1,
    BUTTON_SLOT_LEFT = 0,
    BUTTON_SLOT_RIGHT = 1,
    BUTTON_SLOT_WHEEL_UP = 2,
    BUTTON_SLOT_WHEEL_DOWN = 3,
    BUTTON_SLOT_WHEEL_LEFT = 4,
    BUTTON_SLOT_WHEEL_RIGHT = 5,
};

// What a slot does.
enum : uint8_t {
    BUTTON_ACTION_NONE = 0,
    BUTTON_ACTION_NEXT_PAGE = 1,
    BUTTON_ACTION_PREV_PAGE = 2,
};

// The button-action slot of a pointer press (toolkit button numbering) or
// of a scroll with the given steps; BUTTON_SLOT_NONE for input that has no
// slot.
int pointerSlot(int button);
int scrollSlot(int horzStep, int vertStep);
// Runs the BUTTON_ACTION_* of a slot.
void runButtonAction(int slot);
