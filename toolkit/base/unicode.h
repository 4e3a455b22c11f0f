// Conversions between UTF-8 text, UTF-16 units and zero-terminated arrays of
// UTF-32 code points, with one notion of a valid UTF-8 sequence and one of
// skippable code points (U+FEFF, U+D800-U+DFFF, above U+10FFFF).
// Lengths given as -1 mean "up to the terminating zero".
#pragma once

#include <cstdint>

// True for U+FEFF, surrogates and values above U+10FFFF.
bool utf_is_skippable(uint32_t cp);
// 1 below 0xC0 (continuation bytes too), 2 below 0xE0, 3 below 0xF0,
// 4 below 0xF8, -1 otherwise.
int utf8_seq_len(uint8_t lead);
// Decodes one sequence of at most avail bytes. -1 for an invalid sequence
// (cp and next are then left alone); 1 for a valid sequence whose code point
// is skippable; 0 otherwise. *next is set past the sequence.
int utf8_decode(const char *text, int64_t avail, uint32_t *cp, const char **next);
// Encodes cp into buf (room bytes) and returns the length 1-4; -1 above
// U+10FFFF or when room is too small. With a null buf only the length.
int utf8_encode(uint32_t cp, char *buf, int room);
// Ends text with a zero byte at the first invalid sequence, or right after
// the first skippable code point; a zero byte or the length ends the walk.
// Returns the remaining length.
int64_t utf8_truncate_invalid(char *text, int64_t len);
// Copies valid sequences, leaving out skippable code points, and stops at the
// first invalid sequence or zero byte. Writes no terminator. Returns the
// bytes written (or, with a null dst, the bytes that would be written).
int64_t utf8_clean_copy(char *dst, const char *text, int64_t len);
// Counts the code points of text, skippable ones left out; -1 for invalid
// text. With dst, writes at most room values and a final 0 when it fits.
int64_t utf8_to_utf32(const char *text, int64_t len, uint32_t *dst, int64_t room);
// A new zero-terminated array (mem_free) and its count, or null for invalid text.
uint32_t *utf8_to_utf32_new(const char *text, int64_t len, int64_t *count);
// Number of values before the 0; 0 for null.
int64_t utf32_len(const uint32_t *a);
// A new copy including the 0; null for null.
uint32_t *utf32_dup(const uint32_t *a);
// Null sorts first; otherwise the first differing value (an end counting as
// 0) decides -1 or 1.
int utf32_compare(const uint32_t *a, const uint32_t *b);
// Writes UTF-8 and, when it fits, a final zero byte; returns the bytes
// written without it, or -1 for a value above U+10FFFF or too small a buffer.
int64_t utf32_to_utf8(const uint32_t *a, int64_t count, char *buf, int64_t room);
// A new zero-terminated UTF-8 text (mem_free), or null for a value above U+10FFFF.
char *utf32_to_utf8_new(const uint32_t *a, int64_t count);
// Decodes host-order UTF-16 units, leaving out U+FEFF; returns the UTF-8 byte
// count (no terminator written), or -1 for an unpaired or reversed surrogate
// or too small a buffer. With a null buf only the count.
int64_t utf16_to_utf8(const uint16_t *units, int64_t count, char *buf, int64_t room);
// Reads an optional sign, digits and (when decimals > 0) one "." with up to
// decimals digits; returns the value times 10^decimals. Stops at the first
// other character; the result saturates at the int32 range.
int32_t utf32_parse_fixed(const uint32_t *a, int decimals);
