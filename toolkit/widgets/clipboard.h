// The clipboard as the text widgets use it: copy a text, paste it back.
// This implementation keeps the text in a buffer of the process, so cut,
// copy and paste work between the program's own fields; an implementation
// over the X CLIPBOARD selection takes its place behind the same calls.
#pragma once

#include <cstdint>

struct Str;

// What clipboard_get_text reports.
enum : int {
    CLIPBOARD_OK = 0,
    CLIPBOARD_NO_OWNER = 1,
    CLIPBOARD_CONVERSION_FAILED = 3,
    CLIPBOARD_NO_TARGET = 4,
};

// Largest text the clipboard keeps (bytes); a longer text is refused.
constexpr int64_t CLIPBOARD_MAX_TEXT = 16 << 20;

// Store a copy of len bytes of UTF-8 text (len < 0: up to the zero byte);
// true when the clipboard now holds it.
bool clipboard_set_text(const char *text, int64_t len);
// Forget the content.
void clipboard_release();
// Append the clipboard text to out: CLIPBOARD_OK, or CLIPBOARD_NO_OWNER when
// nothing was copied (or the text does not fit the Str).
int clipboard_get_text(Str *out);
