// The shortcut-key table of ReaderState: which commands can carry a key, the
// default keys, and lookups by command.
#pragma once

#include <cstdint>

// Values of a menu description table (16-bit items).
constexpr uint16_t MENU_END = 0xFFFF;
constexpr uint16_t MENU_SEPARATOR = 0xFFFE;
constexpr uint16_t MENU_SUB_BEGIN = 0xFFFD;
constexpr uint16_t MENU_SUB_END = 0xFFFC;
// Values above this are control values, not items.
constexpr uint16_t MENU_CONTROL_MIN = 0xFFF0;
constexpr uint16_t MENU_CHECK = 0x8000;

// Builds readerState->shortcutKeys from a menu description: every item whose
// id (value & 0x3FFF) lies in 1000-1499, except 1004, 1200 and 1302, in table
// order, each without a key. False when the allocation fails.
bool buildShortcutTable(const uint16_t *menuTable);

// Whether a command id from a menu table can carry a key.
bool isShortcutCommand(int32_t command);

struct DefaultShortcut {
    int32_t command;
    uint32_t key;
};
extern const DefaultShortcut DEFAULT_SHORTCUTS[];
extern const int DEFAULT_SHORTCUT_COUNT;

// Sets the key of every table entry named in the default table.
void applyDefaultShortcuts();
// Sets every key of the table to 0.
void clearShortcutKeys();
// Sets the key of the entry with that command; false when there is none.
bool setShortcutKey(int32_t command, uint32_t key);
// The key of the command, 0 when none or not in the table.
uint32_t shortcutKeyOf(int32_t command);

// The key as the accelerator table matches it: a lowercase letter a-z as
// the uppercase one, modifiers kept. Two keys are the same key when these
// are equal.
uint32_t shortcutKeyFolded(uint32_t key);
