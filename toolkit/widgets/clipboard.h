// The clipboard as the text widgets use it: copy a text, paste it back. The
// text goes to the desktop's clipboard through the display backend, so it
// travels between this program and others.
#pragma once

#include <cstdint>

#include "toolkit/backend/selection.h"

struct Str;

// Offer a copy of len bytes of UTF-8 text (len < 0: up to the zero byte);
// true when the clipboard now holds it. A text longer than
// CLIPBOARD_MAX_TEXT is refused.
bool clipboard_set_text(const char *text, int64_t len);
// Forget the content and give up the clipboard.
void clipboard_release();
// Append the clipboard text to out (as far as the Str holds): CLIPBOARD_OK,
// or the CLIPBOARD_* reason why nothing was pasted.
int clipboard_get_text(Str *out);
