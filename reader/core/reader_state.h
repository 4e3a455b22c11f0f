// ReaderState: the reader's one global record, shared by every reader module
// through the global pointer readerState. It starts zero-filled.
#pragma once

#include <cstdint>

#include "reader/core/mem_block.h"
#include "toolkit/base/list.h"
#include "toolkit/base/str.h"

// Types that other modules define; ReaderState only refers to them here.
struct Window;   // toolkit window (main window, bookmark window)
struct Style;    // current style with its fonts
struct PageList; // pages and headings of the current layout
struct Page;     // one page of pageList
struct Font;     // an opened font

constexpr int READER_RECENT_FILES = 10;
constexpr int READER_TOOLS = 10;
constexpr int READER_BUTTONS = 6;
// Seven integers of a saved window position, size and state.
constexpr int READER_WINDOW_STATE_VALUES = 7;

// View flag bits.
constexpr int32_t VIEW_BOOKMARK_WINDOW = 1;
constexpr int32_t VIEW_PAGE_TOOLBAR = 2;
constexpr int32_t VIEW_PAGE_INFO = 4;

struct ShortcutKey {
    int32_t command; // 0 ends the table
    uint32_t key;    // 0: no key
};

struct ReaderState {
    Window *mainWindow;
    Window *bookmarkWindow; // absent while the bookmark window is closed
    // Placeholder until the backend's window-state record exists: its seven
    // values in the same order.
    int32_t bookmarkWindowState[READER_WINDOW_STATE_VALUES];
    int32_t bookmarkTab; // 0 global, 1 local
    Str filePath;        // path of the open document, UTF-8, as opened
    Str openDir;
    Str recentFiles[READER_RECENT_FILES];
    Str localBookmarkDir;
    Str tools[READER_TOOLS];
    int32_t viewFlags;
    uint8_t buttonActions[READER_BUTTONS]; // 0 none, 1 next page, 2 previous page
    uint8_t globalBookmarksModified;
    ShortcutKey *shortcutKeys; // owned; ends with a {0, 0} pair
    int32_t shortcutKeyCount;  // pairs including the terminating one
    MemBlock document;         // ConvText of the open document; absent when none
    int64_t documentSize;
    int32_t encoding; // encoding index of the open document
    List globalBookmarks;
    List localBookmarks;
    Font *kentenFont;   // emphasis-mark font; may be absent
    Style *style;       // owned; created and freed by the style module
    PageList *pageList; // owned; created and freed by the layout module
    Page *currentPage;  // into pageList; absent when nothing is shown
    uint8_t layoutInProgress;
    uint8_t fromZip;
};

// The one record; null before createReaderState and after freeReaderState.
extern ReaderState *readerState;

// Allocates the zero-filled record and sets readerState; false when an
// allocation fails (nothing is left allocated then).
bool createReaderState();
// Releases everything the record owns, then the record; readerState becomes
// null. Does nothing when there is no record.
void freeReaderState();

// Fills shortcutKeys with one pair (command, no key) for each of the count
// command ids in order and the terminating pair; false when the allocation
// fails (the old table is kept).
bool setShortcutCommands(const int32_t *commands, int32_t count);
