// Translation tables: user-visible texts looked up by group and item id.
//
// A table is the built-in one (constant data, borrowed) or one loaded from a
// translation file: "RUVTR", a version byte 0, then the table. The table
// starts with three big-endian 32-bit counts (groups G, items I, string
// bytes S), then G group entries of 8 bytes (id, item count, offset of the
// first item entry), I item entries of 6 bytes (id, offset of the text in
// the string area) and the string area. Group and item ids are sorted;
// group 0xFFFF, the toolkit's own texts, can only be the last group.
#pragma once

#include <cstddef>
#include <cstdint>

struct TrTable;

constexpr int TR_GROUP_TOOLKIT = 0xFFFF;

// Wraps constant table data (no file header). The whole structure is checked
// once: none when the group count is 0, a count or offset points past the
// end, or the string area is not ended by a zero byte.
TrTable *tr_table_wrap(const uint8_t *data, size_t size);

// Reads a translation file; none when it cannot be read, has a wrong header
// or version, or fails the checks of tr_table_wrap.
TrTable *tr_table_load(const char *path);

// Chooses the file for a language in dir and loads it. The code is the given
// language, else the first set of LC_ALL, LC_MESSAGES and LANG up to its
// first "." or "@", else "en"; code + ".rtr" is tried, then the first two
// characters + ".rtr". A code shorter than two characters uses no file.
// Without a given language, the entries of LANGUAGE ("ja_JP:en") come first,
// in their order, the first with a file winning, unless the locale is "C"
// or "POSIX".
TrTable *tr_table_load_for_language(const char *dir, const char *language);

// Makes the group current; returns whether the table has it. -1 means 0xFFFF.
bool tr_table_select_group(TrTable *table, int groupId);

// The text of an item of the current group, or none.
const char *tr_table_text(const TrTable *table, int itemId);

// The text of an item of the given group, or none; the current group stays.
const char *tr_table_group_text(const TrTable *table, int groupId, int itemId);

void tr_table_free(TrTable *table);
