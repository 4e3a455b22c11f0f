/*
 * Carries out command ids on the global readerState and the main window. runCommand drops
 * unavailable ids, sends three numbered id ranges to recent files, styles and tools, and hands the
 * rest to a switch. Its helpers ask a dialog or flip a view flag, then call openDocument, movePage
 * or the menu functions. registerAccelerators hands out the same ids, so a key and a menu item
 * lead to the same code. A quit asked for during a layout waits in g_pendingQuit until
 * takePendingQuit collects it.
 */
#include "reader/ui/main_commands.h"

#include <string>

#include "reader/core/encoding.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "reader/core/style.h"
#include "reader/ui/about_command.h"
#include "reader/ui/bookmark_commands.h"
#include "reader/ui/bookmark_window.h"
#include "reader/ui/commands.h"
#include "reader/ui/env_dialog.h"
#include "reader/ui/find_bar.h"
#include "reader/ui/goto_dialogs.h"
#include "reader/ui/headings_dialog.h"
#include "reader/ui/main_window.h"
#include "reader/ui/menu_access.h"
#include "reader/ui/neighbour_file.h"
#include "reader/ui/open_dialog.h"
#include "reader/ui/open_document.h"
#include "reader/ui/page_selection.h"
#include "reader/ui/reader_setup.h"
#include "reader/ui/recent_files.h"
#include "reader/ui/tools_menu.h"
#include "reader/ui/zoom.h"
#include "reader/ui/layout_progress.h"
#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

// Set by requestQuit while a layout runs; relayoutWithProgress collects it through takePendingQuit
// once the layout has returned.
bool g_pendingQuit = false;

struct FixedKey {
    int32_t command;
    uint32_t key;
};
// Tried after the shortcut table and the tool keys, each only if its key is still free. If the
// table gives 0xFFC0 to another command, CMD_FIND_NEXT gets no key from here, but the value with
// KEY_SHIFT added is a different key and is still tried.
constexpr FixedKey FIXED_KEYS[] = {
    {CMD_FIND, '/'},
    {CMD_FIND_NEXT, 0xFFC0},                 // F3
    {CMD_FIND_PREVIOUS, KEY_SHIFT | 0xFFC0}, // Shift+F3
    {CMD_COPY, KEY_CTRL | 'C'},
};

void openNeighbour(bool next)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document)
        return;
    std::string path;
    // At either end of the sorted directory neighbourFile returns false, and the current document
    // stays open.
    if (neighbourFile(rs->filePath.c_str(), next, &path))
        openDocument(mainWindow(), path.c_str(), -1, 0, false);
}

void reload()
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document || str_is_empty(&rs->filePath))
        return;
    // A copy, so the argument stays valid even if opening the document changes rs->filePath.
    const std::string path = rs->filePath.c_str();
    // The position is a page index here and goes with true as the last argument; openRecentFile
    // passes a line with false.
    const int32_t page = rs->currentPage ? pageIndexOf(rs->currentPage) : 0;
    openDocument(mainWindow(), path.c_str(), rs->encoding, page, true);
}

void toggleToolbar()
{
    ReaderState *rs = readerState;
    MainWindow *win = mainWindow();
    // The flag is flipped first because the widget and the check mark are both set from its new
    // value. runCommand has already made sure that readerState exists.
    rs->viewFlags ^= VIEW_PAGE_TOOLBAR;
    if (win && win->pageToolbar) {
        widget_show(win->pageToolbar, (rs->viewFlags & VIEW_PAGE_TOOLBAR) ? 1 : 0);
        widget_relayout(win);
    }
    menuSetChecked(CMD_TOOLBAR, rs->viewFlags & VIEW_PAGE_TOOLBAR);
}

void togglePageInfo()
{
    ReaderState *rs = readerState;
    rs->viewFlags ^= VIEW_PAGE_INFO;
    redrawPage();
    menuSetChecked(CMD_PAGE_INFO, rs->viewFlags & VIEW_PAGE_INFO);
}

// request: 1 on, 0 off, -1 toggle. The window manager answers with a state
// change, which sets the check mark (see setFullScreenCheck).
void setFullScreen(int request)
{
    MainWindow *win = mainWindow();
    if (!win)
        return;
    window_fullscreen(win, request);
    setFullScreenCheck();
}

void selectStyle(int32_t command)
{
    ReaderState *rs = readerState;
    const char *text = menuItemText(command);
    if (!rs || !rs->style || !text)
        return;
    // The item's text serves as the style's name, so buildStyleMenu must put the exact name there.
    // It is copied because rebuilding the menu clears the items that own the text.
    const std::string name = text;
    // The style changes before the menu is rebuilt, since buildStyleMenu marks the item whose name
    // equals rs->style->name. The last redraw matters when no document is open:
    // relayoutKeepingPosition then returns without drawing.
    styleSelect(rs->style, app_get_config_dir(), name.c_str(), readerFontEnv());
    buildStyleMenu();
    relayoutKeepingPosition();
    fitWindowToPage();
    redrawPage();
}

// The open dialog in the last directory opened from; a book opened before
// comes back at the line it was left on.
void openFromDialog()
{
    ReaderState *rs = readerState;
    StrHolder path;
    int encoding = ENCODING_AUTO;
    if (!askOpenFile(mainWindow(), rs->openDir.c_str(), path.get(), &encoding))
        return;
    str_path_dir(&rs->openDir, path.s.c_str());
    if (str_is_empty(&rs->openDir) && path.s.c_str()[0] == '/')
        str_set(&rs->openDir, "/"); // a file in the root directory
    openDocument(mainWindow(), path.s.c_str(), encoding, OPEN_AT_SAVED_LINE, false);
}

void goToPage()
{
    ReaderState *rs = readerState;
    if (!rs->document || !rs->pageList)
        return;
    const int32_t page = askPageNumber(mainWindow(), rs->pageList->pageCount);
    // A negative answer must not be passed on: movePage would take it as a move code, -1 being
    // MOVE_PREV, and turn a page.
    if (page >= 0)
        movePage(page);
}

// A line past the end of the book shows the last page.
void goToLine()
{
    ReaderState *rs = readerState;
    if (!rs->document || !rs->pageList)
        return;
    const int32_t line = askLineNumber(mainWindow());
    if (line >= 0)
        jumpToLine(line, true);
}

void goToHeading()
{
    ReaderState *rs = readerState;
    if (!rs->document || !rs->pageList)
        return;
    const int32_t page = askHeading(mainWindow(), rs->pageList, pageIndexOf(rs->currentPage));
    if (page >= 0)
        movePage(page);
}

} // namespace

void requestQuit()
{
    // The flag is set before the cancel, so it is already there when the layout returns and
    // relayoutWithProgress looks for it.
    if (readerState && readerState->layoutInProgress) {
        // The layout stops after its page; the loop ends once it has.
        g_pendingQuit = true;
        cancelLayoutInProgress();
        return;
    }
    loop_quit();
}

bool takePendingQuit()
{
    // Reading also clears the request, so one close ends one loop and a later layout does not quit
    // again.
    const bool q = g_pendingQuit;
    g_pendingQuit = false;
    return q;
}

void openRecentFile(int index)
{
    RecentFile f;
    if (!parseRecentFile(index, &f))
        return;
    openDocument(mainWindow(), f.path.c_str(), f.encoding, f.line, false);
}

void runCommand(int32_t command)
{
    ReaderState *rs = readerState;
    // Tested here as well as when the menu is built, because an accelerator reaches this point
    // without going through the disabled item.
    if (!rs || commandUnavailable(command))
        return;
    // The ranges are half open and the offset is the list index: CMD_RECENT_FIRST + 2 opens recent
    // file 2. The limits have to cover the ids that buildRecentMenu, buildStyleMenu and
    // registerAccelerators hand out.
    if (command >= CMD_RECENT_FIRST && command < CMD_RECENT_FIRST + READER_RECENT_FILES) {
        openRecentFile(command - CMD_RECENT_FIRST);
        return;
    }
    if (command >= CMD_STYLE_FIRST && command < CMD_STYLE_FIRST + MAX_STYLE_ITEMS) {
        selectStyle(command);
        return;
    }
    if (command >= CMD_TOOL_FIRST && command < CMD_TOOL_FIRST + READER_TOOLS) {
        runTool(command - CMD_TOOL_FIRST);
        return;
    }
    switch (command) {
    case CMD_OPEN: openFromDialog(); break;
    case CMD_NEXT_FILE: openNeighbour(true); break;
    case CMD_PREV_FILE: openNeighbour(false); break;
    case CMD_RELOAD: reload(); break;
    case CMD_QUIT: requestQuit(); break;
    case CMD_NEXT_PAGE:
    case CMD_NEXT_PAGE_SECOND:
    case CMD_NEXT_PAGE_THIRD: movePage(MOVE_NEXT); break;
    case CMD_PREV_PAGE:
    case CMD_PREV_PAGE_SECOND:
    case CMD_PREV_PAGE_THIRD: movePage(MOVE_PREV); break;
    case CMD_FIRST_PAGE: movePage(MOVE_FIRST); break;
    case CMD_LAST_PAGE: movePage(MOVE_LAST); break;
    case CMD_GOTO_PAGE: goToPage(); break;
    case CMD_GOTO_LINE: goToLine(); break;
    case CMD_HEADINGS: goToHeading(); break;
    case CMD_FIND: openFindBar(); break;
    case CMD_FIND_NEXT: findStep(true); break;
    case CMD_FIND_PREVIOUS: findStep(false); break;
    case CMD_COPY: copyPageSelection(); break;
    case CMD_TOOLBAR: toggleToolbar(); break;
    case CMD_PAGE_INFO: togglePageInfo(); break;
    case CMD_FULL_SCREEN: setFullScreen(-1); break;
    case CMD_LEAVE_FULL_SCREEN: setFullScreen(0); break;
    case CMD_ZOOM_IN:
    case CMD_ZOOM_OUT:
    case CMD_ZOOM_RESET: zoomText(command); break;
    case CMD_ADD_GLOBAL_BOOKMARK: addBookmarkCommand(BookmarkKind::GLOBAL); break;
    case CMD_ADD_LOCAL_BOOKMARK: addBookmarkCommand(BookmarkKind::LOCAL); break;
    case CMD_BOOKMARK_WINDOW: toggleBookmarkWindow(); break;
    case CMD_ABOUT: showAboutBox(mainWindow()); break;
    case CMD_ENV_SETTINGS: runEnvSettings(); break;
    default: break;
    }
}

void registerAccelerators(MainWindow *win)
{
    const ReaderState *rs = readerState;
    if (!win || !win->accelTable || !rs)
        return;
    // Emptied first so that a repeated call replaces the keys instead of adding to them.
    win->accelTable->entries.clear();
    // The table ends at the entry whose command is 0; an entry with key 0 is a command without a
    // shortcut and is passed over.
    if (rs->shortcutKeys)
        for (const ShortcutKey *e = rs->shortcutKeys; e->command; e++)
            if (e->key)
                accel_add(win->accelTable, e->command, shortcutKeyFolded(e->key), nullptr);
    // A tool key that a command has already taken stays the command's.
    for (int i = 0; i < usedToolCount(); i++)
        if (const uint32_t key = toolKey(i))
            accel_add(win->accelTable, CMD_TOOL_FIRST + i, shortcutKeyFolded(key), nullptr);
    // Fixed keys of finding and copying, where the table left them free.
    for (const FixedKey &k : FIXED_KEYS)
        if (!accel_find(win->accelTable, k.key))
            accel_add(win->accelTable, k.command, k.key, nullptr);
    addZoomKeys(win->accelTable);
}

void showShortcutTexts()
{
    const ReaderState *rs = readerState;
    if (!rs || !rs->shortcutKeys)
        return;
    // Entries with key 0 are passed on too, unlike in registerAccelerators, so the menu hears
    // about each command of the table.
    for (const ShortcutKey *e = rs->shortcutKeys; e->command; e++)
        menuSetShortcut(e->command, e->key);
}
