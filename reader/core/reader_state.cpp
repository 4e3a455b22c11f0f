/*
 * Creates and tears down the one global reader record and ties it to the lifetime of a session. A
 * session makes its font system first, then the record, and opens the emphasis font last; its
 * destructor undoes this only for a record it made itself. Replacing the shortcut table or the
 * document works on the existing record, so both do nothing without one.
 */
#include "reader/core/reader_state.h"

#include <new>
#include <utility>

#include "reader/core/document_load.h"
#include "reader/core/page_list.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_system.h"

ReaderState *readerState = nullptr;

bool createReaderState()
{
    // A second call keeps the existing record and still reports success, so true does not mean
    // that a new record was made.
    if (readerState)
        return true;
    ReaderState *rs = new (std::nothrow) ReaderState {};
    if (!rs)
        return false;
    rs->style = new (std::nothrow) Style();
    rs->pageList = createPageList();
    if (!rs->style || !rs->pageList) {
        delete rs->style;
        freePageList(rs->pageList);
        delete rs;
        return false;
    }
    readerState = rs;
    return true;
}

void freeReaderState()
{
    ReaderState *rs = readerState;
    if (!rs)
        return;
    // The page list and the current page go before the document they point
    // into.
    delete rs->style;
    rs->style = nullptr;
    rs->currentPage = nullptr;
    freePageList(rs->pageList);
    rs->pageList = nullptr;
    list_clear(&rs->globalBookmarks);
    list_clear(&rs->localBookmarks);
    str_free(&rs->filePath);
    str_free(&rs->openDir);
    str_free(&rs->localBookmarkDir);
    for (Str &s : rs->recentFiles)
        str_free(&s);
    for (Str &s : rs->tools)
        str_free(&s);
    rs->document.reset();
    delete[] rs->shortcutKeys;
    font_free(rs->kentenFont);
    delete rs;
    readerState = nullptr;
}

bool setShortcutCommands(const int32_t *commands, int32_t count)
{
    if (!readerState || count < 0 || (count > 0 && !commands))
        return false;
    // One extra pair holds the terminator: 26 commands give 27 pairs, and a count of 0 still gives
    // a valid, empty table.
    ShortcutKey *table = new (std::nothrow) ShortcutKey[static_cast<size_t>(count) + 1];
    if (!table)
        return false;
    for (int32_t i = 0; i < count; i++)
        table[i] = ShortcutKey {commands[i], 0};
    table[count] = ShortcutKey {0, 0};
    // The old table goes only once the new one is filled. Keys assigned earlier are lost with it,
    // so they must be set again afterwards.
    delete[] readerState->shortcutKeys;
    readerState->shortcutKeys = table;
    readerState->shortcutKeyCount = count + 1;
    return true;
}

namespace {

ReaderSession *g_current = nullptr;

} // namespace

ReaderSession::ReaderSession(const char *kentenPath, FontSystem *infoFonts)
{
    // Leaving here keeps state_ null, so ok() is false and the destructor leaves the other owner's
    // record alone.
    if (readerState)
        return; // another owner holds the record
    fonts_ = font_system_new();
    if (!fonts_ || !createReaderState())
        return;
    state_ = readerState;
    if (kentenPath && *kentenPath)
        state_->kentenFont = font_open_file(fonts_, kentenPath, 0);
    env_.readerFonts = fonts_;
    env_.infoFonts = infoFonts;
    env_.emphasisFont = state_->kentenFont;
    g_current = this;
}

ReaderSession::~ReaderSession()
{
    if (g_current == this)
        g_current = nullptr;
    // The record's fonts were opened in the font system: they go first.
    if (state_ && readerState == state_)
        freeReaderState();
    font_system_free(fonts_);
}

ReaderSession *ReaderSession::current() { return g_current; }

void ReaderSession::setDocument(LoadedDocument &&doc, const char *path)
{
    ReaderState *rs = state_;
    if (!rs)
        return;
    // Pages point into the old text, so they are dropped before the move below releases it.
    rs->currentPage = nullptr;
    clearPageList(rs->pageList);
    rs->document = std::move(doc.text.data);
    rs->documentSize = static_cast<int64_t>(doc.text.size);
    rs->encoding = doc.encoding;
    rs->fromZip = doc.fromZip;
    str_set(&rs->filePath, path ? path : "");
}
