// The tools menu of the main window and running a tool on the open
// document. The tools are the used slots of readerState->tools.
#pragma once

#include <cstdint>

// Empties the tools submenu and adds, for each used slot i, item
// CMD_TOOL_FIRST + i with the tool's name and key. The menu-bar entry is
// enabled only while tools exist.
void buildToolsMenu();

// The used tool slots (those before the first empty one).
int usedToolCount();
// The shortcut key of used slot index; 0 for none or a slot not in use.
uint32_t toolKey(int index);

// With a document open: expands the tool's command with the document's
// full path, the first line of the current page and the encoding, and
// starts it through the shell without waiting for it. A command that
// expands to nothing starts nothing; the outcome is never reported.
void runTool(int index);
