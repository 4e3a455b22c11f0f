// The list view's keys, pointer and wheel, handled by its row area.
#include <algorithm>

#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/list_view.h"

namespace {

const uint32_t KEYSYM_HOME = 0xff50, KEYSYM_END = 0xff57, KEYSYM_KP_HOME = 0xff95, KEYSYM_KP_END = 0xff9c;
const uint32_t KEYSYM_KP_UP = 0xff97, KEYSYM_KP_DOWN = 0xff99;
const uint32_t KEYSYM_SPACE = 0x20, KEYSYM_KP_SPACE = 0xff80;
const uint32_t MODIFIERS = MOD_SHIFT | MOD_CTRL | MOD_ALT | MOD_LOGO;

// Columns are laid side by side from the scrolled left edge, each excluding its right edge. With
// widths 100 and 80 scrolled by 30, column 0 ends before x = 70 and column 1 before 150. Gives -1
// without columns or to the right of the last one.
int column_at(const ListView *v, int x)
{
    if (!v->header || v->header->columns.empty())
        return -1;
    int left = -scroll_area_get_h_pos(v->area);
    for (size_t i = 0; i < v->header->columns.size(); i++) {
        int right = left + v->header->columns[i].width;
        if (x >= left && x < right)
            return static_cast<int>(i);
        left = right;
    }
    return -1;
}

bool scroll_v_to(ListView *v, int pos)
{
    if (!v->area->vbar || !scroll_bar_set_pos(v->area->vbar, pos))
        return false;
    widget_redraw(v->rows);
    return true;
}

bool scroll_h_by(ListView *v, int delta)
{
    if (!v->area->hbar || !scroll_bar_set_pos(v->area->hbar, v->area->hbar->pos + delta))
        return false;
    widget_redraw(v->rows);
    return true;
}

// Scrolls by a page first, then moves the focus to a wholly visible row at the edge it travelled
// towards. The focus moves only when the scroll call returned true.
void page(ListView *v, int dir)
{
    ScrollBar *b = v->area->vbar;
    if (!b || !scroll_v_to(v, b->pos + dir * b->page))
        return;
    int rh = v->rowHeight;
    // b->pos is read after the scroll, so these rows match the new position. With rows of 20, a
    // page of 100 and position 130, first is 149 / 20 = 7 and last is 230 / 20 - 1 = 10. When the
    // view is shorter than a row, last can fall below first, hence the max for paging down.
    int first = (b->pos + rh - 1) / rh;     // first row whose top is visible
    int last = (b->pos + b->page) / rh - 1; // last row whose bottom is visible
    int target = dir < 0 ? first : std::max(first, last);
    // std::clamp needs a lower bound no greater than the upper one. handle_key guarantees it by
    // returning early for an empty list.
    list_view_focus_to(v, std::clamp(target, 0, v->list.count() - 1), -1);
}

// Returns true when the key is used up. While a widget holds the grab, all keys are left
// unhandled.
bool handle_key(ListView *v, const EventKey *k)
{
    if (widget_get_grab())
        return false;
    int n = v->list.count();
    uint32_t key = k->key;
    bool is_nav = key == KEYSYM_UP || key == KEYSYM_KP_UP || key == KEYSYM_DOWN || key == KEYSYM_KP_DOWN ||
                  key == KEYSYM_PAGE_UP || key == KEYSYM_KP_PAGE_UP || key == KEYSYM_PAGE_DOWN ||
                  key == KEYSYM_KP_PAGE_DOWN || key == KEYSYM_HOME || key == KEYSYM_KP_HOME || key == KEYSYM_END ||
                  key == KEYSYM_KP_END;
    // Navigation keys are swallowed on an empty list, so the cases below can count on n being at
    // least 1 and on row 0 existing.
    if (is_nav && n == 0)
        return true;
    int focus = v->list.focus;
    // In a drop-down list these keys choose the focus item. They are used up even when there is no
    // focus item to choose.
    if (v->dropDown &&
        (key == KEYSYM_SPACE || key == KEYSYM_KP_SPACE || key == KEYSYM_RETURN || key == KEYSYM_KP_ENTER)) {
        if (ListItem *it = v->list.focus_item())
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_DROP_CHOICE, reinterpret_cast<intptr_t>(it), 0);
        return true;
    }
    // With no focus (-1), both Up and Down go to row 0; otherwise they stop at the ends instead of
    // wrapping.
    switch (key) {
    case KEYSYM_UP:
    case KEYSYM_KP_UP: list_view_focus_to(v, focus < 0 ? 0 : std::max(focus - 1, 0), -1); return true;
    case KEYSYM_DOWN:
    case KEYSYM_KP_DOWN: list_view_focus_to(v, focus < 0 ? 0 : std::min(focus + 1, n - 1), -1); return true;
    case KEYSYM_PAGE_UP:
    case KEYSYM_KP_PAGE_UP: page(v, -1); return true;
    case KEYSYM_PAGE_DOWN:
    case KEYSYM_KP_PAGE_DOWN: page(v, 1); return true;
    case KEYSYM_HOME:
    case KEYSYM_KP_HOME:
        list_view_focus_to(v, 0, -1);
        scroll_v_to(v, 0);
        return true;
    case KEYSYM_END:
    case KEYSYM_KP_END:
        list_view_focus_to(v, n - 1, -1);
        scroll_v_to(v, n * v->rowHeight);
        return true;
    default: break;
    }
    // Ctrl must be the only modifier of the four in MODIFIERS; other state bits are ignored. The
    // focus stays where it is and no notification is sent.
    if ((k->state & MODIFIERS) == MOD_CTRL && (key == 'a' || key == 'A') && v->list.multi) {
        for (auto &it : v->list.items)
            it->flags |= LIST_ITEM_SELECTED;
        widget_redraw(v->rows);
        return true;
    }
    return false;
}

// Repeats the geometry of draw_row: the box sits theme_px(3) from the scrolled left edge and is
// centred in the row. Both places must change together, or clicks miss the drawn box.
bool on_check_box(const ListView *v, int index, int x, int y)
{
    if (!(v->style & LIST_VIEW_CHECK_BOXES))
        return false;
    int cx = x + scroll_area_get_h_pos(v->area);
    int top = list_view_row_y(v, index) + (v->rowHeight - checkbox_size()) / 2;
    int left = theme_px(3);
    return cx >= left && cx < left + checkbox_size() && y >= top && y < top + checkbox_size();
}

// The flag is flipped before the notification, so the receiver finds the new state in the item as
// well as in the parameter.
void toggle_check(ListView *v, ListItem *it)
{
    it->flags ^= LIST_ITEM_CHECKED;
    widget_redraw(v->rows);
    widget_notify(v, nullptr, LIST_VIEW_NOTIFY_CHECK, reinterpret_cast<intptr_t>(it),
                  (it->flags & LIST_ITEM_CHECKED) ? 1 : 0);
}

// Ctrl flips the clicked item, Shift selects a range, and both need a multiple-selection list; any
// other press selects the item alone. Shift without a focus item to start from also counts as a
// plain press.
void select_clicked(ListView *v, int index, uint32_t state)
{
    ItemList &l = v->list;
    ListItem *it = l.at(index);
    if (l.multi && (state & MOD_CTRL))
        it->flags ^= LIST_ITEM_SELECTED;
    else if (l.multi && (state & MOD_SHIFT) && l.focus >= 0) {
        // The range replaces the old selection. With the focus on 5, a Shift press on 2 selects 2
        // to 5, and a following one on 8 selects 5 to 8, because the focus is still 5.
        int a = std::min(l.focus, index), b = std::max(l.focus, index);
        for (int i = 0; i < l.count(); i++) {
            uint32_t &f = l.at(i)->flags;
            f = i >= a && i <= b ? f | LIST_ITEM_SELECTED : f & ~LIST_ITEM_SELECTED;
        }
        return; // the focus stays at the start of the range
    } else
        item_list_select_only(&l, index);
    l.focus = index;
}

void handle_press(ListView *v, const EventPointer *p)
{
    widget_set_focus_redraw(v->rows);
    int index = list_view_row_at(v, p->y);
    ListItem *it = v->list.at(index);
    int column = column_at(v, p->x);
    if (it) {
        // The old focus decides which notification follows. A left Shift press keeps the focus, so
        // it is reported as clicked again, just like a press on the focus row.
        int old = v->list.focus;
        select_clicked(v, index, static_cast<uint32_t>(p->state));
        widget_redraw(v->rows);
        if (v->list.focus != old)
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_FOCUS, reinterpret_cast<intptr_t>(it), column);
        else if (p->button == MOUSE_BUTTON_LEFT)
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_CLICKED_AGAIN, reinterpret_cast<intptr_t>(it), column);
        if (p->button == MOUSE_BUTTON_LEFT && on_check_box(v, index, p->x, p->y))
            toggle_check(v, it);
    }
    // Sent for a press on empty space too, with no item, so that the receiver can still react
    // there.
    if (p->button == MOUSE_BUTTON_RIGHT) {
        // Converts from row-area to list-view coordinates. Masking y to 16 bits keeps a negative
        // value from spilling into x; x = 10 and y = 20 pack to 655380.
        int x = p->x + v->rows->absX - v->absX, y = p->y + v->rows->absY - v->absY;
        widget_notify(v, nullptr, LIST_VIEW_NOTIFY_RIGHT_PRESS, reinterpret_cast<intptr_t>(it),
                      (int64_t(x) << 16) | (y & 0xffff));
    }
}

bool handle_pointer(ListView *v, const EventPointer *p)
{
    // A drop-down list uses up all pointer events. Motion moves focus and selection together with
    // no notification, and only a left press on a row reports a choice.
    if (v->dropDown) {
        int index = list_view_row_at(v, p->y);
        if (p->action == PointerAction::MOTION && index >= 0 && index != v->list.focus) {
            v->list.focus = index;
            item_list_select_only(&v->list, index);
            widget_redraw(v->rows);
        } else if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && index >= 0)
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_DROP_CHOICE, reinterpret_cast<intptr_t>(v->list.at(index)), 0);
        return true;
    }
    if (p->action == PointerAction::DOUBLE_CLICK && p->button == MOUSE_BUTTON_LEFT) {
        int index = list_view_row_at(v, p->y);
        ListItem *it = v->list.at(index);
        if (!it)
            return true;
        // A double-click on the check box counts as one more toggle and isn't reported as a
        // double-click.
        if (on_check_box(v, index, p->x, p->y))
            toggle_check(v, it);
        else
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_DOUBLE_CLICK, reinterpret_cast<intptr_t>(it),
                          column_at(v, p->x));
        return true;
    }
    if (p->action == PointerAction::PRESS && (p->button == MOUSE_BUTTON_LEFT || p->button == MOUSE_BUTTON_RIGHT)) {
        handle_press(v, p);
        return true;
    }
    return false;
}

// A vertical step moves three rows. A horizontal one moves half a page if that is over 21 pixels,
// else 10: a page of 300 gives 150, a page of 40 gives 10.
void handle_wheel(ListView *v, const EventScroll *s)
{
    if (s->vertStep)
        scroll_v_to(v, scroll_area_get_v_pos(v->area) + s->vertStep * 3 * v->rowHeight);
    if (s->horzStep) {
        int half = v->area->hbar ? v->area->hbar->page / 2 : 0;
        scroll_h_by(v, s->horzStep * (half > 21 ? half : 10));
    }
}

} // namespace

int list_view_rows_event(Widget *w, Event *ev)
{
    ListView *v = static_cast<ListRows *>(w)->view;
    switch (ev->type) {
    case EVENT_KEY_PRESS: return handle_key(v, static_cast<EventKey *>(ev)) ? 1 : 0;
    case EVENT_POINTER: return handle_pointer(v, static_cast<EventPointer *>(ev)) ? 1 : 0;
    case EVENT_SCROLL: handle_wheel(v, static_cast<EventScroll *>(ev)); return 1;
    // The faces of selected rows depend on the focus, so the rows are repainted when it changes.
    case EVENT_FOCUS: widget_redraw(w); return 1;
    case EVENT_NOTIFY: {
        auto *n = static_cast<EventNotify *>(ev);
        if (n->sender != v->header)
            return 0;
        // A new column width changes the content width, so the scroll ranges are updated before
        // the redraw. A sort request is only passed on; the items aren't reordered here.
        if (n->notifyType == COLUMN_HEADER_NOTIFY_WIDTH) {
            list_view_update_ranges(v);
            widget_redraw(w);
        } else if (n->notifyType == COLUMN_HEADER_NOTIFY_SORT)
            widget_notify(v, nullptr, LIST_VIEW_NOTIFY_SORT, n->param1, n->param2);
        return 1;
    }
    default: return 0;
    }
}
