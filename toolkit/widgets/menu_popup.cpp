// The menu popup window: one window per open menu of a chain that runs in
// one popup loop; keys go to the innermost popup.
#include <algorithm>
#include <cctype>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/menu.h"

namespace {

const int SUBMENU_DELAY_MS = 200;
const int TIMER_SUBMENU = 1;
const int TIMER_SCROLL = 2;
const int SCROLL_MS = 60;
const int SCROLL_STEP = 20;
// Height of the scroll bands, designed at 96 dpi.
int band() { return theme_px(16); }
// A length inside a mark picture, as drawn.
int mark(int designed) { return designed * theme_picture_factor(); }

struct MenuPopup;

struct MenuChain {
    MenuChainResult *result;
    bool fromBar;
    Widget *owner;
    MenuPopup *root;
};

struct MenuPopup : Window {
    Menu *menu;
    int selected; // -1 none
    MenuPopup *child;
    MenuPopup *parentPopup;
    MenuChain *chain;
    int contentHeight; // sum of the item heights
    int scroll;        // offset of the items in a menu taller than its window
    int scrollDir;     // direction of the held arrow band
};

bool scrollable(const MenuPopup *p) { return p->contentHeight + 2 > p->height; }
int items_top(const MenuPopup *p) { return scrollable(p) ? 1 + band() : 1; }
int items_bottom(const MenuPopup *p) { return scrollable(p) ? p->height - 1 - band() : p->height - 1; }
int max_scroll(const MenuPopup *p) { return std::max(0, p->contentHeight - (items_bottom(p) - items_top(p))); }

bool selectable(const MenuItem *it) { return !(it->flags & (MENU_ITEM_SEPARATOR | MENU_ITEM_DISABLED)); }

void measure(MenuPopup *p)
{
    int fh = widget_font_height(p);
    for (auto &it : p->menu->items) {
        if (it->flags & MENU_ITEM_SEPARATOR) {
            it->textWidth = 1;
            it->shortcutWidth = 0;
            it->height = theme_px(5);
            continue;
        }
        it->textWidth = widget_text_width(p, it->text.c_str(), -1, true);
        it->shortcutWidth = widget_text_width(p, it->shortcutText.c_str(), -1);
        it->height = std::max(theme_px(15), fh + theme_px(6));
    }
}

void content_size(MenuPopup *p, int *w, int *h)
{
    int cw = 0, ch = 0;
    for (auto &it : p->menu->items) {
        int iw = it->shortcutWidth > 0 ? it->textWidth + it->shortcutWidth + theme_px(11) : it->textWidth;
        cw = std::max(cw, iw + theme_px(36));
        ch += it->height;
    }
    *w = cw + 2;
    *h = ch + 2;
}

int item_top(const MenuPopup *p, int index)
{
    int y = items_top(p) - p->scroll;
    for (int i = 0; i < index; i++)
        y += p->menu->items[static_cast<size_t>(i)]->height;
    return y;
}

int item_at(const MenuPopup *p, int x, int y)
{
    if (x < 1 || x >= p->width - 1 || y < items_top(p) || y >= items_bottom(p))
        return -1;
    int top = items_top(p) - p->scroll;
    for (size_t i = 0; i < p->menu->items.size(); i++) {
        const MenuItem *it = p->menu->items[i].get();
        if (y >= top && y < top + it->height)
            return (it->flags & MENU_ITEM_SEPARATOR) ? -1 : static_cast<int>(i);
        top += it->height;
    }
    return -1;
}

void scroll_to(MenuPopup *p, int offset)
{
    offset = std::clamp(offset, 0, max_scroll(p));
    if (offset == p->scroll)
        return;
    p->scroll = offset;
    widget_redraw(p);
}

void make_visible(MenuPopup *p, int index)
{
    if (!scrollable(p) || index < 0)
        return;
    int top = item_top(p, index), h = p->menu->items[static_cast<size_t>(index)]->height;
    if (top < items_top(p))
        scroll_to(p, p->scroll - (items_top(p) - top));
    else if (top + h > items_bottom(p))
        scroll_to(p, p->scroll + (top + h - items_bottom(p)));
}

void popup_draw(Widget *w, PixBuf *pb)
{
    auto *p = static_cast<MenuPopup *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_MENU_FACE));
    pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_MENU_FRAME));
    bool clipped = false;
    if (scrollable(p)) {
        uint32_t on = theme_pixel(THEME_MENU_TEXT), off = theme_pixel(THEME_MENU_TEXT_DISABLE);
        pixbuf_draw_arrow(pb, w->width / 2 - mark(4), 1 + (band() - mark(5)) / 2, ARROW_UP, 5,
                          p->scroll > 0 ? on : off);
        pixbuf_draw_arrow(pb, w->width / 2 - mark(4), items_bottom(p) + (band() - mark(5)) / 2, ARROW_DOWN, 5,
                          p->scroll < max_scroll(p) ? on : off);
        clipped = pixbuf_set_clip(pb, 1, items_top(p), w->width - 2, items_bottom(p) - items_top(p));
        if (!clipped)
            return;
    }
    int y = items_top(p) - p->scroll;
    int fh = widget_font_height(w);
    for (size_t i = 0; i < p->menu->items.size(); i++) {
        const MenuItem *it = p->menu->items[i].get();
        if (it->flags & MENU_ITEM_SEPARATOR) {
            pixbuf_fill_box(pb, theme_px(2), y + it->height / 2, w->width - 2 * theme_px(2), theme_px(1),
                            theme_pixel(THEME_MENU_SEP));
            y += it->height;
            continue;
        }
        bool sel = static_cast<int>(i) == p->selected && selectable(it);
        bool disabled = it->flags & MENU_ITEM_DISABLED;
        if (sel)
            pixbuf_fill_box(pb, 1, y, w->width - 2, it->height, theme_pixel(THEME_MENU_SELECT));
        uint32_t text = theme_pixel(disabled ? THEME_MENU_TEXT_DISABLE : THEME_MENU_TEXT);
        if (it->flags & MENU_ITEM_CHECKED) {
            if (it->flags & MENU_ITEM_RADIO)
                pixbuf_draw_menu_dot(pb, theme_px(7), y + (it->height - mark(5)) / 2, text);
            else
                pixbuf_draw_menu_check(pb, theme_px(6), y + (it->height - mark(7)) / 2, text);
        }
        if (menu_item_opens_submenu(it))
            pixbuf_draw_arrow(pb, w->width - theme_px(12), y + (it->height - mark(7)) / 2, ARROW_RIGHT, 4, text);
        int ty = y + (it->height - fh) / 2;
        uint32_t rgb = theme_rgb(disabled ? THEME_MENU_TEXT_DISABLE : THEME_MENU_TEXT);
        widget_draw_text(w, pb, theme_px(19), ty, it->text.c_str(), -1, rgb, true);
        if (!it->shortcutText.empty())
            widget_draw_text(w, pb, w->width - theme_px(19) - it->shortcutWidth, ty, it->shortcutText.c_str(), -1,
                             sel ? rgb : theme_rgb(THEME_MENU_TEXT_SHORTCUT));
        y += it->height;
    }
    if (clipped)
        pixbuf_reset_clip(pb);
}

void close_child(MenuPopup *p)
{
    if (!p->child)
        return;
    close_child(p->child);
    widget_destroy(p->child);
    p->child = nullptr;
}

MenuPopup *innermost(MenuPopup *p)
{
    while (p->child)
        p = p->child;
    return p;
}

void end_chain(MenuPopup *p) { popup_end(p->chain->root, POPUP_END_CLOSED); }

int popup_event(Widget *w, Event *ev);

MenuPopup *create_popup(Menu *menu, MenuChain *chain, Font *font)
{
    auto *p = popup_create<MenuPopup>(0);
    if (!p)
        return nullptr;
    p->menu = menu;
    p->selected = -1;
    p->chain = chain;
    p->font = font;
    p->onDraw = popup_draw;
    p->onEvent = popup_event;
    p->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_KEY;
    measure(p);
    for (auto &it : menu->items)
        p->contentHeight += it->height;
    return p;
}

void open_submenu(MenuPopup *p, bool enter)
{
    timer_remove(p, TIMER_SUBMENU);
    if (p->selected < 0 || p->child)
        return;
    MenuItem *it = p->menu->items[static_cast<size_t>(p->selected)].get();
    if (!menu_item_opens_submenu(it))
        return;
    menu_tell_submenu_showing(p->chain->owner, it);
    if (p->selected < 0 || p->menu->items[static_cast<size_t>(p->selected)].get() != it || !menu_item_opens_submenu(it))
        return; // the handler changed the menu
    MenuPopup *c = create_popup(it->submenu.get(), p->chain, p->font);
    if (!c)
        return;
    c->parentPopup = p;
    c->owner = p;
    p->child = c;
    int w, h;
    content_size(c, &w, &h);
    g_app->ops.popup_show(c, p->width - 4, item_top(p, p->selected) - 2, w, h, nullptr,
                          POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP | POPUP_PLACE_FLIP_H);
    if (enter) {
        for (size_t i = 0; i < c->menu->items.size(); i++)
            if (selectable(c->menu->items[i].get())) {
                c->selected = static_cast<int>(i);
                break;
            }
        widget_redraw(c);
    }
}

void select_item(MenuPopup *p, int index, bool by_key, bool by_access)
{
    if (index == p->selected && !by_access) {
        return;
    }
    close_child(p);
    timer_remove(p, TIMER_SUBMENU);
    p->selected = index;
    widget_redraw(p);
    if (index < 0)
        return;
    if (by_key)
        make_visible(p, index);
    MenuItem *it = p->menu->items[static_cast<size_t>(index)].get();
    if (!menu_item_opens_submenu(it))
        return;
    if (by_access)
        open_submenu(p, true);
    else if (!by_key)
        timer_add(p, TIMER_SUBMENU, SUBMENU_DELAY_MS, nullptr);
}

void choose(MenuPopup *p, MenuItem *it)
{
    menu_item_apply_choice(it);
    p->chain->result->chosen = it;
    end_chain(p);
}

int step_selectable(MenuPopup *p, int from, int dir)
{
    int n = static_cast<int>(p->menu->items.size());
    if (n == 0)
        return -1;
    int i = from;
    for (int k = 0; k < n; k++) {
        i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
        if (selectable(p->menu->items[static_cast<size_t>(i)].get()))
            return i;
    }
    return -1;
}

void key_press(MenuPopup *p, EventKey *k)
{
    uint32_t key = k->key;
    MenuChain *chain = p->chain;
    switch (key) {
    case KEYSYM_ESCAPE: end_chain(p); return;
    case KEYSYM_UP:
    case 0xff97:
    case KEYSYM_DOWN:
    case 0xff99: {
        int dir = (key == KEYSYM_UP || key == 0xff97) ? -1 : 1;
        int i = step_selectable(p, p->selected, dir);
        if (i >= 0)
            select_item(p, i, true, false);
        return;
    }
    case 0xff50:
    case 0xff95:
    case 0xff57:
    case 0xff9c: {
        bool home = key == 0xff50 || key == 0xff95;
        int i = step_selectable(p, -1, home ? 1 : -1);
        if (i >= 0)
            select_item(p, i, true, false);
        return;
    }
    case KEYSYM_RIGHT:
    case 0xff98:
        if (p->selected >= 0 && menu_item_opens_submenu(p->menu->items[static_cast<size_t>(p->selected)].get())) {
            if (!p->child)
                open_submenu(p, true);
            else if (p->child->selected < 0) {
                p->child->selected = step_selectable(p->child, -1, 1);
                widget_redraw(p->child);
            }
            return;
        }
        if (chain->fromBar) {
            chain->result->switchBar = 1;
            end_chain(p);
        }
        return;
    case KEYSYM_LEFT:
    case 0xff96:
        if (p->parentPopup) {
            close_child(p->parentPopup);
            return;
        }
        if (chain->fromBar) {
            chain->result->switchBar = -1;
            end_chain(p);
        }
        return;
    case 0x20:
    case 0xff80:
    case KEYSYM_RETURN:
    case KEYSYM_KP_ENTER:
        if (p->selected >= 0) {
            MenuItem *it = p->menu->items[static_cast<size_t>(p->selected)].get();
            if (selectable(it) && !menu_item_opens_submenu(it))
                choose(p, it);
        }
        return;
    default: break;
    }
    if (key < 0x80 && isalnum(static_cast<int>(key))) {
        uint8_t ch = static_cast<uint8_t>(toupper(static_cast<int>(key)));
        for (size_t i = 0; i < p->menu->items.size(); i++) {
            MenuItem *it = p->menu->items[i].get();
            if (it->accessKey != ch || (it->flags & MENU_ITEM_SEPARATOR))
                continue;
            if (menu_item_opens_submenu(it))
                select_item(p, static_cast<int>(i), true, true);
            else if (selectable(it))
                choose(p, it);
            return;
        }
    }
}

int popup_event(Widget *w, Event *ev)
{
    auto *p = static_cast<MenuPopup *>(w);
    switch (ev->type) {
    case EVENT_KEY_PRESS: key_press(innermost(p), static_cast<EventKey *>(ev)); return 1;
    case EVENT_FOCUS:
        if (static_cast<EventFocus *>(ev)->lost && w == p->chain->root)
            end_chain(p);
        return 1;
    case EVENT_TIMER:
        if (static_cast<EventTimer *>(ev)->id == TIMER_SUBMENU)
            open_submenu(p, false);
        else if (static_cast<EventTimer *>(ev)->id == TIMER_SCROLL) {
            scroll_to(p, p->scroll + p->scrollDir * SCROLL_STEP);
            if (p->scroll == 0 || p->scroll == max_scroll(p))
                timer_remove(p, TIMER_SCROLL);
        }
        return 1;
    case EVENT_ENTER:
    case EVENT_POINTER: {
        int x, y;
        if (ev->type == EVENT_ENTER) {
            x = static_cast<EventEnter *>(ev)->x;
            y = static_cast<EventEnter *>(ev)->y;
        } else {
            auto *pe = static_cast<EventPointer *>(ev);
            x = pe->x;
            y = pe->y;
            if (pointer_is_press(pe, MOUSE_BUTTON_LEFT) && scrollable(p) &&
                (y < items_top(p) || y >= items_bottom(p))) {
                p->scrollDir = y < items_top(p) ? -1 : 1;
                timer_add(p, TIMER_SCROLL, SCROLL_MS, nullptr);
                return 1;
            }
            if (pointer_is_release(pe, MOUSE_BUTTON_LEFT) && timer_remove(p, TIMER_SCROLL))
                return 1;
            if (pointer_is_release(pe, MOUSE_BUTTON_LEFT)) {
                int i = item_at(p, x, y);
                if (i >= 0) {
                    MenuItem *it = p->menu->items[static_cast<size_t>(i)].get();
                    if (selectable(it) && !menu_item_opens_submenu(it))
                        choose(p, it);
                }
                return 1;
            }
            if (pe->action != PointerAction::MOTION)
                return 1;
        }
        int i = item_at(p, x, y);
        if (i < 0 && p->child)
            return 1;
        if (p->parentPopup && p->parentPopup->selected >= 0)
            timer_remove(p->parentPopup, TIMER_SUBMENU);
        select_item(p, i, false, false);
        return 1;
    }
    case EVENT_LEAVE:
        if (!p->child)
            select_item(p, -1, false, false);
        return 1;
    default: return 0;
    }
}

} // namespace

void menu_tell_submenu_showing(Widget *owner, MenuItem *item)
{
    Widget *to = owner ? widget_notify_receiver(owner, nullptr) : nullptr;
    if (!to || !to->onEvent)
        return;
    EventNotify ev {};
    ev.type = EVENT_NOTIFY;
    ev.target = to;
    ev.sender = owner;
    ev.senderId = owner->id;
    ev.notifyType = NOTIFY_SUBMENU_SHOWING;
    ev.param1 = reinterpret_cast<intptr_t>(item->submenu.get());
    ev.param2 = item->id;
    to->onEvent(to, &ev);
}

MenuItem *menu_popup_run_chain(Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement, Menu *menu,
                               bool from_bar, MenuChainResult *result)
{
    result->chosen = nullptr;
    result->switchBar = 0;
    if (!menu || menu->items.empty())
        return nullptr;
    MenuChain chain {result, from_bar, owner, nullptr};
    MenuPopup *p = create_popup(menu, &chain, owner ? widget_get_font(owner) : nullptr);
    if (!p)
        return nullptr;
    chain.root = p;
    int w, h;
    content_size(p, &w, &h);
    // popup_run with the menu bar as the loop's second widget, so that it
    // sees the pointer move over its other entries.
    p->owner = owner;
    App *app = g_app;
    app->ops.popup_show(p, x, y, w, h, anchor, placement & 0xffff);
    if (p->stateFlags & WIDGET_STATE_VISIBLE) {
        LoopFrame frame {app->currentLoop, p, from_bar ? owner : nullptr, LOOP_POPUP, 1};
        app->currentLoop = &frame;
        app->loopDepth++;
        app->ops.run_loop(&frame, true);
        app->currentLoop = frame.previous;
        app->loopDepth--;
    }
    close_child(p);
    widget_destroy(p);
    return result->chosen;
}

MenuItem *menu_popup(Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement, Menu *menu,
                     Widget *target)
{
    MenuChainResult r;
    MenuItem *it = menu_popup_run_chain(owner, x, y, anchor, placement, menu, false, &r);
    if (it && target && (placement & MENU_POPUP_SEND_COMMAND))
        widget_send_command(target, it->id, COMMAND_SOURCE_MENU, it->parent, 0);
    return it;
}

bool menu_popup_scroll_state(Window *popup, int *offset, int *max_offset)
{
    auto *p = static_cast<MenuPopup *>(popup);
    if (popup->onEvent != popup_event || !scrollable(p))
        return false;
    *offset = p->scroll;
    *max_offset = max_scroll(p);
    return true;
}
