// Text ids of the environment dialog and the tool dialog (their translation
// group) and the widget ids both dialogs report with.
#pragma once

#include "toolkit/backend/tr_access.h"

constexpr int TR_GROUP_ENV = 5;

enum : int {
    TR_ENV_TITLE = 0,
    TR_ENV_PAGE_BUTTONS = 1,
    TR_ENV_PAGE_TOOLS = 2,
    TR_ENV_PAGE_KEYS = 3,
    TR_ENV_ACTIONS = 100, // the three action names, tab-separated
    TR_ENV_LEFT_BUTTON = 101,
    // 102-106: right button, wheel up, wheel down, scroll left, scroll right
    TR_ENV_TOOL_ADD = 200,
    TR_ENV_TOOL_DELETE = 201,
    TR_ENV_TOOL_EDIT = 202,
    TR_TOOL_TITLE = 220,
    TR_TOOL_NAME = 221,
    TR_TOOL_COMMAND = 222,
    TR_TOOL_KEY = 223,
    TR_TOOL_HELP = 224,
    TR_ENV_KEY_TAKEN = 225, // "%s" is the command or tool that keeps the key
    TR_ENV_CLEAR_KEY = 300,
    TR_ENV_CLEAR_ALL = 301,
};

// Widget ids; 1 and 2 are OK and Cancel.
enum : int {
    ENV_PAGE_LIST = 10,
    ENV_BUTTON_LIST = 11,
    ENV_TOOL_LIST = 12,
    ENV_KEY_LIST = 13,
    ENV_CLEAR_KEY = 100,
    ENV_CLEAR_ALL = 101,
    ENV_TOOL_ADD = 200,
    ENV_TOOL_DELETE = 201,
    ENV_TOOL_EDIT = 202,

    TOOL_NAME_FIELD = 10,
    TOOL_COMMAND_FIELD = 11,
    TOOL_KEY_FIELD = 12,
    TOOL_CLEAR_KEY = 100,
};

// A text of the group; empty when the table has none.
inline const char *envText(int id)
{
    const char *t = tr_group_text(TR_GROUP_ENV, id);
    return t ? t : "";
}
