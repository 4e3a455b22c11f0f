// Laying the open document out: the first pages on the main thread until the
// page asked for can be shown, the rest on a worker thread while the main
// thread keeps the windows drawn with user input held back.
#pragma once

#include <cstdint>

struct Window;

// The page a layout is for: the one that holds a source line (as
// pageAtLine finds it, not exact) or the one at a page index.
struct LayoutWanted {
    bool byIndex = false;
    int32_t value = 0;
};

// Lays readerState's document out into its page list; layoutInProgress is
// set while the worker runs. Once the pages up to the wanted one (and the
// other page of its spread) are laid out, on this thread or, for a page
// further in, on the worker, that page becomes the current page and is
// drawn at once; the view keeps showing it while the rest is laid out
// behind a progress popup over owner (may be none), which maps only when the
// rest takes a while. Keys and clicks that come meanwhile are delivered
// afterwards. The current page, if any, points into the finished list.
void runLayoutWithProgress(Window *owner, const LayoutWanted &wanted);

// Asks a running layout to stop after the page it is on (a close request
// came); the page list is then left empty, so that nothing takes the partly
// laid-out pages for the document's and no reading place is lost. Nothing
// happens when no layout runs. Safe from any thread.
void cancelLayoutInProgress();

// Called on the layout worker before it lays out the rest of the document
// (after the shown page), for tests that look at the window while the
// layout runs; none to remove.
void setLayoutWorkerHook(void (*hook)(void *user), void *user);
// How long the main thread lays pages out for the page to show before the
// worker takes over (-1: the normal 40 ms; tests set 0).
void setLayoutFirstPageBudget(int64_t ms);
