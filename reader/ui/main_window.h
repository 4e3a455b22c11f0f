// The main window: menu bar, page view and page toolbar, and the shell
// operations that change the current page or lay the document out again.
#pragma once

#include <cstdint>

#include "reader/ui/layout_progress.h"
#include "toolkit/backend/widget.h"

struct AccelTable;
struct Menu;
struct MenuBar;
struct Page;
struct Slider;

struct MainWindow : Window {
    Widget *pageView;
    Widget *pageToolbar;
    Slider *slider;
    MenuBar *menuBar;
    Menu *recentMenu;
    Menu *styleMenu;
    Menu *toolsMenu;
    Menu *viewMenu;
    AccelTable *accelTable;
};

// Page toolbar children.
enum : int {
    TOOLBAR_LAST = 100,
    TOOLBAR_NEXT = 101,
    TOOLBAR_PREV = 102,
    TOOLBAR_FIRST = 103,
    TOOLBAR_SLIDER = 104,
};

// movePage codes besides page indexes.
enum : int32_t {
    MOVE_PREV = -1,
    MOVE_NEXT = -2,
    MOVE_FIRST = -3,
    MOVE_LAST = -4,
};

// readerState->mainWindow as the main window, or none.
MainWindow *mainWindow();

// Builds and shows the window; savedState holds the seven values of the
// "mainwin" key (all zero: fit the window to the page). False when the
// window cannot be created.
bool createMainWindow(const int32_t *savedState);

void updateTitle();
// The window title for the current document ("yomite" without one).
const char *windowTitleText();
// With the style's fit setting on: chars and lines to fill the page view;
// true when they changed. Every layout starts with it.
bool fitPageToView();
// With the fit setting off: the window sized to the style's page (at most
// the work area). With it on the window stays as it is.
void fitWindowToPage();
void movePage(int32_t code);
void jumpToLine(int32_t line, bool exact);
// Lays the document out again; the wanted page is shown as soon as it is
// laid out, and is the current page afterwards.
void relayoutWithProgress(const LayoutWanted &wanted);
void relayoutKeepingPosition();
void redrawPage();
void showPage(Page *page);

// The slider's range after a layout; its position for the current page.
void resetSliderRange();
// The view menu's check marks from the view flags.
void setViewChecks();
// The full-screen check mark from the window's state.
void setFullScreenCheck();
// The menu bar from the main menu table with its run-time submenus;
// commands whose dialog does not exist yet are disabled.
void buildMainMenuBar(MainWindow *win);
// Rebuilds the recent-files and the style submenus.
void buildRecentMenu();
void buildStyleMenu();

// The saved state of the main window (seven values).
void mainWindowState(int32_t *values);
