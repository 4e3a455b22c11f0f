// What the standard dialogs share: a modal dialog window with a padded
// vertical box, placed over its parent and run to its result.
#pragma once

#include <cstdint>

struct Container;
struct Widget;
struct Window;

// A titled, closable dialog with Tab focus movement whose content is a
// vertical box with the given spacing and border; none when out of memory.
Window *dialog_frame_new(Window *parent, const char *title, int spacing, int border, bool resizable);
// The content box made by dialog_frame_new.
Container *dialog_frame_body(Window *dialog);
// Shows the dialog centred over its parent, gives focus its focus and runs
// it to its result. The dialog stays, so that the caller can read its
// fields; the caller destroys it.
int64_t dialog_frame_run(Window *dialog, Widget *focus);
