// The page view: draws the current page or spread over the style's
// background and turns pages by the pointer buttons and the wheel.
#pragma once

#include <cstdint>

struct Widget;

// Creates the page view as the next child of parent.
Widget *createPageView(Widget *parent);
// Sets the size the page view asks the layout for (1x1 normally).
void setPageViewRequest(Widget *view, int width, int height);

// Where the page area of pageWidth × pageHeight goes in a view of
// viewWidth × viewHeight: centred when it fits; otherwise against the right
// and top edges, where a vertical page begins, so what is cut off is the
// end of the page.
void pageOffsetInView(int viewWidth, int viewHeight, int pageWidth, int pageHeight, int *x, int *y);

// The button-action slot of a pointer press (button 1 left, 2 right) or of
// a scroll with the given steps; -1 for input that has no slot.
int pointerSlot(int button);
int scrollSlot(int horzStep, int vertStep);
// Runs the action of a slot: 1 next page, 2 previous page, else nothing.
void runButtonAction(int slot);
