/*
 * Creates directory paths and reads directories, either entry by entry or into a list. A DirReader
 * owns the open handle, the path as given and the current name, which dir_next overwrites on each
 * step. dir_list drives such a reader, asks the filter about each entry whose status can be read,
 * and copies what is kept into the list, so the items outlive the reader.
 */
#include "toolkit/base/dir.h"

#include "toolkit/base/local_path.h"
#include "toolkit/base/result.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

void destroy_entry(List *, ListItem *item) { str_free(&static_cast<DirListItem *>(item)->name); }

// Casts without checking, so only lists made of DirListItem entries may be sorted with it.
int by_name(const ListItem *a, const ListItem *b, void *)
{
    return str_compare_natural(static_cast<const DirListItem *>(a)->name.c_str(),
                               static_cast<const DirListItem *>(b)->name.c_str());
}

} // namespace

void DirReader::Closer::operator()(void *dir) const { closedir(static_cast<DIR *>(dir)); }

int dir_create_path(const char *path, int mode)
{
    LocalPath local(path);
    if (!local.get())
        return RESULT_NO_MEMORY;
    mode_t m = mode < 0 ? 0755 : static_cast<mode_t>(mode);
    std::string p = local.get();
    // Trailing slashes go, but a lone "/" stays so the root is still a valid path.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    if (p.empty())
        return RESULT_FAILED;
    struct stat st;
    // Anything already at the path counts here, a plain file too.
    if (stat(p.c_str(), &st) == 0)
        return RESULT_EXISTS;
    // Makes each prefix in turn, parents first: "/a/b" gives "/a" at i = 2 and "/a/b" at i = 4.
    // Starting at 1 skips a leading slash.
    for (size_t i = 1; i <= p.size(); i++) {
        if (i < p.size() && p[i] != '/')
            continue;
        std::string part = p.substr(0, i);
        // EEXIST is accepted because parents usually exist and another process may create one
        // meanwhile.
        if (mkdir(part.c_str(), m) != 0 && errno != EEXIST)
            return RESULT_FAILED;
    }
    // A component that existed as a file lets the last mkdir report EEXIST.
    if (stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return RESULT_FAILED;
    return RESULT_OK;
}

DirReader *dir_open(const char *path)
{
    LocalPath local(path);
    if (!local.get())
        return nullptr;
    DIR *d = opendir(local.get());
    if (!d)
        return nullptr;
    auto *r = new DirReader {};
    // The handle goes in first, so dir_close on the failure path below also closes the directory.
    r->handle.reset(d);
    if (!str_set(&r->path, path)) {
        dir_close(r);
        return nullptr;
    }
    return r;
}

bool dir_next(DirReader *dir)
{
    for (;;) {
        struct dirent *e = readdir(static_cast<DIR *>(dir->handle.get()));
        if (!e)
            return false;
        // The name is copied because the next readdir may overwrite the entry. Names that fail to
        // convert or come out empty make the loop read on.
        if (str_set_locale(&dir->name, e->d_name, -1) && !str_is_empty(&dir->name))
            return true;
    }
}

const char *dir_entry_name(const DirReader *dir) { return dir->name.c_str(); }

bool dir_entry_info(const DirReader *dir, FileInfo *info)
{
    Str full {};
    // file_info follows symbolic links, so a link is described by its target and a dangling one
    // gives false.
    bool ok = str_copy(&full, &dir->path) && str_path_append(&full, dir->name.c_str()) && file_info(full.c_str(), info);
    str_free(&full);
    return ok;
}

bool dir_entry_is_dot(const DirReader *dir) { return str_equals(&dir->name, ".") || str_equals(&dir->name, ".."); }

bool dir_entry_is_hidden(const DirReader *dir) { return dir->name.c_str()[0] == '.'; }

void dir_close(DirReader *dir)
{
    if (!dir)
        return;
    str_free(&dir->path);
    str_free(&dir->name);
    delete dir;
}

bool dir_list(List *list, const char *directory, DirListFilter filter, void *data)
{
    list_clear(list);
    // Set after list_clear, so old items are cleared with the callback they came with.
    list->destroy = destroy_entry;
    DirReader *dir = dir_open(directory);
    if (!dir)
        return false;
    while (dir_next(dir)) {
        if (dir_entry_is_dot(dir))
            continue;
        FileInfo info;
        if (!dir_entry_info(dir, &info))
            continue;
        // The name and info passed to the filter belong to this step of the loop; a filter must
        // copy what it wants to keep.
        int keep = filter ? filter(dir_entry_name(dir), &info, data) : 1;
        if (keep < 0)
            break;
        if (keep == 0)
            continue;
        auto *item = list_new<DirListItem>(list);
        if (!item)
            break;
        item->info = info;
        if (!str_copy(&item->name, &dir->name)) {
            // Removes the item whose name could not be stored, so no nameless entry stays in the
            // list.
            list_delete(list, item);
            break;
        }
    }
    // Reached as well when the filter ends the listing, which still returns true with the entries
    // kept so far.
    dir_close(dir);
    return true;
}

void dir_list_sort(List *list) { list_sort(list, by_name, nullptr); }

DirListItem *dir_list_find(const List *list, const char *name)
{
    for (ListItem *it = list->head; it; it = it->next) {
        auto *e = static_cast<DirListItem *>(it);
        if (str_compare(&e->name, name))
            return e;
    }
    return nullptr;
}
