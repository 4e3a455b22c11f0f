// Selecting text on the page by dragging with the left button, and copying
// it. A press that does not move the pointer stays a click, which turns the
// page as its button action says.
#pragma once

#include <cstdint>

#include "reader/core/text_search.h"

struct Widget;

struct PageSelection {
    bool pressed = false;
    bool dragging = false;
    int pressX = 0, pressY = 0;
    TextSpan anchor;                   // the characters under the press
    TextSpan span;                     // the selected characters
    const uint8_t *document = nullptr; // the converted text they are in
};

// Pointer travel that makes a press a drag.
constexpr int SELECTION_DRAG_DISTANCE = 4;

void selectionPress(PageSelection &s, int x, int y);
// Motion with the button held; true when the selection changed.
bool selectionMotion(PageSelection &s, int x, int y);
// The release; true when it ended a click, not a drag.
bool selectionRelease(PageSelection &s);
// The selection when it belongs to the open document.
bool selectionSpan(const PageSelection &s, TextSpan *span);

// The selection of the main window's page view (defined with the view).
PageSelection *pageViewSelection(Widget *view);
// Copies the selected text, ruby left out, to the clipboard; false when
// nothing is selected.
bool copyPageSelection();
