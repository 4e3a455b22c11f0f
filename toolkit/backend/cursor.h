// Cursors by id, cached and shared by reference count.
#pragma once

#include <cstdint>

#include "toolkit/backend/widget.h"

enum : uint32_t {
    CURSOR_NONE = 0,
    CURSOR_ARROW = 1,
    CURSOR_H_DOUBLE = 2,
    CURSOR_V_DOUBLE = 3,
    CURSOR_COL_RESIZE = 14,
    CURSOR_ROW_RESIZE = 15,
    CURSOR_ID_MAX = 15,
};

// Names of the theme cursors tried for an id (terminated by none).
const char *const *cursor_names(uint32_t id);
BackendCursor cursor_get(uint32_t id);
void cursor_release(BackendCursor c);
// Empty the cache, freeing every cursor.
void cursor_cache_clear();
