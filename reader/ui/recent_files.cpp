/*
 * Keeps the recent files as tab-separated text lines in readerState and reads them back into
 * fields. Entries are identified by the exact path, the text before the first tab. Adding formats
 * a whole entry and puts it in front, while moving through the open book rewrites just the line
 * field of slot 0. Readers of the list treat a missing readerState as an empty list.
 */
#include "reader/ui/recent_files.h"

#include <cstdlib>
#include <cstring>

#include "reader/core/encoding.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "toolkit/base/message.h"
#include "toolkit/base/str.h"

namespace {

// An entry is one main.conf line of tab-separated fields: a path holding a
// tab or a line break cannot be one.
bool storablePath(const char *path) { return !std::strpbrk(path, "\t\n\r"); }

void tellOnceNotStored()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    msg_warning("a file whose path holds a tab or a line break is not kept in the recent files\n");
}

std::string entryPath(const Str &entry)
{
    const char *text = entry.c_str();
    const char *tab = std::strchr(text, '\t');
    return tab ? std::string(text, tab - text) : std::string(text);
}

} // namespace

void addRecentFile(const char *path, int encoding, int32_t line)
{
    ReaderState *rs = readerState;
    if (!rs || !path)
        return;
    if (!storablePath(path)) {
        tellOnceNotStored();
        return;
    }
    StrHolder entry;
    if (!str_format(entry.get(), "%s\t%s\t%d", path, encodingDisplayName(encoding), line))
        return;
    const int known = findRecentFile(path);
    // The slot given up: the entry's own when the path is known, otherwise the last, 9 of ten. A
    // path known at 3 therefore leaves entries 4 to 9 where they are.
    const int found = known >= 0 ? known : READER_RECENT_FILES - 1;
    str_array_insert_front(rs->recentFiles, READER_RECENT_FILES, found, entry->c_str());
}

void updateRecentLine()
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document || !rs->currentPage || str_is_empty(&rs->recentFiles[0]))
        return;
    // Slot 0 is the open document's unless its path could not be stored.
    if (entryPath(rs->recentFiles[0]) != rs->filePath.c_str())
        return;
    StrHolder line;
    str_set_int(line.get(), pageLineOf(rs->currentPage));
    // Field 2 is the line; path and encoding stay as stored.
    str_set_field(&rs->recentFiles[0], '\t', 2, line->c_str());
}

bool parseRecentFile(int index, RecentFile *out)
{
    const ReaderState *rs = readerState;
    if (!rs || index < 0 || index >= READER_RECENT_FILES || str_is_empty(&rs->recentFiles[index]))
        return false;
    const char *text = rs->recentFiles[index].c_str();
    StrHolder field;
    str_get_field(field.get(), text, '\t', 0);
    out->path = field->c_str();
    str_get_field(field.get(), text, '\t', 1);
    const int enc = encodingFromDisplayName(field->c_str());
    out->encoding = enc >= 0 ? enc : -1;
    str_get_field(field.get(), text, '\t', 2);
    // A missing or non-numeric field reads as 0, and a negative one is raised to 0 below.
    out->line = static_cast<int32_t>(std::strtol(field->c_str(), nullptr, 10));
    if (out->line < 0)
        out->line = 0;
    return true;
}

int findRecentFile(const char *path)
{
    const ReaderState *rs = readerState;
    // Compares whole paths, so "/a/b" does not match an entry for "/a/b.txt". Empty slots are
    // skipped, not taken as the end.
    for (int i = 0; rs && path && i < READER_RECENT_FILES; i++)
        if (!str_is_empty(&rs->recentFiles[i]) && entryPath(rs->recentFiles[i]) == path)
            return i;
    return -1;
}

std::string recentMenuText(int index)
{
    RecentFile f;
    if (!parseRecentFile(index, &f))
        return {};
    StrHolder text;
    // Lines are stored from 0 and shown from 1: a stored 41 reads 42.
    str_format(text.get(), "%s [%s] %d", f.path.c_str(), encodingDisplayName(f.encoding), f.line + 1);
    return text->c_str();
}

int recentFileCount()
{
    const ReaderState *rs = readerState;
    int n = 0;
    while (rs && n < READER_RECENT_FILES && !str_is_empty(&rs->recentFiles[n]))
        n++;
    return n;
}
