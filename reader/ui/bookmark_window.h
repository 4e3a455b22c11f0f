// The bookmark window: a non-modal window beside the main window with a tab
// for the global and one for the local bookmarks, a tool bar for the shown
// list and the list itself. Whether it is open is view flag bit 0.
#pragma once

#include <cstdint>

#include "reader/core/bookmark_refs.h"

// Tool bar button ids; the tooltip of each is the bookmark text of its id.
enum : int {
    BOOKMARK_BUTTON_OPEN = 3,
    BOOKMARK_BUTTON_ADD = 4,
    BOOKMARK_BUTTON_DELETE = 5,
    BOOKMARK_BUTTON_GO = 6,
    BOOKMARK_BUTTON_COMMENT = 7,
    BOOKMARK_BUTTON_SAVE = 8,
    BOOKMARK_BUTTON_CLEAR = 9,
};

enum : int {
    BOOKMARK_TAB_BAR = 100,
    BOOKMARK_LIST = 101,
};

constexpr int BOOKMARK_WINDOW_DEFAULT_WIDTH = 300;
constexpr int BOOKMARK_WINDOW_DEFAULT_HEIGHT = 400;

bool bookmarkWindowIsOpen();
// Creates and shows the window for the selected tab at its saved state (or
// 300x400 when none was saved); nothing when it is open.
void openBookmarkWindow();
// Stores the window's state for main.conf and destroys it.
void closeBookmarkWindow();
// Command 1201: flips view flag bit 0, opens or closes the window and sets
// the menu check mark.
void toggleBookmarkWindow();
// After an add from the menu: shows the new bookmark when its list is the
// shown one.
void bookmarkWindowShowAdded(BookmarkKind kind, BookmarkRef ref);
// Refills the list for the shown tab, selecting select when it is a row.
void fillBookmarkList(BookmarkRef select);
