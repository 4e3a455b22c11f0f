// Laying the open document out on a worker thread while the main thread
// keeps the windows drawn with user input blocked.
#pragma once

struct Window;

// Lays readerState's document out into its page list; layoutInProgress is
// set meanwhile. owner is the window the progress is shown over (may be
// none).
void runLayoutWithProgress(Window *owner);
