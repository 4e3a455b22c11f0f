// The number field: a line edit with spin buttons, a range, a step and a
// fixed number of decimals. Values are integers scaled by 10^decimals.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/base/unicode.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/line_edit.h"

namespace {

// One spin button's width, designed at 96 dpi.
int spin_w() { return theme_px(16); }
const int TIMER_FIRST = 1, TIMER_REPEAT = 2;
const uint32_t FIRST_DELAY_MS = 500, REPEAT_MS = 60;

int clamp_value(const LineEdit *e, int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, e->numMin, e->numMax)); }

// The two buttons end one pixel before the right edge.
int spin_left(const LineEdit *e) { return e->width - 2 * spin_w() - 1; }

int held_direction(const LineEdit *e) { return e->pressState == LINE_EDIT_PRESS_SPIN_UP ? 1 : -1; }

} // namespace

int line_edit_spin_width() { return 2 * spin_w(); }

void line_edit_set_number_range(LineEdit *e, int minimum, int maximum, int decimals)
{
    e->numMin = minimum;
    e->numMax = std::max(minimum, maximum);
    e->decimals = std::clamp(decimals, 0, 9);
}

void line_edit_set_step(LineEdit *e, int step) { e->step = step; }

void line_edit_set_number(LineEdit *e, int value)
{
    char buf[STR_NUMBER_BUFSIZE];
    str_number_fixed(buf, clamp_value(e, value), e->decimals);
    line_edit_set_text(e, buf);
}

int line_edit_get_number(const LineEdit *e)
{
    std::vector<uint32_t> z(e->text.chars);
    z.push_back(0);
    return clamp_value(e, utf32_parse_fixed(z.data(), e->decimals));
}

double line_edit_get_double(const LineEdit *e)
{
    std::string s = line_edit_text(e);
    char *end = nullptr;
    double v = strtod(s.c_str(), &end);
    double scale = std::pow(10.0, e->decimals);
    double lo = e->numMin / scale, hi = e->numMax / scale;
    if (std::isnan(v) || end == s.c_str())
        return lo;
    if (std::isinf(v))
        return v > 0 ? hi : lo;
    return v;
}

void line_edit_spin(LineEdit *e, int dir)
{
    int v = clamp_value(e, int64_t(clamp_value(e, line_edit_get_number(e))) + int64_t(dir) * e->step);
    line_edit_set_number(e, v);
    widget_notify(e, nullptr, LINE_EDIT_NOTIFY_TEXT, v, 0);
}

bool line_edit_spin_pointer(LineEdit *e, const EventPointer *p)
{
    if (!(e->style & LINE_EDIT_SPIN))
        return false;
    bool held = e->pressState == LINE_EDIT_PRESS_SPIN_UP || e->pressState == LINE_EDIT_PRESS_SPIN_DOWN;
    if (held && pointer_is_release(p, MOUSE_BUTTON_LEFT)) {
        line_edit_spin_stop(e);
        return true;
    }
    if (held)
        return true;
    if (!pointer_is_press(p, MOUSE_BUTTON_LEFT) || e->pressState != LINE_EDIT_PRESS_NONE)
        return false;
    int left = spin_left(e);
    if (p->x < left || p->x >= e->width - 1)
        return p->x >= left; // the last column does nothing
    if (e->style & LINE_EDIT_READ_ONLY)
        return true;
    widget_set_focus_redraw(e);
    e->pressState = p->x >= left + spin_w() ? LINE_EDIT_PRESS_SPIN_UP : LINE_EDIT_PRESS_SPIN_DOWN;
    line_edit_spin(e, held_direction(e));
    widget_grab_pointer(e);
    timer_add(e, TIMER_FIRST, FIRST_DELAY_MS, nullptr);
    return true;
}

bool line_edit_spin_timer(LineEdit *e, const EventTimer *t)
{
    if (t->id != TIMER_FIRST && t->id != TIMER_REPEAT)
        return false;
    if (e->pressState != LINE_EDIT_PRESS_SPIN_UP && e->pressState != LINE_EDIT_PRESS_SPIN_DOWN) {
        timer_remove(e, t->id);
        return true;
    }
    if (t->id == TIMER_FIRST) {
        timer_remove(e, TIMER_FIRST);
        timer_add(e, TIMER_REPEAT, REPEAT_MS, nullptr);
    }
    line_edit_spin(e, held_direction(e));
    return true;
}

void line_edit_spin_stop(LineEdit *e)
{
    timer_remove(e, TIMER_FIRST);
    timer_remove(e, TIMER_REPEAT);
    if (widget_get_grab() == e)
        widget_ungrab_pointer();
    e->pressState = LINE_EDIT_PRESS_NONE;
    widget_redraw(e);
}

void line_edit_draw_spin(LineEdit *e, PixBuf *pb)
{
    bool enabled = widget_is_enabled(e);
    int top = (e->style & LINE_EDIT_NO_FRAME) ? 0 : 1;
    int h = e->height - 2 * top;
    int left = spin_left(e);
    for (int i = 0; i < 2; i++) {
        const int sw = spin_w(), f = theme_picture_factor();
        int x = left + i * sw;
        bool pressed = e->pressState == (i ? LINE_EDIT_PRESS_SPIN_UP : LINE_EDIT_PRESS_SPIN_DOWN);
        pixbuf_draw_button(pb, x, top, sw, h, bit_if(pressed, BUTTON_PRESSED) | bit_if(!enabled, BUTTON_DISABLED));
        pixbuf_vline(pb, x, top, h, theme_pixel(enabled ? THEME_FRAME : THEME_FRAME_DISABLE));
        pixbuf_draw_arrow(pb, x + (sw - 7 * f) / 2 + 1, top + (h - 4 * f) / 2, i ? ARROW_UP : ARROW_DOWN, 4,
                          theme_pixel(enabled ? THEME_TEXT : THEME_TEXT_DISABLE));
    }
}
