/*
 * Builds, places and runs the window that the dialogs fill with their own widgets. The caller
 * makes the frame, adds to its body, runs it and destroys it, in that order.
 */
#include "toolkit/dialogs/dialog_frame.h"

#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/widgets/widget_tree.h"
#include "toolkit/widgets/container.h"

Window *dialog_frame_new(Window *parent, const char *title, int spacing, int border, bool resizable)
{
    const uint32_t style = WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_TAB_MOVES_FOCUS |
                           bit_if(!resizable, WINDOW_STYLE_NO_RESIZE);
    Window *d = dialog_new(parent, sizeof(Window), style);
    if (!d)
        return nullptr;
    window_init_layout(d);
    window_set_title(d, title ? title : "");
    Container *body = vbox_new(d, spacing, LAYOUT_FILL, 0);
    if (!body) {
        widget_destroy(d);
        return nullptr;
    }
    container_set_padding(body, border);
    return d;
}

// Relies on the box being the first child: dialog_frame_new adds it before a caller can add
// anything.
Container *dialog_frame_body(Window *dialog) { return widget_as<Container>(dialog->firstChild); }

int64_t dialog_frame_run(Window *dialog, Widget *focus)
{
    // Centred over the parent; a window manager may place it otherwise.
    auto *parent = static_cast<Window *>(dialog->owner);
    if (parent && (parent->typeFlags & WIDGET_TYPE_WINDOW) && (parent->winState & WINDOW_MAPPED)) {
        // The hints must be recalculated first, as the caller has just added widgets.
        app_recalc_hints();
        const int w = widget_layout_hint(dialog, 0), h = widget_layout_hint(dialog, 1);
        WindowState ps {};
        window_get_state(parent, &ps);
        // A 300 wide dialog over an 800 wide parent at x 100 lands at 100 + 250 = 350. A dialog
        // larger than its parent sticks out evenly on both sides.
        WindowState st {ps.x + (parent->width - w) / 2, ps.y + (parent->height - h) / 2, w, h, 0, 0,
                        WINDOW_STATE_POSITION};
        window_apply_state(dialog, &st);
    }
    // Never smaller than its hint, whatever the initial sizes of lists say.
    app_recalc_hints();
    window_show_sized(dialog, dialog->hintWidth, dialog->hintHeight);
    if (focus)
        widget_set_focus(focus);
    return dialog_run(dialog, false);
}
