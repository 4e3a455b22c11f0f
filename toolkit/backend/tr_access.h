// Translated-text accessors over the built-in and the loaded translation
// tables kept in App.
#pragma once

#include <cstddef>
#include <cstdint>

// Texts of the toolkit's own group (TR_GROUP_TOOLKIT): the standard buttons.
enum : int {
    TR_TOOLKIT_OK = 1,
    TR_TOOLKIT_CANCEL = 2,
    TR_TOOLKIT_YES = 3,
    TR_TOOLKIT_NO = 4,
    TR_TOOLKIT_SAVE = 5,
    TR_TOOLKIT_DONT_SAVE = 6,
    TR_TOOLKIT_ABORT = 7,
};

// Build the built-in table from data (no file header) and load the table
// of the user's language: the "--trfile" file if given, else the file for
// the language (none: from LANG) in the data directory joined with
// file_name (may be absent).
void app_load_translation(const uint8_t *builtin, size_t size, const char *language, const char *file_name);
void tr_set_group(int group);
void tr_save_group();
void tr_restore_group();
// Text of the id in the current group: loaded table, else built-in, else "".
const char *tr_text(int id);
// The same in a named group (-1 = the toolkit's group) without changing the
// current group.
const char *tr_group_text(int group, int id);
