// Menu data (items with access keys, shortcut texts, check and radio items,
// submenus), the menu popup and the menu bar.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/backend/loop.h"
#include "toolkit/widgets/widget_tree.h"

enum : uint32_t {
    MENU_ITEM_OWN_TEXT = 0x01,
    MENU_ITEM_SEPARATOR = 0x02,
    MENU_ITEM_DISABLED = 0x04,
    MENU_ITEM_CHECK = 0x08,
    MENU_ITEM_RADIO = 0x10,
    MENU_ITEM_CHECKED = 0x20,
};

// Placement flag of menu_popup: also send the command event.
enum : uint32_t { MENU_POPUP_SEND_COMMAND = 0x10000 };

struct Menu;

struct MenuItem {
    int id;
    uint32_t flags;
    uint32_t shortcut;
    std::string shortcutText;
    std::string text;
    std::unique_ptr<Menu> submenu;
    int64_t param;
    Menu *parent;
    int textWidth, shortcutWidth, height; // -1 until measured
    uint8_t accessKey;
};

struct Menu {
    std::vector<std::unique_ptr<MenuItem>> items;
    MenuItem *owner;
};

// Description array values.
enum : uint16_t {
    MENU_DESC_END = 0xffff,
    MENU_DESC_SEPARATOR = 0xfffe,
    MENU_DESC_SUB = 0xfffd,
    MENU_DESC_SUB_END = 0xfffc,
};

Menu *menu_new();
void menu_free(Menu *m);
// The access key of a text: the character after the first "&" that is
// followed by a letter or digit, upper-cased; 0 when none.
uint8_t menu_access_key(const char *text);
MenuItem *menu_add_item(Menu *m, int id, const char *text, uint32_t shortcut, uint32_t flags, int64_t param);
MenuItem *menu_add_separator(Menu *m);
Menu *menu_add_submenu(Menu *m, int id, const char *text);
void menu_build(Menu *m, const uint16_t *desc, bool radio_ids);
bool menu_set_submenu(Menu *m, int item_id, Menu *sub);
Menu *menu_get_submenu(Menu *m, int item_id);
void menu_set_checked(Menu *m, int item_id, bool on);
void menu_set_enabled(Menu *m, int item_id, bool on);
void menu_set_shortcut(Menu *m, int item_id, uint32_t key_code);
MenuItem *menu_find_by_id(Menu *m, int id);
// Check a radio item and uncheck the others of its run (between
// separators); flip a check item.
void menu_item_apply_choice(MenuItem *it);
bool menu_item_opens_submenu(const MenuItem *it);

// Show the menu as a popup chain and return the chosen item or none.
MenuItem *menu_popup(Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement, Menu *menu,
                     Widget *target);

// For a menu popup taller than its window: the scroll offset and its
// largest value; false for other windows and menus that fit.
bool menu_popup_scroll_state(Window *popup, int *offset, int *max_offset);

// The notification the receiver of a menu owner's notifications gets,
// synchronously, before a submenu (or a menu-bar entry's menu) shows, so
// that it may update the items: parameter 1 = the submenu as a pointer
// value, parameter 2 = the item id.
enum : int { NOTIFY_SUBMENU_SHOWING = 100 };
void menu_tell_submenu_showing(Widget *owner, MenuItem *item);

// Menu bar style.
enum : uint32_t {
    MENU_BAR_BOTTOM_LINE = 0x01, // a frame-coloured line under the bar
};

// Menu bar.
struct MenuBar : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_MENU_BAR;
    std::unique_ptr<Menu> menu;
    uint32_t style; // MENU_BAR_*
    MenuItem *openItem;
    int switchTo; // entry the pointer moved to while a menu was open, or -1
};

MenuBar *menu_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
Menu *menu_bar_get_menu(MenuBar *bar);

// Shared between the menu bar and the popup chain.
struct MenuChainResult {
    MenuItem *chosen;
    int switchBar; // -1 previous, +1 next menu-bar entry, 0 none
};
MenuItem *menu_popup_run_chain(Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement, Menu *menu,
                               bool from_bar, MenuChainResult *result);
