// Character-set conversion over the system's iconv, and the conversions
// between UTF-8 and the character set of the user's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

// A conversion descriptor; null when absent.
using ConvDesc = void *;

// Sets the program's locale from the environment (all categories) and
// records the locale's character set ("UTF-8" when the system gives none).
// Call once at start-up before other threads run.
void initLocaleCharset();
// The locale's character-set name ("UTF-8" until initLocaleCharset ran).
const char *conv_locale_charset();
// True when the locale's character set is "UTF-8".
bool conv_locale_is_utf8();

// Opens a converter from one encoding to another; null when either is unknown.
ConvDesc conv_open(const char *from, const char *to);
// Closes a converter; null is ignored.
void conv_close(ConvDesc cd);
// Converts len bytes of input (up to the first zero byte when len < 0) and
// returns a new block (mem_free) ending with term zero bytes (0, 1 or 4);
// *out_len (may be null) gets the converted length without them. Null on
// any invalid or incomplete input sequence: bad input is never skipped.
char *conv_convert(ConvDesc cd, const void *input, int64_t len, int term, int64_t *out_len);
// One step of a conversion in pieces: converts from *input (*in_left bytes)
// into *output (*out_left bytes), advancing both. Returns 1 when the output
// is full with input left, 0 when all input is converted (flushed too when
// flush is set: the input is complete), -1 on an invalid or, with flush, an
// incomplete sequence. Reset the converter with conv_reset before a new text.
int conv_convert_step(ConvDesc cd, const char **input, size_t *in_left, char **output, size_t *out_left, bool flush);
// Returns the converter to its initial state.
void conv_reset(ConvDesc cd);
// conv_open, conv_convert and conv_close in one.
char *conv_convert_names(const void *input, int64_t len, const char *from, const char *to, int term, int64_t *out_len);
// Locale text to UTF-8 with one zero byte; a plain copy in a UTF-8 locale.
char *conv_locale_to_utf8(const char *text, int64_t len, int64_t *out_len);
// UTF-8 text to the locale's character set with one zero byte; a plain copy
// in a UTF-8 locale.
char *conv_utf8_to_locale(const char *text, int64_t len, int64_t *out_len);
// Locale text to zero-terminated "UTF-32LE"; *count gets the code points.
uint32_t *conv_locale_to_utf32(const char *text, int64_t len, int64_t *count);
// Wide characters (len < 0: up to the zero) through the C library's
// wide-to-multibyte conversion into the locale's character set.
char *conv_wide_to_locale(const wchar_t *text, int64_t len, int64_t *out_len);
// Wide characters to UTF-8 with one zero byte.
char *conv_wide_to_utf8(const wchar_t *text, int64_t len, int64_t *out_len);
// Wide characters to zero-terminated UTF-32; *count gets the code points.
uint32_t *conv_wide_to_utf32(const wchar_t *text, int64_t len, int64_t *count);
