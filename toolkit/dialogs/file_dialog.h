// The file dialog: choose a file to open, a name to save to, or a
// directory. It lists one directory at a time with sizes and dates, filters
// the files by patterns, and remembers its size, sort order and the hidden
// files setting for the whole program.
#pragma once

#include <cstdint>

struct Str;
struct Window;

enum : int {
    FILE_DIALOG_OPEN = 0,
    FILE_DIALOG_SAVE = 1,
    FILE_DIALOG_DIRECTORY = 2,
};

// Flags of file_dialog_save.
enum : uint32_t {
    FILE_DIALOG_NO_OVERWRITE_QUESTION = 0x02,
    FILE_DIALOG_NAME_FROM_RESULT = 0x04, // the name field starts with the file name part of *result
};

// Control ids.
enum : int {
    FILE_DIALOG_PATH = 101,
    FILE_DIALOG_UP = 102,
    FILE_DIALOG_MENU = 103,
    FILE_DIALOG_LIST = 104,
    FILE_DIALOG_FILTER = 105,
    FILE_DIALOG_NAME = 106,
};

// filter: tab-separated pairs of a shown name and a ";"-separated pattern
// list ("*" any run, "?" one character; extensions without dot for save
// dialogs); "*" alone filters nothing. Paths are UTF-8. True on OK with
// *result the chosen path; otherwise *result is left as it was.
bool file_dialog_open(Window *parent, const char *filter, int filter_index, const char *initial_dir, uint32_t flags,
                      Str *result);
// *result holds the initial name on entry. filter_index_out (may be none)
// receives the chosen filter.
bool file_dialog_save(Window *parent, const char *filter, int filter_index, const char *initial_dir, uint32_t flags,
                      Str *result, int *filter_index_out);
bool file_dialog_directory(Window *parent, const char *initial_dir, Str *result);

struct Container;

// What a caller adds to the dialog: widgets under the list, and hooks (each
// may be none) called with user.
struct FileDialogHooks {
    // Adds widgets to the dialog's body under the list.
    void (*build)(Window *dialog, Container *body, void *user);
    // A file row became the focus; path is UTF-8 (none for a name that is not).
    void (*fileSelected)(const char *path, void *user);
    // OK (true) or Cancel (false) was chosen; false keeps the dialog open.
    bool (*accept)(bool ok, void *user);
    void *user;
};

// The open, save or directory dialog with the caller's additions.
bool file_dialog_run(Window *parent, int kind, const char *filter, int filter_index, const char *initial_dir,
                     uint32_t flags, Str *result, int *filter_index_out, const FileDialogHooks *hooks);
