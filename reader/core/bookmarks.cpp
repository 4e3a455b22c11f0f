/*
 * Keeps the global and local bookmark lists and moves them to and from text files. Global adds and
 * deletes set globalBookmarksModified and go straight to saveGlobalBookmarks, which clears the
 * flag on success; loadGlobalBookmarks must run first, since it sets the directory and the keep
 * flag that saving consults. Local changes stay in memory until saveLocalBookmarks is called.
 * Lines are 0-based in memory and 1-based in the files and the displayed text.
 */
#include "reader/core/bookmarks.h"

#include <climits>
#include <cstring>

#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/file.h"
#include "toolkit/base/message.h"
#include "toolkit/base/settings_writer.h"
#include "toolkit/base/unicode.h"

namespace {

// Where bkm_global.txt is written; set when it is loaded.
std::string g_globalDir;
// False until loadGlobalBookmarks gets a non-empty directory; while it is false the global list is
// not written to disk.
bool g_globalDirSet = false;
// A bkm_global.txt that exists but could not be read (too large, not a
// regular file, no permission) is never replaced: writing the list would
// put the few bookmarks of this run in place of all those in the file.
bool g_globalFileKept = false;

// Frees the comment only, not the record around it.
void destroyLocalBookmark(List *, ListItem *item) { mem_free(static_cast<LocalBookmark *>(item)->comment); }

// Installs the destroy callback on each call, so the list must be fetched here before local items
// are created or removed; otherwise their comments would leak. readerState must not be null.
List *localList()
{
    List *list = &readerState->localBookmarks;
    list->destroy = destroyLocalBookmark;
    return list;
}

// The leading decimal digits of text, 0 when there are none; large values
// stop at INT32_MAX so that the line and its text form stay in range.
int32_t leadingNumber(const char *text)
{
    // 64 bits hold each step before the clamp, at most INT32_MAX * 10 + 9.
    int64_t n = 0;
    for (; *text >= '0' && *text <= '9'; text++)
        if ((n = n * 10 + (*text - '0')) > INT32_MAX)
            n = INT32_MAX;
    return static_cast<int32_t>(n);
}

// A file's number n names line n - 1; 0 and junk name the first line.
int32_t lineFromNumber(const char *text)
{
    const int32_t n = leadingNumber(text);
    return n > 0 ? n - 1 : 0;
}

GlobalBookmark *appendGlobal(List *list, int32_t line, const char *path, size_t length)
{
    // Keeps record, path and terminator together within INT32_MAX bytes, so pathLength fits as
    // well.
    if (length > INT32_MAX - sizeof(GlobalBookmark) - 1)
        return nullptr;
    auto *item = static_cast<GlobalBookmark *>(list_new_item(list, sizeof(GlobalBookmark) + length + 1));
    if (!item)
        return nullptr;
    item->line = line;
    item->pathLength = static_cast<int32_t>(length);
    // The path shares the record's allocation and starts right behind it, where path() looks for
    // it.
    char *dst = reinterpret_cast<char *>(item + 1);
    std::memcpy(dst, path, length);
    dst[length] = 0;
    return item;
}

// The current page's first line, or -1 when nothing is shown.
int32_t currentLine()
{
    const ReaderState *rs = readerState;
    if (!rs || !rs->document || !rs->currentPage)
        return -1;
    return pageLineOf(rs->currentPage);
}

BookmarkRefusal refuse(BookmarkRefusal *why, BookmarkRefusal reason)
{
    if (why)
        *why = reason;
    return reason;
}

// Text with each malformed UTF-8 sequence replaced by U+FFFD.
void appendShown(std::string *out, const char *text, size_t length)
{
    const char *p = text, *end = text + length;
    while (p < end) {
        uint32_t cp = 0;
        const char *next = nullptr;
        // A failed decode, or a zero code point, skips just one byte, so decoding can pick up
        // again at the next one.
        if (utf8_decode(p, end - p, &cp, &next) < 0 || cp == 0) {
            *out += "\xEF\xBF\xBD";
            p++;
            continue;
        }
        out->append(p, next);
        p = next;
    }
}

int compareLines(const ListItem *a, const ListItem *b, void *)
{
    // Compared instead of subtracted, since the difference of two int32_t values can overflow.
    const int32_t la = static_cast<const LocalBookmark *>(a)->line;
    const int32_t lb = static_cast<const LocalBookmark *>(b)->line;
    return la > lb ? 1 : la < lb ? -1 : 0;
}

bool writeGlobalFile(const char *dir)
{
    SettingsFilePtr file(settings_file_create(dir, GLOBAL_BOOKMARK_FILE));
    if (!file)
        return false;
    FILE *fp = settings_file_stream(file.get());
    for (ListItem *i = readerState->globalBookmarks.head; i; i = i->next) {
        const auto *b = static_cast<const GlobalBookmark *>(i);
        std::fprintf(fp, "%d %s\n", b->line + 1, b->path());
    }
    // release hands the file over to the commit, so the smart pointer does not dispose of it a
    // second time.
    return settings_file_commit(file.release());
}

} // namespace

bool bookmarkPathStorable(const char *path) { return path && !std::strpbrk(path, "\r\n\t"); }

bool readGlobalBookmarkFile(List *list, const char *path)
{
    TextLines lines {};
    if (text_lines_open(&lines, path) != 0)
        return false;
    while (char *line = text_lines_next(&lines)) {
        char *space = std::strchr(line, ' ');
        if (!space)
            continue;
        *space = 0;
        const char *rest = space + 1;
        appendGlobal(list, lineFromNumber(line), rest, std::strlen(rest));
    }
    text_lines_free(&lines);
    return true;
}

void loadGlobalBookmarks(const char *configDir)
{
    ReaderState *rs = readerState;
    if (!rs)
        return;
    g_globalDirSet = configDir && *configDir;
    g_globalDir = g_globalDirSet ? configDir : "";
    list_clear(&rs->globalBookmarks);
    rs->globalBookmarksModified = 0;
    g_globalFileKept = false;
    if (!g_globalDirSet)
        return;
    const std::string path = g_globalDir + "/" + GLOBAL_BOOKMARK_FILE;
    FileInfo info {};
    // Both tests are needed: a file that does not exist also fails to open, but it must stay
    // writable so that the first save can create it.
    if (!readGlobalBookmarkFile(&rs->globalBookmarks, path.c_str()) && file_info(path.c_str(), &info)) {
        g_globalFileKept = true;
        msg_warning("cannot read %s; it is left as it is and new bookmarks are kept in memory only\n", path.c_str());
    }
}

bool saveGlobalBookmarks()
{
    ReaderState *rs = readerState;
    if (!rs)
        return false;
    // The flag is cleared only after a successful write; on failure it stays set and
    // saveGlobalBookmarksIfModified tries again.
    if (g_globalDirSet && !g_globalFileKept && writeGlobalFile(g_globalDir.c_str())) {
        rs->globalBookmarksModified = 0;
        return true;
    }
    msg_warning("cannot write %s in %s; the bookmarks are kept in memory only\n", GLOBAL_BOOKMARK_FILE,
                g_globalDirSet ? g_globalDir.c_str() : "(no configuration directory)");
    return false;
}

bool saveGlobalBookmarksIfModified()
{
    if (!readerState || !readerState->globalBookmarksModified)
        return true;
    return saveGlobalBookmarks();
}

GlobalBookmark *addGlobalBookmark(BookmarkRefusal *why)
{
    refuse(why, BookmarkRefusal::NONE);
    ReaderState *rs = readerState;
    const int32_t line = currentLine();
    // currentLine gives -1 for a null readerState, so rs is not touched in that case.
    if (line < 0 || str_is_empty(&rs->filePath)) {
        refuse(why, BookmarkRefusal::NO_PAGE);
        return nullptr;
    }
    if (rs->globalBookmarks.count >= BOOKMARK_LIST_MAX) {
        refuse(why, BookmarkRefusal::FULL);
        return nullptr;
    }
    if (!bookmarkPathStorable(rs->filePath.c_str())) {
        refuse(why, BookmarkRefusal::BAD_PATH);
        return nullptr;
    }
    GlobalBookmark *item =
        appendGlobal(&rs->globalBookmarks, line, rs->filePath.c_str(), static_cast<size_t>(rs->filePath.len));
    if (!item)
        return nullptr;
    // Set before saving, because a successful save clears it. A failed save does not undo the add:
    // the item stays in memory and is still returned.
    rs->globalBookmarksModified = 1;
    saveGlobalBookmarks();
    return item;
}

LocalBookmark *addLocalBookmark(BookmarkRefusal *why)
{
    refuse(why, BookmarkRefusal::NONE);
    const int32_t line = currentLine();
    if (line < 0) {
        refuse(why, BookmarkRefusal::NO_PAGE);
        return nullptr;
    }
    List *list = localList();
    if (list->count >= BOOKMARK_LIST_MAX) {
        refuse(why, BookmarkRefusal::FULL);
        return nullptr;
    }
    // One bookmark per line: a second add on the same line is refused and the existing one keeps
    // its comment.
    for (ListItem *i = list->head; i; i = i->next)
        if (static_cast<LocalBookmark *>(i)->line == line) {
            refuse(why, BookmarkRefusal::DUPLICATE);
            return nullptr;
        }
    auto *item = list_new<LocalBookmark>(list);
    if (!item)
        return nullptr;
    item->line = line;
    list_sort(list, compareLines, nullptr);
    return item;
}

void deleteBookmark(List *list, ListItem *item)
{
    ReaderState *rs = readerState;
    // Membership is checked first, so an item of another list or one already deleted is left
    // alone.
    if (!rs || !list || !item || list_index_of(list, item) < 0)
        return;
    // Called for its side effect: the destroy callback must be in place before list_delete, or the
    // comment would not be freed.
    if (list == &rs->localBookmarks)
        localList();
    list_delete(list, item);
    if (list == &rs->globalBookmarks) {
        rs->globalBookmarksModified = 1;
        saveGlobalBookmarks();
    }
}

void clearLocalBookmarks()
{
    if (readerState)
        list_clear(localList());
}

void setLocalBookmarkComment(LocalBookmark *item, const char *text)
{
    if (!item)
        return;
    // Freed before text is copied, so text must not point into the old comment. loadLocalBookmarks
    // calls this on new items, whose comment must therefore start out null.
    mem_free(item->comment);
    item->comment = text && *text ? mem_strdup(text) : nullptr;
    for (char *p = item->comment; p && *p; p++)
        if (*p == '\n' || *p == '\r')
            *p = ' ';
}

bool loadLocalBookmarks(const char *path)
{
    if (!readerState)
        return false;
    List *list = localList();
    list_clear(list);
    TextLines lines {};
    if (!path || text_lines_open(&lines, path) != 0)
        return false;
    while (char *line = text_lines_next(&lines)) {
        auto *item = list_new<LocalBookmark>(list);
        if (!item)
            continue;
        item->line = lineFromNumber(line);
        // All that follows the first space is the comment, further spaces included; a bare number
        // has none.
        if (char *space = std::strchr(line, ' '))
            setLocalBookmarkComment(item, space + 1);
    }
    text_lines_free(&lines);
    return true;
}

bool saveLocalBookmarks(const char *path)
{
    if (!readerState || !path || !*path)
        return false;
    SettingsFilePtr file(settings_file_create(nullptr, path));
    if (file) {
        FILE *fp = settings_file_stream(file.get());
        for (ListItem *i = readerState->localBookmarks.head; i; i = i->next) {
            const auto *b = static_cast<const LocalBookmark *>(i);
            if (b->comment)
                std::fprintf(fp, "%d %s\n", b->line + 1, b->comment);
            else
                std::fprintf(fp, "%d\n", b->line + 1);
        }
        if (settings_file_commit(file.release()))
            return true;
    }
    msg_warning("cannot write the bookmark file %s\n", path);
    return false;
}

std::string globalBookmarkText(const GlobalBookmark *item)
{
    if (!item)
        return std::string();
    const char *path = item->path();
    const char *slash = std::strrchr(path, '/');
    const char *name = slash ? slash + 1 : path;
    // Widened first, because line + 1 would overflow for INT32_MAX.
    std::string text = "[L" + std::to_string(static_cast<int64_t>(item->line) + 1) + "] ";
    appendShown(&text, name, std::strlen(name));
    text += " | ";
    if (slash)
        appendShown(&text, path, static_cast<size_t>(slash - path));
    return text;
}

std::string localBookmarkText(const LocalBookmark *item)
{
    if (!item)
        return std::string();
    std::string text = "L" + std::to_string(static_cast<int64_t>(item->line) + 1);
    if (item->comment) {
        text += ": ";
        appendShown(&text, item->comment, std::strlen(item->comment));
    }
    return text;
}
