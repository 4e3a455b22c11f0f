// The line edit's keys, typed and composed text, pointer and focus.
#include <string>

#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/widgets/clipboard.h"
#include "toolkit/widgets/keysym_unicode.h"
#include "toolkit/widgets/line_edit.h"

namespace {

const uint32_t KEYSYM_HOME = 0xff50, KEYSYM_END = 0xff57, KEYSYM_KP_HOME = 0xff95, KEYSYM_KP_END = 0xff9c;
const uint32_t KEYSYM_KP_LEFT = 0xff96, KEYSYM_KP_RIGHT = 0xff98;
const uint32_t KEYSYM_BACKSPACE = 0xff08, KEYSYM_DELETE = 0xffff, KEYSYM_KP_DELETE = 0xff9f;
const uint32_t MODIFIERS = MOD_SHIFT | MOD_CTRL | MOD_ALT | MOD_LOGO;

bool editable(const LineEdit *e) { return !(e->style & LINE_EDIT_READ_ONLY); }

void moved(LineEdit *e)
{
    line_edit_scroll_to_cursor(e);
    widget_redraw(e);
}

void insert(LineEdit *e, const std::vector<uint32_t> &cps)
{
    if (!editable(e) || cps.empty())
        return;
    if (edit_text_insert(&e->text, widget_get_font(e), cps))
        line_edit_changed(e);
}

void copy_selection(LineEdit *e)
{
    const EditText &t = e->text;
    if (!t.has_selection())
        return;
    std::string s = edit_text_utf8(&t, t.selStart, t.selEnd);
    clipboard_set_text(s.data(), static_cast<int64_t>(s.size()));
}

void paste(LineEdit *e)
{
    StrHolder s;
    if (clipboard_get_text(s.get()) != CLIPBOARD_OK)
        return;
    insert(e, edit_text_clean_utf8(s->c_str(), s->len, EDIT_TEXT_MAX_CHARS));
}

// Delete the selection, else count characters from the cursor (-1: the one
// before it).
void delete_at_cursor(LineEdit *e, int dir)
{
    EditText &t = e->text;
    if (!edit_text_delete_selection(&t)) {
        int at = dir < 0 ? t.cursor - 1 : t.cursor;
        if (at < 0 || at >= t.length())
            return;
        edit_text_delete(&t, at, 1);
    }
    line_edit_changed(e);
}

bool handle_key(LineEdit *e, const EventKey *k)
{
    uint32_t mods = k->state & MODIFIERS;
    uint32_t key = k->key;
    bool ctrl = mods == MOD_CTRL, shift = mods & MOD_SHIFT;
    EditText &t = e->text;
    if (key == KEYSYM_RETURN || key == KEYSYM_KP_ENTER) {
        widget_notify(e, nullptr, LINE_EDIT_NOTIFY_RETURN, 0, 0);
        return true;
    }
    if (ctrl && (key == 'a' || key == 'A')) {
        edit_text_select_all(&t);
        moved(e);
        return true;
    }
    if (ctrl && (key == 'c' || key == 'C')) {
        copy_selection(e);
        return true;
    }
    if (ctrl && (key == 'x' || key == 'X')) {
        if (editable(e) && t.has_selection()) {
            copy_selection(e);
            edit_text_delete_selection(&t);
            line_edit_changed(e);
        }
        return true;
    }
    if (ctrl && (key == 'v' || key == 'V')) {
        if (editable(e))
            paste(e);
        return true;
    }
    switch (key) {
    case KEYSYM_BACKSPACE:
        if (editable(e))
            delete_at_cursor(e, -1);
        return true;
    case KEYSYM_DELETE:
    case KEYSYM_KP_DELETE:
        if (editable(e))
            delete_at_cursor(e, 1);
        return true;
    case KEYSYM_LEFT:
    case KEYSYM_KP_LEFT:
        edit_text_move(&t, shift || !t.has_selection() ? t.cursor - 1 : t.selStart, shift);
        moved(e);
        return true;
    case KEYSYM_RIGHT:
    case KEYSYM_KP_RIGHT:
        edit_text_move(&t, shift || !t.has_selection() ? t.cursor + 1 : t.selEnd, shift);
        moved(e);
        return true;
    case KEYSYM_HOME:
    case KEYSYM_KP_HOME:
        edit_text_move(&t, 0, shift);
        moved(e);
        return true;
    case KEYSYM_END:
    case KEYSYM_KP_END:
        edit_text_move(&t, t.length(), shift);
        moved(e);
        return true;
    default: break;
    }
    // Keys whose character comes with no character event (Latin-1 letters,
    // kana) are typed here.
    uint32_t cp = (mods & (MOD_CTRL | MOD_ALT | MOD_LOGO)) ? 0 : keysym_to_unicode_beyond_ascii(key);
    if (cp) {
        insert(e, edit_text_clean_u32(&cp, 1, 1));
        return true;
    }
    return false;
}

void place_cursor(LineEdit *e, int x, bool extend)
{
    int index = edit_text_index_at(&e->text, x - line_edit_text_left(e) + e->scroll);
    edit_text_move(&e->text, index, extend);
    moved(e);
}

bool handle_pointer(LineEdit *e, const EventPointer *p)
{
    if (line_edit_spin_pointer(e, p))
        return true;
    if (p->action == PointerAction::PRESS && p->button == MOUSE_BUTTON_LEFT && e->pressState == LINE_EDIT_PRESS_NONE) {
        if (p->x < line_edit_text_left(e) || p->x >= line_edit_text_right(e))
            return true;
        widget_set_focus_redraw(e);
        place_cursor(e, p->x, p->state & MOD_SHIFT);
        e->dragAnchor = e->text.cursor;
        e->pressState = LINE_EDIT_PRESS_SELECTING;
        widget_grab_pointer(e);
        return true;
    }
    if (e->pressState != LINE_EDIT_PRESS_SELECTING)
        return false;
    if (p->action == PointerAction::MOTION) {
        place_cursor(e, p->x, true);
        return true;
    }
    if (pointer_is_release(p, MOUSE_BUTTON_LEFT)) {
        e->pressState = LINE_EDIT_PRESS_NONE;
        if (widget_get_grab() == e)
            widget_ungrab_pointer();
        return true;
    }
    return false;
}

void end_pointer_action(LineEdit *e)
{
    if (e->pressState == LINE_EDIT_PRESS_SELECTING && widget_get_grab() == e)
        widget_ungrab_pointer();
    else if (e->pressState != LINE_EDIT_PRESS_NONE)
        line_edit_spin_stop(e);
    e->pressState = LINE_EDIT_PRESS_NONE;
}

void handle_focus(LineEdit *e, const EventFocus *f)
{
    if (!f->lost) {
        if (f->reason == FocusReason::ACTIVATION || f->reason == FocusReason::KEYBOARD)
            edit_text_select_all(&e->text);
    } else {
        if (f->reason != FocusReason::ACTIVATION && f->reason != FocusReason::GRAB_RELEASED)
            edit_text_select_none(&e->text);
        end_pointer_action(e);
    }
    moved(e);
}

} // namespace

int line_edit_event(Widget *w, Event *ev)
{
    auto *e = static_cast<LineEdit *>(w);
    switch (ev->type) {
    case EVENT_KEY_PRESS:
        if (e->pressState != LINE_EDIT_PRESS_NONE)
            return 1;
        return handle_key(e, static_cast<EventKey *>(ev)) ? 1 : 0;
    case EVENT_CHAR: {
        uint32_t cp = static_cast<EventChar *>(ev)->ch;
        if (e->pressState == LINE_EDIT_PRESS_NONE)
            insert(e, edit_text_clean_u32(&cp, 1, 1));
        return 1;
    }
    case EVENT_TEXT: {
        auto *t = static_cast<EventText *>(ev);
        if (e->pressState == LINE_EDIT_PRESS_NONE && t->len > 0)
            insert(e, edit_text_clean_utf8(t->text, t->len, EDIT_TEXT_MAX_CHARS));
        return 1;
    }
    case EVENT_POINTER: return handle_pointer(e, static_cast<EventPointer *>(ev)) ? 1 : 0;
    case EVENT_SCROLL: {
        auto *s = static_cast<EventScroll *>(ev);
        if (!(e->style & LINE_EDIT_SPIN) || !editable(e) || !s->vertStep)
            return 0;
        line_edit_spin(e, s->vertStep < 0 ? 1 : -1);
        return 1;
    }
    case EVENT_TIMER: return line_edit_spin_timer(e, static_cast<EventTimer *>(ev)) ? 1 : 0;
    case EVENT_FOCUS: handle_focus(e, static_cast<EventFocus *>(ev)); return 1;
    default: return 0;
    }
}
