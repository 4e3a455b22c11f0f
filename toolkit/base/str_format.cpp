/*
 * Turns numbers and printf-like templates into text. expand walks the template once, taking values
 * from the va_list as the letters ask for them, and collects everything in a std::string. The Str
 * is written only afterwards, in one raw append, so arguments may refer to the target itself.
 * width_text and fixed_text serve both the templates and the str_number_* functions.
 */
#include "toolkit/base/str.h"

#include "toolkit/base/unicode.h"

#include <cstring>
#include <string>

namespace {

constexpr int MAX_DEC_WIDTH = 30;
constexpr int MAX_HEX_WIDTH = 16;
// These limits keep the str_number_* texts inside STR_NUMBER_BUFSIZE: the longest, at precision
// 30, is a sign, 31 digits and a point, 33 bytes plus the terminator.
constexpr int MAX_PRECISION = 30;

// Decimal digits of a magnitude.
std::string digits_of(uint64_t v)
{
    char tmp[24];
    int n = 0;
    // Digits come out lowest first and are reversed below; the loop runs at least once so that 0
    // gives "0". A uint64_t has at most 20 digits, which fit in tmp.
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    std::string out;
    while (n)
        out += tmp[--n];
    return out;
}

// Widened before negating, because -2147483648 has no positive int32_t counterpart.
uint64_t magnitude(int32_t v) { return v < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(v)) : v; }

std::string width_text(int32_t value, int width, bool zero_pad)
{
    if (width < 1)
        width = 1;
    if (width > MAX_DEC_WIDTH)
        width = MAX_DEC_WIDTH;
    std::string d = digits_of(magnitude(value));
    // The low digits survive: 12345 at width 3 gives "345". The sign is not counted in the width,
    // so -7 at width 3 gives "-007" with zeros and "  -7" with spaces, four bytes each.
    if (static_cast<int>(d.size()) > width)
        d.erase(0, d.size() - static_cast<size_t>(width));
    size_t pad = static_cast<size_t>(width) - d.size();
    std::string sign = value < 0 ? "-" : "";
    if (zero_pad)
        return sign + std::string(pad, '0') + d;
    return std::string(pad, ' ') + sign + d;
}

std::string fixed_text(int32_t value, int precision)
{
    if (precision < 0)
        precision = 0;
    if (precision > MAX_PRECISION)
        precision = MAX_PRECISION;
    std::string d = digits_of(magnitude(value));
    std::string sign = value < 0 ? "-" : "";
    if (precision == 0)
        return sign + d;
    // Pads to precision + 1 digits so that one stands before the point: 5 at precision 2 becomes
    // "005", then "0.05".
    if (static_cast<int>(d.size()) <= precision)
        d.insert(0, static_cast<size_t>(precision) + 1 - d.size(), '0');
    d.insert(d.size() - static_cast<size_t>(precision), 1, '.');
    return sign + d;
}

std::string hex_text(uint32_t value, int width, bool zero_pad, bool upper)
{
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string d;
    do {
        d.insert(d.begin(), set[value & 15]);
        value >>= 4;
    } while (value);
    // The width only pads; unlike in width_text, longer values keep all their digits.
    if (width > MAX_HEX_WIDTH)
        width = MAX_HEX_WIDTH;
    if (static_cast<int>(d.size()) < width)
        d.insert(0, static_cast<size_t>(width) - d.size(), zero_pad ? '0' : ' ');
    return d;
}

// Appends the valid UTF-8 of at most limit bytes of text (limit < 0: all).
void append_clean(std::string &out, const char *text, int64_t limit)
{
    if (!text)
        return;
    // The first call, without a destination, gives the length to make room for; the second must
    // get the same limit so that both agree.
    int64_t n = utf8_clean_copy(nullptr, text, limit);
    size_t at = out.size();
    out.resize(at + static_cast<size_t>(n));
    utf8_clean_copy(out.data() + at, text, limit);
}

std::string expand(const char *tmpl, va_list ap)
{
    std::string out;
    for (const char *p = tmpl; p && *p;) {
        if (*p != '%') {
            const char *q = std::strchr(p, '%');
            size_t n = q ? static_cast<size_t>(q - p) : std::strlen(p);
            out.append(p, n);
            p += n;
            continue;
        }
        p++;
        if (!*p)
            break;
        if (*p == '%') {
            out += '%';
            p++;
            continue;
        }
        bool zero = false;
        int width = -1, precision = -1;
        // Only the first "0" is the flag; later zeros belong to the width, so "%010d" is zero
        // padding with width 10.
        if (*p == '0') {
            zero = true;
            p++;
        }
        if (*p == '*') {
            width = va_arg(ap, int);
            p++;
        } else if (*p >= '0' && *p <= '9') {
            width = 0;
            while (*p >= '0' && *p <= '9') {
                // Stops the width growing past 999999, so a long run of digits cannot overflow the
                // int; the remaining digits are still skipped.
                if (width < 100000)
                    width = width * 10 + (*p - '0');
                p++;
            }
        }
        if (*p == '.') {
            p++;
            precision = 0;
            while (*p >= '0' && *p <= '9') {
                if (precision < 100000)
                    precision = precision * 10 + (*p - '0');
                p++;
            }
        }
        if (!*p)
            break;
        char letter = *p++;
        switch (letter) {
        case 'd': {
            int32_t v = va_arg(ap, int32_t);
            // A width of zero or less, possible through "*", gives the number at its natural
            // length.
            if (width > 0)
                out += width_text(v, width, zero);
            else
                out += fixed_text(v, 0);
            break;
        }
        case 'x':
        case 'X': out += hex_text(va_arg(ap, uint32_t), width, zero, letter == 'X'); break;
        case 'c': {
            int32_t v = va_arg(ap, int32_t);
            if (v >= -128 && v <= 127)
                out += static_cast<char>(v);
            break;
        }
        // A negative "*" width means no limit, while a width of 0 adds nothing. A precision is
        // parsed but has no effect here.
        case 's': append_clean(out, va_arg(ap, const char *), width >= 0 ? width : -1); break;
        case 't': {
            const Str *s = va_arg(ap, const Str *);
            if (s && s->buf)
                out.append(s->buf, static_cast<size_t>(s->len));
            break;
        }
        case 'F': out += fixed_text(va_arg(ap, int32_t), precision); break;
        default: // no value consumed, nothing added
            break;
        }
    }
    return out;
}

} // namespace

int str_number_int(char *buf, int32_t value)
{
    std::string t = fixed_text(value, 0);
    std::memcpy(buf, t.c_str(), t.size() + 1);
    return static_cast<int>(t.size());
}

int str_number_width(char *buf, int32_t value, int width, bool zero_pad)
{
    std::string t = width_text(value, width, zero_pad);
    std::memcpy(buf, t.c_str(), t.size() + 1);
    return static_cast<int>(t.size());
}

int str_number_fixed(char *buf, int32_t value, int precision)
{
    std::string t = fixed_text(value, precision);
    std::memcpy(buf, t.c_str(), t.size() + 1);
    return static_cast<int>(t.size());
}

// ap is used up by the call; a caller that needs the values again must va_copy it first.
bool str_append_vformat(Str *s, const char *tmpl, va_list ap)
{
    std::string out = expand(tmpl, ap);
    return str_append_raw(s, out.data(), static_cast<int64_t>(out.size()));
}

bool str_append_format(Str *s, const char *tmpl, ...)
{
    va_list ap;
    va_start(ap, tmpl);
    bool ok = str_append_vformat(s, tmpl, ap);
    va_end(ap);
    return ok;
}

bool str_format(Str *s, const char *tmpl, ...)
{
    va_list ap;
    va_start(ap, tmpl);
    std::string out = expand(tmpl, ap);
    va_end(ap);
    // Checked before str_clear, so a result that is too long leaves the old text in place.
    // Equality fails too, since the terminator needs a byte.
    if (out.size() >= static_cast<size_t>(STR_MAX_ALLOC))
        return false;
    str_clear(s);
    return str_append_raw(s, out.data(), static_cast<int64_t>(out.size()));
}
