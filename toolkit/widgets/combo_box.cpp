/*
 * Implements a button-like selector whose chosen entry is the focus item of its own item list.
 * Keys, the wheel and the drop-down change it through select(), which moves the focus, redraws
 * and, when asked, notifies; the public setters write the focus directly and stay silent.
 * combo_drop_down() copies the entries into a list view inside a popup window, runs that popup
 * until it ends and takes the result from its chosen field. The popup and the combo box share no
 * items, only the order in which they are stored.
 */
#include "toolkit/widgets/combo_box.h"

#include <algorithm>

#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/list_view.h"

namespace {

const uint32_t KEYSYM_SPACE = 0x20, KEYSYM_KP_SPACE = 0xff80;
const uint32_t KEYSYM_HOME = 0xff50, KEYSYM_END = 0xff57, KEYSYM_KP_HOME = 0xff95, KEYSYM_KP_END = 0xff9c;
const uint32_t KEYSYM_KP_UP = 0xff97, KEYSYM_KP_DOWN = 0xff99;
const int MAX_DROP_ROWS = 12;

// A zero or negative itemHeight falls back to the font height, so drawing, hint and drop-down rows
// agree on one value.
int item_height(const ComboBox *c) { return c->itemHeight > 0 ? c->itemHeight : widget_font_height(c); }

void combo_hint(Widget *w)
{
    auto *c = static_cast<ComboBox *>(w);
    // This is the same amount that combo_draw() withholds from the item, so the hint alone leaves
    // no room for text. combo_set_width_from_items() provides a width that does.
    w->hintWidth = theme_px(21);
    w->hintHeight = item_height(c) + theme_px(8);
}

void combo_draw(Widget *w, PixBuf *pb)
{
    auto *c = static_cast<ComboBox *>(w);
    bool enabled = widget_is_enabled(w);
    pixbuf_draw_button(pb, 0, 0, w->width, w->height,
                       bit_if(w->stateFlags & WIDGET_STATE_FOCUSED, BUTTON_FOCUSED) |
                           bit_if(!enabled, BUTTON_DISABLED));
    pixbuf_draw_arrow(pb, w->width - theme_px(11), (w->height - 4 * theme_picture_factor()) / 2, ARROW_DOWN, 4,
                      theme_pixel(enabled ? THEME_TEXT : THEME_TEXT_DISABLE));
    const ListItem *it = c->list.focus_item();
    // Where theme_px() returns its argument unchanged, a width of 100 gives the item 79 pixels,
    // from x 6 to 85, which ends before the arrow at 89.
    int avail = w->width - theme_px(21), ih = item_height(c), left = theme_px(6);
    if (!it || avail <= 0 || !pixbuf_set_clip(pb, left, 0, avail, w->height))
        return;
    int y = (w->height - ih) / 2;
    if (c->drawItem)
        c->drawItem(c, pb, it, left, y, avail, ih);
    else
        widget_draw_text(w, pb, 6, (w->height - widget_font_height(w)) / 2, it->text.c_str(),
                         static_cast<int64_t>(it->text.size()), theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE));
    pixbuf_reset_clip(pb);
}

// Select index; true when the selection changed.
bool select(ComboBox *c, int index, bool notify)
{
    // The arrow keys and the wheel rely on this check at both ends of the list: Up on the first
    // item asks for index -1, finds no item and changes nothing.
    if (!c->list.at(index) || index == c->list.focus)
        return false;
    c->list.focus = index;
    item_list_select_only(&c->list, index);
    widget_redraw(c);
    if (notify) {
        // The focus has already moved, so a handler that asks for the selection gets the new item.
        ListItem *it = c->list.at(index);
        widget_notify(c, nullptr, COMBO_NOTIFY_CHANGED, reinterpret_cast<intptr_t>(it), it->param);
    }
    return true;
}

// The drop-down window; its list lives in the widget tree.
struct DropDown : Window {
    ListView *list;
    int chosen; // -1 none
    // The window's handler from before drop_event() took its place; events not dealt with there
    // are passed on to it.
    int (*defaultEvent)(Widget *, Event *);
};

int drop_event(Widget *w, Event *ev)
{
    auto *d = static_cast<DropDown *>(w);
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        if (n->sender == d->list && n->notifyType == LIST_VIEW_NOTIFY_DROP_CHOICE) {
            // The choice is kept as an index because the popup holds copies of the items. They
            // were added in the combo box's order, so the index fits both lists.
            d->chosen = d->list->list.index_of(reinterpret_cast<ListItem *>(n->param1));
            popup_end(d, POPUP_END_CLOSED);
        }
        return 1;
    }
    // Keys reach the popup window; those the list knows navigate it.
    if (ev->type == EVENT_KEY_PRESS && list_view_rows_event(d->list->rows, ev))
        return 1;
    return d->defaultEvent ? d->defaultEvent(w, ev) : 0;
}

int combo_event(Widget *w, Event *ev)
{
    auto *c = static_cast<ComboBox *>(w);
    switch (ev->type) {
    case EVENT_KEY_PRESS: {
        uint32_t k = static_cast<EventKey *>(ev)->key;
        // With nothing selected cur is -1, and both Up and Down then pick the first item.
        int n = c->list.count(), cur = c->list.focus;
        if (k == KEYSYM_SPACE || k == KEYSYM_KP_SPACE)
            combo_drop_down(c);
        else if (k == KEYSYM_UP || k == KEYSYM_KP_UP)
            select(c, cur < 0 ? 0 : cur - 1, true);
        else if (k == KEYSYM_DOWN || k == KEYSYM_KP_DOWN)
            select(c, cur < 0 ? 0 : cur + 1, true);
        else if (k == KEYSYM_HOME || k == KEYSYM_KP_HOME)
            select(c, 0, false);
        else if (k == KEYSYM_END || k == KEYSYM_KP_END)
            select(c, n - 1, false);
        else
            return 0;
        return 1;
    }
    case EVENT_SCROLL: {
        // Only the sign of the step counts, so one event moves by at most one item. The event is
        // consumed even when the selection stays.
        int step = static_cast<EventScroll *>(ev)->vertStep;
        if (step)
            select(c, std::max(c->list.focus, 0) + (step < 0 ? -1 : 1), true);
        return 1;
    }
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        if (p->action != PointerAction::PRESS || p->button != MOUSE_BUTTON_LEFT)
            return 0;
        // Focus is taken first, since combo_drop_down() does not return until the popup has ended.
        widget_set_focus_redraw(w);
        combo_drop_down(c);
        return 1;
    }
    case EVENT_FOCUS: widget_redraw(w); return 1;
    default: return 0;
    }
}

} // namespace

ComboBox *combo_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *c = widget_create<ComboBox>(parent);
    if (!c)
        return nullptr;
    widget_setup(c, id, layout_flags, packed_margins);
    c->style = style;
    c->stateFlags |= WIDGET_STATE_TAKE_FOCUS | WIDGET_STATE_KEY_REPEAT;
    c->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_SCROLL | EVENT_MASK_KEY;
    c->onEvent = combo_event;
    c->onDraw = combo_draw;
    c->onCalcHint = combo_hint;
    return c;
}

ListItem *combo_add_item(ComboBox *c, const char *text, int64_t param)
{
    auto item = std::make_unique<ListItem>();
    item->text = text ? text : "";
    item->flags = LIST_ITEM_OWN_TEXT;
    item->param = param;
    item->textWidth = widget_text_width(c, item->text.c_str(), static_cast<int64_t>(item->text.size()));
    c->list.items.push_back(std::move(item));
    // With nothing selected, adding an item silently selects index 0, which is the new item only
    // if the list was empty.
    if (c->list.focus < 0)
        select(c, 0, false);
    // The list owns the item. Growing the list moves only the owning pointers, so the result stays
    // usable until the item is removed, as combo_clear() does.
    return c->list.items.back().get();
}

ListItem *combo_add_item_copy(ComboBox *c, const char *text, int64_t param) { return combo_add_item(c, text, param); }

void combo_clear(ComboBox *c)
{
    c->list.items.clear();
    c->list.focus = -1;
    widget_redraw(c);
}

void combo_set_width_from_items(ComboBox *c)
{
    int widest = 0;
    for (const auto &it : c->list.items)
        widest = std::max(widest, it->textWidth);
    // The cap keeps the sum inside the 16-bit field; without it 65530 + 21 would wrap to 15.
    c->fixedHintWidth = static_cast<uint16_t>(std::min(widest + 21, 0xffff));
    widget_hint_changed(c);
}

int combo_get_selected(const ComboBox *c) { return c->list.focus; }

ListItem *combo_get_selected_item(const ComboBox *c) { return c->list.focus_item(); }

void combo_set_selected(ComboBox *c, int index)
{
    // An invalid index clears the selection here, whereas select() would keep the old one.
    c->list.focus = c->list.at(index) ? index : -1;
    item_list_select_only(&c->list, c->list.focus);
    widget_redraw(c);
}

void combo_set_selected_by_param(ComboBox *c, int64_t param)
{
    // The first item with a matching parameter wins; without a match the selection stays as it
    // was.
    for (int i = 0; i < c->list.count(); i++)
        if (c->list.at(i)->param == param) {
            combo_set_selected(c, i);
            return;
        }
}

bool combo_drop_down(ComboBox *c)
{
    // Events are still handled while popup_run() is active, so a set dropDown pointer keeps a
    // second list from being opened.
    if (c->dropDown || c->list.count() == 0 || !c->window)
        return false;
    auto *d = popup_create<DropDown>(0);
    if (!d)
        return false;
    window_init_layout(d);
    d->defaultEvent = d->onEvent;
    d->onEvent = drop_event;
    d->chosen = -1;
    d->font = c->font;
    d->list = list_view_new(d, 0, LAYOUT_FILL, 0, 0, SCROLL_AREA_FRAME);
    if (!d->list) {
        widget_destroy(d);
        return false;
    }
    ListView *l = d->list;
    l->dropDown = true;
    l->rows->keyWishes |= WIDGET_WANT_RETURN;
    int widest = 0;
    for (const auto &it : c->list.items) {
        list_view_add_item(l, it->text.c_str(), -1, 0, it->param);
        widest = std::max(widest, it->textWidth);
    }
    l->rowHeight = item_height(c) + 2;
    list_view_update_ranges(l);
    int rows = std::min(c->list.count(), MAX_DROP_ROWS);
    // The popup is at least as wide as the combo box. With 20 items of height 16 the rows are 18
    // high, 12 of them show, and h is 12 * 18 + 2 = 218.
    int w = std::max(c->width, widest + 23), h = rows * l->rowHeight + 2;
    window_resize(d, w, h);
    list_view_set_focus(l, c->list.focus);
    list_view_scroll_to_focus(l);
    widget_set_focus(l->rows);
    c->dropDown = d;
    PopupAnchor anchor {0, 0, c->width, c->height};
    popup_run(d, c, 0, 0, w, h, &anchor, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_BOTTOM | POPUP_PLACE_FLIP_V);
    // The choice is read before the popup is destroyed, and dropDown is cleared before select()
    // notifies, so a handler can open the list again.
    int chosen = d->chosen;
    c->dropDown = nullptr;
    widget_destroy(d);
    return chosen >= 0 && select(c, chosen, true);
}
