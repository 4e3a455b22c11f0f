/*
 * Operations on plain arrays of Str, including a most-recent-first list in which
 * str_array_move_to_front picks the entry to give up and str_array_insert_front does the work.
 * Entries move as raw structs, so each buffer must end up with one owner.
 */
#include "toolkit/base/str.h"

#include <cstring>

void str_array_free(Str *a, int n)
{
    for (int i = 0; i < n; i++)
        str_free(&a[i]);
}

void str_array_zero(Str *a, int n)
{
    for (int i = 0; i < n; i++)
        a[i] = Str {};
}

bool str_array_copy(Str *dst, const Str *src, int n)
{
    bool ok = true;
    for (int i = 0; i < n; i++)
        ok = str_copy(&dst[i], &src[i]) && ok;
    return ok;
}

bool str_array_insert_front(Str *a, int n, int index, const char *text)
{
    if (n <= 0)
        return false;
    if (index < 0 || index >= n)
        index = n - 1;
    // Built before anything is freed, so a failure leaves the array as it was, and text may point
    // into the entry being dropped.
    Str fresh {};
    if (!str_set(&fresh, text)) {
        str_free(&fresh);
        return false;
    }
    str_free(&a[index]);
    std::memmove(static_cast<void *>(&a[1]), &a[0], sizeof(Str) * static_cast<size_t>(index));
    a[0] = fresh;
    return true;
}

bool str_array_move_to_front(Str *a, int n, const char *text)
{
    int index = n - 1;
    for (int i = 0; i < n; i++)
        if (str_equals(&a[i], text)) {
            index = i;
            break;
        }
    return str_array_insert_front(a, n, index, text);
}

void str_array_delete(Str *a, int first, int last)
{
    if (first < 0 || last < first)
        return;
    str_free(&a[first]);
    std::memmove(static_cast<void *>(&a[first]), &a[first + 1], sizeof(Str) * static_cast<size_t>(last - first));
    // After a move a[last] still holds the buffer pointer now owned by a[last - 1], so it is
    // zeroed and not freed.
    a[last] = Str {};
}
