#include "reader/core/main_conf.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "reader/core/recent_merge.h"
#include "reader/core/shortcut_keys.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/base/ini_writer.h"
#include "toolkit/base/settings_writer.h"

namespace {

struct IniFree {
    void operator()(IniReader *ini) const { ini_free(ini); }
};

void readWindowState(const IniReader *ini, const char *key, int32_t *values)
{
    const char *text = ini_get_raw(ini, key, nullptr);
    if (text && windowStateFromText(text, values))
        windowStateClamp(values);
}

// The recent files as this run read them, and the directory they came from:
// what another instance changed since is told apart from it when writing.
struct RecentAtStart {
    std::string configDir;
    std::vector<std::string> entries;
};
RecentAtStart g_recentAtStart;

std::string dirKey(const char *configDir) { return configDir ? configDir : ""; }

// The recent files of main.conf's current reader position: the non-empty
// entries of keys "0" to "9" in order.
std::vector<std::string> recentEntriesOf(const IniReader *ini)
{
    std::vector<std::string> entries;
    for (int i = 0; i < READER_RECENT_FILES; i++) {
        const char *text = ini_get_raw(ini, std::to_string(i).c_str(), nullptr);
        if (text && *text)
            entries.emplace_back(text);
    }
    return entries;
}

// The recent files main.conf holds now; none for a missing file or another
// version, which would read as no list either.
std::vector<std::string> recentEntriesOnDisk(const char *configDir)
{
    std::unique_ptr<IniReader, IniFree> ini(ini_load(configDir, MAIN_CONF_FILE));
    if (!ini)
        return {};
    ini_select_group(ini.get(), "main");
    if (ini_get_int(ini.get(), "ver", 0) != MAIN_CONF_VERSION || !ini_select_group(ini.get(), "recentfile"))
        return {};
    return recentEntriesOf(ini.get());
}

// An entry is one line of three tab-separated fields; one that is not would
// break main.conf's lines or shift its fields, and is never written.
bool recentEntryWritable(const char *entry)
{
    int tabs = 0;
    for (const char *p = entry; *p; p++) {
        if (*p == '\n' || *p == '\r')
            return false;
        tabs += *p == '\t';
    }
    return tabs == 2;
}

// The list to write: this run's entries merged with what another instance
// wrote since this run read main.conf. Slots keep their numbers when there
// is nothing to merge.
std::vector<std::string> recentFilesToWrite(const char *configDir, const ReaderState *rs)
{
    std::vector<std::string> slots(READER_RECENT_FILES);
    std::vector<std::string> ours;
    for (int i = 0; i < READER_RECENT_FILES; i++) {
        const char *e = rs->recentFiles[i].c_str();
        if (*e && recentEntryWritable(e)) {
            slots[static_cast<size_t>(i)] = e;
            ours.emplace_back(e);
        }
    }
    const std::vector<std::string> atStart =
        g_recentAtStart.configDir == dirKey(configDir) ? g_recentAtStart.entries : std::vector<std::string> {};
    const std::vector<std::string> merged =
        mergeRecentFiles(ours, atStart, recentEntriesOnDisk(configDir), READER_RECENT_FILES);
    if (merged == ours)
        return slots;
    return merged;
}

} // namespace

std::string windowStateText(const int32_t *values)
{
    std::string s;
    for (int i = 0; i < READER_WINDOW_STATE_VALUES; i++) {
        if (i)
            s += ',';
        s += std::to_string(values ? values[i] : 0);
    }
    return s;
}

bool windowStateFromText(const char *text, int32_t *values)
{
    int32_t read[READER_WINDOW_STATE_VALUES];
    const char *p = text;
    for (int i = 0; i < READER_WINDOW_STATE_VALUES; i++) {
        if (i) {
            if (*p != ',')
                return false;
            p++;
        }
        char *end = nullptr;
        errno = 0;
        const long v = std::strtol(p, &end, 10);
        if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
            return false;
        read[i] = static_cast<int32_t>(v);
        p = end;
    }
    if (*p)
        return false;
    std::memcpy(values, read, sizeof read);
    return true;
}

void windowStateClamp(int32_t *values)
{
    if (std::all_of(values, values + READER_WINDOW_STATE_VALUES, [](int32_t v) { return v == 0; }))
        return; // no saved state
    for (int i : {0, 1, 4, 5})
        values[i] = std::clamp(values[i], -WINDOW_STATE_MAX_POSITION, WINDOW_STATE_MAX_POSITION);
    for (int i : {2, 3})
        values[i] = std::clamp(values[i], 1, WINDOW_STATE_MAX_SIZE);
    values[6] &= WINDOW_STATE_FLAGS;
}

void readMainConf(const char *configDir, MainConfRead *out, const MainConfHooks *hooks)
{
    ReaderState *rs = readerState;
    std::unique_ptr<IniReader, IniFree> ini(ini_load(configDir, MAIN_CONF_FILE));
    if (!rs || !ini)
        return;
    IniReader *r = ini.get();

    ini_select_group(r, "main");
    if (ini_get_int(r, "ver", 0) != MAIN_CONF_VERSION) {
        ini_clear(r);
        ini_select_group(r, "main");
    }
    readWindowState(r, "mainwin", out->mainWindowState);
    readWindowState(r, "bkmwin", rs->bookmarkWindowState);
    rs->bookmarkTab = ini_get_int(r, "bkmwin_tab", 0);
    ini_get_str(r, "opendir", &rs->openDir, nullptr);
    ini_get_str(r, "bkmlocaldir", &rs->localBookmarkDir, nullptr);
    const char *style = ini_get_raw(r, "style", "default");
    out->styleName = style;
    rs->viewFlags = ini_get_int(r, "viewflags", VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO);
    out->reopenLast = ini_get_int(r, "reopenlast", 1) != 0;

    ini_select_group(r, "recentfile");
    ini_get_str_array(r, 0, rs->recentFiles, READER_RECENT_FILES);
    g_recentAtStart.configDir = dirKey(configDir);
    g_recentAtStart.entries = recentEntriesOf(r);

    if (ini_select_group(r, "button")) {
        std::memset(rs->buttonActions, 0, sizeof rs->buttonActions);
        int key = 0, value = 0;
        while (ini_next_number_key(r, false, &key, &value))
            if (key >= 0 && key < READER_BUTTONS)
                rs->buttonActions[key] = static_cast<uint8_t>(value);
    } else {
        // Left button forward, right button back; the wheel as in other
        // programs: down (towards the reader) forward, up back.
        static const uint8_t DEFAULT_BUTTONS[READER_BUTTONS] = {1, 2, 2, 1, 1, 2};
        std::memcpy(rs->buttonActions, DEFAULT_BUTTONS, sizeof DEFAULT_BUTTONS);
    }

    // Every entry is written, a cleared one as 0: a command the group does
    // not name came after the file was written and keeps its default key.
    applyDefaultShortcuts();
    if (ini_select_group(r, "shortcutkey")) {
        int key = 0, value = 0;
        while (ini_next_number_key(r, true, &key, &value))
            setShortcutKey(key, static_cast<uint32_t>(value));
    }

    if (ini_select_group(r, "tool"))
        ini_get_str_array(r, 0, rs->tools, READER_TOOLS);

    if (hooks && hooks->readFileDialog)
        hooks->readFileDialog(r);
}

bool writeMainConf(const char *configDir, const MainConfWrite &in, const MainConfHooks *hooks)
{
    ReaderState *rs = readerState;
    if (!rs)
        return false;
    // Another instance may quit at the same moment: the two take turns over
    // re-reading, merging and writing.
    SettingsLockPtr lock(settings_lock(configDir));
    const std::vector<std::string> recent = recentFilesToWrite(configDir, rs);
    SettingsFilePtr file(ini_create(configDir, MAIN_CONF_FILE));
    if (!file)
        return false;
    FILE *fp = settings_file_stream(file.get());

    ini_put_group(fp, "main");
    ini_put_int(fp, "ver", MAIN_CONF_VERSION);
    ini_put_text(fp, "mainwin", windowStateText(in.mainWindowState).c_str());
    ini_put_text(fp, "bkmwin",
                 windowStateText(in.bookmarkWindowState ? in.bookmarkWindowState : rs->bookmarkWindowState).c_str());
    ini_put_int(fp, "bkmwin_tab", rs->bookmarkTab);
    ini_put_str(fp, "opendir", &rs->openDir);
    ini_put_str(fp, "bkmlocaldir", &rs->localBookmarkDir);
    ini_put_text(fp, "style", in.styleName ? in.styleName : "default");
    ini_put_int(fp, "viewflags", rs->viewFlags);
    ini_put_int(fp, "reopenlast", in.reopenLast ? 1 : 0);

    ini_put_group(fp, "recentfile");
    for (size_t i = 0; i < recent.size(); i++)
        if (!recent[i].empty())
            ini_put_text(fp, std::to_string(i).c_str(), recent[i].c_str());

    ini_put_group(fp, "button");
    for (int i = 0; i < READER_BUTTONS; i++)
        ini_put_number_int(fp, i, rs->buttonActions[i]);

    ini_put_group(fp, "shortcutkey");
    if (rs->shortcutKeys)
        for (const ShortcutKey *e = rs->shortcutKeys; e->command; e++)
            ini_put_number_hex(fp, e->command, e->key);

    ini_put_group(fp, "tool");
    ini_put_str_array(fp, 0, rs->tools, READER_TOOLS);

    if (hooks && hooks->writeFileDialog)
        hooks->writeFileDialog(fp);
    if (!settings_file_commit(file.release()))
        return false;
    // From now on this run's list is the one written.
    g_recentAtStart.configDir = dirKey(configDir);
    g_recentAtStart.entries.clear();
    for (int i = 0; i < READER_RECENT_FILES; i++) {
        const std::string &e = static_cast<size_t>(i) < recent.size() ? recent[static_cast<size_t>(i)] : std::string();
        str_set(&rs->recentFiles[i], e.c_str());
        if (!e.empty())
            g_recentAtStart.entries.push_back(e);
    }
    return true;
}
