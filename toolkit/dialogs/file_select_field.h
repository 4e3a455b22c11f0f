// A text field for a path followed by a button "..." that runs the open (or
// directory) dialog from the field's text and puts the chosen path into it.
#pragma once

#include "toolkit/base/str.h"
#include "toolkit/widgets/container.h"

struct LineEdit;

struct FileSelectField : Container {
    LineEdit *edit;
    Str filter; // of the open dialog; released with the field
    bool directory;
};

// The field's line edit gets id; the button id + 1. A choice notifies the
// field's parent as the line edit does when typed into
// (LINE_EDIT_NOTIFY_TEXT).
FileSelectField *file_select_field(Widget *parent, int id, const char *filter, bool directory);
