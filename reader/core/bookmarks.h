// Bookmark lists: global bookmarks (a file and a text line, kept in
// bkm_global.txt of the configuration directory) and local bookmarks (text
// lines of the current reading with optional comments, saved to and loaded
// from a text file the user names). Both lists live in readerState.
//
// bkm_global.txt is rewritten through the atomic settings writer right after
// every change, so a crash or a kill loses no bookmark that was made; when it
// cannot be written the lists stay as they are in memory, a warning goes to
// standard error and the modified flag stays set for the next try.
#pragma once

#include <cstdint>
#include <string>

#include "reader/core/bookmark_refs.h"
#include "toolkit/base/list.h"

constexpr int BOOKMARK_LIST_MAX = 200;
constexpr const char *GLOBAL_BOOKMARK_FILE = "bkm_global.txt";

// A global bookmark; its path (UTF-8 as far as the file gave it, zero
// terminated) is stored right after the record.
struct GlobalBookmark : ListItem {
    int32_t line; // 0-based text line
    int32_t pathLength;
    const char *path() const { return reinterpret_cast<const char *>(this + 1); }
};

struct LocalBookmark : ListItem {
    int32_t line;  // 0-based text line
    char *comment; // owned (mem_strdup); none when there is no comment
};

// Whether a path can be stored on one line of bkm_global.txt (and of
// main.conf): no line break, no tab.
bool bookmarkPathStorable(const char *path);

// Reads bkm_global.txt of configDir into readerState's global list (emptied
// first) and remembers configDir as the place where every later change is
// written. A missing or unreadable file gives an empty list; one that exists
// but cannot be read is left alone for the whole run (with a warning), so
// that writing this run's list never replaces the bookmarks in it. The
// modified flag is cleared.
void loadGlobalBookmarks(const char *configDir);
// Reads one global bookmark file into list (appending); false when the file
// cannot be read.
bool readGlobalBookmarkFile(List *list, const char *path);
// Writes bkm_global.txt anew with all global items in list order; clears the
// modified flag on success. False, with a warning, when it cannot be written
// (or no directory was given to loadGlobalBookmarks); the old file is then
// unchanged.
bool saveGlobalBookmarks();
// The shutdown save: writes only when the modified flag is set.
bool saveGlobalBookmarksIfModified();

// Appends a global bookmark of the current page's first line and the open
// file, marks the list modified and writes the file. None, with the reason in
// why (may be null), when refused.
GlobalBookmark *addGlobalBookmark(BookmarkRefusal *why = nullptr);
// Appends a local bookmark of the current page's first line and keeps the
// list sorted by line. None when refused.
LocalBookmark *addLocalBookmark(BookmarkRefusal *why = nullptr);
// Removes and frees item of list (readerState's global or local list); for
// the global list marks it modified and writes the file.
void deleteBookmark(List *list, ListItem *item);

// Sets the comment; null or empty removes it. Line breaks become spaces, so
// the comment stays on its line of a local bookmark file.
void setLocalBookmarkComment(LocalBookmark *item, const char *text);

// "[L<line + 1>] <file name> | <directory>", malformed UTF-8 shown as U+FFFD.
std::string globalBookmarkText(const GlobalBookmark *item);
// "L<line + 1>: <comment>", or "L<line + 1>" without a comment.
std::string localBookmarkText(const LocalBookmark *item);
