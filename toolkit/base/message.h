// The three message writers to standard error; each flushes at once.
#pragma once

// "[Error] " followed by the formatted text.
void msg_error(const char *format, ...) __attribute__((format(printf, 1, 2)));
// "[Warning] " followed by the formatted text.
void msg_warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text alone.
void msg_plain(const char *format, ...) __attribute__((format(printf, 1, 2)));
