// The message box: a text, an optional check box and a row of standard
// buttons; returns the button pressed.
#pragma once

#include <cstdint>

struct Window;

// Button bits; a button's identifier is its bit. They appear in the order
// save, don't save, yes, no, OK, cancel, abort.
enum : uint32_t {
    MB_OK = 0x01,
    MB_CANCEL = 0x02,
    MB_YES = 0x04,
    MB_NO = 0x08,
    MB_SAVE = 0x10,
    MB_DONT_SAVE = 0x20,
    MB_ABORT = 0x40,
    MB_CHECK = 0x10000, // the check box "do not show this message again"
};

// Runs the dialog modally over parent. Returns the pressed button's bit,
// plus MB_CHECK when the check box is shown and checked; 0 when closed or
// ended with Escape.
uint32_t message_box(Window *parent, const char *title, const char *text, uint32_t buttons, uint32_t default_button);
// Title "message", an OK button.
uint32_t message_info(Window *parent, const char *text);
// Title "error", an OK button.
uint32_t message_error(Window *parent, const char *text);
// message_error with the translated text of a group and id.
uint32_t message_error_tr(Window *parent, int group, int id);

// The label of a button bit, "%s(%c)" of its translated text and access key;
// empty for a bit that is not a button.
const char *message_box_button_label(uint32_t bit);
