// The menu bar of a window: opens its menus on a click or on Alt with an
// access key, and walks to the neighbouring menus with Left and Right.
#include <cctype>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/menu.h"

namespace {

// Sent by the bar to itself when an access key is pressed. The command handler also checks the
// source, so the same id from another sender is ignored.
const int BAR_OPEN_COMMAND = 0x7fff0001;

// The extra width leaves theme_px(6) on each side of the text, the offset at which bar_draw puts
// it.
int item_width(MenuBar *b, const MenuItem *it)
{
    return widget_text_width(b, it->text.c_str(), -1, true) + theme_px(12);
}

int item_x(MenuBar *b, size_t index)
{
    int x = 0;
    for (size_t i = 0; i < index; i++)
        x += item_width(b, b->menu->items[i].get());
    return x;
}

// Adds up the widths from 0 just as item_x and bar_draw do; all three must agree, or clicks and
// popups land on the wrong entry. Gives -1 to the right of the last entry.
int item_at(MenuBar *b, int px)
{
    int x = 0;
    for (size_t i = 0; i < b->menu->items.size(); i++) {
        int w = item_width(b, b->menu->items[i].get());
        if (px >= x && px < x + w)
            return static_cast<int>(i);
        x += w;
    }
    return -1;
}

void bar_destroy(Widget *w)
{
    auto *b = static_cast<MenuBar *>(w);
    // The window's pointer is cleared only if it still names this bar, so destroying an old bar
    // doesn't detach a newer one.
    if (b->window && (b->window->typeFlags & WIDGET_TYPE_MANAGED) && b->window->menuBar == b)
        b->window->menuBar = nullptr;
}

void bar_hint(Widget *w)
{
    auto *b = static_cast<MenuBar *>(w);
    // A token width is enough, because menu_bar_new adds LAYOUT_FILL_W.
    w->hintWidth = 1;
    w->hintHeight = widget_font_height(w) + theme_px(8) + ((b->style & MENU_BAR_BOTTOM_LINE) ? 1 : 0);
}

void bar_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<MenuBar *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_MENU_FACE));
    if (b->style & MENU_BAR_BOTTOM_LINE)
        pixbuf_hline(pb, 0, w->height - 1, w->width, theme_pixel(THEME_FRAME));
    int x = 0;
    for (auto &it : b->menu->items) {
        int iw = item_width(b, it.get());
        bool open = it.get() == b->openItem;
        if (open)
            pixbuf_fill_box(pb, x, 0, iw, w->height - ((b->style & MENU_BAR_BOTTOM_LINE) ? 1 : 0),
                            theme_pixel(THEME_MENU_SELECT));
        // An open entry keeps the normal text colour on its selected face, even if it is disabled.
        bool disabled = (it->flags & MENU_ITEM_DISABLED) && !open;
        widget_draw_text(w, pb, x + theme_px(6), theme_px(4), it->text.c_str(), -1,
                         theme_rgb(disabled ? THEME_MENU_TEXT_DISABLE : THEME_MENU_TEXT), true);
        x += iw;
    }
}

bool can_open(const MenuItem *it) { return menu_item_opens_submenu(it); }

// Each round shows one entry's menu and waits for the popup chain to finish. It then goes on with
// the entry the pointer moved to, sends the chosen command, or steps to a neighbour. Any other
// ending leaves the loop, after which the open mark is removed.
void open_loop(MenuBar *b, int index)
{
    size_t n = b->menu->items.size();
    while (index >= 0 && static_cast<size_t>(index) < n) {
        MenuItem *it = b->menu->items[static_cast<size_t>(index)].get();
        // The receiver may fill or change the submenu here, so whether it can open is tested only
        // afterwards.
        menu_tell_submenu_showing(b, it);
        if (!can_open(it))
            break;
        b->openItem = it;
        widget_redraw(b);
        PopupAnchor anchor {item_x(b, static_cast<size_t>(index)), 0, item_width(b, it), b->height + 1};
        MenuChainResult r;
        menu_popup_run_chain(b, 0, 0, &anchor, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_BOTTOM | POPUP_PLACE_FLIP_V,
                             it->submenu.get(), true, &r);
        // Tested before the chain's result, because bar_event ended the popup in order to switch.
        // Going back to -1 keeps the request from being used twice.
        if (b->switchTo >= 0) {
            index = b->switchTo;
            b->switchTo = -1;
            continue;
        }
        if (r.chosen) {
            widget_send_command(b->window, r.chosen->id, COMMAND_SOURCE_MENU, r.chosen->parent, 0);
            break;
        }
        if (!r.switchBar)
            break;
        int next = index;
        index = -1;
        // Looks for the nearest entry that can open, wrapping at the ends. The -1 becomes a huge
        // unsigned value, but the wrap-around and the added n cancel it: from entry 0 of 4, k = 1
        // gives (0 + 4 - 1) % 4 = 3. k stops short of n, so the current entry isn't tried again;
        // if no other can open, index stays -1 and the loop ends.
        for (size_t k = 1; k < n; k++) {
            int j = static_cast<int>((static_cast<size_t>(next) + n + static_cast<size_t>(r.switchBar) * k) % n);
            if (can_open(b->menu->items[static_cast<size_t>(j)].get())) {
                index = j;
                break;
            }
        }
    }
    b->openItem = nullptr;
    widget_redraw(b);
}

int bar_event(Widget *w, Event *ev)
{
    auto *b = static_cast<MenuBar *>(w);
    switch (ev->type) {
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        LoopFrame *f = g_app->currentLoop;
        // While one of this bar's menus is open, moving over another entry that can open switches
        // to it. This applies only if the running popup loop names this bar as its widget2.
        if (p->action == PointerAction::MOTION && b->openItem && f && f->kind == LOOP_POPUP && f->widget2 == b) {
            // item_at looks only at x, so the height is checked here to rule out positions above
            // or below the bar.
            int i = p->y >= 0 && p->y < b->height ? item_at(b, p->x) : -1;
            if (i >= 0 && b->menu->items[static_cast<size_t>(i)].get() != b->openItem &&
                can_open(b->menu->items[static_cast<size_t>(i)].get())) {
                // Records the target and then closes the popup; open_loop reads switchTo once the
                // chain returns.
                b->switchTo = i;
                popup_end(static_cast<Window *>(f->widget), POPUP_END_CLOSED);
            }
            return 1;
        }
        if (p->action != PointerAction::PRESS || (p->button != MOUSE_BUTTON_LEFT && p->button != MOUSE_BUTTON_RIGHT))
            return 0;
        int i = item_at(b, p->x);
        if (i >= 0 && can_open(b->menu->items[static_cast<size_t>(i)].get()))
            open_loop(b, i);
        return 1;
    }
    case EVENT_KEY_PRESS: {
        // Routed from the window before the focus widget sees the key.
        auto *k = static_cast<EventKey *>(ev);
        // Alt must be the only one of these modifiers held, so Ctrl+Alt combinations pass through
        // unhandled.
        if ((k->state & (MOD_SHIFT | MOD_CTRL | MOD_ALT | MOD_LOGO)) != MOD_ALT)
            return 0;
        uint32_t key = k->key;
        // Limits the key to ASCII before isalnum, which is defined only for unsigned char values
        // and EOF. Upper-casing then matches the form in which menu_access_key stores the keys.
        if (key >= 0x80 || !isalnum(static_cast<int>(key)))
            return 0;
        uint8_t ch = static_cast<uint8_t>(toupper(static_cast<int>(key)));
        for (size_t i = 0; i < b->menu->items.size(); i++) {
            MenuItem *it = b->menu->items[i].get();
            if (it->accessKey != ch)
                continue;
            // The first entry with this key decides. If it can't open, the key counts as unhandled
            // and later entries aren't tried.
            if (!can_open(it))
                return 0;
            // The entry's index travels as the command's value to the EVENT_COMMAND case below,
            // which runs open_loop.
            widget_send_command(b, BAR_OPEN_COMMAND, COMMAND_SOURCE_INTERNAL, b, static_cast<int64_t>(i));
            return 1;
        }
        return 0;
    }
    case EVENT_COMMAND: {
        auto *c = static_cast<EventCommand *>(ev);
        if (c->cmdId != BAR_OPEN_COMMAND || c->source != b)
            return 0;
        open_loop(b, static_cast<int>(c->value));
        return 1;
    }
    default: return 0;
    }
}

} // namespace

MenuBar *menu_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *b = widget_create<MenuBar>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags | LAYOUT_FILL_W, packed_margins);
    b->menu.reset(menu_new());
    b->style = style;
    // 0 is a valid entry, so "no switch" has to be set explicitly.
    b->switchTo = -1;
    b->eventMask |= EVENT_MASK_POINTER;
    b->onDestroy = bar_destroy;
    b->onEvent = bar_event;
    b->onDraw = bar_draw;
    b->onCalcHint = bar_hint;
    // Only a managed window has its menuBar set; bar_destroy makes the same test before clearing
    // it.
    if (b->window && (b->window->typeFlags & WIDGET_TYPE_MANAGED))
        b->window->menuBar = b;
    return b;
}

// The bar keeps ownership: callers fill the menu through this pointer but must not free it.
Menu *menu_bar_get_menu(MenuBar *bar) { return bar->menu.get(); }
