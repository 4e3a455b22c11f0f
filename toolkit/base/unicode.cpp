/*
 * Converts text between UTF-8, UTF-16 and UTF-32 and parses fixed-point numbers from UTF-32. One
 * decoder and one encoder handle single characters, and the loops over whole texts build on them.
 * Many functions accept a null buffer to measure the result, and the allocating variants use this
 * to run twice, first for the size and then to fill. A negative length means that the input ends
 * at its zero terminator.
 */
#include "toolkit/base/unicode.h"

#include "toolkit/base/alloc.h"

#include <climits>
#include <cstring>

namespace {

int64_t text_len(const char *text, int64_t len) { return len < 0 ? static_cast<int64_t>(std::strlen(text)) : len; }

} // namespace

// The byte order mark, surrogates and values above the Unicode range. The decoder reports these
// apart from malformed bytes, so callers can drop them and go on.
bool utf_is_skippable(uint32_t cp) { return cp == 0xFEFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF; }

int utf8_seq_len(uint8_t lead)
{
    // Continuation bytes (0x80 to 0xBF) also give 1, so utf8_decode must reject them before it
    // asks for the length.
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return -1;
}

// Returns 0 for a character, 1 for a well-formed but skippable one, and -1 for malformed or
// cut-off input, in which case cp and next are not set.
int utf8_decode(const char *text, int64_t avail, uint32_t *cp, const char **next)
{
    if (!text || avail <= 0)
        return -1;
    const auto *s = reinterpret_cast<const uint8_t *>(text);
    uint8_t lead = s[0];
    if (lead >= 0x80 && lead < 0xC0)
        return -1;
    int n = utf8_seq_len(lead);
    // A sequence that runs past avail is refused before its later bytes are read.
    if (n < 0 || n > avail)
        return -1;
    uint32_t v;
    if (n == 1) {
        v = lead;
    } else {
        static const uint32_t lead_mask[5] = {0, 0, 0x1F, 0x0F, 0x07};
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // The lead byte gives the top bits and each further byte adds six: E3 81 82 gives 3, then
        // 0xC1, then 0x3042.
        v = lead & lead_mask[n];
        for (int i = 1; i < n; i++) {
            if ((s[i] & 0xC0) != 0x80)
                return -1;
            v = (v << 6) | (s[i] & 0x3F);
        }
        // Refuses overlong forms, such as C0 80 for zero, so that each character has one accepted
        // encoding.
        if (v < minimum[n])
            return -1;
    }
    *cp = v;
    *next = text + n;
    return utf_is_skippable(v) ? 1 : 0;
}

int utf8_encode(uint32_t cp, char *buf, int room)
{
    int n;
    if (cp < 0x80)
        n = 1;
    else if (cp < 0x800)
        n = 2;
    else if (cp < 0x10000)
        n = 3;
    else if (cp <= 0x10FFFF)
        n = 4;
    else
        return -1;
    // When measuring, room is not looked at.
    if (!buf)
        return n;
    if (room < n)
        return -1;
    auto *o = reinterpret_cast<uint8_t *>(buf);
    switch (n) {
    case 1: o[0] = static_cast<uint8_t>(cp); break;
    case 2:
        // 0xE9 is split into 3 and 0x29, giving C3 A9. No terminator is written in any of the
        // cases.
        o[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
        o[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    case 3:
        o[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
        o[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    default:
        o[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
        o[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
        o[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        break;
    }
    return n;
}

int64_t utf8_truncate_invalid(char *text, int64_t len)
{
    if (!text)
        return 0;
    int64_t end = text_len(text, len);
    int64_t pos = 0;
    while (pos < end && text[pos]) {
        uint32_t cp;
        const char *next;
        int st = utf8_decode(text + pos, end - pos, &cp, &next);
        if (st < 0) {
            // Cuts before the malformed sequence, so a character that len splits in the middle
            // goes away whole.
            text[pos] = 0;
            return pos;
        }
        pos = next - text;
        if (st == 1) {
            // At pos == end the next byte may lie outside the caller's buffer, so no zero is
            // written there.
            if (pos < end)
                text[pos] = 0;
            return pos;
        }
    }
    return pos;
}

// Copies the characters up to the first malformed sequence or zero byte and leaves out skippable
// ones. The result is never longer than the input. It gets no terminator, so the caller must use
// the returned length.
int64_t utf8_clean_copy(char *dst, const char *text, int64_t len)
{
    if (!text)
        return 0;
    int64_t end = text_len(text, len);
    int64_t pos = 0, out = 0;
    while (pos < end && text[pos]) {
        uint32_t cp;
        const char *next;
        int st = utf8_decode(text + pos, end - pos, &cp, &next);
        if (st < 0)
            break;
        int64_t n = next - (text + pos);
        if (st == 0) {
            if (dst)
                std::memcpy(dst + out, text + pos, static_cast<size_t>(n));
            out += n;
        }
        pos += n;
    }
    return out;
}

// Returns the full number of characters even when room is too small for them, and -1 for malformed
// input, when dst may already be partly written.
int64_t utf8_to_utf32(const char *text, int64_t len, uint32_t *dst, int64_t room)
{
    if (!text) {
        if (dst && room > 0)
            dst[0] = 0;
        return 0;
    }
    int64_t end = text_len(text, len);
    int64_t pos = 0, count = 0;
    while (pos < end && text[pos]) {
        uint32_t cp;
        const char *next;
        int st = utf8_decode(text + pos, end - pos, &cp, &next);
        if (st < 0)
            return -1;
        pos = next - text;
        if (st == 1)
            continue;
        if (dst && count < room)
            dst[count] = cp;
        count++;
    }
    // The terminator needs a place of its own: room must be at least the count plus one.
    if (dst && count < room)
        dst[count] = 0;
    return count;
}

uint32_t *utf8_to_utf32_new(const char *text, int64_t len, int64_t *count)
{
    int64_t n = utf8_to_utf32(text, len, nullptr, 0);
    if (n < 0)
        return nullptr;
    // One extra element holds the terminator. Null text gives an array with just that, and the
    // array belongs to the caller.
    auto *a = static_cast<uint32_t *>(mem_alloc(static_cast<size_t>(n + 1) * 4));
    if (!a)
        return nullptr;
    a[0] = 0;
    utf8_to_utf32(text, len, a, n + 1);
    if (count)
        *count = n;
    return a;
}

int64_t utf32_len(const uint32_t *a)
{
    int64_t n = 0;
    if (a)
        while (a[n])
            n++;
    return n;
}

uint32_t *utf32_dup(const uint32_t *a)
{
    if (!a)
        return nullptr;
    // The length leaves out the terminator, so one more element is copied.
    return static_cast<uint32_t *>(mem_dup(a, static_cast<size_t>(utf32_len(a) + 1) * 4));
}

int utf32_compare(const uint32_t *a, const uint32_t *b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (int64_t i = 0;; i++) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        // Both arrays end here. If just one ended, its zero differed above and sorted it first.
        if (!a[i])
            return 0;
    }
}

int64_t utf32_to_utf8(const uint32_t *a, int64_t count, char *buf, int64_t room)
{
    if (!a)
        count = 0;
    else if (count < 0)
        count = utf32_len(a);
    int64_t out = 0;
    for (int64_t i = 0; i < count; i++) {
        int64_t left = room - out;
        // A character takes at most four bytes, so the 64-bit remainder is cut to 0 to 4 before it
        // is narrowed to int.
        int n = utf8_encode(a[i], buf ? buf + out : nullptr, left > 4 ? 4 : static_cast<int>(left < 0 ? 0 : left));
        if (n < 0)
            return -1;
        out += n;
    }
    // An exact fit leaves no terminator: U+3042 with room 3 fills the buffer.
    if (buf && out < room)
        buf[out] = 0;
    if (buf && out > room)
        return -1;
    return out;
}

char *utf32_to_utf8_new(const uint32_t *a, int64_t count)
{
    int64_t n = utf32_to_utf8(a, count, nullptr, 0);
    if (n < 0)
        return nullptr;
    // n + 1 bytes leave room for the zero. A null array gives an empty string, not null.
    char *s = static_cast<char *>(mem_alloc(static_cast<size_t>(n + 1)));
    if (!s)
        return nullptr;
    utf32_to_utf8(a, count, s, n + 1);
    return s;
}

// Returns the byte length, or -1 for an unpaired surrogate or a lack of room. The output is not
// terminated.
int64_t utf16_to_utf8(const uint16_t *units, int64_t count, char *buf, int64_t room)
{
    if (!units)
        return 0;
    if (count < 0) {
        count = 0;
        while (units[count])
            count++;
    }
    int64_t out = 0;
    for (int64_t i = 0; i < count; i++) {
        uint32_t cp = units[i];
        if (cp >= 0xDC00 && cp <= 0xDFFF)
            return -1;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return -1;
            // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            i++;
        }
        if (cp == 0xFEFF)
            continue;
        int64_t left = room - out;
        int n = utf8_encode(cp, buf ? buf + out : nullptr, left > 4 ? 4 : static_cast<int>(left < 0 ? 0 : left));
        if (n < 0)
            return -1;
        out += n;
    }
    return out;
}

// Reads a decimal number scaled by ten to the power of decimals: with 2, "1.5" gives 150 and
// "-12.345" gives -1234, as further digits are cut off and not rounded.
int32_t utf32_parse_fixed(const uint32_t *a, int decimals)
{
    if (!a)
        return 0;
    bool negative = false;
    if (*a == '+' || *a == '-')
        negative = *a++ == '-';
    int64_t v = 0;
    auto add_digit = [&v](uint32_t d) {
        v = v * 10 + d;
        // Holding at one above INT32_MAX prevents overflow and still lets a negative number reach
        // INT32_MIN exactly. A positive one is brought down to INT32_MAX at the end.
        if (v > INT32_MAX)
            v = static_cast<int64_t>(INT32_MAX) + 1;
    };
    while (*a >= '0' && *a <= '9')
        add_digit(*a++ - '0');
    int frac = 0;
    if (decimals > 0 && *a == '.') {
        a++;
        while (frac < decimals && *a >= '0' && *a <= '9') {
            add_digit(*a++ - '0');
            frac++;
        }
    }
    // Missing decimals count as zeros: "1.5" has reached 15 here, and one more zero makes it 150.
    for (; frac < decimals; frac++)
        add_digit(0);
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        v = INT32_MAX;
    return static_cast<int32_t>(v);
}
