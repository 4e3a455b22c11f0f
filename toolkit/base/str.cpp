/*
 * Builds and edits growable, zero-terminated UTF-8 strings. The setters and appenders turn their
 * input into bytes and pass them to str_put, with position 0 to replace the text or s->len to
 * extend it. str_put sizes the buffer through str_reserve, writes the bytes, then sets len and the
 * terminator. Text from a caller is cleaned on the way in, while bytes that were generated here,
 * come from another Str or are declared raw are copied as they are.
 */
#include "toolkit/base/str.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/unicode.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Sizes the storage for need bytes of text by the capacity rule.
bool str_reserve(Str *s, int64_t need)
{
    // Also bounds the doubling below, which works in 32 bits.
    if (need >= STR_MAX_ALLOC)
        return false;
    int32_t size = 32;
    // The size must exceed need to leave room for the terminator: need 31 gives 32, need 32 gives
    // 64.
    while (size <= need)
        size *= 2;
    // Only an exact match skips the reallocation, so a much shorter text also shrinks the buffer.
    if (size == s->alloc && s->buf)
        return true;
    void *p = mem_realloc(s->buf, static_cast<size_t>(size));
    if (!p)
        return false;
    s->buf = static_cast<char *>(p);
    s->alloc = size;
    // After shrinking, the old length may lie outside the buffer: length 100 cut to 32 bytes
    // becomes 31, with the terminator in the last byte.
    if (s->len >= size) {
        s->len = size - 1;
        s->buf[s->len] = 0;
    }
    return true;
}

bool inside(const Str *s, const char *p) { return s->buf && p >= s->buf && p < s->buf + s->alloc; }

// Writes n bytes of text at pos (keeping the first pos bytes), validating
// them unless raw is set. limit < 0 reads up to the zero byte.
bool str_put(Str *s, int64_t pos, const char *text, int64_t limit, bool raw)
{
    std::string copy;
    // Text inside this string's own buffer is copied out first, because the reallocation may move
    // it and the write may overlap it. This is what lets a string be appended to itself.
    if (text && inside(s, text)) {
        size_t room = static_cast<size_t>(s->buf + s->alloc - text);
        size_t n = strnlen(text, room);
        if (limit >= 0 && static_cast<size_t>(limit) < n)
            n = static_cast<size_t>(limit);
        copy.assign(text, n);
        text = copy.c_str();
        limit = static_cast<int64_t>(n);
    }
    int64_t n = 0;
    if (text) {
        // A cleaned copy can differ in length from its source, so this pass only measures; the
        // second call below must get the same text and limit to write exactly n bytes.
        if (raw)
            n = limit < 0 ? static_cast<int64_t>(std::strlen(text)) : limit;
        else
            n = utf8_clean_copy(nullptr, text, limit);
    }
    // n is checked alone first so that pos + n cannot overflow. With n = 0 the reservation still
    // happens, which leaves an empty but allocated string.
    if (n > STR_MAX_ALLOC || !str_reserve(s, pos + n))
        return false;
    if (n) {
        if (raw)
            std::memcpy(s->buf + pos, text, static_cast<size_t>(n));
        else
            utf8_clean_copy(s->buf + pos, text, limit);
    }
    s->len = static_cast<int32_t>(pos + n);
    s->buf[s->len] = 0;
    return true;
}

bool str_put_string(Str *s, int64_t pos, const std::string &bytes)
{
    return str_put(s, pos, bytes.data(), static_cast<int64_t>(bytes.size()), true);
}

std::string real_text(double value, int precision)
{
    char buf[400];
    // Whole values in the int32 range drop their decimals whatever the precision: with precision
    // 2, 3.0 gives "3" and 3.5 gives "3.50".
    if (std::isfinite(value) && value == std::trunc(value) && value >= INT32_MIN && value <= INT32_MAX)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    else
        std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 0 : precision > 30 ? 30 : precision, value);
    // 400 bytes hold the longest result: a sign, the 309 integer digits of the largest double, a
    // point, 30 decimals and the terminator.
    return buf;
}

} // namespace

void str_free(Str *s)
{
    if (!s)
        return;
    mem_free(s->buf);
    *s = Str {};
}

void str_clear(Str *s)
{
    if (s->buf) {
        // The storage is kept for reuse.
        s->len = 0;
        s->buf[0] = 0;
    }
}

bool str_set(Str *s, const char *text) { return str_put(s, 0, text, -1, false); }

bool str_set_n(Str *s, const char *text, int64_t n)
{
    // A negative n must not reach str_put, where it would mean reading up to the zero byte; here
    // it gives an empty string.
    if (!text || n <= 0)
        return str_put(s, 0, nullptr, 0, true);
    return str_put(s, 0, text, n, false);
}

bool str_copy(Str *s, const Str *src)
{
    if (s == src)
        return true;
    if (!src || !src->buf || src->len == 0)
        return str_put(s, 0, nullptr, 0, true);
    return str_put(s, 0, src->buf, src->len, true);
}

bool str_set_char(Str *s, char c) { return str_put(s, 0, &c, 1, true); }

bool str_set_locale(Str *s, const char *text, int64_t n)
{
    if (!text)
        return str_set(s, nullptr);
    int64_t len = 0;
    char *utf8 = conv_locale_to_utf8(text, n, &len);
    if (!utf8)
        return false;
    // The converted text is a separate allocation owned here, so it is released whether or not the
    // copy succeeds.
    bool ok = str_set_n(s, utf8, len);
    mem_free(utf8);
    return ok;
}

bool str_set_utf32(Str *s, const uint32_t *cps, int64_t count)
{
    if (!cps)
        count = 0;
    else if (count < 0)
        count = utf32_len(cps);
    std::string out;
    for (int64_t i = 0; i < count; i++) {
        char b[4];
        if (utf_is_skippable(cps[i]))
            continue;
        int n = utf8_encode(cps[i], b, 4);
        out.append(b, static_cast<size_t>(n));
    }
    return str_put_string(s, 0, out);
}

bool str_set_utf16(Str *s, const uint16_t *units, int64_t count, bool big_endian)
{
    // A null pointer counts as no units, and a negative count is replaced by the number of units
    // before the first zero, which reads as zero in either byte order.
    if (!units)
        count = 0;
    else if (count < 0)
        for (count = 0; units[count];)
            count++;
    // Swapping is done on a copy, so the caller's units stay unchanged.
    std::vector<uint16_t> host(units, units + count);
    if (big_endian)
        for (uint16_t &u : host)
            u = __builtin_bswap16(u);
    // The first call only measures; a negative result leaves s untouched.
    int64_t n = utf16_to_utf8(host.data(), count, nullptr, 0);
    if (n < 0)
        return false;
    std::string out(static_cast<size_t>(n), '\0');
    utf16_to_utf8(host.data(), count, out.data(), n);
    return str_put_string(s, 0, out);
}

bool str_set_int(Str *s, int32_t value)
{
    char buf[STR_NUMBER_BUFSIZE];
    int n = str_number_int(buf, value);
    return str_put(s, 0, buf, n, true);
}

bool str_set_int_width(Str *s, int32_t value, int width, bool zero_pad)
{
    char buf[STR_NUMBER_BUFSIZE];
    int n = str_number_width(buf, value, width, zero_pad);
    return str_put(s, 0, buf, n, true);
}

bool str_set_real(Str *s, double value, int precision) { return str_put_string(s, 0, real_text(value, precision)); }

bool str_append(Str *s, const char *text) { return str_put(s, s->len, text, -1, false); }

bool str_append_n(Str *s, const char *text, int64_t n)
{
    if (!text || n <= 0)
        return str_put(s, s->len, nullptr, 0, true);
    return str_put(s, s->len, text, n, false);
}

bool str_append_str(Str *s, const Str *src)
{
    if (!src || !src->buf)
        return str_put(s, s->len, nullptr, 0, true);
    return str_put(s, s->len, src->buf, src->len, true);
}

bool str_append_char(Str *s, char c) { return str_put(s, s->len, &c, 1, true); }

bool str_append_cp(Str *s, uint32_t cp)
{
    char b[4];
    int n = utf8_encode(cp, b, 4);
    // A code point that cannot be encoded adds nothing, yet the result is still true unless the
    // reservation fails.
    if (n < 0)
        return str_put(s, s->len, nullptr, 0, true);
    return str_put(s, s->len, b, n, true);
}

bool str_append_int(Str *s, int32_t value)
{
    char buf[STR_NUMBER_BUFSIZE];
    int n = str_number_int(buf, value);
    return str_put(s, s->len, buf, n, true);
}

bool str_append_real(Str *s, double value, int precision)
{
    return str_put_string(s, s->len, real_text(value, precision));
}

bool str_prepend(Str *s, const char *text)
{
    if (!text)
        return str_put(s, s->len, nullptr, 0, true);
    // The new text is assembled in a separate string before s is written, so text may point into
    // s.
    int64_t n = utf8_clean_copy(nullptr, text, -1);
    std::string out(static_cast<size_t>(n), '\0');
    utf8_clean_copy(out.data(), text, -1);
    out.append(s->c_str(), static_cast<size_t>(s->len));
    return str_put_string(s, 0, out);
}

bool str_append_raw(Str *s, const char *bytes, int64_t n)
{
    if (!bytes || n <= 0)
        return str_put(s, s->len, nullptr, 0, true);
    // The bytes go in unchecked, so keeping the string valid UTF-8 is up to the caller.
    return str_put(s, s->len, bytes, n, true);
}
