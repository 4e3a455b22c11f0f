/*
 * Builds the menu bar from MAIN_MENU_TABLE and fills the submenus whose items are known only at
 * run time. buildMainMenuBar has to come first, as it creates the recent and style menus that the
 * other builders clear and refill. Items are numbered from a first id upwards, and runCommand
 * subtracts that id to get the index back.
 */
#include "reader/ui/main_window.h"

#include <memory>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/style.h"
#include "reader/ui/commands.h"
#include "reader/ui/menu_access.h"
#include "reader/ui/recent_files.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/widgets/menu.h"

namespace {

// Lets unique_ptr close the style file on each way out of buildStyleMenu; a null reader is never
// passed to it.
struct IniFree {
    void operator()(IniReader *ini) const { ini_free(ini); }
};

} // namespace

void buildMainMenuBar(MainWindow *win)
{
    win->menuBar = menu_bar_new(win, 0, LAYOUT_FILL_W, 0, MENU_BAR_BOTTOM_LINE);
    if (!win->menuBar)
        return;
    Menu *root = menu_bar_get_menu(win->menuBar);
    tr_set_group(TR_GROUP_MENU);
    menu_build(root, MAIN_MENU_TABLE, false);
    // Entries from MENU_CONTROL_MIN up are not commands. The mask keeps the low 14 bits, so flag
    // bits above them stay out of the id: 0x4005 would give 5.
    for (const uint16_t *v = MAIN_MENU_TABLE; *v != MENU_END; v++)
        if (*v < MENU_CONTROL_MIN && commandUnavailable(*v & 0x3FFF))
            menuSetEnabled(*v & 0x3FFF, false);
    win->viewMenu = menu_get_submenu(root, CMD_MENU_VIEW);
    // The recent and style entries sit inside submenus, so their owner is looked up; the tools
    // entry is at the top level and root owns it.
    win->recentMenu = menu_new();
    if (Menu *parent = menuOwning(CMD_RECENT_MENU))
        menu_set_submenu(parent, CMD_RECENT_MENU, win->recentMenu);
    win->styleMenu = menu_new();
    if (Menu *parent = menuOwning(CMD_STYLE_MENU))
        menu_set_submenu(parent, CMD_STYLE_MENU, win->styleMenu);
    win->toolsMenu = menu_new();
    menu_set_submenu(root, CMD_MENU_TOOLS, win->toolsMenu);
}

void setViewChecks()
{
    const ReaderState *rs = readerState;
    if (!rs)
        return;
    menuSetChecked(CMD_BOOKMARK_WINDOW, rs->viewFlags & VIEW_BOOKMARK_WINDOW);
    menuSetChecked(CMD_TOOLBAR, rs->viewFlags & VIEW_PAGE_TOOLBAR);
    menuSetChecked(CMD_PAGE_INFO, rs->viewFlags & VIEW_PAGE_INFO);
}

void buildRecentMenu()
{
    MainWindow *win = mainWindow();
    if (!win || !win->recentMenu)
        return;
    win->recentMenu->items.clear();
    const int n = recentFileCount();
    for (int i = 0; i < n; i++)
        menu_add_item(win->recentMenu, CMD_RECENT_FIRST + i, recentMenuText(i).c_str(), 0, 0, 0);
}

void buildStyleMenu()
{
    MainWindow *win = mainWindow();
    const ReaderState *rs = readerState;
    if (!win || !win->styleMenu || !rs || !rs->style)
        return;
    win->styleMenu->items.clear();
    int count = 0;
    std::unique_ptr<IniReader, IniFree> ini(stylesOpenRead(app_get_config_dir(), &count));
    int added = 0;
    // Item i stands for group i, and the first missing group or name ends the list. The limit
    // MAX_STYLE_ITEMS matches the id range that runCommand accepts.
    for (int i = 0; ini && i < count && i < MAX_STYLE_ITEMS; i++) {
        if (!ini_select_group_number(ini.get(), i))
            break;
        const char *name = ini_get_raw(ini.get(), "name", nullptr);
        if (!name)
            break;
        const bool current = rs->style->name == name;
        menu_add_item(win->styleMenu, CMD_STYLE_FIRST + i, name, 0,
                      MENU_ITEM_RADIO | (current ? uint32_t(MENU_ITEM_CHECKED) : 0u), 0);
        added++;
    }
    // With no style read, the menu still shows the current one, checked, rather than being empty.
    if (added == 0)
        menu_add_item(win->styleMenu, CMD_STYLE_FIRST, rs->style->name.c_str(), 0, MENU_ITEM_RADIO | MENU_ITEM_CHECKED,
                      0);
}
