/*
 * Maps opaque references onto readerState's lists and the typed bookmark functions. listOf picks
 * the list and itemOf searches it for the reference by address. Setting a comment, removing and
 * bookmarkExists go through itemOf, so a reference that is not in the list changes nothing; the
 * text, line, path and comment getters read the record directly and need a live reference of the
 * right kind.
 */
#include "reader/core/bookmark_refs.h"

#include "reader/core/bookmarks.h"
#include "reader/core/reader_state.h"

namespace {

List *listOf(BookmarkKind kind)
{
    if (!readerState)
        return nullptr;
    return kind == BookmarkKind::GLOBAL ? &readerState->globalBookmarks : &readerState->localBookmarks;
}

// The item behind ref when it is one of the list's.
ListItem *itemOf(BookmarkKind kind, BookmarkRef ref)
{
    const List *list = listOf(kind);
    if (!list || !ref)
        return nullptr;
    // Only addresses are compared and ref is not dereferenced, so a pointer to a removed bookmark
    // may be asked about.
    for (ListItem *i = list->head; i; i = i->next)
        if (i == ref)
            return i;
    return nullptr;
}

} // namespace

int bookmarkCount(BookmarkKind kind)
{
    const List *list = listOf(kind);
    return list ? list->count : 0;
}

// The next link is read after visit returns, so visit must not remove the bookmark it is given.
void forEachBookmark(BookmarkKind kind, const std::function<void(BookmarkRef)> &visit)
{
    const List *list = listOf(kind);
    for (ListItem *i = list ? list->head : nullptr; i; i = i->next)
        visit(i);
}

bool bookmarkExists(BookmarkKind kind, BookmarkRef ref) { return itemOf(kind, ref) != nullptr; }

std::string bookmarkText(BookmarkKind kind, BookmarkRef ref)
{
    if (!ref)
        return std::string();
    return kind == BookmarkKind::GLOBAL ? globalBookmarkText(static_cast<const GlobalBookmark *>(ref))
                                        : localBookmarkText(static_cast<const LocalBookmark *>(ref));
}

int32_t bookmarkLine(BookmarkKind kind, BookmarkRef ref)
{
    if (!ref)
        return 0;
    return kind == BookmarkKind::GLOBAL ? static_cast<const GlobalBookmark *>(ref)->line
                                        : static_cast<const LocalBookmark *>(ref)->line;
}

const char *globalBookmarkPath(BookmarkRef ref) { return ref ? static_cast<const GlobalBookmark *>(ref)->path() : ""; }

// A comment is returned as the record's own storage, which lasts until it is changed or the
// bookmark is removed.
const char *localBookmarkComment(BookmarkRef ref)
{
    const char *c = ref ? static_cast<const LocalBookmark *>(ref)->comment : nullptr;
    return c ? c : "";
}

void setLocalBookmarkCommentRef(BookmarkRef ref, const char *text)
{
    if (ListItem *item = itemOf(BookmarkKind::LOCAL, ref))
        setLocalBookmarkComment(static_cast<LocalBookmark *>(item), text);
}

BookmarkRef addBookmark(BookmarkKind kind, BookmarkRefusal *why)
{
    if (kind == BookmarkKind::GLOBAL)
        return addGlobalBookmark(why);
    return addLocalBookmark(why);
}

void removeBookmark(BookmarkKind kind, BookmarkRef ref)
{
    if (ListItem *item = itemOf(kind, ref))
        deleteBookmark(listOf(kind), item);
}
