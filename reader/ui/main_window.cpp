/*
 * Creates the main window, routes its events and keeps page, slider and title in step with
 * readerState. Close and command events go to requestQuit and runCommand, while toolbar buttons
 * and the slider end in movePage, which picks a page and gives it to showPage. Resizes are
 * collected by a timer before the style is fitted and the book laid out again. A layout clears the
 * current page, so relayoutKeepingPosition remembers a line and looks up its page afterwards. The
 * functions find the window through mainWindow(), which is null before creation and after
 * destruction.
 */
#include "reader/ui/main_window.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "reader/core/encoding.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "reader/core/style_fit.h"
#include "reader/ui/find_bar.h"
#include "reader/ui/layout_progress.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/menu_access.h"
#include "reader/ui/open_document.h"
#include "reader/ui/page_toolbar.h"
#include "reader/ui/page_view.h"
#include "reader/ui/tools_menu.h"
#include "reader/ui/window_icon.h"
#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/base/str.h"
#include "toolkit/widgets/slider.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

constexpr uint32_t MAIN_WINDOW_STYLE = WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME;

// A resize lays the book out again once the size has stayed for this long,
// so dragging a window edge costs one layout, for the last size.
constexpr int RESIZE_TIMER = 1;
constexpr uint32_t RESIZE_SETTLE_MS = 150;

// Kept here because windowTitleText returns a pointer into it; that pointer is good only until the
// title changes.
std::string g_title = "yomite";

// Anything but exactly 2 counts as 1, so callers can divide by the result.
int32_t pagesPerView()
{
    const ReaderState *rs = readerState;
    return rs && rs->pageList && rs->pageList->pagesPerView == 2 ? 2 : 1;
}

// Highest slider value: views in the list minus one (0 for none).
int sliderMax()
{
    const ReaderState *rs = readerState;
    if (!rs || !rs->pageList)
        return 0;
    int32_t n = rs->pageList->pageCount;
    // Rounded up so that a last single page gets its own view: 7 pages make 4 views, and the
    // highest value is 3.
    if (pagesPerView() == 2)
        n = (n + 1) / 2;
    return n > 0 ? n - 1 : 0;
}

void setSliderToCurrent()
{
    MainWindow *win = mainWindow();
    const ReaderState *rs = readerState;
    if (!win || !win->slider || !rs)
        return;
    const int32_t i = rs->currentPage ? pageIndexOf(rs->currentPage) / pagesPerView() : 0;
    // The slider runs backwards: its highest value is the first view and 0 the last. With 7 pages
    // shown in pairs, page index 4 is view 2 and gets position 3 - 2 = 1.
    slider_set_pos(win->slider, sliderMax() - i);
}

// The first dropped file is opened, at its saved line when it is among the
// recent files; a file that cannot be opened gets the same message as any
// other failed open.
void openDroppedFile(char *const *paths)
{
    if (!paths || !paths[0] || !*paths[0])
        return;
    openDocument(mainWindow(), paths[0], ENCODING_AUTO, OPEN_AT_SAVED_LINE, false);
}

void onSliderNotify(const EventNotify *n)
{
    if (!(n->param2 & SLIDER_CHANGED))
        return;
    // The reverse of setSliderToCurrent: with a maximum of 3 and two pages per view, position 1
    // gives (3 - 1) * 2 = page index 4. Both must change together.
    movePage(static_cast<int32_t>((sliderMax() - n->param1) * pagesPerView()));
}

// The first size of a window that fits its page to the view: two thirds of
// the work area's height, in a book's proportions.
void firstWindowSize(int *width, int *height)
{
    int area[4] = {0, 0, 0, 0};
    app_work_area(area);
    // A work area of 1920 by 1080 gives a height of 720 and a width of 540. If the area stays all
    // zero, the lower limits apply and the window is 150 by 200.
    const int h = std::max(200, area[3] * 2 / 3);
    *height = h;
    *width = std::max(150, std::min(area[2] > 0 ? area[2] : h, h * 3 / 4));
}

void onResizeSettled(Widget *w)
{
    const ReaderState *rs = readerState;
    // A layout running now (its progress loop delivers timers too) is
    // waited for: the timer fires again.
    if (rs && rs->layoutInProgress)
        return;
    timer_remove(w, RESIZE_TIMER);
    // fitPageToView stands first so that the style follows the new size even with no document
    // open. If chars and lines come out the same, the old layout still holds and a redraw is
    // enough.
    if (fitPageToView() && rs && rs->document)
        relayoutKeepingPosition();
    else
        redrawPage();
}

int mainWindowEvent(Widget *w, Event *ev)
{
    switch (ev->type) {
    // Handled without the default handler, so requestQuit decides when the loop ends, which may be
    // after a running layout.
    case EVENT_CLOSE: requestQuit(); return 1;
    case EVENT_COMMAND: runCommand(static_cast<EventCommand *>(ev)->cmdId); return 1;
    case EVENT_NOTIFY: {
        auto *n = static_cast<EventNotify *>(ev);
        switch (n->senderId) {
        case TOOLBAR_LAST: movePage(MOVE_LAST); return 1;
        case TOOLBAR_NEXT: movePage(MOVE_NEXT); return 1;
        case TOOLBAR_PREV: movePage(MOVE_PREV); return 1;
        case TOOLBAR_FIRST: movePage(MOVE_FIRST); return 1;
        case TOOLBAR_SLIDER: onSliderNotify(n); return 1;
        default: return 0;
        }
    }
    case EVENT_DROP: openDroppedFile(static_cast<EventDrop *>(ev)->paths); return 1;
    case EVENT_CONFIGURE:
        if (static_cast<EventConfigure *>(ev)->what == 2)
            setFullScreenCheck();
        // Removing and adding the timer restarts the wait: sizes arriving at 0, 100 and 200 ms
        // lead to one call at about 350 ms.
        timer_remove(w, RESIZE_TIMER);
        timer_add(w, RESIZE_TIMER, RESIZE_SETTLE_MS, nullptr);
        return widget_default_event(w, ev);
    case EVENT_TIMER:
        if (static_cast<EventTimer *>(ev)->id != RESIZE_TIMER)
            return widget_default_event(w, ev);
        onResizeSettled(w);
        return 1;
    default: return widget_default_event(w, ev);
    }
}

void mainWindowDestroy(Widget *w)
{
    auto *win = static_cast<MainWindow *>(w);
    timer_remove(win, RESIZE_TIMER);
    if (win->accelTable) {
        // The window lets go of the table before it is freed, so it is not left with a dangling
        // pointer.
        window_set_accelerators(win, nullptr);
        accel_free(win->accelTable);
        win->accelTable = nullptr;
    }
    // Cleared so that mainWindow() gives null from now on and the functions that test it return
    // early. The comparison keeps another window's entry intact.
    if (readerState && readerState->mainWindow == win)
        readerState->mainWindow = nullptr;
}

} // namespace

MainWindow *mainWindow() { return readerState ? static_cast<MainWindow *>(readerState->mainWindow) : nullptr; }

bool createMainWindow(const int32_t *savedState)
{
    ReaderState *rs = readerState;
    if (!rs)
        return false;
    auto *win = window_create<MainWindow>(nullptr, MAIN_WINDOW_STYLE);
    if (!win)
        return false;
    window_init_layout(win);
    win->stateFlags |= WIDGET_STATE_ACCEPT_DROP;
    win->onEvent = mainWindowEvent;
    win->onDestroy = mainWindowDestroy;
    // Must be set before the menus are built: the menu functions look up items through
    // mainWindow() and would find nothing.
    rs->mainWindow = win;

    g_title = "yomite";
    window_set_title(win, g_title.c_str());
    window_set_icon_png(win, WINDOW_ICON_PNG, WINDOW_ICON_PNG_SIZE);

    // The bar comes first, since the check marks, key texts and submenus below all need its items
    // to exist.
    buildMainMenuBar(win);
    setViewChecks();
    showShortcutTexts();
    buildRecentMenu();
    buildStyleMenu();
    buildToolsMenu();

    win->accelTable = accel_new();
    if (win->accelTable) {
        accel_set_default_target(win->accelTable, win);
        window_set_accelerators(win, win->accelTable);
        registerAccelerators(win);
    }

    win->pageView = createPageView(win);
    createFindBar(win);
    createPageToolbar(win);
    if (win->pageToolbar && !(rs->viewFlags & VIEW_PAGE_TOOLBAR))
        widget_show(win->pageToolbar, 0);

    // Stays all zero without a saved state, which leads to the same choice as a saved width or
    // height of 0.
    WindowState st {};
    if (savedState) {
        // The values are taken by position, in the order in which mainWindowState writes them;
        // changing one side alone would put saved numbers into the wrong fields.
        st = WindowState {savedState[0], savedState[1], savedState[2], savedState[3],
                          savedState[4], savedState[5], savedState[6]};
    }
    app_recalc_hints();
    if (st.width != 0 && st.height != 0) {
        window_apply_state(win, &st);
    } else if (rs->style && rs->style->fit) {
        int width = 0, height = 0;
        firstWindowSize(&width, &height);
        window_resize(win, width, height);
    } else {
        fitWindowToPage();
    }
    // The layout gives the page view its size, which fitPageToView reads; both happen before the
    // window is first shown.
    widget_layout(win);
    fitPageToView();
    window_show(win, true);
    return true;
}

void setFullScreenCheck()
{
    const MainWindow *win = mainWindow();
    menuSetChecked(CMD_FULL_SCREEN, win && (win->winState & WINDOW_FULLSCREEN));
}

const char *windowTitleText() { return g_title.c_str(); }

void updateTitle()
{
    MainWindow *win = mainWindow();
    const ReaderState *rs = readerState;
    if (!rs)
        return;
    if (str_is_empty(&rs->filePath)) {
        g_title = "yomite";
    } else {
        // The part after the last slash is shown, so "/books/a.txt" becomes "a.txt" followed by
        // the encoding's name in brackets.
        const char *path = rs->filePath.c_str();
        const char *slash = std::strrchr(path, '/');
        g_title = std::string(slash ? slash + 1 : path) + " [" + encodingDisplayName(rs->encoding) + "]";
    }
    if (win)
        window_set_title(win, g_title.c_str());
}

bool fitPageToView()
{
    MainWindow *win = mainWindow();
    const ReaderState *rs = readerState;
    if (!win || !win->pageView || !rs || !rs->style)
        return false;
    return styleFitToView(rs->style, win->pageView->width, win->pageView->height);
}

void fitWindowToPage()
{
    MainWindow *win = mainWindow();
    const ReaderState *rs = readerState;
    // A page that follows the window leaves the window as the user made it.
    if (!win || !win->pageView || !rs || !rs->style || rs->style->fit)
        return;
    int w = 0, h = 0;
    stylePageSize(rs->style, &w, &h);
    if (win->pageView->width == w && win->pageView->height == h)
        return;
    // The page view asks for the page's size just long enough to measure the whole window around
    // it. The request goes back to 1 by 1 after the resize, so the page size does not stay in the
    // layout hints.
    setPageViewRequest(win->pageView, w, h);
    app_recalc_hints();
    // Never beyond the work area: a page larger than the screen is shown
    // centred and cut at its end instead.
    int area[4] = {0, 0, 0, 0};
    app_work_area(area);
    int width = widget_layout_hint(win, 0), height = widget_layout_hint(win, 1);
    // An area of 0 means no limit is known and the size is left alone. A hint of 1400 by 900 in an
    // area of 1280 by 1000 becomes 1280 by 900.
    if (area[2] > 0 && area[3] > 0) {
        width = std::min(width, area[2]);
        height = std::min(height, area[3]);
    }
    window_resize(win, width, height);
    setPageViewRequest(win->pageView, 1, 1);
    app_recalc_hints();
}

void redrawPage()
{
    MainWindow *win = mainWindow();
    if (win && win->pageView)
        widget_redraw(win->pageView);
}

void showPage(Page *page)
{
    ReaderState *rs = readerState;
    if (!rs || page == rs->currentPage)
        return;
    rs->currentPage = page;
    setSliderToCurrent();
    redrawPage();
}

void movePage(int32_t code)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document || !rs->pageList)
        return;
    PageList *list = rs->pageList;
    Page *page = nullptr;
    // Values from 0 up are page indexes, so the move codes have to stay negative. An unknown
    // negative code does nothing.
    if (code >= 0) {
        page = pageAtIndex(list, code);
    } else if (code == MOVE_FIRST) {
        page = firstPage(list);
    } else if (code == MOVE_LAST) {
        page = lastPage(list);
    } else if (code == MOVE_NEXT || code == MOVE_PREV) {
        Page *from = rs->currentPage ? rs->currentPage : firstPage(list);
        page = from ? movePages(list, from, code == MOVE_NEXT ? 1 : -1) : nullptr;
    } else {
        return;
    }
    // When the lookup finds no page, the current one stays.
    if (page)
        showPage(page);
}

void jumpToLine(int32_t line, bool exact)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document || !rs->pageList)
        return;
    if (Page *page = pageAtLine(rs->pageList, line, exact))
        showPage(page);
}

void relayoutWithProgress(const LayoutWanted &wanted)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->pageList)
        return;
    // Cleared before the layout so that no page of the old one is still taken as current while
    // pages are being made.
    rs->currentPage = nullptr;
    fitPageToView();
    runLayoutWithProgress(mainWindow(), wanted);
    resetSliderRange();
    // A close request that came during the layout ends the loop now.
    if (g_app && g_app->currentLoop && takePendingQuit())
        loop_quit();
}

void relayoutKeepingPosition()
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document)
        return;
    // Read before the layout, which clears the current page. A line is remembered and not a page
    // index, because the same text can fall on another page once the layout changes.
    const int32_t line = rs->currentPage ? pageLineOf(rs->currentPage) : 0;
    relayoutWithProgress({false, line});
    if (Page *page = pageAtLine(rs->pageList, line, false)) {
        rs->currentPage = page;
        setSliderToCurrent();
    }
    redrawPage();
}

void resetSliderRange()
{
    MainWindow *win = mainWindow();
    if (!win || !win->slider)
        return;
    const int max = sliderMax();
    // With one view or none the maximum is 0; the range is then given as 1 so that it is not
    // empty, and the slider is disabled.
    slider_set_status(win->slider, 0, max > 0 ? max : 1, max);
    widget_enable(win->slider, max > 0 ? 1 : 0);
    setSliderToCurrent();
}

void mainWindowState(int32_t *values)
{
    MainWindow *win = mainWindow();
    // Without a window the seven values are written as zeros, which createMainWindow treats as no
    // saved size.
    WindowState st {};
    if (win)
        window_get_state(win, &st);
    const int32_t v[READER_WINDOW_STATE_VALUES] = {st.x, st.y, st.width, st.height, st.normalX, st.normalY, st.flags};
    std::memcpy(values, v, sizeof v);
}
