// Items of the main window's menu by command id, wherever they sit.
#pragma once

#include <cstdint>

struct Menu;

// The menu that holds the item with that id (searching submenus), or none.
Menu *menuOwning(int32_t id);
void menuSetEnabled(int32_t id, bool on);
void menuSetChecked(int32_t id, bool on);
bool menuIsChecked(int32_t id);
void menuSetShortcut(int32_t id, uint32_t key);
// The text of the item, or none.
const char *menuItemText(int32_t id);
