#include "reader/ui/style_command.h"

#include "reader/core/reader_state.h"
#include "reader/ui/main_window.h"
#include "reader/ui/reader_setup.h"
#include "reader/ui/style_dialog.h"
#include "reader/ui/style_rows.h"
#include "toolkit/backend/app.h"

void openStyleSettings()
{
    ReaderState *rs = readerState;
    if (!rs || !rs->style)
        return;
    const int result = runStyleDialog(mainWindow(), app_get_config_dir(), rs->style, readerFontEnv());
    // The current style's mark moves with its name even when nothing else
    // changed; Cancel leaves the file, and so the menu, as it was.
    buildStyleMenu();
    if (result & STYLE_DIALOG_RELAYOUT)
        relayoutKeepingPosition();
    if (result & (STYLE_DIALOG_REDRAW | STYLE_DIALOG_RELAYOUT)) {
        fitWindowToPage();
        redrawPage();
    }
}
