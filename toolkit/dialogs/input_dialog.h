// The input dialogs: one line of text or one integer, with OK and Cancel.
#pragma once

#include <cstdint>

struct Str;
struct Window;

enum : uint32_t {
    INPUT_NOT_EMPTY = 0x01,     // OK does nothing while the text field is empty
    INPUT_START_WITH_IT = 0x02, // the field starts with the caller's text or value
};

// Runs modally; true on OK with *text replaced by the entered text. label
// may be none. Cancel, Escape and the close button leave *text unchanged.
bool input_text(Window *parent, const char *title, const char *label, uint32_t flags, Str *text);
// As input_text for an integer in minimum..maximum.
bool input_number(Window *parent, const char *title, const char *label, uint32_t flags, int minimum, int maximum,
                  int *value);
