/*
 * Runs a bar of icon buttons that sends a command when a pressed button is released. place stores
 * a rectangle in each item, and painting, hit testing and the tooltip anchor all read those
 * rectangles, so a change of items or images must go through items_changed. Pointer events move
 * the bar between hovering, tracked by hot, and pressing, tracked by pressed and pressState;
 * hovering stands still while a press lasts. Tooltips follow the hot item, first after a timer and
 * then at once while one is showing.
 */
#include "toolkit/widgets/tool_bar.h"

#include <algorithm>

#include "toolkit/backend/image_list.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/image_list_draw.h"
#include "toolkit/widgets/tooltip.h"

namespace {

// Designed at 96 dpi; see theme_px.
const int SEPARATOR = 11, DROP_PART = 17;
int separator() { return theme_px(SEPARATOR); }
int drop_part() { return theme_px(DROP_PART); }
const int TIMER_TOOLTIP = 0;

bool vertical(const ToolBar *b) { return b->style & TOOL_BAR_VERTICAL; }
// The margin of 8 is twice the offset of 4 at which draw_item puts the icon, which centres it.
// Without an image list a button is a fixed square.
int button_w(const ToolBar *b) { return b->images ? image_list_drawn_width(b->images) + theme_px(8) : theme_px(24); }
int button_h(const ToolBar *b) { return b->images ? image_list_drawn_height(b->images) + theme_px(8) : theme_px(24); }
bool is_button(const ToolItem &it) { return !(it.flags & TOOL_ITEM_SEPARATOR); }
bool enabled_button(const ToolItem &it) { return is_button(it) && !(it.flags & TOOL_ITEM_DISABLED); }

const char *default_tooltip_text(ToolBar *b, int id) { return tr_group_text(b->tooltipGroup, id); }

// Place the items in rows (columns when vertical) of at most limit pixels;
// returns the extent (width, height) used.
void place(ToolBar *b, int limit, int *out_w, int *out_h)
{
    // main runs along a row and cross over the rows, so one loop serves both directions; they are
    // swapped only when stored in the item.
    int main = 0, cross = 0, line = 0, widest = 0;
    int bw = button_w(b), bh = button_h(b);
    bool v = vertical(b);
    for (size_t i = 0; i < b->items.size(); i++) {
        ToolItem &it = b->items[i];
        bool sep = it.flags & TOOL_ITEM_SEPARATOR;
        int along = sep ? separator() : (v ? bh : bw + ((it.flags & TOOL_ITEM_DROP_DOWN) ? drop_part() : 0));
        int across = v ? bw : bh;
        // The test on main lets an item wider than the limit stay alone in its row instead of
        // wrapping for ever onto empty ones. With buttons of 24 by 24 and a limit of 60, two fit;
        // the third would reach 72 and goes to x 0, y 24, giving an extent of 48 by 48.
        bool wrap = (b->style & TOOL_BAR_WRAP) && main > 0 && main + along > limit;
        // A row end is honoured without the wrap style too. It is read from the previous item, so
        // one on the last item adds no empty row.
        if (wrap || (i > 0 && (b->items[i - 1].flags & TOOL_ITEM_ROW_END))) {
            cross += line;
            main = 0;
            line = 0;
        }
        it.x = v ? cross : main;
        it.y = v ? main : cross;
        it.width = v ? across : along;
        it.height = v ? along : across;
        main += along;
        line = std::max(line, across);
        widest = std::max(widest, main);
    }
    cross += line;
    *out_w = v ? cross : widest;
    *out_h = v ? widest : cross;
}

void bar_hint(Widget *w)
{
    auto *b = static_cast<ToolBar *>(w);
    int limit = (b->style & TOOL_BAR_WRAP) && w->width > 1 ? (vertical(b) ? w->height : w->width) : INT32_MAX;
    int pw, ph;
    // This also overwrites the item rectangles, possibly for another limit than the final one;
    // bar_resized places them again for the real size.
    place(b, limit, &pw, &ph);
    // Room for the line that bar_draw paints 3 pixels above the lower edge, with two rows of face
    // colour below it.
    int line = (b->style & TOOL_BAR_BOTTOM_LINE) ? 3 : 0;
    w->hintWidth = std::max(pw, 1);
    w->hintHeight = std::max(ph, 1) + line;
}

void bar_resized(Widget *w)
{
    auto *b = static_cast<ToolBar *>(w);
    int pw, ph;
    place(b, (b->style & TOOL_BAR_WRAP) ? (vertical(b) ? w->height : w->width) : INT32_MAX, &pw, &ph);
    widget_redraw(w);
}

void draw_item(ToolBar *b, PixBuf *pb, int index)
{
    const ToolItem &it = b->items[static_cast<size_t>(index)];
    uint32_t frame = theme_pixel(THEME_FRAME);
    if (!is_button(it)) {
        if (vertical(b))
            pixbuf_hline(pb, it.x + 2, it.y + it.height / 2, it.width - 4, frame);
        else
            pixbuf_vline(pb, it.x + it.width / 2, it.y + 2, it.height - 4, frame);
        return;
    }
    // hot is tested again here because an item can be disabled while the pointer rests on it.
    bool hot = index == b->hot && enabled_button(it);
    bool pressed = index == b->pressed && b->pressState == 1;
    bool down = pressed || (it.flags & TOOL_ITEM_DOWN);
    int drop = (it.flags & TOOL_ITEM_DROP_DOWN) ? drop_part() : 0;
    // The main part and the drop-down part are painted apart, so each can look pressed without the
    // other.
    int bw = it.width - drop;
    if (down || hot) {
        pixbuf_fill_box(pb, it.x, it.y, bw, it.height,
                        theme_pixel(down ? THEME_BUTTON_FACE_PRESS : THEME_BUTTON_FACE_DEFAULT));
        pixbuf_box(pb, it.x, it.y, bw, it.height, theme_pixel(hot ? THEME_FRAME_FOCUS : THEME_FRAME));
    } else if (b->style & TOOL_BAR_FRAME_BUTTONS)
        pixbuf_box(pb, it.x, it.y, bw, it.height, frame);
    // A button that is down shifts its icon by one pixel to the right and down.
    int d = theme_px(4) + (down ? 1 : 0);
    image_list_draw(pb, b->images, it.icon, it.x + d, it.y + d, it.flags & TOOL_ITEM_DISABLED);
    if (drop) {
        int x = it.x + bw;
        bool drop_pressed = index == b->pressed && b->pressState == 2;
        pixbuf_fill_box(pb, x, it.y, drop, it.height,
                        theme_pixel(drop_pressed ? THEME_BUTTON_FACE_PRESS : THEME_BUTTON_FACE_DEFAULT));
        pixbuf_box(pb, x, it.y, drop, it.height, frame);
        const int f = theme_picture_factor();
        pixbuf_draw_arrow(pb, x + (drop - 7 * f) / 2, it.y + (it.height - 4 * f) / 2, ARROW_DOWN, 4,
                          theme_pixel(THEME_TEXT));
    }
}

void bar_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<ToolBar *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FACE));
    for (size_t i = 0; i < b->items.size(); i++)
        draw_item(b, pb, static_cast<int>(i));
    if (b->style & TOOL_BAR_BOTTOM_LINE)
        pixbuf_hline(pb, 0, w->height - 3, w->width, theme_pixel(THEME_FRAME));
}

// Stops a pending tooltip as well as a visible one, so none can appear later for an item that was
// left or pressed.
void hide_tooltip(ToolBar *b)
{
    timer_remove(b, TIMER_TOOLTIP);
    if (b->tooltip) {
        widget_destroy(b->tooltip);
        b->tooltip = nullptr;
    }
}

// The tooltip window may go first when the program ends.
void tooltip_gone(Widget *w)
{
    // Runs as the destroy hook of the tooltip window. It clears the bar's pointer only if that
    // still names this window, so hide_tooltip cannot destroy it a second time.
    auto *b = widget_as<ToolBar>(static_cast<Window *>(w)->owner);
    if (b && b->tooltip == w)
        b->tooltip = nullptr;
}

void show_tooltip(ToolBar *b)
{
    // Removing the timer makes the delay fire once for each hover.
    timer_remove(b, TIMER_TOOLTIP);
    const ToolItem *it = b->hot >= 0 ? &b->items[static_cast<size_t>(b->hot)] : nullptr;
    const char *text = it && it->tooltipId >= 0 ? b->tooltipText(b, it->tooltipId) : nullptr;
    if (!text || !*text) {
        hide_tooltip(b);
        return;
    }
    PopupAnchor anchor {it->x, it->y, it->width, it->height};
    // Below the item, or to its right on a vertical bar.
    uint32_t placement = vertical(b) ? POPUP_PLACE_AT_RIGHT | POPUP_PLACE_AT_TOP | POPUP_PLACE_FLIP_H
                                     : POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_BOTTOM | POPUP_PLACE_FLIP_V;
    // The old window is handed over and destroyed in there, so the result must replace the pointer
    // even when it is null.
    b->tooltip = tooltip_show(b->tooltip, b, 0, 0, &anchor, placement, text);
    if (b->tooltip)
        b->tooltip->onDestroy = tooltip_gone;
}

void set_hot(ToolBar *b, int index)
{
    // Separators and disabled buttons count as no item, so moving onto one ends the hover and
    // hides the tooltip.
    if (index >= 0 && !enabled_button(b->items[static_cast<size_t>(index)]))
        index = -1;
    // Motion within one item stops here; otherwise every small move would start the delay again.
    if (index == b->hot)
        return;
    b->hot = index;
    widget_redraw(b);
    if (!(b->style & TOOL_BAR_TOOLTIPS))
        return;
    if (index < 0)
        hide_tooltip(b);
    else if (b->tooltip)
        show_tooltip(b); // already showing: follow at once
    else if (b->items[static_cast<size_t>(index)].tooltipId >= 0)
        timer_add(b, TIMER_TOOLTIP, TOOL_BAR_TOOLTIP_DELAY_MS, nullptr);
    else
        timer_remove(b, TIMER_TOOLTIP);
}

// The caller has checked that the item is an enabled button. Check and radio items change state on
// the press itself, so the receiver of the command sent on release finds the new state. A press on
// the drop-down part leaves that state alone.
void press_item(ToolBar *b, int index, int x)
{
    ToolItem &it = b->items[static_cast<size_t>(index)];
    hide_tooltip(b);
    b->pressed = index;
    if ((it.flags & TOOL_ITEM_DROP_DOWN) && x >= it.x + it.width - DROP_PART)
        b->pressState = 2;
    else {
        b->pressState = 1;
        if (it.flags & TOOL_ITEM_CHECK)
            it.flags ^= TOOL_ITEM_DOWN;
        else if (it.flags & TOOL_ITEM_RADIO) {
            // The group is the unbroken run of radio items around this one. With radio items at 0
            // and 1, a separator at 2 and a radio item at 3, pressing 1 clears 0 and 1, sets 1 and
            // leaves 3 as it was.
            auto first = static_cast<size_t>(index), last = static_cast<size_t>(index);
            while (first > 0 && (b->items[first - 1].flags & TOOL_ITEM_RADIO))
                first--;
            while (last + 1 < b->items.size() && (b->items[last + 1].flags & TOOL_ITEM_RADIO))
                last++;
            for (size_t i = first; i <= last; i++)
                b->items[i].flags &= ~TOOL_ITEM_DOWN;
            it.flags |= TOOL_ITEM_DOWN;
        }
    }
    widget_redraw(b);
    widget_grab_pointer(b);
}

// Ends a press, with a command if send is set. The press state is copied and cleared first, so
// code that runs during the send finds the bar at rest.
void end_press(ToolBar *b, bool send, int x, int y)
{
    int state = b->pressState, index = b->pressed;
    b->pressState = 0;
    b->pressed = -1;
    if (widget_get_grab() == b)
        widget_ungrab_pointer();
    Widget *receiver = widget_notify_receiver(b, nullptr);
    if (send && index >= 0 && receiver)
        widget_send_command(receiver, b->items[static_cast<size_t>(index)].id,
                            state == 2 ? TOOL_BAR_SOURCE_DROP_DOWN : TOOL_BAR_SOURCE_BUTTON, b, 0);
    // Forgetting the hot item makes set_hot treat the one under the pointer as new, which starts
    // its tooltip delay again after the press.
    b->hot = -1;
    set_hot(b, widget_point_inside(b, x, y) ? tool_bar_item_at(b, x, y) : -1);
    widget_redraw(b);
}

int bar_event(Widget *w, Event *ev)
{
    auto *b = static_cast<ToolBar *>(w);
    switch (ev->type) {
    case EVENT_ENTER: {
        auto *e = static_cast<EventEnter *>(ev);
        if (!b->pressState)
            set_hot(b, tool_bar_item_at(b, e->x, e->y));
        return 1;
    }
    case EVENT_LEAVE:
        if (!b->pressState)
            set_hot(b, -1);
        // set_hot hides the tooltip only when the hot item changes and the style asks for
        // tooltips, so this call covers the other cases, such as leaving during a press.
        hide_tooltip(b);
        return 1;
    case EVENT_TIMER:
        if (static_cast<EventTimer *>(ev)->id != TIMER_TOOLTIP)
            return 0;
        show_tooltip(b);
        return 1;
    case EVENT_FOCUS:
        // A press cut short by losing focus sends no command. Items start at 0, so the point -1,
        // -1 hits none and the hover ends too.
        if (static_cast<EventFocus *>(ev)->lost && b->pressState)
            end_press(b, false, -1, -1);
        return 1;
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        if (p->action == PointerAction::MOTION) {
            if (!b->pressState)
                set_hot(b, tool_bar_item_at(b, p->x, p->y));
            return 1;
        }
        if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !b->pressState) {
            int index = tool_bar_item_at(b, p->x, p->y);
            if (index >= 0 && enabled_button(b->items[static_cast<size_t>(index)]))
                press_item(b, index, p->x);
            return 1;
        }
        if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && b->pressState) {
            end_press(b, true, p->x, p->y);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

// The tooltip names this bar as its owner and the timer is tied to it, so both must go before the
// bar does.
void bar_destroy(Widget *w) { hide_tooltip(static_cast<ToolBar *>(w)); }

ToolItem *find(ToolBar *b, int id)
{
    // Separators keep the default id 0, so without the is_button test a search for 0 could return
    // one. Of several buttons with the same id the first is found.
    for (ToolItem &it : b->items)
        if (it.id == id && is_button(it))
            return &it;
    return nullptr;
}

// Needed after any change to the items or their size: it reports the new hint, then places the
// items in the present size, in case no resize follows.
void items_changed(ToolBar *b)
{
    widget_hint_changed(b);
    bar_resized(b);
}

} // namespace

ToolBar *tool_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *b = widget_create<ToolBar>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    b->tooltipText = default_tooltip_text;
    b->eventMask |= EVENT_MASK_POINTER;
    b->onEvent = bar_event;
    b->onDraw = bar_draw;
    b->onCalcHint = bar_hint;
    b->onResized = bar_resized;
    b->onDestroy = bar_destroy;
    return b;
}

// Only the pointer is kept, so the list must outlive its use by the bar. Button sizes come from
// the images, hence the new layout.
void tool_bar_set_image_list(ToolBar *bar, const ImageList *images)
{
    bar->images = images;
    items_changed(bar);
}

void tool_bar_set_tooltip_group(ToolBar *bar, int group) { bar->tooltipGroup = group; }

void tool_bar_add_button(ToolBar *bar, int id, int icon, int tooltip_id, uint32_t flags)
{
    ToolItem it;
    it.id = id;
    it.icon = icon;
    it.tooltipId = tooltip_id;
    // The separator bit is dropped, so this call always adds something that can be found by id.
    it.flags = flags & ~TOOL_ITEM_SEPARATOR;
    bar->items.push_back(it);
    items_changed(bar);
}

void tool_bar_add_separator(ToolBar *bar)
{
    ToolItem it;
    it.flags = TOOL_ITEM_SEPARATOR;
    bar->items.push_back(it);
    items_changed(bar);
}

void tool_bar_clear(ToolBar *bar)
{
    hide_tooltip(bar);
    bar->items.clear();
    // The indices refer to the items just removed; set_hot and draw_item would otherwise use them
    // on the new ones.
    bar->hot = bar->pressed = -1;
    bar->pressState = 0;
    items_changed(bar);
}

// Changes this item alone, without a command; the rest of a radio group keeps its state, unlike on
// a press. An unknown id does nothing.
void tool_bar_set_down(ToolBar *bar, int id, bool on)
{
    if (ToolItem *it = find(bar, id)) {
        it->flags = on ? it->flags | TOOL_ITEM_DOWN : it->flags & ~TOOL_ITEM_DOWN;
        widget_redraw(bar);
    }
}

void tool_bar_set_enabled(ToolBar *bar, int id, bool on)
{
    if (ToolItem *it = find(bar, id)) {
        it->flags = on ? it->flags & ~TOOL_ITEM_DISABLED : it->flags | TOOL_ITEM_DISABLED;
        widget_redraw(bar);
    }
}

// Separators are returned too, so callers check the kind of item themselves. Right and lower edges
// are exclusive, which gives a point between two adjoining items to just one of them.
int tool_bar_item_at(const ToolBar *bar, int x, int y)
{
    for (size_t i = 0; i < bar->items.size(); i++) {
        const ToolItem &it = bar->items[i];
        if (x >= it.x && x < it.x + it.width && y >= it.y && y < it.y + it.height)
            return static_cast<int>(i);
    }
    return -1;
}
