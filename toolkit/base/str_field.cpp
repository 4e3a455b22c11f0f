/*
 * Picks apart text held as separated fields, zero-separated lists, tokens or lines. Fields and
 * tokens treat repeated separators differently: find_field sees an empty field between two of
 * them, str_next_token skips the whole run, so "a,,b" has three fields but two tokens. The token,
 * line and list lookups give positions inside the caller's text, valid only as long as that text;
 * the field functions copy into a Str.
 */
#include "toolkit/base/str.h"

#include "toolkit/base/alloc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Start and length of field index of text, or false.
bool find_field(const char *text, char sep, int index, const char **start, size_t *len)
{
    if (!text || index < 0)
        return false;
    const char *p = text;
    for (int i = 0; i < index; i++) {
        p = std::strchr(p, sep);
        // With a zero sep strchr finds the terminator, so this test must come before p++ steps
        // past the end. Such a text has field 0 only.
        if (!p || !sep)
            return false;
        p++;
    }
    const char *e = sep ? std::strchr(p, sep) : nullptr;
    *start = p;
    *len = e ? static_cast<size_t>(e - p) : std::strlen(p);
    return true;
}

} // namespace

bool str_get_field(Str *out, const char *text, char sep, int index)
{
    const char *start;
    size_t len;
    if (!find_field(text, sep, index, &start, &len) || len == 0)
        return str_set_n(out, nullptr, 0);
    return str_set_n(out, start, static_cast<int64_t>(len));
}

bool str_get_field_unescaped(Str *out, const char *text, char sep, int index)
{
    std::string field;
    int i = 0;
    for (const char *p = text; p && *p; p++) {
        // Tested before the separator, so an escaped one never ends a field: with "," the text
        // "a\,b,c" has the fields "a,b" and "c". A backslash that ends the text has nothing to
        // escape and is handled as an ordinary byte.
        if (*p == '\\' && p[1]) {
            p++;
            if (i == index)
                field += *p;
            continue;
        }
        if (*p == sep) {
            if (i++ == index)
                break;
            continue;
        }
        if (i == index)
            field += *p;
    }
    if (field.empty())
        return str_set_n(out, nullptr, 0);
    return str_set_n(out, field.data(), static_cast<int64_t>(field.size()));
}

bool str_set_field(Str *s, char sep, int index, const char *text)
{
    if (index < 0)
        return false;
    std::vector<std::string> fields;
    const char *p = s->c_str();
    for (;;) {
        const char *e = std::strchr(p, sep);
        if (!e || !sep) {
            fields.emplace_back(p);
            break;
        }
        fields.emplace_back(p, static_cast<size_t>(e - p));
        p = e + 1;
    }
    if (str_is_empty(s))
        fields.clear();
    // Missing fields are added empty: setting field 3 of "a" with "," gives "a,,," followed by the
    // new text.
    if (static_cast<int>(fields.size()) <= index)
        fields.resize(static_cast<size_t>(index) + 1);
    // Only the new text is validated; the other fields are joined again as raw bytes. s is not
    // written before the final str_copy, so text may point into s and a failure leaves s
    // unchanged.
    Str cleaned {};
    if (!str_set(&cleaned, text)) {
        str_free(&cleaned);
        return false;
    }
    fields[static_cast<size_t>(index)] = cleaned.c_str();
    str_free(&cleaned);
    std::string out;
    for (size_t i = 0; i < fields.size(); i++) {
        if (i)
            out += sep;
        out += fields[i];
    }
    Str tmp {};
    bool ok = str_append_raw(&tmp, out.data(), static_cast<int64_t>(out.size()));
    if (ok)
        ok = str_copy(s, &tmp);
    str_free(&tmp);
    return ok;
}

char *str_split_list(const char *text, char sep)
{
    size_t n = text ? std::strlen(text) : 0;
    // One extra byte ends the last field and one forms the empty field that ends the list: "a,b"
    // takes 5 bytes, a 0 b 0 0.
    char *block = static_cast<char *>(mem_alloc(n + 2));
    if (!block)
        return nullptr;
    for (size_t i = 0; i < n; i++)
        block[i] = text[i] == sep ? 0 : text[i];
    block[n] = 0;
    block[n + 1] = 0;
    return block;
}

const char *str_list_field(const char *list, int index)
{
    if (!list || index < 0)
        return nullptr;
    const char *p = list;
    int count = str_list_count(list);
    // Walking beyond the ending empty field would leave the block, so the count is checked first.
    if (index >= count)
        return nullptr;
    for (int i = 0; i < index; i++)
        p += std::strlen(p) + 1;
    return p;
}

int str_list_count(const char *list)
{
    if (!list)
        return 0;
    // The first empty field ends the list.
    int count = 0;
    for (const char *p = list; *p; p += std::strlen(p) + 1)
        count++;
    return count;
}

bool str_next_token(const char **cursor, char sep, const char **start, const char **end)
{
    const char *p = *cursor;
    if (!p)
        return false;
    // The test of *p stops the skip at the terminator even when sep is zero.
    while (*p && *p == sep)
        p++;
    if (!*p) {
        *cursor = p;
        return false;
    }
    // *cursor is left on the separator that ended the token, for the next call to skip, or on the
    // terminator, where each further call returns false.
    const char *q = p;
    while (*q && *q != sep)
        q++;
    *start = p;
    *end = q;
    *cursor = q;
    return true;
}

int str_nth_token(const char *text, char sep, int index, int *len)
{
    const char *cursor = text, *start = nullptr, *end = nullptr;
    for (int i = 0; i <= index; i++)
        if (!str_next_token(&cursor, sep, &start, &end))
            return -1;
    // A negative index never enters the loop, so start is still null and must not reach the
    // subtraction.
    if (index < 0)
        return -1;
    if (len)
        *len = static_cast<int>(end - start);
    return static_cast<int>(start - text);
}

char *str_next_line(char *text, bool cut)
{
    if (!text)
        return nullptr;
    char *p = text;
    while (*p && *p != '\n' && *p != '\r')
        p++;
    if (!*p)
        return nullptr;
    char *next = p + (p[0] == '\r' && p[1] == '\n' ? 2 : 1);
    if (cut)
        std::memset(p, 0, static_cast<size_t>(next - p));
    return next;
}

// With cut false the shared code writes nothing, which is what permits the const_cast.
const char *str_next_line(const char *text) { return str_next_line(const_cast<char *>(text), false); }

int str_count_lines(const char *text)
{
    int n = 1;
    // A line end at the very end still yields a pointer, to the terminator, so "a\n" counts as 2
    // lines.
    for (const char *p = str_next_line(text); p; p = str_next_line(p))
        n++;
    return n;
}
