// Command ids of the main window and the main menu description table.
#pragma once

#include <cstdint>

enum Command : int32_t {
    CMD_MENU_FILE = 1,
    CMD_MENU_PAGE = 2,
    CMD_MENU_TOOLS = 3,
    CMD_MENU_VIEW = 4,
    CMD_MENU_OTHER = 5,

    CMD_OPEN = 1000,
    CMD_NEXT_FILE = 1001,
    CMD_PREV_FILE = 1002,
    CMD_RELOAD = 1003,
    CMD_RECENT_MENU = 1004,
    CMD_QUIT = 1005,

    CMD_NEXT_PAGE = 1100,
    CMD_PREV_PAGE = 1101,
    CMD_FIRST_PAGE = 1102,
    CMD_LAST_PAGE = 1103,
    CMD_GOTO_PAGE = 1104,
    CMD_GOTO_LINE = 1105,
    CMD_HEADINGS = 1106,
    CMD_ADD_GLOBAL_BOOKMARK = 1107,
    CMD_ADD_LOCAL_BOOKMARK = 1108,
    CMD_FIND = 1109,
    // The same turns as 1100 and 1101 on more keys (Space, BackSpace,
    // PageDown, PageUp by default), each rebindable on its own.
    CMD_NEXT_PAGE_SECOND = 1110,
    CMD_PREV_PAGE_SECOND = 1111,
    CMD_NEXT_PAGE_THIRD = 1112,
    CMD_PREV_PAGE_THIRD = 1113,

    CMD_STYLE_MENU = 1200,
    CMD_BOOKMARK_WINDOW = 1201,
    CMD_TOOLBAR = 1202,
    CMD_PAGE_INFO = 1203,
    CMD_FULL_SCREEN = 1204,
    CMD_LEAVE_FULL_SCREEN = 1205,
    CMD_ZOOM_IN = 1206,
    CMD_ZOOM_OUT = 1207,
    CMD_ZOOM_RESET = 1208,

    CMD_STYLE_SETTINGS = 1300,
    CMD_ENV_SETTINGS = 1301,
    CMD_ABOUT = 1302,

    CMD_RECENT_FIRST = 10000,
    CMD_STYLE_FIRST = 11000,
    CMD_TOOL_FIRST = 12000,

    // Commands of fixed keys, not in the menu.
    CMD_FIND_NEXT = 13000,
    CMD_FIND_PREVIOUS = 13001,
    CMD_COPY = 13002,
};

constexpr int MAX_STYLE_ITEMS = 50;

// Translation group of the menu texts.
constexpr int TR_GROUP_MENU = 1000;

// The main menu: items, separators and submenu marks (see shortcut_keys.h).
extern const uint16_t MAIN_MENU_TABLE[];

// Commands whose window or dialog does not exist yet: their menu items are
// disabled.
bool commandUnavailable(int32_t command);
