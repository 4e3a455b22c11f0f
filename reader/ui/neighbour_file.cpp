/*
 * Lists a file's directory, sorts it and returns the path of the entry beside the file's own name.
 * A path without a slash is refused.
 */
#include "reader/ui/neighbour_file.h"

#include <cstring>

#include "toolkit/base/dir.h"
#include "toolkit/base/list.h"

namespace {

int keepNonDirectories(const char *, const FileInfo *info, void *)
{
    return (info->type & FILE_TYPE_DIRECTORY) ? 0 : 1;
}

// Frees the entries on each return; the neighbour's name is copied into out before that.
struct ListOwner {
    List list {};
    ~ListOwner() { list_clear(&list); }
};

} // namespace

bool neighbourFile(const char *path, bool next, std::string *out)
{
    if (!path)
        return false;
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        return false;
    // For "/a.txt" dir is empty, so "/" is listed, yet the result is joined as "/b.txt" with one
    // slash.
    const std::string dir(path, slash - path);
    const char *name = slash + 1;
    ListOwner entries;
    if (!dir_list(&entries.list, dir.empty() ? "/" : dir.c_str(), keepNonDirectories, nullptr))
        return false;
    dir_list_sort(&entries.list);
    const DirListItem *self = dir_list_find(&entries.list, name);
    if (!self)
        return false;
    const ListItem *other = next ? self->next : self->prev;
    if (!other)
        return false;
    *out = dir + "/" + static_cast<const DirListItem *>(other)->name.c_str();
    return true;
}
