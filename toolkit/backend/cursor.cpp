/*
 * Hands out backend cursors by id and keeps them in the application's cache, so that repeated
 * requests share one handle. A request either raises the reference count of a cached entry or
 * loads the first theme name that works. Releasing the last reference keeps the entry, moved to
 * the end of the list, for later reuse. Each cursor_get that returned a handle needs one matching
 * cursor_release.
 */
#include "toolkit/backend/cursor.h"

#include "toolkit/backend/app.h"

namespace {

// Entries still referenced do not count towards this bound.
const int MAX_UNUSED = 15;

// The row index is the cursor id, and names in a row are tried from left to right. The null at the
// end of each row stops the search in cursor_get.
const char *const NAMES[16][3] = {
    {nullptr},
    {"left_ptr", nullptr},
    {"h_double_arrow", nullptr},
    {"v_double_arrow", nullptr},
    {"bd_double_arrow", nullptr},
    {"fd_double_arrow", nullptr},
    {"left_side", nullptr},
    {"right_side", nullptr},
    {"top_side", nullptr},
    {"bottom_side", nullptr},
    {"top_left_corner", nullptr},
    {"top_right_corner", nullptr},
    {"bottom_left_corner", nullptr},
    {"bottom_right_corner", nullptr},
    {"col-resize", "h_double_arrow", nullptr},
    {"row-resize", "v_double_arrow", nullptr},
};

void trim_unused()
{
    auto &cache = g_app->cursorCache;
    int unused = 0;
    for (const CursorEntry &e : cache)
        unused += e.refs == 0;
    // The list is in use order: the front holds the least recently released.
    for (auto it = cache.begin(); it != cache.end() && unused > MAX_UNUSED;) {
        // With 17 unreferenced entries the two nearest the front are freed; referenced ones are
        // stepped over.
        if (it->refs == 0) {
            g_app->ops.cursor_free(it->cursor);
            it = cache.erase(it);
            unused--;
        } else
            ++it;
    }
}

} // namespace

const char *const *cursor_names(uint32_t id) { return id >= 1 && id <= CURSOR_ID_MAX ? NAMES[id] : nullptr; }

BackendCursor cursor_get(uint32_t id)
{
    if (!g_app || id < 1 || id > CURSOR_ID_MAX)
        return 0;
    auto &cache = g_app->cursorCache;
    for (CursorEntry &e : cache)
        if (e.id == id) {
            e.refs++;
            return e.cursor;
        }
    for (const char *const *n = NAMES[id]; *n; n++) {
        BackendCursor c = g_app->ops.cursor_load(*n);
        if (c) {
            // The new entry starts with one reference, so the trim that follows cannot free the
            // cursor about to be returned.
            cache.push_back({id, c, 1});
            trim_unused();
            return c;
        }
    }
    return 0;
}

void cursor_release(BackendCursor c)
{
    if (!g_app || !c)
        return;
    auto &cache = g_app->cursorCache;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->cursor == c) {
            if (it->refs > 0 && --it->refs == 0)
                cache.splice(cache.end(), cache, it); // most recently released
            break;
        }
    trim_unused();
}

void cursor_cache_clear()
{
    // Reference counts are ignored here, so handles given out earlier must not be used afterwards.
    for (const CursorEntry &e : g_app->cursorCache)
        if (g_app->ops.cursor_free)
            g_app->ops.cursor_free(e.cursor);
    g_app->cursorCache.clear();
}
