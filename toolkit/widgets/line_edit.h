// The line edit: a single-line text field with a selection, the clipboard
// keys, horizontal scrolling and an optional unit text; with spin buttons it
// is a number field with a range, a step and fixed decimals.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/widgets/edit_text.h"
#include "toolkit/widgets/widget_tree.h"

struct Str;

enum : uint32_t {
    LINE_EDIT_NOTIFY_CHANGES = 0x01,
    LINE_EDIT_WANT_RETURN = 0x02,
    LINE_EDIT_READ_ONLY = 0x04,
    LINE_EDIT_SPIN = 0x08,
    LINE_EDIT_NO_FRAME = 0x10,
};

// Notifications.
enum : int {
    LINE_EDIT_NOTIFY_TEXT = 0,   // the text changed (with LINE_EDIT_NOTIFY_CHANGES)
    LINE_EDIT_NOTIFY_RETURN = 1, // Return or keypad Enter
};

// What the pointer is doing.
enum : int {
    LINE_EDIT_PRESS_NONE = 0,
    LINE_EDIT_PRESS_SELECTING = 1,
    LINE_EDIT_PRESS_SPIN_UP = 2,   // the right spin button is held
    LINE_EDIT_PRESS_SPIN_DOWN = 3, // the left spin button is held
};

constexpr uint32_t WIDGET_KIND_LINE_EDIT = 0x110;

struct LineEdit : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_LINE_EDIT;
    EditText text;
    std::string unit;
    int unitWidth = 0;
    uint32_t style = 0;
    int scroll = 0;     // pixels of text hidden at the left
    int dragAnchor = 0; // character index
    int numMin = 0, numMax = 0, decimals = 0, step = 1;
    int pressState = LINE_EDIT_PRESS_NONE;
};

LineEdit *line_edit_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
void line_edit_set_text(LineEdit *e, const char *utf8);
void line_edit_set_text_u32(LineEdit *e, const uint32_t *text);
void line_edit_get_text(const LineEdit *e, Str *out);
std::string line_edit_text(const LineEdit *e);
bool line_edit_is_empty(const LineEdit *e);
void line_edit_set_width_chars(LineEdit *e, int n);
// request: -1 toggle, 0 editable, 1 read-only.
void line_edit_set_read_only(LineEdit *e, int request);
void line_edit_set_unit(LineEdit *e, const char *text);
void line_edit_set_number_range(LineEdit *e, int minimum, int maximum, int decimals);
void line_edit_set_step(LineEdit *e, int step);
// Numbers are integers scaled by 10^decimals.
void line_edit_set_number(LineEdit *e, int value);
int line_edit_get_number(const LineEdit *e);
// The text read as a floating-point number, kept finite: out of the double
// range (or not a number) it is the nearest end of the field's range.
double line_edit_get_double(const LineEdit *e);

// The field's parts, in field coordinates.
int line_edit_text_left(const LineEdit *e);
int line_edit_text_right(const LineEdit *e);
// Scroll so that the cursor is visible.
void line_edit_scroll_to_cursor(LineEdit *e);

// Used between the field's files: a change by the user (redraw, scroll,
// notify with LINE_EDIT_NOTIFY_CHANGES).
void line_edit_changed(LineEdit *e);
// The spin buttons and the wheel: step up (dir 1) or down (-1) once.
void line_edit_spin(LineEdit *e, int dir);
// A press, motion or release on a spin button; true when handled.
bool line_edit_spin_pointer(LineEdit *e, const EventPointer *p);
bool line_edit_spin_timer(LineEdit *e, const EventTimer *t);
void line_edit_spin_stop(LineEdit *e);
void line_edit_draw_spin(LineEdit *e, PixBuf *pb);
// The width of the two spin buttons together, at the interface scale.
int line_edit_spin_width();
