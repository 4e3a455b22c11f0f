/*
 * Builds the session with the kenten font path and the menu's shortcuts, and hands out its fonts.
 * A session whose shortcut table fails is destroyed on return.
 */
#include "reader/ui/reader_setup.h"

#include <string>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/ui/commands.h"
#include "toolkit/backend/app.h"

std::unique_ptr<ReaderSession> startReaderSession(const char *dataDir)
{
    const std::string kenten = dataDir && *dataDir ? std::string(dataDir) + "/kenten.otf" : std::string();
    auto session = std::make_unique<ReaderSession>(kenten.c_str(), app_get_font_system());
    if (!session->ok() || !buildShortcutTable(MAIN_MENU_TABLE))
        return nullptr;
    return session;
}

const StyleFontEnv *readerFontEnv()
{
    // Static, so the pointer returned without a session stays valid.
    static const StyleFontEnv none;
    const ReaderSession *session = ReaderSession::current();
    return session ? session->fontEnv() : &none;
}
