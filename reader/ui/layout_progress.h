// Laying the open document out on a worker thread while the main thread
// keeps the windows drawn with user input blocked.
#pragma once

struct Window;

// Lays readerState's document out into its page list; layoutInProgress is
// set meanwhile. owner is the window the progress is shown over (may be
// none).
void runLayoutWithProgress(Window *owner);

// Asks a running layout to stop after the page it is on (a close request
// came); the page list is then left empty, so that nothing takes the partly
// laid-out pages for the document's and no reading place is lost. Nothing
// happens when no layout runs. Safe from any thread.
void cancelLayoutInProgress();
