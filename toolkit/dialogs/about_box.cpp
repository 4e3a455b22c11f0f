/*
 * Stacks labels and a centred button row in a dialog frame, then blocks until about_event ends the
 * dialog. The licence text travels in the window's userPtr, so the caller's string has to stay
 * alive until about_box returns.
 */
#include "toolkit/dialogs/about_box.h"

#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"

namespace {

constexpr int OK_ID = 1, LICENSE_ID = 100;

int about_event(Widget *w, Event *ev)
{
    if (ev->type == EVENT_NOTIFY) {
        const int id = static_cast<EventNotify *>(ev)->senderId;
        if (id == OK_ID) {
            dialog_end(static_cast<Window *>(w), 1);
            return 1;
        }
        if (id == LICENSE_ID) {
            message_box(static_cast<Window *>(w), "License", static_cast<const char *>(w->userPtr), MB_OK, MB_OK);
            return 1;
        }
    }
    return dialog_default_handler(w, ev);
}

} // namespace

void about_box(Window *parent, const char *text, const char *licence, std::span<const std::string> extra)
{
    Window *d = dialog_frame_new(parent, "about", 10, 12, false);
    if (!d)
        return;
    // The cast only fits the pointer's type; about_event reads it back as const.
    d->userPtr = const_cast<char *>(licence);
    d->onEvent = about_event;
    Container *body = dialog_frame_body(d);
    label_new(body, 0, 0, LABEL_OWN_TEXT, text ? text : "");
    if (!extra.empty()) {
        std::string lines;
        for (const std::string &l : extra) {
            // The separator goes in front of a line, so "a" and "b" give "a\nb" with no newline at
            // the end.
            if (!lines.empty())
                lines += '\n';
            lines += l;
        }
        label_new(body, 0, 0, LABEL_OWN_TEXT, lines.c_str());
    }
    Container *row = hbox_new(body, 6, LAYOUT_CENTER_H, 0);
    // ok stays null when the row could not be made, and dialog_frame_run then sets no focus.
    Button *ok = row ? button_new(row, OK_ID, 0, 0, 0, tr_group_text(-1, 1)) : nullptr;
    if (ok)
        ok->stateFlags |= WIDGET_STATE_DEFAULT_BUTTON;
    if (row && licence)
        button_new(row, LICENSE_ID, 0, 0, BUTTON_STYLE_OWN_TEXT, "License");
    dialog_frame_run(d, ok);
    widget_destroy(d);
}
