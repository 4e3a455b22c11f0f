/*
 * Matches wildcards without recursion: on a mismatch str_match goes back to the latest "*" and
 * lets it take in one more character. Bytes are compared singly, while char_len keeps "?" and "*"
 * on whole UTF-8 characters.
 */
#include "toolkit/base/str.h"

#include "toolkit/base/unicode.h"

#include <cstring>

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the character at p, never past its terminator.
size_t char_len(const char *p)
{
    int n = utf8_seq_len(static_cast<uint8_t>(*p));
    // Starts at 1 so the matcher advances even when utf8_seq_len gives no positive length.
    size_t len = 1;
    while (n > 0 && len < static_cast<size_t>(n) && p[len])
        len++;
    return len;
}

} // namespace

bool str_match(const char *text, const char *pattern, bool ignore_case)
{
    if (!text || !pattern)
        return false;
    const char *t = text, *p = pattern;
    const char *star = nullptr, *resume = nullptr;
    while (*t) {
        if (*p == '*') {
            star = ++p;
            resume = t;
            continue;
        }
        if (*p == '?') {
            t += char_len(t);
            p++;
            continue;
        }
        if (*p && (ignore_case ? fold(*p) == fold(*t) : *p == *t)) {
            p++;
            t++;
            continue;
        }
        if (!star)
            return false;
        // For "abcb" and "a*b" the star first takes nothing, then "b", then "bc", after which the
        // last "b" matches.
        resume += char_len(resume);
        t = resume;
        p = star;
    }
    // Stars left over match the empty rest, so "a*" accepts "a".
    while (*p == '*')
        p++;
    return !*p;
}

int str_match_any(const char *text, const char *patterns, bool ignore_case)
{
    int i = 0;
    for (const char *p = patterns; p && *p; p += std::strlen(p) + 1, i++)
        if (str_match(text, p, ignore_case))
            return i;
    return -1;
}
