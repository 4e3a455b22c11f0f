// LocalPath: a UTF-8 path converted to the locale's character set for one
// system call, freed when the holder goes away.
#pragma once

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"

struct LocalPath {
    char *path; // null when the conversion failed or the input was null

    explicit LocalPath(const char *utf8) : path(utf8 ? conv_utf8_to_locale(utf8, -1, nullptr) : nullptr) { }
    LocalPath(const LocalPath &) = delete;
    LocalPath &operator=(const LocalPath &) = delete;
    ~LocalPath() { mem_free(path); }
    const char *get() const { return path; }
};
