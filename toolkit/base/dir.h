// Directory creation, reading and listing. Paths and names are UTF-8.
#pragma once

#include "toolkit/base/file.h"
#include "toolkit/base/list.h"
#include "toolkit/base/str.h"

#include <memory>

// An open directory with the name of its current entry.
struct DirReader {
    struct Closer {
        void operator()(void *dir) const;
    };
    std::unique_ptr<void, Closer> handle; // the open DIR
    Str path;                             // the directory's path
    Str name;                             // current entry, UTF-8
};

// One entry of dir_list.
struct DirListItem : ListItem {
    FileInfo info;
    Str name;
};

// dir_list filter: 0 skips the entry, < 0 ends the listing, > 0 keeps it.
using DirListFilter = int (*)(const char *name, const FileInfo *info, void *data);

// Creates path and every missing component before it (mode 0755 when mode
// is -1). RESULT_EXISTS when path exists already, RESULT_FAILED when a
// directory could not be created, RESULT_NO_MEMORY for an unconvertible path.
int dir_create_path(const char *path, int mode);
// Opens a directory; null when it cannot be opened.
DirReader *dir_open(const char *path);
// Reads the next entry; false at the end. Names that cannot be converted to
// UTF-8 are passed over.
bool dir_next(DirReader *dir);
// The current entry's name.
const char *dir_entry_name(const DirReader *dir);
// Status of directory + "/" + name; false when unreadable.
bool dir_entry_info(const DirReader *dir, FileInfo *info);
// The name is "." or "..".
bool dir_entry_is_dot(const DirReader *dir);
// The name begins with ".".
bool dir_entry_is_hidden(const DirReader *dir);
// Closes and frees the reader; null is allowed.
void dir_close(DirReader *dir);
// Empties list and fills it with DirListItem entries of directory except "."
// and "..", whose status can be read and which filter (or no filter) keeps.
// False when the directory cannot be opened.
bool dir_list(List *list, const char *directory, DirListFilter filter, void *data);
// Sorts a dir_list list by name in natural order.
void dir_list_sort(List *list);
// The item with exactly that name, or null.
DirListItem *dir_list_find(const List *list, const char *name);
