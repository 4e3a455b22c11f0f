/*
 * Compares, searches and converts the text of a Str, and reads lists of integers from plain text.
 * A missing Str, a missing buffer and a zero length all count as empty, and the functions test for
 * this before they touch the bytes. Case folding covers ASCII letters alone, so other bytes must
 * match exactly.
 */
#include "toolkit/base/str.h"

#include <cstdlib>
#include <cstring>

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reads a signed decimal at p (digits required); returns the end or null.
const char *read_int(const char *p, int *out)
{
    bool neg = false;
    const char *q = p;
    // The sign is consumed in the same step that tests it.
    if (*q == '-' || *q == '+')
        neg = *q++ == '-';
    if (!is_digit(*q))
        return nullptr;
    long long v = 0;
    while (is_digit(*q)) {
        // Past this bound the value is already outside the int range, so it stops growing and
        // cannot overflow, while the remaining digits are still consumed.
        if (v < 10000000000LL)
            v = v * 10 + (*q - '0');
        q++;
    }
    if (neg)
        v = -v;
    *out = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
    return q;
}

} // namespace

bool str_is_empty(const Str *s) { return !s || !s->buf || s->len == 0; }

bool str_equals(const Str *s, const char *text)
{
    // An empty Str equals both null and "".
    if (str_is_empty(s))
        return !text || !*text;
    return text && std::strcmp(s->buf, text) == 0;
}

bool str_equals_nocase(const Str *s, const char *text)
{
    if (str_is_empty(s))
        return !text || !*text;
    if (!text)
        return false;
    const char *a = s->buf;
    while (*a && fold(*a) == fold(*text)) {
        a++;
        text++;
    }
    return !*a && !*text;
}

// Returns true for equal texts and gives no order. Unlike str_equals, a Str without a buffer
// matches nothing, not even "".
bool str_compare(const Str *s, const char *text) { return s && s->buf && text && std::strcmp(s->buf, text) == 0; }

// Orders runs of digits by their value and other bytes one by one, so "file9" comes before
// "file10". Null sorts before any text.
int str_compare_natural(const char *a, const char *b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    while (*a && *b) {
        if (is_digit(*a) && is_digit(*b)) {
            // Leading zeros do not count, so "007" and "7" compare equal. The last digit is kept,
            // which leaves "0" as a run of one.
            while (*a == '0' && is_digit(a[1]))
                a++;
            while (*b == '0' && is_digit(b[1]))
                b++;
            size_t na = 0, nb = 0;
            while (is_digit(a[na]))
                na++;
            while (is_digit(b[nb]))
                nb++;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // order like their bytes. No conversion is needed, so the runs may have any length.
            if (na != nb)
                return na < nb ? -1 : 1;
            int c = std::memcmp(a, b, na);
            if (c)
                return c < 0 ? -1 : 1;
            a += na;
            b += nb;
            continue;
        }
        // Unsigned bytes put UTF-8 sequences after ASCII.
        auto ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        a++;
        b++;
    }
    if (*a == *b)
        return 0;
    return *a ? 1 : -1;
}

char str_last_byte(const Str *s) { return str_is_empty(s) ? 0 : s->buf[s->len - 1]; }

int str_find_byte(const Str *s, char c)
{
    for (int i = 0; !str_is_empty(s) && i < s->len; i++)
        if (s->buf[i] == c)
            return i;
    return -1;
}

int str_find_last_byte(const Str *s, char c)
{
    for (int i = str_is_empty(s) ? -1 : s->len - 1; i >= 0; i--)
        if (s->buf[i] == c)
            return i;
    return -1;
}

void str_cut_at_byte(Str *s, char c)
{
    int i = str_find_byte(s, c);
    // Without the byte the text stays whole.
    if (i >= 0) {
        s->len = i;
        s->buf[i] = 0;
    }
}

int str_to_int(const Str *s) { return s && s->buf ? std::atoi(s->buf) : 0; }

double str_to_real(const Str *s) { return s && s->buf ? std::strtod(s->buf, nullptr) : 0; }

int str_to_int_list_clamped(const char *text, char sep, int *out, int n, int minimum, int maximum)
{
    int count = 0;
    const char *p = text;
    while (p && *p && count < n) {
        if (sep == 0) {
            // With no separator given, any run of other characters divides the numbers, signs
            // included: "10x-20" gives 10 and 20.
            while (*p && !is_digit(*p))
                p++;
            if (!*p)
                break;
            int v = 0;
            // p is at a digit here, so read_int cannot return null.
            p = read_int(p, &v);
            out[count++] = clamp_int(v, minimum, maximum);
            continue;
        }
        // Each field reads as its leading decimal number, 0 when it has none.
        int v = 0;
        // On failure read_int leaves v at 0, which is then clamped like any other value: "1,,x"
        // with a minimum of 1 gives 1, 1, 1.
        read_int(p, &v);
        out[count++] = clamp_int(v, minimum, maximum);
        p = std::strchr(p, sep);
        // A separator at the very end adds no field: "1," gives one number.
        if (p)
            p++;
    }
    return count;
}

int str_to_int_list(const char *text, char sep, int *out, int n)
{
    return str_to_int_list_clamped(text, sep, out, n, INT32_MIN, INT32_MAX);
}
