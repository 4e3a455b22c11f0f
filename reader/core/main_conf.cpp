#include "reader/core/main_conf.h"

#include <cerrno>
#include <memory>
#include <climits>
#include <cstdlib>
#include <cstring>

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
    if (text)
        windowStateFromText(text, values);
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

    ini_select_group(r, "recentfile");
    ini_get_str_array(r, 0, rs->recentFiles, READER_RECENT_FILES);

    if (ini_select_group(r, "button")) {
        std::memset(rs->buttonActions, 0, sizeof rs->buttonActions);
        int key = 0, value = 0;
        while (ini_next_number_key(r, false, &key, &value))
            if (key >= 0 && key < READER_BUTTONS)
                rs->buttonActions[key] = static_cast<uint8_t>(value);
    } else {
        static const uint8_t DEFAULT_BUTTONS[READER_BUTTONS] = {1, 2, 1, 2, 1, 2};
        std::memcpy(rs->buttonActions, DEFAULT_BUTTONS, sizeof DEFAULT_BUTTONS);
    }

    if (ini_select_group(r, "shortcutkey")) {
        clearShortcutKeys();
        int key = 0, value = 0;
        while (ini_next_number_key(r, true, &key, &value))
            setShortcutKey(key, static_cast<uint32_t>(value));
    } else {
        applyDefaultShortcuts();
    }

    if (ini_select_group(r, "tool"))
        ini_get_str_array(r, 0, rs->tools, READER_TOOLS);

    if (hooks && hooks->readFileDialog)
        hooks->readFileDialog(r);
}

bool writeMainConf(const char *configDir, const MainConfWrite &in, const MainConfHooks *hooks)
{
    const ReaderState *rs = readerState;
    if (!rs)
        return false;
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

    ini_put_group(fp, "recentfile");
    ini_put_str_array(fp, 0, rs->recentFiles, READER_RECENT_FILES);

    ini_put_group(fp, "button");
    for (int i = 0; i < READER_BUTTONS; i++)
        ini_put_number_int(fp, i, rs->buttonActions[i]);

    ini_put_group(fp, "shortcutkey");
    if (rs->shortcutKeys)
        for (const ShortcutKey *e = rs->shortcutKeys; e->command; e++)
            if (e->key)
                ini_put_number_hex(fp, e->command, e->key);

    ini_put_group(fp, "tool");
    ini_put_str_array(fp, 0, rs->tools, READER_TOOLS);

    if (hooks && hooks->writeFileDialog)
        hooks->writeFileDialog(fp);
    return settings_file_commit(file.release());
}
