/*
 * Converts text between encodings with iconv, and between UTF-8, UTF-32, wide characters and the
 * locale's character set. initLocaleCharset fills two globals that the locale functions read, so
 * it has to run before them and before other threads start. Whole-text conversions end up in
 * conv_convert, which grows its output block as needed, while conv_convert_step lets a caller feed
 * pieces through its own buffers. Wide text goes first to the locale's multibyte form and from
 * there to the target. Returned blocks come from mem_alloc or mem_realloc and belong to the
 * caller.
 */
#include "toolkit/base/charset.h"

#include "toolkit/base/alloc.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string>

namespace {

std::string locale_charset = "UTF-8";
// Kept in step with locale_charset by initLocaleCharset; when true, the locale and UTF-8
// conversions are plain copies.
bool locale_utf8 = true;

const iconv_t ICONV_BAD = reinterpret_cast<iconv_t>(-1);

// A copy of len bytes followed by one zero byte.
char *copy_terminated(const char *text, int64_t len, int64_t *out_len)
{
    char *p = static_cast<char *>(mem_alloc(static_cast<size_t>(len) + 1));
    if (!p)
        return nullptr;
    if (len)
        std::memcpy(p, text, static_cast<size_t>(len));
    p[len] = 0;
    if (out_len)
        *out_len = len;
    return p;
}

// Doubles the output block, keeping what was converted; false on failure.
bool grow(char **block, size_t *size, char **out, size_t *left)
{
    // Offsets are saved because mem_realloc may move the block. With 256 bytes and 6 left, 250 are
    // used; afterwards the size is 512, out points at byte 250 and 262 are left.
    size_t used = *size - *left;
    if (*size > SIZE_MAX / 2)
        return false;
    size_t n = *size * 2;
    char *p = static_cast<char *>(mem_realloc(*block, n));
    if (!p)
        return false;
    *block = p;
    *size = n;
    *out = p + used;
    *left = n - used;
    return true;
}

// Runs the wide-to-multibyte conversion of the C library.
char *wide_to_mb(const wchar_t *text, int64_t len, int64_t *out_len)
{
    if (!text)
        return nullptr;
    // wcsrtombs takes no length, so the text is copied into a string that surely ends in a zero. A
    // zero character inside len ends the conversion there.
    std::wstring w = len < 0 ? std::wstring(text) : std::wstring(text, static_cast<size_t>(len));
    const wchar_t *src = w.c_str();
    std::mbstate_t st {};
    // The first pass only measures; n excludes the terminator. A character the locale cannot
    // express gives -1 and the whole call returns null.
    size_t n = std::wcsrtombs(nullptr, &src, 0, &st);
    if (n == static_cast<size_t>(-1))
        return nullptr;
    char *p = static_cast<char *>(mem_alloc(n + 1));
    if (!p)
        return nullptr;
    src = w.c_str();
    // The second pass starts from the same initial state, so it writes exactly the n bytes
    // measured, plus the terminator.
    st = std::mbstate_t {};
    std::wcsrtombs(p, &src, n + 1, &st);
    p[n] = 0;
    if (out_len)
        *out_len = static_cast<int64_t>(n);
    return p;
}

} // namespace

void initLocaleCharset()
{
    std::setlocale(LC_ALL, "");
    const char *name = nl_langinfo(CODESET);
    // The name is copied because later locale calls may overwrite the buffer of nl_langinfo.
    locale_charset = name && *name ? name : "UTF-8";
    // Only this exact spelling turns on the copy path; any other name goes through iconv.
    locale_utf8 = locale_charset == "UTF-8";
}

const char *conv_locale_charset() { return locale_charset.c_str(); }

bool conv_locale_is_utf8() { return locale_utf8; }

ConvDesc conv_open(const char *from, const char *to)
{
    if (!from || !to)
        return nullptr;
    // iconv_open takes the target encoding first, the reverse of this function's parameters.
    iconv_t cd = iconv_open(to, from);
    return cd == ICONV_BAD ? nullptr : static_cast<ConvDesc>(cd);
}

void conv_close(ConvDesc cd)
{
    if (cd)
        iconv_close(static_cast<iconv_t>(cd));
}

char *conv_convert(ConvDesc cd, const void *input, int64_t len, int term, int64_t *out_len)
{
    if (!cd || !input || term < 0 || term > 4)
        return nullptr;
    if (len < 0)
        len = static_cast<int64_t>(std::strlen(static_cast<const char *>(input)));
    auto ic = static_cast<iconv_t>(cd);
    // Clears shift state left by an earlier text, including one that failed midway.
    iconv(ic, nullptr, nullptr, nullptr, nullptr);
    // A first guess that the loop corrects: 1000 ASCII bytes to UTF-32LE with term 4 start at
    // 1004, then double to 2008 and 4016, which holds the 4000 bytes and the terminator.
    size_t size = static_cast<size_t>(len) + static_cast<size_t>(term);
    if (size < 256)
        size = 256;
    char *block = static_cast<char *>(mem_alloc(size));
    if (!block)
        return nullptr;
    char *in = const_cast<char *>(static_cast<const char *>(input));
    size_t in_left = static_cast<size_t>(len);
    char *out = block;
    size_t out_left = size;
    bool flushing = false;
    for (;;) {
        // Two phases share the loop: the input is converted first, then a call without input
        // writes the closing shift sequence that stateful encodings need. Either can run out of
        // room.
        size_t r = flushing ? iconv(ic, nullptr, nullptr, &out, &out_left) : iconv(ic, &in, &in_left, &out, &out_left);
        if (r != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        // iconv has advanced the pointers past what it converted, so after growing the loop
        // resumes where it stopped. Other errors discard the block.
        if (errno == E2BIG && grow(&block, &size, &out, &out_left))
            continue;
        mem_free(block);
        return nullptr;
    }
    // The text may have filled the block to the last byte, so room for the terminator is checked
    // separately.
    while (out_left < static_cast<size_t>(term))
        if (!grow(&block, &size, &out, &out_left)) {
            mem_free(block);
            return nullptr;
        }
    size_t used = size - out_left;
    std::memset(block + used, 0, static_cast<size_t>(term));
    if (out_len)
        *out_len = static_cast<int64_t>(used);
    return block;
}

void conv_reset(ConvDesc cd)
{
    if (cd)
        iconv(static_cast<iconv_t>(cd), nullptr, nullptr, nullptr, nullptr);
}

int conv_convert_step(ConvDesc cd, const char **input, size_t *in_left, char **output, size_t *out_left, bool flush)
{
    if (!cd || !input || !in_left || !output || !out_left)
        return -1;
    auto ic = static_cast<iconv_t>(cd);
    char *in = const_cast<char *>(*input);
    // The pointers and counts advance even when iconv reports an error, so *input is stored before
    // the result is looked at.
    size_t r = iconv(ic, &in, in_left, output, out_left);
    *input = in;
    if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG)
            return 1;
        // EINVAL: a sequence cut off by the end of the input.
        if (errno != EINVAL || flush)
            return -1;
        // The cut-off bytes stay counted in *in_left, and the caller must put them in front of the
        // next piece. A piece ending after two bytes of a three-byte UTF-8 character leaves 2.
        return 0;
    }
    if (!flush)
        return 0;
    // When the closing sequence does not fit, the result is 1 even though no input is left;
    // calling again with flush set and more room finishes it.
    if (iconv(ic, nullptr, nullptr, output, out_left) == static_cast<size_t>(-1))
        return errno == E2BIG ? 1 : -1;
    return 0;
}

char *conv_convert_names(const void *input, int64_t len, const char *from, const char *to, int term, int64_t *out_len)
{
    ConvDesc cd = conv_open(from, to);
    if (!cd)
        return nullptr;
    char *p = conv_convert(cd, input, len, term, out_len);
    conv_close(cd);
    return p;
}

char *conv_locale_to_utf8(const char *text, int64_t len, int64_t *out_len)
{
    if (!text)
        return nullptr;
    if (len < 0)
        len = static_cast<int64_t>(std::strlen(text));
    // The copy does not check the bytes, whereas the iconv path returns null for an invalid
    // sequence.
    if (locale_utf8)
        return copy_terminated(text, len, out_len);
    return conv_convert_names(text, len, locale_charset.c_str(), "UTF-8", 1, out_len);
}

char *conv_utf8_to_locale(const char *text, int64_t len, int64_t *out_len)
{
    if (!text)
        return nullptr;
    if (len < 0)
        len = static_cast<int64_t>(std::strlen(text));
    if (locale_utf8)
        return copy_terminated(text, len, out_len);
    return conv_convert_names(text, len, "UTF-8", locale_charset.c_str(), 1, out_len);
}

uint32_t *conv_locale_to_utf32(const char *text, int64_t len, int64_t *count)
{
    if (!text)
        return nullptr;
    int64_t n = 0;
    // Four zero bytes make one zero uint32_t, and naming the byte order keeps iconv from writing a
    // byte-order mark. n counts bytes, hence the division by 4.
    char *p = conv_convert_names(text, len, locale_charset.c_str(), "UTF-32LE", 4, &n);
    if (p && count)
        *count = n / 4;
    return reinterpret_cast<uint32_t *>(p);
}

char *conv_wide_to_locale(const wchar_t *text, int64_t len, int64_t *out_len) { return wide_to_mb(text, len, out_len); }

char *conv_wide_to_utf8(const wchar_t *text, int64_t len, int64_t *out_len)
{
    int64_t n = 0;
    char *mb = wide_to_mb(text, len, &n);
    if (!mb)
        return nullptr;
    // The intermediate block is freed whether or not this second conversion succeeds.
    char *p = conv_locale_to_utf8(mb, n, out_len);
    mem_free(mb);
    return p;
}

uint32_t *conv_wide_to_utf32(const wchar_t *text, int64_t len, int64_t *count)
{
    int64_t n = 0;
    char *mb = wide_to_mb(text, len, &n);
    if (!mb)
        return nullptr;
    uint32_t *p = conv_locale_to_utf32(mb, n, count);
    mem_free(mb);
    return p;
}
