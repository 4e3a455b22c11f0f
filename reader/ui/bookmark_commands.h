// The bookmark commands of the page menu and the opening of a global
// bookmark, shared by the menu and the bookmark window.
#pragma once

#include "reader/core/bookmark_refs.h"

// Translation group of the bookmark texts and its items.
enum : int {
    TR_GROUP_BOOKMARKS = 3,
    BOOKMARK_TEXT_TITLE = 0,
    BOOKMARK_TEXT_GLOBAL = 1,
    BOOKMARK_TEXT_LOCAL = 2,
    BOOKMARK_TEXT_COMMENT = 7,
    BOOKMARK_TEXT_CLEAR_ALL = 10,
    BOOKMARK_TEXT_ADDED = 11,
    BOOKMARK_TEXT_BAD_PATH = 12,
};

// Adds a bookmark of the current page to the list of kind. With the
// bookmark window open the window shows it; with the window closed a
// message says it was added. A path that the file cannot store is refused
// with a message; other refusals show nothing.
void addBookmarkCommand(BookmarkKind kind);

// Opens a global bookmark: a jump within the open file when the path is the
// current one (byte for byte), otherwise the file opened at the line. A file
// that cannot be opened shows the failed-open message; the bookmark stays.
void openGlobalBookmark(BookmarkRef ref);
