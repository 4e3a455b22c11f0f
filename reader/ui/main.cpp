// yomite: a reader for Japanese e-books in the Aozora Bunko notation.
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "reader/core/bookmarks.h"
#include "reader/core/main_conf.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/ui/bookmark_window.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/open_document.h"
#include "reader/ui/reader_setup.h"
#include "reader/ui/recent_files.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/app_filedialog.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/message.h"
#include "toolkit/base/str.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/dialogs/message_box.h"
#include "yomite_version.h"

namespace {

const char USAGE_TEXT[] = "[usage] yomite <file>\n\n"
                          "--help     : show this help\n"
                          "--version  : show the version\n"
                          "--help-ruv : show ruv options";

enum class EarlyAction { RUN, HELP, VERSION };

// "--help" and "--version" are answered before the toolkit starts, so that
// they work without a display (over ssh, in a package build). Anything after
// "--" is a file name.
EarlyAction earlyAction(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return EarlyAction::HELP;
        if (std::strcmp(argv[i], "--version") == 0)
            return EarlyAction::VERSION;
    }
    return EarlyAction::RUN;
}

// The first argument left after the toolkit's options that looks like an
// option, or none; after "--" every argument is a file name.
const char *unknownOption(int argc, char **argv, int first)
{
    for (int i = 1; i < first; i++)
        if (std::strcmp(argv[i], "--") == 0)
            return nullptr;
    for (int i = first; i < argc; i++)
        if (argv[i][0] == '-' && argv[i][1] != 0)
            return argv[i];
    return nullptr;
}

const MainConfHooks MAIN_CONF_HOOKS = {app_filedialog_load, app_filedialog_save};

// A relative command-line path is taken from the working directory, so that
// its recent-file entry names the file from anywhere. Links are kept.
void makeAbsolute(Str *path)
{
    if (str_is_empty(path) || path->c_str()[0] == '/')
        return;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return;
    StrHolder dir;
    str_set_locale(dir.get(), cwd, -1);
    str_append(dir.get(), "/");
    str_prepend(path, dir->c_str());
}

// A start without a file goes on with the newest recent book at its line;
// one that is gone since is passed over without a message.
void reopenLastBook()
{
    RecentFile last;
    if (parseRecentFile(0, &last) && access(last.path.c_str(), R_OK) == 0)
        openRecentFile(0);
}

// Without a font that has Japanese characters every page is blank or boxes:
// the user is told what is missing and how to get it, then may go on.
void warnWithoutJapaneseFont(ReaderState *rs)
{
    if (styleHasJapaneseFont(rs->style))
        return;
    msg_error("%s\n", STYLE_NO_FONT_ERROR);
    message_error(rs->mainWindow, STYLE_NO_FONT_MESSAGE);
}

// Everything between the toolkit's start and its end: the reader session
// lives exactly this long, so its fonts are gone before the toolkit ends.
int runReader(int argc, char **argv, int first)
{
    std::unique_ptr<ReaderSession> session = startReaderSession(g_app->hasDataDir ? g_app->dataDir.c_str() : nullptr);
    if (!session) {
        msg_error("failed initialize\n");
        return 1;
    }
    ReaderState *rs = session->state();
    const char *configDir = app_get_config_dir();

    MainConfRead conf;
    readMainConf(configDir, &conf, &MAIN_CONF_HOOKS);
    styleSelect(rs->style, configDir, conf.styleName.c_str(), session->fontEnv());
    loadGlobalBookmarks(configDir);

    if (createMainWindow(conf.mainWindowState)) {
        warnWithoutJapaneseFont(rs);
        if (rs->viewFlags & VIEW_BOOKMARK_WINDOW)
            openBookmarkWindow();
        if (first < argc) {
            StrHolder path;
            str_set_locale(path.get(), argv[first], -1);
            makeAbsolute(path.get());
            openDocument(rs->mainWindow, path->c_str(), -1, OPEN_AT_SAVED_LINE, false);
        } else if (conf.reopenLast) {
            reopenLastBook();
        }
        if (!takePendingQuit())
            app_run();
    }

    updateRecentLine();
    closeBookmarkWindow(); // keeps its state for main.conf; view flag bit 0 stays
    int32_t state[READER_WINDOW_STATE_VALUES];
    mainWindowState(state);
    MainConfWrite out;
    out.mainWindowState = state;
    out.styleName = rs->style->name.c_str();
    out.reopenLast = conf.reopenLast;
    writeMainConf(configDir, out, &MAIN_CONF_HOOKS);
    saveGlobalBookmarksIfModified();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    switch (earlyAction(argc, argv)) {
    case EarlyAction::HELP: std::printf("%s\n", USAGE_TEXT); return std::fflush(stdout) == 0 ? 0 : 1;
    case EarlyAction::VERSION: std::printf("yomite %s\n", YOMITE_VERSION); return std::fflush(stdout) == 0 ? 0 : 1;
    case EarlyAction::RUN: break;
    }
    int first = argc;
    if (app_init(argc, argv, &first) != 0)
        return 1;
    if (const char *option = unknownOption(argc, argv, first)) {
        std::fprintf(stderr, "yomite: unknown option: %s\n%s\n", option, USAGE_TEXT);
        app_end();
        return 2;
    }
    app_set_wm_names("yomite", "yomite");
    app_set_data_dir("../share/yomite");
    app_set_config_dir(".config/yomite");
    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, nullptr, nullptr);
    if (app_open() != 0)
        return 1;
    app_make_config_dir(nullptr);

    const int status = runReader(argc, argv, first);
    app_end();
    return status;
}
