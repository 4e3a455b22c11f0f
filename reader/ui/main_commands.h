// The main window's command handler, the accelerator registration and the
// key texts on the menu items.
#pragma once

#include <cstdint>

struct MainWindow;

// Runs a command of the main menu, an accelerator or a numbered submenu
// item; unknown ids and commands whose dialog does not exist are ignored.
void runCommand(int32_t command);

// Empties the window's accelerator table and adds every shortcut key of the
// table and every tool key.
void registerAccelerators(MainWindow *win);
// Shows the key of every table entry beside its menu item.
void showShortcutTexts();

// Ends the main loop, or, while a layout runs, as soon as it is done.
void requestQuit();
// Whether a quit was asked for while a layout ran; clears the request.
bool takePendingQuit();

// Reopens recent file index in its encoding at its line.
void openRecentFile(int index);
