// Text size from the keyboard.
#include "reader/ui/zoom.h"

#include <map>
#include <string>

#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/core/style_zoom.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/reader_setup.h"
#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"

namespace {

constexpr uint32_t KP_ADD = 0xFFAB, KP_SUBTRACT = 0xFFAD;

struct ZoomKey {
    int32_t command;
    uint32_t key;
};
constexpr ZoomKey EXTRA_KEYS[] = {
    {CMD_ZOOM_IN, KEY_CTRL | KEY_SHIFT | '+'}, // plus on a shifted key
    {CMD_ZOOM_IN, KEY_CTRL | '='},
    {CMD_ZOOM_IN, KEY_CTRL | KP_ADD},
    {CMD_ZOOM_IN, KP_ADD},
    {CMD_ZOOM_OUT, KEY_CTRL | KP_SUBTRACT},
    {CMD_ZOOM_OUT, KP_SUBTRACT},
};

// The main font size of each style before its first step, by style name:
// what Ctrl+0 goes back to.
std::map<std::string, int> &sizesBeforeZoom()
{
    // Kept for the life of the process and not saved: after a restart, the first zoom command
    // records the size then in use.
    static std::map<std::string, int> sizes;
    return sizes;
}

} // namespace

void zoomText(int32_t command)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->style)
        return;
    Style *style = rs->style;
    const int now = styleMainPixelSize(style);
    // try_emplace leaves an existing entry alone. If the first step starts at 20, 20 is stored,
    // and a later call at 24 still gets 20 as before.
    const int before = sizesBeforeZoom().try_emplace(style->name, now).first->second;
    int target = now;
    switch (command) {
    case CMD_ZOOM_IN: target = styleZoomStep(now, 1); break;
    case CMD_ZOOM_OUT: target = styleZoomStep(now, -1); break;
    case CMD_ZOOM_RESET: target = before; break;
    default: return;
    }
    // The change is tried on a copy, so when styleZoomPageFonts reports false the current style is
    // untouched and nothing is saved or laid out.
    Style edited;
    styleCopy(&edited, style);
    if (!styleZoomPageFonts(&edited, target))
        return;
    // The new sizes must be in style before it is saved and before the pages are laid out with it.
    styleApply(style, &edited, readerFontEnv());
    styleSavePageFonts(app_get_config_dir(), style);
    relayoutKeepingPosition();
    fitWindowToPage();
    redrawPage();
}

void addZoomKeys(AccelTable *table)
{
    // A key the table already holds keeps its command; a null table is ignored.
    for (const ZoomKey &k : EXTRA_KEYS)
        if (table && !accel_find(table, k.key))
            accel_add(table, k.command, k.key, nullptr);
}
