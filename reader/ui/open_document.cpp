/*
 * Loads a file and makes it the open document. openDocument reads into a local LoadedDocument
 * first, so a failed load ends in a message box with readerState untouched. After a good load it
 * saves the old book's line, drops its text and pages and moves the new text in. A normal open
 * then settles the line, records the file and lays out by line, while a reload keeps path,
 * encoding and recent entry and works by page index.
 */
#include "reader/ui/open_document.h"

#include <cstring>
#include <string>
#include <utility>

#include "reader/core/document_load.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/ui/main_window.h"
#include "reader/ui/recent_files.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/dialogs/message_box.h"

namespace {

std::string g_failure;

// The line saved in the recent files for path, 0 when it has none.
int32_t savedLineOf(const char *path)
{
    RecentFile f;
    return parseRecentFile(findRecentFile(path), &f) ? f.line : 0;
}

} // namespace

// The text is built in g_failure, so the returned pointer holds only until the next call.
// "/books/a.txt" gives "a.txt", a path without a slash is used whole, and a null path leaves the
// name empty.
const char *openFailureText(const char *path, int messageId, int reasonId)
{
    g_failure.clear();
    if (path) {
        const char *slash = std::strrchr(path, '/');
        g_failure = slash ? slash + 1 : path;
    }
    g_failure += "\n\n";
    g_failure += tr_group_text(0, messageId);
    if (reasonId > 0) {
        g_failure += '\n';
        g_failure += tr_group_text(0, reasonId);
    }
    return g_failure.c_str();
}

void openDocument(Window *window, const char *path, int encoding, int32_t position, bool reload)
{
    ReaderState *rs = readerState;
    if (!rs || !path)
        return;
    // The path may be readerState's own filePath (reload); keep a copy.
    const std::string file = path;
    LoadedDocument doc;
    LoadReason reason = LOAD_REASON_NONE;
    const LoadResult result = loadDocument(file.c_str(), encoding, &doc, &reason);
    if (result != LOAD_OK) {
        message_error(window, openFailureText(file.c_str(), result == LOAD_CONVERT_FAILED ? 2 : 1, reason));
        return;
    }

    if (rs->document) {
        // Must come before the reset below: updateRecentLine does nothing once the document or the
        // current page is gone, and the reading position would be lost.
        updateRecentLine();
        rs->document.reset();
        rs->documentSize = 0;
        clearPageList(rs->pageList);
        rs->currentPage = nullptr;
    }
    rs->document = std::move(doc.text.data);
    rs->documentSize = static_cast<int64_t>(doc.text.size);
    rs->fromZip = doc.fromZip;

    Page *page = nullptr;
    if (!reload) {
        // Looked up after updateRecentLine, so reopening the open book by
        // name keeps the page it is on.
        if (position == OPEN_AT_SAVED_LINE)
            position = savedLineOf(file.c_str());
        str_set(&rs->filePath, file.c_str());
        rs->encoding = doc.encoding;
        addRecentFile(file.c_str(), doc.encoding, position);
        buildRecentMenu();
        relayoutWithProgress({false, position});
        page = pageAtLine(rs->pageList, position, false);
    } else {
        relayoutWithProgress({true, position});
        page = pageAtIndex(rs->pageList, position);
    }
    updateTitle();
    showPage(page);
    redrawPage();
}
