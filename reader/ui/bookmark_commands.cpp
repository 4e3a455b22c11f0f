/*
 * Carries out the bookmark actions that the menu and the bookmark window share, and reports their
 * outcome either in that window or in a message box. Both functions work through the global reader
 * state and the bookmark lists, so they need no window passed in.
 */
#include "reader/ui/bookmark_commands.h"

#include <cstring>
#include <string>

#include "reader/core/encoding.h"
#include "reader/core/reader_state.h"
#include "reader/ui/bookmark_window.h"
#include "reader/ui/main_window.h"
#include "reader/ui/open_document.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/dialogs/message_box.h"

void addBookmarkCommand(BookmarkKind kind)
{
    BookmarkRefusal why = BookmarkRefusal::NONE;
    BookmarkRef added = addBookmark(kind, &why);
    // Tested before the general failure below, which returns silently and would swallow this
    // message.
    if (why == BookmarkRefusal::BAD_PATH) {
        message_error_tr(mainWindow(), TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_BAD_PATH);
        return;
    }
    if (!added)
        return;
    if (bookmarkWindowIsOpen())
        bookmarkWindowShowAdded(kind, added);
    else
        message_info(mainWindow(), tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_ADDED));
}

void openGlobalBookmark(BookmarkRef ref)
{
    const ReaderState *rs = readerState;
    if (!rs || !bookmarkExists(BookmarkKind::GLOBAL, ref))
        return;
    // openDocument may show a message box, during which the window's rows
    // can change: take copies first.
    const std::string path = globalBookmarkPath(ref);
    const int32_t line = bookmarkLine(BookmarkKind::GLOBAL, ref);
    // With no document open, even an equal path goes through openDocument.
    if (rs->document && path == rs->filePath.c_str())
        jumpToLine(line, false);
    else
        openDocument(mainWindow(), path.c_str(), ENCODING_AUTO, line, false);
}
