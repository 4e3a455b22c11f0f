#include "reader/ui/env_dialog_settings.h"

#include <cstring>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/tool_command.h"
#include "reader/ui/commands.h"
#include "reader/ui/env_dialog_texts.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/str.h"

std::string menuTextWithoutAccess(const char *text)
{
    std::string out;
    for (const char *p = text ? text : ""; *p; p++) {
        if (p[0] == '(' && p[1] == '&' && p[2] && p[2] != '&' && p[3] == ')') {
            p += 3; // "(&O)" after a Japanese text, "Reload (&U)"
            if (!out.empty() && out.back() == ' ')
                out.pop_back();
            continue;
        }
        if (p[0] == '&' && p[1]) {
            p++; // "&Open": the letter stays; "&&" is one "&"
        }
        out += *p;
    }
    return out;
}

EnvSettings envSettingsFromReader()
{
    EnvSettings s;
    const ReaderState *rs = readerState;
    if (!rs)
        return s;
    s.buttonActions.assign(rs->buttonActions, rs->buttonActions + READER_BUTTONS);
    for (const Str &tool : rs->tools)
        s.tools.emplace_back(tool.c_str());
    if (rs->shortcutKeys)
        for (const ShortcutKey *e = rs->shortcutKeys; e->command; e++)
            s.keys.push_back({e->command, e->key});
    return s;
}

int applyEnvSettings(const EnvSettings &settings)
{
    ReaderState *rs = readerState;
    if (!rs)
        return 0;
    if (settings.buttonActions.size() == READER_BUTTONS)
        std::memcpy(rs->buttonActions, settings.buttonActions.data(), READER_BUTTONS);
    if (settings.tools.size() == READER_TOOLS)
        for (int i = 0; i < READER_TOOLS; i++)
            str_set(&rs->tools[i], settings.tools[static_cast<size_t>(i)].c_str());
    int result = settings.toolsChanged ? ENV_TOOLS_CHANGED : 0;
    if (!rs->shortcutKeys || static_cast<int32_t>(settings.keys.size()) + 1 != rs->shortcutKeyCount)
        return result;
    for (size_t i = 0; i < settings.keys.size(); i++) {
        ShortcutKey &live = rs->shortcutKeys[i];
        if (live.command == settings.keys[i].command && live.key != settings.keys[i].key) {
            live.key = settings.keys[i].key;
            result |= ENV_KEYS_CHANGED;
        }
    }
    return result;
}

int envToolCount(const EnvSettings &settings)
{
    int n = 0;
    while (static_cast<size_t>(n) < settings.tools.size() && !settings.tools[static_cast<size_t>(n)].empty())
        n++;
    return n;
}

bool envAddTool(EnvSettings &settings, const std::string &slot)
{
    const size_t n = static_cast<size_t>(envToolCount(settings));
    if (n >= settings.tools.size() || slot.empty())
        return false;
    settings.tools[n] = slot;
    settings.toolsChanged = true;
    return true;
}

bool envReplaceTool(EnvSettings &settings, int index, const std::string &slot)
{
    if (index < 0 || index >= envToolCount(settings) || slot.empty())
        return false;
    settings.tools[static_cast<size_t>(index)] = slot;
    settings.toolsChanged = true;
    return true;
}

bool envRemoveTool(EnvSettings &settings, int index)
{
    const int n = envToolCount(settings);
    if (index < 0 || index >= n)
        return false;
    settings.tools.erase(settings.tools.begin() + index);
    settings.tools.emplace_back();
    settings.toolsChanged = true;
    return true;
}

std::string envToolKeyOwner(const EnvSettings &settings, int index, uint32_t key)
{
    if (key == 0)
        return {};
    const uint32_t wanted = shortcutKeyFolded(key);
    for (const EnvKey &e : settings.keys)
        if (e.key && shortcutKeyFolded(e.key) == wanted) {
            const std::string text = menuTextWithoutAccess(tr_group_text(TR_GROUP_MENU, e.command));
            return text.empty() ? std::to_string(e.command) : text;
        }
    const int n = envToolCount(settings);
    for (int i = 0; i < index && i < n; i++) {
        ToolEntry tool;
        if (parseToolEntry(settings.tools[static_cast<size_t>(i)].c_str(), &tool) && tool.key &&
            shortcutKeyFolded(tool.key) == wanted)
            return tool.name;
    }
    return {};
}

std::string envToolKeyClashText(const EnvSettings &settings, int index, uint32_t key)
{
    const std::string owner = envToolKeyOwner(settings, index, key);
    if (owner.empty())
        return {};
    // The text comes from a translation file: its "%s" is replaced here
    // rather than handed to a printf-style formatter.
    const char *format = tr_group_text(TR_GROUP_ENV, TR_ENV_KEY_TAKEN);
    std::string text = format ? format : "";
    const size_t at = text.find("%s");
    if (at == std::string::npos)
        return text + " (" + owner + ")";
    return text.replace(at, 2, owner);
}
