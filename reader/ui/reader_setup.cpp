#include "reader/ui/reader_setup.h"

#include <new>
#include <string>

#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/style.h"
#include "reader/ui/commands.h"
#include "toolkit/backend/app.h"
#include "toolkit/graphics/font.h"

namespace {

StyleFontEnv g_env;

} // namespace

const StyleFontEnv *readerFontEnv() { return &g_env; }

bool setupReaderState(FontSystem *readerFonts, const char *dataDir)
{
    if (!createReaderState())
        return false;
    ReaderState *rs = readerState;
    rs->style = new (std::nothrow) Style();
    rs->pageList = createPageList();
    if (!rs->style || !rs->pageList || !buildShortcutTable(MAIN_MENU_TABLE)) {
        teardownReaderState();
        return false;
    }
    if (readerFonts && dataDir && *dataDir) {
        const std::string kenten = std::string(dataDir) + "/kenten.otf";
        rs->kentenFont = font_open_file(readerFonts, kenten.c_str(), 0);
    }
    g_env.readerFonts = readerFonts;
    g_env.infoFonts = app_get_font_system();
    g_env.emphasisFont = rs->kentenFont;
    return true;
}

void teardownReaderState()
{
    ReaderState *rs = readerState;
    if (!rs)
        return;
    delete rs->style;
    rs->style = nullptr;
    freePageList(rs->pageList);
    rs->pageList = nullptr;
    rs->currentPage = nullptr;
    font_free(rs->kentenFont);
    rs->kentenFont = nullptr;
    g_env = StyleFontEnv();
    freeReaderState();
}
