/*
 * Finds a menu item by command id from the main window's bar and reads or changes it through the
 * menu that owns it. Without a window, a bar or a matching item, setters do nothing and queries
 * give false or null.
 */
#include "reader/ui/menu_access.h"

#include "reader/ui/main_window.h"
#include "toolkit/widgets/menu.h"

namespace {

MenuItem *itemOf(int32_t id)
{
    MainWindow *win = mainWindow();
    if (!win || !win->menuBar)
        return nullptr;
    return menu_find_by_id(menu_bar_get_menu(win->menuBar), id);
}

} // namespace

Menu *menuOwning(int32_t id)
{
    MenuItem *it = itemOf(id);
    return it ? it->parent : nullptr;
}

void menuSetEnabled(int32_t id, bool on)
{
    if (Menu *m = menuOwning(id))
        menu_set_enabled(m, id, on);
}

void menuSetChecked(int32_t id, bool on)
{
    if (Menu *m = menuOwning(id))
        menu_set_checked(m, id, on);
}

bool menuIsChecked(int32_t id)
{
    const MenuItem *it = itemOf(id);
    return it && (it->flags & MENU_ITEM_CHECKED);
}

void menuSetShortcut(int32_t id, uint32_t key)
{
    if (Menu *m = menuOwning(id))
        menu_set_shortcut(m, id, key);
}

const char *menuItemText(int32_t id)
{
    const MenuItem *it = itemOf(id);
    // The text belongs to the item, so a caller that rebuilds the menu must copy it first.
    return it ? it->text.c_str() : nullptr;
}
