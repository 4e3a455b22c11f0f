// Reading INI-style settings files: groups of key=value lines.
//
// Lines end with "\n", "\r\n" or a lone "\r". "[name]" starts a group (the
// name runs to the first "]" or the end of the line; an empty name starts no
// group). A line that begins with an ASCII letter, digit or "_" and contains
// "=" is a key line: the key is the text before the first "=", the value the
// rest of the line, neither trimmed. Values end before their first invalid
// UTF-8 sequence. Every other line is a comment. Names compare without regard
// to ASCII case; the first of two equal names wins. Keys before the first
// group belong to no group and are never found.
//
// All lookups search the selected group only; with none selected every
// lookup gives its default.
#pragma once

#include <cstdint>

struct IniReader;
struct Str;
struct Str;

// Reads dir + "/" + name (the "/" only when dir does not end with one; dir
// may be null). Always gives a reader: a missing, empty or unreadable file
// gives an empty one.
IniReader *ini_load(const char *dir, const char *name);
void ini_free(IniReader *ini);

// Drops all groups and keys (for a file whose version key does not match).
void ini_clear(IniReader *ini);

// Selects the first group of that name and puts the enumeration cursor on
// its first key; returns whether there is one. Without one no group is
// selected.
bool ini_select_group(IniReader *ini, const char *name);
// The same for the group named by the decimal text of n.
bool ini_select_group_number(IniReader *ini, int n);

// The next key of the selected group: its name as a decimal integer and its
// value as a decimal (or, with hex, hexadecimal) integer. False when the
// group has no more keys.
bool ini_next_number_key(IniReader *ini, bool hex, int *key, int *value);

// Decimal integer of the value as C atoi reads it (leading digits; an empty
// value gives 0), saturated to the int32 range; def when the key is missing.
int ini_get_int(const IniReader *ini, const char *name, int def);
// Hexadecimal value as C strtoul with base 16 reads it, saturated to 32 bits.
uint32_t ini_get_hex(const IniReader *ini, const char *name, uint32_t def);
// Whether the key exists and its value equals text.
bool ini_value_equals(const IniReader *ini, const char *name, const char *text, bool ignoreCase);
// The value inside the reader (valid until it is freed or cleared), or def
// when the key is missing; def may be any marker the caller likes.
const char *ini_get_raw(const IniReader *ini, const char *name, const char *def);
// A new copy (mem_free) of the value, or of def when the key is missing;
// null when the result would be empty.
char *ini_get_copy(const IniReader *ini, const char *name, const char *def);
// Sets out to the value, or to def when the key is missing (empty for a null
// def); returns whether the key exists.
bool ini_get_str(const IniReader *ini, const char *name, Str *out, const char *def);
// Element i of the count elements gets the value of the key named by the
// decimal text of first + i, or is emptied when that key is missing.
void ini_get_str_array(const IniReader *ini, int first, Str *array, int count);
// Splits the value at "," and converts up to count elements, each stored in
// width (1, 2 or 4) bytes at dst; stops at an empty element. Returns the
// number stored, 0 when the key is missing.
int ini_get_number_list(const IniReader *ini, const char *name, void *dst, int count, int width, bool hex);
