// The environment settings dialog: the page action of each pointer input,
// the external tools and the shortcut keys of the commands, on three pages.
// It edits copies and changes the live settings only on OK.
#pragma once

struct Window;

// The dialog's pages, in the order of its page list.
enum : int {
    ENV_PAGE_BUTTONS = 0,
    ENV_PAGE_TOOLS = 1,
    ENV_PAGE_KEYS = 2,
    ENV_PAGE_COUNT = 3,
};

// Runs the dialog over parent. On OK the settings are put back into
// readerState and the result holds ENV_KEYS_CHANGED when a key differs and
// ENV_TOOLS_CHANGED when a tool was added, edited or deleted; Cancel changes
// nothing and gives 0.
int askEnvSettings(Window *parent);

// After the dialog: the key texts of the menu items when the keys changed,
// the accelerators when the keys or the tools did, and the tools submenu
// when the tools did.
void rebuildAfterEnvSettings(int result);

// The command: the dialog over the main window, then the rebuild.
void runEnvSettings();
