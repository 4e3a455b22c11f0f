// The text and number input dialogs.
#include "toolkit/dialogs/input_dialog.h"

#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"

namespace {

constexpr int FIELD_ID = 100;
constexpr int TEXT_FIELD_CHARS = 20, NUMBER_FIELD_CHARS = 12;

// Lives on the caller's stack and is reached through the window's userPtr, so it has to outlast
// the dialog.
struct InputRun {
    LineEdit *field;
    bool refuseEmpty;
};

int input_event(Widget *w, Event *ev)
{
    auto *run = static_cast<InputRun *>(w->userPtr);
    // Sender 1 is the OK button. Returning 1 here ends the handling before the common handler sees
    // the press, so the dialog stays open.
    if (ev->type == EVENT_NOTIFY && static_cast<EventNotify *>(ev)->senderId == 1 && run->refuseEmpty &&
        line_edit_is_empty(run->field))
        return 1;
    return dialog_ok_cancel_handler(w, ev);
}

// The dialog with its label and field; none when out of memory.
Window *input_dialog_new(Window *parent, const char *title, const char *label, uint32_t field_style, InputRun *run)
{
    Window *d = dialog_frame_new(parent, title, 6, 10, false);
    if (!d)
        return nullptr;
    Container *body = dialog_frame_body(d);
    if (label)
        label_new(body, 0, 0, LABEL_OWN_TEXT, label);
    run->field = line_edit_new(body, FIELD_ID, LAYOUT_FILL_W, 0, field_style);
    // A dialog without its field or its buttons is of no use, so the half-built window is
    // destroyed and the caller gets null, as when the window itself fails.
    if (!run->field || !ok_cancel_row_new(body, 0)) {
        widget_destroy(d);
        return nullptr;
    }
    d->userPtr = run;
    d->onEvent = input_event;
    return d;
}

} // namespace

bool input_text(Window *parent, const char *title, const char *label, uint32_t flags, Str *text)
{
    InputRun run {nullptr, (flags & INPUT_NOT_EMPTY) != 0};
    Window *d = input_dialog_new(parent, title, label, 0, &run);
    if (!d)
        return false;
    line_edit_set_width_chars(run.field, TEXT_FIELD_CHARS);
    if (flags & INPUT_START_WITH_IT)
        line_edit_set_text(run.field, text->c_str());
    const bool ok = dialog_frame_run(d, run.field) == 1;
    // The field belongs to the dialog, so its text is fetched before the window is destroyed.
    if (ok)
        line_edit_get_text(run.field, text);
    widget_destroy(d);
    return ok;
}

bool input_number(Window *parent, const char *title, const char *label, uint32_t flags, int minimum, int maximum,
                  int *value)
{
    // An integer field has no use for the empty check, so INPUT_NOT_EMPTY has no effect here.
    InputRun run {nullptr, false};
    Window *d = input_dialog_new(parent, title, label, LINE_EDIT_SPIN, &run);
    if (!d)
        return false;
    line_edit_set_number_range(run.field, minimum, maximum, 0);
    line_edit_set_width_chars(run.field, NUMBER_FIELD_CHARS);
    // *value is read only with INPUT_START_WITH_IT; otherwise it may be unset on entry. With a
    // range of 1 to 99 and a value of 5, the field starts at 5 with the flag and at 1 without.
    line_edit_set_number(run.field, (flags & INPUT_START_WITH_IT) ? *value : minimum);
    const bool ok = dialog_frame_run(d, run.field) == 1;
    if (ok)
        *value = line_edit_get_number(run.field);
    widget_destroy(d);
    return ok;
}
