// ReaderState: the reader's one global record, shared by every reader module
// through the global pointer readerState. It starts zero-filled. A
// ReaderSession owns it for a run, together with the reader's font system.
#pragma once

#include <cstdint>

#include "reader/core/mem_block.h"
#include "reader/core/style.h"
#include "toolkit/base/list.h"
#include "toolkit/base/str.h"

// Types that other modules define; ReaderState only refers to them here.
struct Window;   // toolkit window (main window, bookmark window)
struct PageList; // pages and headings of the current layout
struct Page;     // one page of pageList
struct Font;     // an opened font
struct FontSystem;
struct LoadedDocument;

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
    // The backend's WindowState as its seven integers in field order: the
    // core does not see backend types, and main.conf keeps them so.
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
    Font *kentenFont;   // owned emphasis-mark font; may be absent
    Style *style;       // owned; made with the record
    PageList *pageList; // owned; made with the record
    Page *currentPage;  // into pageList; absent when nothing is shown
    uint8_t layoutInProgress;
    uint8_t fromZip;
};

// The one record; null before createReaderState and after freeReaderState.
extern ReaderState *readerState;

// Allocates the zero-filled record with a new style and an empty page list
// and sets readerState; false when an allocation fails (nothing is left
// allocated then). The shortcut table and the kenten font are set by whoever
// starts the reader (ReaderSession, the main program).
bool createReaderState();
// Releases everything the record owns, then the record; readerState becomes
// null. The order: the style with its fonts, the page list, the bookmark
// lists, the texts, the document, the shortcut table, the kenten font. Does
// nothing when there is no record.
void freeReaderState();

// Fills shortcutKeys with one pair (command, no key) for each of the count
// command ids in order and the terminating pair; false when the allocation
// fails (the old table is kept).
bool setShortcutCommands(const int32_t *commands, int32_t count);

// One run of the reader: the reader's own font system, the ReaderState record
// (style, page list) and the kenten font opened in that font system. Made in
// that order and released in reverse, so that no font outlives its font
// system and no page outlives the document it points into. There is one
// session at a time, as there is one readerState.
class ReaderSession {
public:
    // kentenPath: the emphasis-mark font file ("kenten.otf" of the data
    // directory); null, empty or unreadable leaves it absent, which is no
    // error. infoFonts: the font system of the style's info font (the
    // toolkit's in the main program); null uses the reader's.
    explicit ReaderSession(const char *kentenPath = nullptr, FontSystem *infoFonts = nullptr);
    ~ReaderSession();
    ReaderSession(const ReaderSession &) = delete;
    ReaderSession &operator=(const ReaderSession &) = delete;

    // False when the font system or the record could not be made (or another
    // session already holds readerState); nothing else is usable then.
    bool ok() const { return state_ != nullptr; }
    ReaderState *state() const { return state_; }
    FontSystem *fonts() const { return fonts_; }
    // What the style's fonts are opened with while the session lives.
    const StyleFontEnv *fontEnv() const { return &env_; }
    // The session alive now, or none.
    static ReaderSession *current();

    // Makes the loaded document the open one, read from path: the old
    // document and its layout go, the new one is not laid out yet.
    void setDocument(LoadedDocument &&doc, const char *path);

private:
    FontSystem *fonts_ = nullptr;
    ReaderState *state_ = nullptr;
    StyleFontEnv env_;
};
