/*
 * Check boxes, radio buttons and checks that look like push buttons, all in one record and told
 * apart by style bits. A press toggles through check_set when it starts, and CHECK_STATE_CHANGED
 * remembers until its end whether a notification is due. check_set applies the radio group rule
 * and changes the checked bits through check_set_quiet, which writes the bit and redraws. Neither
 * of them notifies, so changes made by program code stay silent.
 */
#include <algorithm>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/button.h"

namespace {

CheckButton *as_check(Widget *w) { return widget_as<CheckButton>(w); }

void check_hint(Widget *w)
{
    auto *c = static_cast<CheckButton *>(w);
    int tw = c->label.width, th = c->label.height;
    const int box = checkbox_size() + theme_px(4); // the box with its focus frame
    if (c->style & CHECK_STYLE_PUSH) {
        w->hintHeight = th + theme_px(8);
        w->hintWidth = std::max(tw + theme_px(10), w->hintHeight);
    } else {
        // Without a text the widget is just the box. With a checkbox_size of 13 at 96 dpi, box is
        // 17 and a text 40 wide gives 62: check_draw starts the text at 20, which leaves 2 pixels
        // on the right for the focus frame.
        w->hintWidth = c->label.text && *c->label.text ? tw + box + theme_px(5) : box;
        w->hintHeight = std::max(box, th + theme_px(4));
    }
}

void check_draw(Widget *w, PixBuf *pb)
{
    auto *c = static_cast<CheckButton *>(w);
    bool enabled = widget_is_enabled(w);
    bool checked = c->state & CHECK_STATE_CHECKED;
    uint32_t rgb = theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE);
    if (c->style & CHECK_STYLE_PUSH) {
        // The push look shows the checked state as pressed, not the running press.
        uint32_t flags = bit_if(checked, BUTTON_PRESSED) |
                         bit_if(w->stateFlags & WIDGET_STATE_FOCUSED, BUTTON_FOCUSED) |
                         bit_if(!enabled, BUTTON_DISABLED);
        pixbuf_draw_button(pb, 0, 0, w->width, w->height, flags);
        label_text_draw(&c->label, w, pb, 0, (w->height - c->label.height) / 2, w->width, rgb, LABEL_ALIGN_CENTRE);
        return;
    }
    widget_draw_background(w, pb, nullptr);
    if (w->stateFlags & WIDGET_STATE_FOCUSED)
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME_FOCUS));
    const int side = checkbox_size(), edge = theme_px(2);
    int fh = widget_font_height(w);
    // Centres the box on a line of text, but never above the edge. With side 13 and edge 2, a font
    // height of 14 gives 2 and one of 19 gives 5.
    int by = edge + (fh < side + edge ? 0 : (fh - side) / 2);
    pixbuf_draw_checkbox(pb, edge, by,
                         bit_if(checked, CHECKBOX_CHECKED) | bit_if(c->style & CHECK_STYLE_RADIO, CHECKBOX_RADIO) |
                             bit_if(!enabled, CHECKBOX_DISABLED));
    const int text_x = side + edge + theme_px(5);
    label_text_draw(&c->label, w, pb, text_x, edge + std::max(0, (side - c->label.height) / 2), w->width - text_x, rgb,
                    0);
}

// The press toggles at once; its end reports the change, also when focus
// loss ends it.
void press_started(AbstractButton *ab)
{
    auto *c = static_cast<CheckButton *>(ab);
    c->state &= ~CHECK_STATE_CHANGED;
    // A radio button that is already on does not change, so its press ends without a notification.
    if (check_set(c, CHECK_TOGGLE))
        c->state |= CHECK_STATE_CHANGED;
    widget_redraw(c);
}

// The released argument is ignored: the toggle has already happened, so a focus loss must report
// it as well.
void press_ended(AbstractButton *ab, bool)
{
    auto *c = static_cast<CheckButton *>(ab);
    bool changed = c->state & CHECK_STATE_CHANGED;
    // Drops CHECK_STATE_CHANGED before the notification, so the receiver sees only the checked
    // bit.
    c->state &= CHECK_STATE_CHECKED;
    widget_redraw(c);
    if (changed)
        widget_notify(c, nullptr, NOTIFY_CHANGED, (c->state & CHECK_STATE_CHECKED) ? 1 : 0, 0);
}

// Return is not a press key here, and with no actsAtOnce each press runs until its release or a
// focus loss.
constexpr AbstractButtonActions CHECK_ACTIONS = {abstract_button_is_space, nullptr, press_started, press_ended};

bool is_group_start(Widget *w)
{
    CheckButton *c = as_check(w);
    return c && (c->style & CHECK_STYLE_GROUP_START);
}

bool is_radio(Widget *w)
{
    CheckButton *c = as_check(w);
    return c && (c->style & CHECK_STYLE_RADIO);
}

} // namespace

CheckButton *check_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                       const char *text, bool checked)
{
    auto *c = widget_create<CheckButton>(parent);
    if (!c)
        return nullptr;
    widget_setup(c, id, layout_flags, packed_margins);
    c->style = style;
    c->state = bit_if(checked, CHECK_STATE_CHECKED);
    abstract_button_init(c, &CHECK_ACTIONS);
    // Marks the widget for the backward walk in check_set, which skips siblings without this flag.
    c->typeFlags |= WIDGET_TYPE_CHECK_BUTTON;
    c->onDraw = check_draw;
    c->onCalcHint = check_hint;
    label_text_set(&c->label, c, text, style & CHECK_STYLE_OWN_TEXT);
    return c;
}

bool check_is_checked(const CheckButton *c) { return c->state & CHECK_STATE_CHECKED; }

void check_set_quiet(CheckButton *c, bool on)
{
    if (on)
        c->state |= CHECK_STATE_CHECKED;
    else
        c->state &= ~CHECK_STATE_CHECKED;
    widget_redraw(c);
}

// Returns whether the checked state of c changed. For a radio button, toggling means switching on.
bool check_set(CheckButton *c, int request)
{
    bool on = check_is_checked(c);
    // CHECK_OFF also takes this path for a radio button: it clears that button alone and may leave
    // its group with none checked.
    if (!(c->style & CHECK_STYLE_RADIO) || request == CHECK_OFF) {
        bool want = request < 0 ? !on : request > 0; // below 0 toggles
        if (want == on)
            return false;
        check_set_quiet(c, want);
        return true;
    }
    // A checked radio button stays checked on CHECK_TOGGLE or CHECK_ON; another one of its group
    // has to take over.
    if (on)
        return false;
    // The group: back to the nearest group start (or the earliest radio
    // button on the way), then forward up to the next group start.
    Widget *first = c;
    if (!(c->style & CHECK_STYLE_GROUP_START))
        for (Widget *p = c->prev; p; p = p->prev) {
            if (!(p->typeFlags & WIDGET_TYPE_CHECK_BUTTON))
                continue;
            if (is_radio(p))
                first = p;
            if (is_group_start(p)) {
                first = p;
                break;
            }
        }
    // With siblings A (group start), B, C and D (group start), checking C walks back to A, then
    // clears A and B if checked, passes over C and stops at D. The first widget is exempt from the
    // stop test because it may itself be a group start. Plain check boxes in between keep their
    // state.
    for (Widget *s = first; s; s = s->next) {
        if (s != first && is_group_start(s))
            break;
        CheckButton *o = as_check(s);
        if (o && o != c && is_radio(o) && check_is_checked(o))
            check_set_quiet(o, false);
    }
    check_set_quiet(c, true);
    return true;
}
