// The line edit's set-up, geometry, text interface and drawing; its input
// handling is in line_edit_input.cpp, the number field in number_field.cpp.
#include "toolkit/widgets/line_edit.h"

#include <algorithm>

#include "toolkit/base/str.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"

int line_edit_event(Widget *w, Event *ev); // line_edit_input.cpp

namespace {

bool framed(const LineEdit *e) { return !(e->style & LINE_EDIT_NO_FRAME); }
int inset(const LineEdit *e) { return framed(e) ? theme_px(3) : 0; }

void edit_hint(Widget *w)
{
    auto *e = static_cast<LineEdit *>(w);
    int width = (e->unit.empty() ? theme_px(4) : e->unitWidth + theme_px(10)) + (framed(e) ? theme_px(6) : 0);
    int height = widget_font_height(w) + (framed(e) ? theme_px(6) : 0);
    if (e->style & LINE_EDIT_SPIN) {
        width += line_edit_spin_width();
        height = std::max(height, theme_px(13));
    }
    w->hintWidth = width;
    w->hintHeight = height;
}

void edit_ime_spot(Widget *w, int *x, int *y)
{
    auto *e = static_cast<LineEdit *>(w);
    *x = e->text.cursorX - e->scroll + inset(e);
    *y = inset(e);
}

void draw_run(LineEdit *e, PixBuf *pb, int x0, int y, int from, int to, uint32_t rgb)
{
    Font *f = widget_get_font(e);
    if (!f || to <= from)
        return;
    pixbuf_draw_text_u32(f, pb, x0 + edit_text_x_of(&e->text, from), y, e->text.chars.data() + from, to - from, rgb);
}

void edit_draw(Widget *w, PixBuf *pb)
{
    auto *e = static_cast<LineEdit *>(w);
    bool enabled = widget_is_enabled(w);
    bool focused = w->stateFlags & WIDGET_STATE_FOCUSED;
    bool read_only = e->style & LINE_EDIT_READ_ONLY;
    uint32_t face = theme_pixel(!enabled || read_only ? THEME_FACE_DISABLE : THEME_FACE_TEXTBOX);
    if (framed(e)) {
        int outline = !enabled ? THEME_FRAME_DISABLE : focused ? THEME_FRAME_FOCUS : THEME_FRAME;
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(outline));
        pixbuf_fill_box(pb, 1, 1, w->width - 2, w->height - 2, face);
    } else
        pixbuf_fill_box(pb, 0, 0, w->width, w->height, face);
    if (e->style & LINE_EDIT_SPIN)
        line_edit_draw_spin(e, pb);
    uint32_t text_rgb = theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE);
    int left = line_edit_text_left(e), right = line_edit_text_right(e);
    int y = inset(e);
    if (!e->unit.empty())
        widget_draw_text(w, pb, right + 3, y, e->unit.c_str(), -1, text_rgb);
    if (right <= left)
        return;
    pixbuf_set_clip(pb, left, 0, right - left, w->height);
    int x0 = left - e->scroll;
    const EditText &t = e->text;
    if (t.has_selection()) {
        draw_run(e, pb, x0, y, 0, t.selStart, text_rgb);
        int sx = x0 + edit_text_x_of(&t, t.selStart), ex = x0 + edit_text_x_of(&t, t.selEnd);
        pixbuf_fill_box(pb, sx, y, ex - sx, widget_font_height(w),
                        theme_pixel(focused ? THEME_FACE_SELECT : THEME_FACE_SELECT_UNFOCUS));
        draw_run(e, pb, x0, y, t.selStart, t.selEnd, theme_rgb(THEME_TEXT_SELECT));
        draw_run(e, pb, x0, y, t.selEnd, t.length(), text_rgb);
    } else
        draw_run(e, pb, x0, y, 0, t.length(), text_rgb);
    int cx = x0 + t.cursorX;
    if (focused && cx >= left && cx < right) {
        pixbuf_set_xor_mode(pb);
        pixbuf_vline(pb, cx, y, widget_font_height(w), pixbuf_rgb_to_pixel(pb, 0xffffff));
        pixbuf_set_normal_mode(pb);
    }
    pixbuf_reset_clip(pb);
}

void edit_resized(Widget *w) { line_edit_scroll_to_cursor(static_cast<LineEdit *>(w)); }

void shown_text_changed(LineEdit *e)
{
    line_edit_scroll_to_cursor(e);
    widget_redraw(e);
}

} // namespace

LineEdit *line_edit_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *e = widget_create<LineEdit>(parent);
    if (!e)
        return nullptr;
    widget_setup(e, id, layout_flags, packed_margins);
    e->style = style;
    e->stateFlags |= WIDGET_STATE_TAKE_FOCUS | WIDGET_STATE_KEY_REPEAT | WIDGET_STATE_TEXT_INPUT;
    e->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_SCROLL | EVENT_MASK_KEY | EVENT_MASK_CHAR | EVENT_MASK_TEXT;
    if (style & LINE_EDIT_WANT_RETURN)
        e->keyWishes |= WIDGET_WANT_RETURN;
    e->onEvent = line_edit_event;
    e->onDraw = edit_draw;
    e->onCalcHint = edit_hint;
    e->onResized = edit_resized;
    e->onImeSpot = edit_ime_spot;
    return e;
}

int line_edit_text_left(const LineEdit *e) { return inset(e); }

int line_edit_text_right(const LineEdit *e)
{
    int right = e->width - inset(e);
    if (e->style & LINE_EDIT_SPIN)
        right -= line_edit_spin_width();
    if (!e->unit.empty())
        right -= e->unitWidth + 6;
    return right;
}

void line_edit_scroll_to_cursor(LineEdit *e)
{
    int v = line_edit_text_right(e) - line_edit_text_left(e);
    const EditText &t = e->text;
    if (t.total < v)
        e->scroll = 0;
    else
        e->scroll = std::max(0, std::min(e->scroll, t.total - v + 1));
    if (t.cursorX < e->scroll)
        e->scroll = t.cursorX;
    else if (v > 0 && t.cursorX - e->scroll >= v)
        e->scroll = t.cursorX - v + 1;
}

void line_edit_changed(LineEdit *e)
{
    shown_text_changed(e);
    if (e->style & LINE_EDIT_NOTIFY_CHANGES)
        widget_notify(e, nullptr, LINE_EDIT_NOTIFY_TEXT, 0, 0);
}

void line_edit_set_text(LineEdit *e, const char *utf8)
{
    edit_text_set(&e->text, widget_get_font(e), edit_text_clean_utf8(utf8, -1, EDIT_TEXT_MAX_CHARS));
    shown_text_changed(e);
}

void line_edit_set_text_u32(LineEdit *e, const uint32_t *text)
{
    size_t n = 0;
    while (text && text[n] && n < static_cast<size_t>(EDIT_TEXT_MAX_CHARS))
        n++;
    edit_text_set(&e->text, widget_get_font(e), edit_text_clean_u32(text, n, EDIT_TEXT_MAX_CHARS));
    shown_text_changed(e);
}

std::string line_edit_text(const LineEdit *e) { return edit_text_utf8(&e->text, 0, e->text.length()); }

void line_edit_get_text(const LineEdit *e, Str *out) { str_set(out, line_edit_text(e).c_str()); }

bool line_edit_is_empty(const LineEdit *e) { return e->text.chars.empty(); }

void line_edit_set_width_chars(LineEdit *e, int n)
{
    int digit = std::max(widget_text_width(e, "9", 1), 8);
    int w = n * digit + 7 - (framed(e) ? 0 : 6) + ((e->style & LINE_EDIT_SPIN) ? line_edit_spin_width() : 0);
    e->fixedHintWidth = static_cast<uint16_t>(std::clamp(w, 1, 0xffff));
    widget_hint_changed(e);
}

void line_edit_set_read_only(LineEdit *e, int request)
{
    bool on = request < 0 ? !(e->style & LINE_EDIT_READ_ONLY) : request != 0;
    e->style = on ? e->style | LINE_EDIT_READ_ONLY : e->style & ~LINE_EDIT_READ_ONLY;
    widget_redraw(e);
}

void line_edit_set_unit(LineEdit *e, const char *text)
{
    e->unit = text ? text : "";
    e->unitWidth = widget_text_width(e, e->unit.c_str(), -1);
    widget_hint_changed(e);
    widget_redraw(e);
}
