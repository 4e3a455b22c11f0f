// Writing INI-style settings files line by line.
//
// A settings file is always written whole: ini_create starts a new file that
// replaces the old one only when settings_file_commit succeeds, so a failed
// or interrupted write never leaves a truncated file (see settings_writer.h).
// Each ini_put_* writes one line to the stream; names and values are written
// unchanged, with no escaping.
#pragma once

#include "toolkit/base/settings_writer.h"

#include <cstdint>
#include <cstdio>

struct Str;

// Starts writing dir + "/" + name (dir may be null). None when the file
// cannot be created. Write to settings_file_stream() and finish with
// settings_file_commit() (or settings_file_discard()).
SettingsFile *ini_create(const char *dir, const char *name);

void ini_put_group(FILE *fp, const char *name);                  // "[%s]"
void ini_put_group_number(FILE *fp, int n);                      // "[%d]"
void ini_put_int(FILE *fp, const char *name, int value);         // "%s=%d"
void ini_put_number_int(FILE *fp, int n, int value);             // "%d=%d"
void ini_put_hex(FILE *fp, const char *name, uint32_t value);    // "%s=%x"
void ini_put_number_hex(FILE *fp, int n, uint32_t value);        // "%d=%x"
void ini_put_text(FILE *fp, const char *name, const char *text); // "%s=%s", null as empty
void ini_put_str(FILE *fp, const char *name, const Str *text);   // "%s=%s", empty Str as empty
// "%d=%s" numbered first + index for each non-empty element; empty ones are
// left out.
void ini_put_str_array(FILE *fp, int first, const Str *array, int count);
// "%s=" and the count elements of width 1, 2 or 4 bytes, separated by ","
// and each written as "%u" (or "%x" with hex).
void ini_put_number_list(FILE *fp, const char *name, const void *values, int count, int width, bool hex);
