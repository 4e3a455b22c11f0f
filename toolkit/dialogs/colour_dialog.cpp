/*
 * Keeps one colour in step across a preview, a picker and six slider and field pairs. A change in
 * any control arrives in colour_event, which brings the row's slider and field together and then
 * lets from_picker or from_row update the others. The sliders hold the values that from_row
 * computes with, so a slider has to be set before from_row is called. All state lives in a
 * ColourRun on the stack of colour_dialog_run, which writes the caller's colour only after OK.
 */
#include "toolkit/dialogs/colour_dialog.h"

#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/dialogs/colour_hsv.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/hsv_picker.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/slider.h"

namespace {

constexpr int ROW_H = 0, ROW_S = 1, ROW_V = 2, ROW_R = 3, ROW_G = 4, ROW_B = 5, ROWS = 6;

struct RowDef {
    const char *name;
    int maximum;
};
// Indexed by the ROW_ constants, so both must keep the same order.
constexpr RowDef ROW_DEFS[ROWS] = {{"H", 359}, {"S", 100}, {"V", 100}, {"R", 255}, {"G", 255}, {"B", 255}};

struct ColourRun {
    uint32_t colour;
    ColourBox *preview;
    HsvPicker *picker;
    Slider *sliders[ROWS];
    LineEdit *fields[ROWS];
};

// A field that already shows the number keeps its text, so typing in it is not disturbed.
// Emptiness is tested apart, because an empty field must be filled even if its number reads as
// equal.
void set_row(ColourRun *run, int row, int value)
{
    slider_set_pos(run->sliders[row], value);
    if (line_edit_get_number(run->fields[row]) != value || line_edit_is_empty(run->fields[row]))
        line_edit_set_number(run->fields[row], value);
}

void set_hsv_rows(ColourRun *run, ColourHsv hsv)
{
    set_row(run, ROW_H, hsv.h);
    set_row(run, ROW_S, hsv.s);
    set_row(run, ROW_V, hsv.v);
}

void set_rgb_rows(ColourRun *run, uint32_t rgb)
{
    set_row(run, ROW_R, static_cast<int>((rgb >> 16) & 0xff));
    set_row(run, ROW_G, static_cast<int>((rgb >> 8) & 0xff));
    set_row(run, ROW_B, static_cast<int>(rgb & 0xff));
}

void show_colour(ColourRun *run, uint32_t rgb)
{
    run->colour = rgb;
    colour_box_set(run->preview, rgb);
}

// The picker moved: its colour and hue drive every row.
void from_picker(ColourRun *run)
{
    show_colour(run, run->picker->colour);
    double h = 0, s = 0, v = 0;
    hsv_picker_get_hsv(run->picker, &h, &s, &v);
    // Rounds to whole units. Hue 359.6 becomes 360 and wraps to 0; a saturation of 0.25 becomes
    // 25.
    set_hsv_rows(run,
                 {static_cast<int>(h + 0.5) % 360, static_cast<int>(s * 100 + 0.5), static_cast<int>(v * 100 + 0.5)});
    set_rgb_rows(run, run->colour);
}

int row_value(ColourRun *run, int row) { return slider_get_pos(run->sliders[row]); }

// One row changed: the colour follows from its group of three.
void from_row(ColourRun *run, int row)
{
    if (row >= ROW_R) {
        // Red 255, green 128 and blue 0 give 0xFF8000.
        const uint32_t rgb = static_cast<uint32_t>(row_value(run, ROW_R)) << 16 |
                             static_cast<uint32_t>(row_value(run, ROW_G)) << 8 |
                             static_cast<uint32_t>(row_value(run, ROW_B));
        show_colour(run, rgb);
        set_hsv_rows(run, colour_hsv_from_rgb(rgb));
        hsv_picker_set_rgb(run->picker, rgb);
        return;
    }
    // The H, S and V rows are not recomputed from the RGB result. At saturation 0 the colour is
    // grey and would convert back to hue 0, losing the hue chosen.
    const ColourHsv hsv {row_value(run, ROW_H), row_value(run, ROW_S), row_value(run, ROW_V)};
    show_colour(run, colour_hsv_to_rgb(hsv));
    set_rgb_rows(run, run->colour);
    // The picker gets just the part that changed, which leaves its other part as it was.
    if (row == ROW_H)
        hsv_picker_set_hue(run->picker, hsv.h);
    else
        hsv_picker_set_sv(run->picker, hsv.s / 100.0, hsv.v / 100.0);
}

int colour_event(Widget *w, Event *ev)
{
    auto *run = static_cast<ColourRun *>(w->userPtr);
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        const int id = n->senderId;
        if (id == COLOUR_DIALOG_PICKER) {
            from_picker(run);
            return 1;
        }
        // Id 204 is the slider of row 4, green; its field has id 304.
        if (id >= COLOUR_DIALOG_SLIDER && id < COLOUR_DIALOG_SLIDER + ROWS && n->notifyType == NOTIFY_CHANGED) {
            const int row = id - COLOUR_DIALOG_SLIDER;
            line_edit_set_number(run->fields[row], row_value(run, row));
            from_row(run, row);
            return 1;
        }
        if (id >= COLOUR_DIALOG_FIELD && id < COLOUR_DIALOG_FIELD + ROWS && n->notifyType == LINE_EDIT_NOTIFY_TEXT) {
            const int row = id - COLOUR_DIALOG_FIELD;
            // The slider goes first, since from_row reads the new value from there.
            slider_set_pos(run->sliders[row], line_edit_get_number(run->fields[row]));
            from_row(run, row);
            return 1;
        }
    }
    return dialog_ok_cancel_handler(w, ev);
}

bool build(Window *d, ColourRun *run)
{
    Container *body = dialog_frame_body(d);
    Container *columns = hbox_new(body, 20, 0, 0);
    Container *left = columns ? vbox_new(columns, 8, 0, 0) : nullptr;
    Container *grid = columns ? grid_new(columns, 3, 6, 4, 0, 0) : nullptr;
    // On any failure the caller destroys the dialog, and with it the widgets made so far.
    if (!left || !grid)
        return false;
    run->preview = colour_box_new(left, 60, 50, 0, 0x01, run->colour);
    run->picker = hsv_picker_new(left, COLOUR_DIALOG_PICKER, 0, 0, 120);
    if (!run->preview || !run->picker)
        return false;
    for (int row = 0; row < ROWS; row++) {
        // A gap of 15 pixels between the HSV and the RGB rows.
        const uint32_t gap = row == ROW_R ? margins_pack(0, 15, 0, 0) : 0;
        // Each row adds label, slider and field in this order, filling one line of the grid.
        label_new(grid, LAYOUT_CENTER_V, gap, LABEL_OWN_TEXT, ROW_DEFS[row].name);
        run->sliders[row] = slider_new(grid, COLOUR_DIALOG_SLIDER + row, LAYOUT_CENTER_V, gap, 0);
        run->fields[row] = line_edit_new(grid, COLOUR_DIALOG_FIELD + row, LAYOUT_CENTER_V, gap,
                                         LINE_EDIT_SPIN | LINE_EDIT_NOTIFY_CHANGES);
        if (!run->sliders[row] || !run->fields[row])
            return false;
        run->sliders[row]->fixedHintWidth = 150;
        slider_set_status(run->sliders[row], 0, ROW_DEFS[row].maximum, 0);
        line_edit_set_number_range(run->fields[row], 0, ROW_DEFS[row].maximum, 0);
        line_edit_set_width_chars(run->fields[row], 5);
    }
    return ok_cancel_row_new(body, 0) != nullptr;
}

bool run_for_widget(Widget *owner, uint32_t *colour)
{
    // Adapts the dialog to the colour button's hook: the owner's window becomes the parent, or
    // there is none.
    return colour_dialog_run(owner ? owner->window : nullptr, colour);
}

} // namespace

bool colour_dialog_run(Window *parent, uint32_t *colour)
{
    // Drops the top byte, so 0xFF336699 starts, and after OK returns, as 0x336699.
    ColourRun run {*colour & 0xffffff, nullptr, nullptr, {}, {}};
    Window *d = dialog_frame_new(parent, tr_group_text(-1, 9), 12, 10, false);
    if (!d)
        return false;
    if (!build(d, &run)) {
        widget_destroy(d);
        return false;
    }
    // Set only after build, so colour_event never sees a ColourRun with missing controls; userPtr
    // comes first because the handler reads it at once.
    d->userPtr = &run;
    d->onEvent = colour_event;
    hsv_picker_set_rgb(run.picker, run.colour);
    set_hsv_rows(&run, colour_hsv_from_rgb(run.colour));
    set_rgb_rows(&run, run.colour);
    const bool ok = dialog_frame_run(d, run.picker) == 1;
    widget_destroy(d);
    // run.colour is a plain copy, so it can still be read after the widgets are gone.
    if (ok)
        *colour = run.colour;
    return ok;
}

void colour_dialog_install() { colour_button_dialog = run_for_widget; }
