/*
 * Builds the table of commands that can have a shortcut from a menu table, then assigns and looks
 * up keys in it. The table lives in the global reader record, which must exist first. Building
 * sets every key to 0, so defaults or saved keys are applied after it.
 */
#include "reader/core/shortcut_keys.h"

#include <vector>

#include "reader/core/reader_state.h"

// Letters are stored in upper case, the form shortcutKeyFolded produces; the Ctrl entries add
// 0x20000 to the key value.
const DefaultShortcut DEFAULT_SHORTCUTS[] = {
    {1000, 0x2004F}, // Ctrl+O
    {1001, 0x2004E}, // Ctrl+N
    {1002, 0x20050}, // Ctrl+P
    {1003, 0xFFC2},  // F5
    {1100, 0xFF51},  // Left
    {1101, 0xFF53},  // Right
    {1102, 0xFF50},  // Home
    {1103, 0xFF57},  // End
    {1104, 0x50},    // P
    {1105, 0x4C},    // L
    {1106, 0x43},    // C
    {1107, 0x20047}, // Ctrl+G
    {1108, 0x2004C}, // Ctrl+L
    {1109, 0x20046}, // Ctrl+F
    {1110, 0x20},    // space
    {1111, 0xFF08},  // BackSpace
    {1112, 0xFF56},  // Page_Down
    {1113, 0xFF55},  // Page_Up
    {1201, 0x42},    // B
    {1204, 0xFFC8},  // F11
    {1205, 0xFF1B},  // Escape
    {1206, 0x2002B}, // Ctrl++
    {1207, 0x2002D}, // Ctrl+-
    {1208, 0x20030}, // Ctrl+0
    {1300, 0x53},    // S
    {1301, 0x45},    // E
};
const int DEFAULT_SHORTCUT_COUNT = sizeof DEFAULT_SHORTCUTS / sizeof DEFAULT_SHORTCUTS[0];

bool isShortcutCommand(int32_t command)
{
    return command >= 1000 && command <= 1499 && command != 1004 && command != 1200 && command != 1302;
}

bool buildShortcutTable(const uint16_t *menuTable)
{
    std::vector<int32_t> commands;
    // A null menu leaves the list empty, which still installs a table holding just the terminator.
    for (const uint16_t *v = menuTable; v && *v != MENU_END; v++) {
        if (*v >= MENU_CONTROL_MIN)
            continue;
        // The mask drops the top two bits: 0x43E8 becomes 0x3E8, command 1000.
        const int32_t id = *v & 0x3FFF;
        if (isShortcutCommand(id))
            commands.push_back(id);
    }
    return setShortcutCommands(commands.data(), static_cast<int32_t>(commands.size()));
}

namespace {

ShortcutKey *entryOf(int32_t command)
{
    // Command 0 marks the end of the table, so it can't be looked up as an entry.
    if (!readerState || !readerState->shortcutKeys || command == 0)
        return nullptr;
    for (ShortcutKey *e = readerState->shortcutKeys; e->command; e++)
        if (e->command == command)
            return e;
    return nullptr;
}

} // namespace

void applyDefaultShortcuts()
{
    // Defaults for commands that the menu didn't supply find no entry and are skipped.
    for (const DefaultShortcut &d : DEFAULT_SHORTCUTS)
        setShortcutKey(d.command, d.key);
}

void clearShortcutKeys()
{
    if (!readerState || !readerState->shortcutKeys)
        return;
    for (ShortcutKey *e = readerState->shortcutKeys; e->command; e++)
        e->key = 0;
}

bool setShortcutKey(int32_t command, uint32_t key)
{
    ShortcutKey *e = entryOf(command);
    if (!e)
        return false;
    e->key = key;
    return true;
}

// A result of 0 means either no such entry or an entry without a key.
uint32_t shortcutKeyOf(int32_t command)
{
    const ShortcutKey *e = entryOf(command);
    return e ? e->key : 0;
}

uint32_t shortcutKeyFolded(uint32_t key)
{
    // Only the low 16 bits are tested, so higher bits survive: 0x2006F becomes 0x2004F, while
    // 0xFF51 stays as it is.
    const uint32_t sym = key & 0xFFFF;
    return sym >= 'a' && sym <= 'z' ? key - 0x20 : key;
}
