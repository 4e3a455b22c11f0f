// Str: the toolkit's growable UTF-8 text.
//
// A zero-filled Str is a valid empty string; str_free releases it. Storage is
// always a power of two of at least 32 bytes and above the text length, at
// most STR_MAX_ALLOC bytes; a write that would need more, or whose allocation
// fails, leaves the Str unchanged and returns false. Text from outside goes
// through the validating copy: it stops at a zero byte, at the byte limit or
// at the first malformed UTF-8 sequence, and drops U+FEFF, surrogates and
// values above U+10FFFF. Text from another Str is copied byte for byte.
#pragma once

#include <cstdarg>
#include <cstdint>

struct Str {
    char *buf;     // zero-terminated UTF-8 while allocated; null for a never-used Str
    int32_t len;   // bytes without the terminator
    int32_t alloc; // bytes allocated

    // The text, or "" when nothing is allocated.
    const char *c_str() const { return buf ? buf : ""; }
};

// Largest allocation of a Str; it holds at most STR_MAX_ALLOC - 1 bytes.
constexpr int32_t STR_MAX_ALLOC = 524288;
// Buffer size that holds any text of the str_number_* functions.
constexpr int STR_NUMBER_BUFSIZE = 48;

// Releases a Str and zeroes its fields.
void str_free(Str *s);
// Frees the Str when the holder goes away, for local use in C++ code.
struct StrHolder {
    Str s {};
    StrHolder() = default;
    StrHolder(const StrHolder &) = delete;
    StrHolder &operator=(const StrHolder &) = delete;
    ~StrHolder() { str_free(&s); }
    Str *operator->() { return &s; }
    Str *get() { return &s; }
};

// Length 0, storage kept.
void str_clear(Str *s);

// --- Setting and appending (str.cpp) ---

// Replaces the text (validating copy); null makes the Str empty.
bool str_set(Str *s, const char *text);
// Replaces with at most n bytes of text; n <= 0 or null makes it empty.
bool str_set_n(Str *s, const char *text, int64_t n);
// Byte copy of src; an empty src makes s empty (allocating 32 bytes if needed).
bool str_copy(Str *s, const Str *src);
// One byte.
bool str_set_char(Str *s, char c);
// Converts n bytes (n < 0: up to the zero) from the locale's character set.
bool str_set_locale(Str *s, const char *text, int64_t n);
// Encodes count code points (count < 0: up to a zero code point).
bool str_set_utf32(Str *s, const uint32_t *cps, int64_t count);
// Decodes count UTF-16 units (count < 0: up to a zero unit), big-endian when
// big_endian is set, otherwise host order. False for unpaired surrogates.
bool str_set_utf16(Str *s, const uint16_t *units, int64_t count, bool big_endian);
// Decimal text of value.
bool str_set_int(Str *s, int32_t value);
// Decimal text of value with exactly width digits (see str_number_width).
bool str_set_int_width(Str *s, int32_t value, int width, bool zero_pad);
// "%d" of the integer part for an integral value, else "%.*f" with precision.
bool str_set_real(Str *s, double value, int precision);
// Appends text (validating copy).
bool str_append(Str *s, const char *text);
// Appends at most n bytes of text (validating copy).
bool str_append_n(Str *s, const char *text, int64_t n);
// Appends the bytes of another Str.
bool str_append_str(Str *s, const Str *src);
// Appends one byte.
bool str_append_char(Str *s, char c);
// Appends the UTF-8 form of cp; nothing above U+10FFFF.
bool str_append_cp(Str *s, uint32_t cp);
// Appends the decimal text of value.
bool str_append_int(Str *s, int32_t value);
// Appends as str_set_real.
bool str_append_real(Str *s, double value, int precision);
// Puts text (validating copy) before the old contents.
bool str_prepend(Str *s, const char *text);
// Appends raw bytes without validation (for text already known to be UTF-8).
bool str_append_raw(Str *s, const char *bytes, int64_t n);

// --- Format letters (str_format.cpp) ---
//
// "%%" gives "%". After "%": an optional "0" flag, a width (digits or "*"
// taking an int), a precision (".digits") and a letter: d int32 (with a
// width exactly that many digits, at most 30), x/X uint32 hex (width at most
// 16), c one byte (nothing outside -128..127), s UTF-8 text (width: at most
// that many bytes), t a const Str *, F int32 fixed point (value / 10^precision
// with exactly precision fraction digits). Other letters consume nothing and
// add nothing. A template ending after "%" ends the expansion.

// Clears s, then appends the expansion.
bool str_format(Str *s, const char *tmpl, ...);
// Appends the expansion of tmpl.
bool str_append_format(Str *s, const char *tmpl, ...);
// Appends the expansion of tmpl with the values of ap.
bool str_append_vformat(Str *s, const char *tmpl, va_list ap);

// Numbers into a caller's buffer of STR_NUMBER_BUFSIZE bytes; each returns
// the length of the terminated text.
// Decimal int32 with a "-" sign.
int str_number_int(char *buf, int32_t value);
// Exactly width digits (1-30): leading zeros with zero_pad, else spaces;
// digits beyond the width are dropped. A negative value gets a "-" before the
// zeros, or before its first digit when padded with spaces.
int str_number_width(char *buf, int32_t value, int width, bool zero_pad);
// value / 10^precision as integer part, "." and precision digits (0-30).
int str_number_fixed(char *buf, int32_t value, int precision);

// --- Comparison and queries (str_query.cpp) ---

// True for an absent buf or length 0.
bool str_is_empty(const Str *s);
// An absent or empty Str equals an absent or empty text.
bool str_equals(const Str *s, const char *text);
// As str_equals, ignoring ASCII case.
bool str_equals_nocase(const Str *s, const char *text);
// True only when both exist and are byte-equal.
bool str_compare(const Str *s, const char *text);
// Runs of digits compare by value, other bytes one by one; -1, 0 or 1.
int str_compare_natural(const char *a, const char *b);
// The last byte; 0 for an empty Str.
char str_last_byte(const Str *s);
// Index of the first / last byte c, or -1.
int str_find_byte(const Str *s, char c);
int str_find_last_byte(const Str *s, char c);
// Truncates at the first c.
void str_cut_at_byte(Str *s, char c);
// C conversions of the text; 0 for an absent buf.
int str_to_int(const Str *s);
double str_to_real(const Str *s);
// Reads up to n integers separated by sep (any non-digit when sep is 0)
// into out; returns how many were read.
int str_to_int_list(const char *text, char sep, int *out, int n);
// As str_to_int_list, each value clamped to [minimum, maximum].
int str_to_int_list_clamped(const char *text, char sep, int *out, int n, int minimum, int maximum);

// --- Separated fields, tokens and lines (str_field.cpp) ---

// The index-th field (from 0) of text separated by sep; empty when there are
// fewer fields.
bool str_get_field(Str *out, const char *text, char sep, int index);
// As str_get_field, where "\\" followed by a byte keeps that byte (so an
// escaped separator does not separate).
bool str_get_field_unescaped(Str *out, const char *text, char sep, int index);
// Rebuilds s with field index replaced by text, adding empty fields as needed.
bool str_set_field(Str *s, char sep, int index, const char *text);
// A new block (mem_free) holding the fields of text, each ended by a zero
// byte, the whole ended by an empty field.
char *str_split_list(const char *text, char sep);
// The index-th field of such a list, or null.
const char *str_list_field(const char *list, int index);
// The number of fields of such a list.
int str_list_count(const char *list);
// Skips separators from *cursor and returns the next token as [*start, *end);
// false when none is left. *cursor moves past the token.
bool str_next_token(const char **cursor, char sep, const char **start, const char **end);
// Offset of the index-th token of text and its length in *len, -1 when absent.
int str_nth_token(const char *text, char sep, int index, int *len);
// Start of the line after text's first line (lines end at LF, CR LF or CR),
// null when there is no line end. With cut the line end becomes zero bytes.
char *str_next_line(char *text, bool cut);
const char *str_next_line(const char *text);
// Number of lines of text; 1 for an empty text.
int str_count_lines(const char *text);

// --- Paths, separated by "/" (str_path.cpp) ---

// Text before the last "/"; empty when there is none.
bool str_path_dir(Str *out, const char *path);
// Text after the last "/"; the whole path when there is none.
bool str_path_file_name(Str *out, const char *path);
// The file name without its last "." and what follows (".x" keeps its dot).
bool str_path_base_name(Str *out, const char *path);
// Text after the last "." of the file name; empty when the name has none or
// starts with it.
bool str_path_ext(Str *out, const char *path);
// The path up to the extension's "." and the extension with its ".".
bool str_path_split_ext(Str *base, Str *ext, const char *path);
// True when s ends with "." and ext, ignoring ASCII case.
bool str_path_has_ext(const Str *s, const char *ext);
// Removes the old extension and appends "." and ext.
bool str_path_replace_ext(Str *s, const char *ext);
// Adds "/" unless s ends with one (or is empty), then name.
bool str_path_append(Str *s, const char *name);
// dir, "/", old contents.
bool str_path_prepend_dir(Str *s, const char *dir);
// Removes one trailing "/" when s is longer than one byte.
void str_path_remove_trailing_slash(Str *s);
// Removes a trailing "/", then cuts at the last "/"; the root stays "/".
void str_path_parent(Str *s);
// Empty or exactly "/".
bool str_path_is_root(const Str *s);
// HOME converted from the locale's character set; empty when unset.
bool str_path_home(Str *out);
// Home directory, "/", rel.
bool str_path_home_plus(Str *out, const char *rel);
// A leading "~" becomes the home directory.
bool str_path_expand_tilde(Str *s);
// "/tmp".
bool str_path_temp_dir(Str *out);
// Resolves s through the system (links, ".", ".."); unchanged when it cannot.
bool str_path_absolute(Str *s);
// Directory of file, "/", name.
bool str_path_dir_plus_name(Str *out, const char *file, const char *name);
// dir, "/", file name of file with its extension replaced by ext.
bool str_path_in_dir_with_ext(Str *out, const char *dir, const char *file, const char *ext);

// --- Escapes (str_escape.cpp) ---

// Puts "\\" before each byte of set and before "\\" itself.
bool str_escape_bytes(Str *out, const char *text, const char *set);
// Puts "\\" before every byte a shell gives a meaning to.
bool str_escape_quote(Str *out, const char *text);
// Keeps ASCII letters, digits and "-._~"; other bytes become "%XX"; with plus
// a space becomes "+"; control bytes and 0x7F are dropped.
bool str_url_encode(Str *out, const char *text, bool plus);
// "%XX" becomes that byte (stopping at an encoded zero byte); with plus "+"
// becomes a space.
bool str_url_decode(Str *out, const char *text, bool plus);
// Reads a text/uri-list: skips "#" lines; with local_only keeps "file://"
// lines without the prefix; decodes "%" escapes. A zero-separated list as
// from str_split_list (mem_free), or null on allocation failure.
char *str_uri_list_to_paths(const char *text, bool local_only);

// --- Patterns (str_match.cpp) ---

// "*" matches any run of characters, "?" one character, other characters
// themselves; ignore_case folds ASCII letters.
bool str_match(const char *text, const char *pattern, bool ignore_case);
// Index of the first matching pattern of a zero-separated pattern list, -1.
int str_match_any(const char *text, const char *patterns, bool ignore_case);

// --- Fixed arrays of Str (str_array.cpp) ---

void str_array_free(Str *a, int n);
void str_array_zero(Str *a, int n);
// Byte copies of n entries.
bool str_array_copy(Str *dst, const Str *src, int n);
// Drops entry index (the last when index < 0), moves the entries before it
// one place down and stores text at entry 0.
bool str_array_insert_front(Str *a, int n, int index, const char *text);
// Drops the entry equal to text (the last when none is), moves the entries
// before it down and stores text at entry 0.
bool str_array_move_to_front(Str *a, int n, const char *text);
// Drops entry first, moves the entries up to last one place up and empties
// entry last.
void str_array_delete(Str *a, int first, int last);
