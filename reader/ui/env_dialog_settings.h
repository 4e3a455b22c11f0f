// What the environment dialog edits: copies of the button actions, the tool
// slots and the shortcut table, changed freely while the dialog runs and put
// back into readerState only on OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entry of the shortcut table.
struct EnvKey {
    int32_t command;
    uint32_t key; // 0: none
};

// The sizes are readerState's: six actions, ten tool slots, the table's
// entries. (This header stays clear of reader_state.h, whose list item type
// would meet the list view's in the dialog's file.)
struct EnvSettings {
    std::vector<uint8_t> buttonActions;
    std::vector<std::string> tools; // used slots first, as in readerState
    std::vector<EnvKey> keys;       // the table without its terminating pair
    bool toolsChanged = false;      // a tool was added, edited or deleted
};

// What applying the copies changed, for the caller to rebuild from.
enum : int {
    ENV_KEYS_CHANGED = 0x01,
    ENV_TOOLS_CHANGED = 0x02,
};

// Copies of readerState's settings; empty ones without a readerState.
EnvSettings envSettingsFromReader();
// Puts the six actions and the ten tool slots back, compares the shortcut
// table with the live one entry by entry and puts it back. Copies of other
// sizes than the live settings are not put back. The ENV_* bits of what
// differs.
int applyEnvSettings(const EnvSettings &settings);

// The used tool slots of the copy.
int envToolCount(const EnvSettings &settings);
// Appends a slot after the used ones; false when every slot is used or the
// slot text is empty.
bool envAddTool(EnvSettings &settings, const std::string &slot);
// Replaces used slot index; false for a slot not in use or an empty text.
bool envReplaceTool(EnvSettings &settings, int index, const std::string &slot);
// Removes used slot index and moves the following ones up; false for a
// slot not in use.
bool envRemoveTool(EnvSettings &settings, int index);

// A menu text as a sentence shows it: without the access marks "&" and
// "(&X)"; "&&" is one "&".
std::string menuTextWithoutAccess(const char *text);

// Who keeps a key that the tool in slot index asks for: the accelerators
// take the command keys first and then the tool keys in slot order, so a
// command with the same key, or an earlier tool, wins. Empty when the tool
// gets its key (or asks for none); otherwise the command's menu text
// (without access marks) or the earlier tool's name.
std::string envToolKeyOwner(const EnvSettings &settings, int index, uint32_t key);
// The note the tool dialog shows for such a key; empty when nobody else
// has it.
std::string envToolKeyClashText(const EnvSettings &settings, int index, uint32_t key);
