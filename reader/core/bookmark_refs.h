// Bookmarks by opaque reference, for code that must not see the List types
// (the list view's row items share the name ListItem): the bookmark window
// and the commands keep a BookmarkRef in a row or a variable and act on it
// through these functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class BookmarkKind { GLOBAL, LOCAL };

// A bookmark of readerState's global or local list; none is nullptr.
using BookmarkRef = const void *;

// Why an add did not happen.
enum class BookmarkRefusal {
    NONE,
    NO_PAGE,   // no document or no current page
    FULL,      // the list holds BOOKMARK_LIST_MAX items
    DUPLICATE, // a local bookmark of the line exists
    BAD_PATH,  // the path holds a line break or a tab: the line format cannot store it
};

int bookmarkCount(BookmarkKind kind);
// Calls visit for every bookmark of the list in list order.
void forEachBookmark(BookmarkKind kind, const std::function<void(BookmarkRef)> &visit);
// Whether ref is still a bookmark of the list.
bool bookmarkExists(BookmarkKind kind, BookmarkRef ref);
// The display text of the list's form.
std::string bookmarkText(BookmarkKind kind, BookmarkRef ref);
int32_t bookmarkLine(BookmarkKind kind, BookmarkRef ref);
// The path of a global bookmark; "" for none.
const char *globalBookmarkPath(BookmarkRef ref);
// The comment of a local bookmark; "" for none.
const char *localBookmarkComment(BookmarkRef ref);
void setLocalBookmarkCommentRef(BookmarkRef ref, const char *text);
// addGlobalBookmark / addLocalBookmark.
BookmarkRef addBookmark(BookmarkKind kind, BookmarkRefusal *why = nullptr);
// deleteBookmark on the list of kind; nothing when ref is not in it.
void removeBookmark(BookmarkKind kind, BookmarkRef ref);

void clearLocalBookmarks();
// Empties the local list, then reads the file. False when it cannot be read
// (the list stays empty).
bool loadLocalBookmarks(const char *path);
// Writes all local items atomically to path; false, with a warning, when it
// cannot be written (an existing file is then unchanged).
bool saveLocalBookmarks(const char *path);
