/*
 * Holds the main menu as a flat list of ids and says which commands are switched off.
 * buildMainMenuBar reads both, and runCommand asks commandUnavailable again before acting.
 */
#include "reader/core/shortcut_keys.h"
#include "reader/ui/commands.h"

// MENU_SUB_BEGIN opens a submenu for the entry before it and needs its MENU_SUB_END; MENU_END
// stops the reading loop. The recent, style and tools entries have no nested list, as their
// submenus are attached at run time.
const uint16_t MAIN_MENU_TABLE[] = {
    CMD_MENU_FILE,
    MENU_SUB_BEGIN,
    CMD_OPEN,
    CMD_NEXT_FILE,
    CMD_PREV_FILE,
    MENU_SEPARATOR,
    CMD_RELOAD,
    MENU_SEPARATOR,
    CMD_RECENT_MENU,
    MENU_SEPARATOR,
    CMD_QUIT,
    MENU_SUB_END,
    CMD_MENU_PAGE,
    MENU_SUB_BEGIN,
    CMD_NEXT_PAGE,
    CMD_PREV_PAGE,
    MENU_SEPARATOR,
    CMD_FIRST_PAGE,
    CMD_LAST_PAGE,
    MENU_SEPARATOR,
    CMD_GOTO_PAGE,
    CMD_GOTO_LINE,
    MENU_SEPARATOR,
    CMD_HEADINGS,
    CMD_FIND,
    MENU_SEPARATOR,
    CMD_ADD_GLOBAL_BOOKMARK,
    CMD_ADD_LOCAL_BOOKMARK,
    MENU_SUB_END,
    CMD_MENU_TOOLS,
    CMD_MENU_VIEW,
    MENU_SUB_BEGIN,
    CMD_STYLE_MENU,
    MENU_SEPARATOR,
    MENU_CHECK | CMD_BOOKMARK_WINDOW,
    MENU_CHECK | CMD_TOOLBAR,
    MENU_CHECK | CMD_PAGE_INFO,
    MENU_SUB_END,
    CMD_MENU_OTHER,
    MENU_SUB_BEGIN,
    CMD_STYLE_SETTINGS,
    CMD_ENV_SETTINGS,
    MENU_SEPARATOR,
    CMD_ABOUT,
    MENU_SUB_END,
    MENU_END,
};

bool commandUnavailable(int32_t command)
{
    switch (command) {
    case CMD_MENU_TOOLS: // the external tools come with their own module
    case CMD_OPEN:
    case CMD_GOTO_PAGE:
    case CMD_GOTO_LINE:
    case CMD_STYLE_SETTINGS:
    case CMD_ENV_SETTINGS:
    case CMD_ABOUT: return true;
    default: return false;
    }
}
