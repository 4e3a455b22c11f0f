/*
 * Escapes and unescapes text for backslash, shell and URL use, and reads URI lists. The functions
 * with an out parameter build their result in a std::string and pass it to set_bytes, so text may
 * belong to out. That last step is the validating copy, which also applies to bytes produced by
 * "%XX".
 */
#include "toolkit/base/str.h"

#include "toolkit/base/alloc.h"

#include <cstring>
#include <string>

namespace {

bool set_bytes(Str *out, const std::string &bytes)
{
    if (bytes.empty())
        return str_set_n(out, nullptr, 0);
    return str_set_n(out, bytes.data(), static_cast<int64_t>(bytes.size()));
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes "%XX" escapes (and "+" with plus) of n bytes of text; stops at an
// encoded zero byte.
std::string url_decode(const char *text, size_t n, bool plus)
{
    std::string out;
    for (size_t i = 0; i < n; i++) {
        char c = text[i];
        if (c == '%') {
            // A digit beyond the end counts as -1, and without two valid digits the "%" stays as
            // plain text: "%4" is kept, while "%41" gives 4 * 16 + 1 = 65, "A".
            int hi = i + 1 < n ? hex_value(text[i + 1]) : -1;
            int lo = i + 2 < n ? hex_value(text[i + 2]) : -1;
            if (hi >= 0 && lo >= 0) {
                char b = static_cast<char>(hi * 16 + lo);
                if (!b)
                    break;
                out += b;
                i += 2;
                continue;
            }
        }
        out += plus && c == '+' ? ' ' : c;
    }
    return out;
}

} // namespace

bool str_escape_bytes(Str *out, const char *text, const char *set)
{
    std::string r;
    for (const char *p = text; p && *p; p++) {
        // *p is never zero here, so strchr cannot match the terminator of set.
        if (*p == '\\' || (set && std::strchr(set, *p)))
            r += '\\';
        r += *p;
    }
    return set_bytes(out, r);
}

bool str_escape_quote(Str *out, const char *text) { return str_escape_bytes(out, text, " !\"$&'()*;<>?[]\\^`{}|"); }

bool str_url_encode(Str *out, const char *text, bool plus)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string r;
    for (const char *p = text; p && *p; p++) {
        // As a signed char, a byte from 0x80 up would be negative, pass the control byte test
        // below and be dropped.
        auto c = static_cast<unsigned char>(*p);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            r += static_cast<char>(c);
        } else if (c == ' ' && plus) {
            r += '+';
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return set_bytes(out, r);
}

bool str_url_decode(Str *out, const char *text, bool plus)
{
    return set_bytes(out, text ? url_decode(text, std::strlen(text), plus) : std::string());
}

char *str_uri_list_to_paths(const char *text, bool local_only)
{
    std::string list;
    const char *p = text;
    while (p && *p) {
        const char *e = p;
        while (*e && *e != '\r' && *e != '\n')
            e++;
        std::string line(p, static_cast<size_t>(e - p));
        // Steps over one line-end byte; the LF of a CR LF then reads as an empty line and is
        // skipped.
        p = *e ? e + 1 : e;
        if (line.empty() || line[0] == '#')
            continue;
        if (local_only) {
            if (line.compare(0, 7, "file://") != 0)
                continue;
            line.erase(0, 7);
        }
        std::string path = url_decode(line.data(), line.size(), false);
        // An empty path, as from "%00", would end the list early.
        if (path.empty())
            continue;
        list += path;
        list += '\0';
    }
    // Each path already has its own zero byte, so the first of these ends the list. The second
    // makes an empty list two zero bytes, as str_split_list does.
    list += '\0';
    list += '\0';
    return static_cast<char *>(mem_dup(list.data(), list.size()));
}
