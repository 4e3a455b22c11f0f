/*
 * Guesses a document's encoding from its leading bytes and converts the whole document to
 * UTF-16BE. detectAndConvert is the main path: a negative index sends the bytes through
 * detectEncoding, which tries byte order marks, then the strict UTF-8 and EUC-JP checks, then the
 * more lenient Shift-JIS check, and the resulting index picks the converter's source name. The
 * same index addresses the display names, so both name tables must keep the order of
 * DocumentEncoding. No state is kept between calls.
 */
#include "reader/core/encoding.h"

#include <cstring>

#include "toolkit/base/charset.h"
#include "toolkit/base/mem_reader.h"

namespace {

// Detection looks at the characters that start in the first 1,024 bytes.
constexpr size_t DETECT_SPAN = 1024;
// The longest form accepted, six bytes in isUtf8, may start at offset 1023 and end at 1028, inside
// the 1032 bytes the header promises.
static_assert(DETECT_SPAN + 8 <= ENCODING_DETECT_BYTES);

const char *const CONVERSION_NAMES[ENCODING_COUNT] = {
    "CP932", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE",
};

// Each check walks the characters that start in the first DETECT_SPAN
// bytes; a character cut off by the end of the data fails it.
bool inDetectSpan(const MemReader &r) { return r.remaining() > 0 && r.pos() < DETECT_SPAN; }

// Plain ASCII passes, so such a document is reported as UTF-8. Leads 0xC0 and 0xC1 fail, as they
// could only begin overlong forms; five- and six-byte forms are accepted.
bool isUtf8(const uint8_t *b, size_t size)
{
    MemReader r(b, size);
    while (inDetectSpan(r)) {
        uint8_t c = r.u8();
        size_t follow;
        if (c < 0x80)
            follow = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF7)
            follow = 3;
        else if (c >= 0xF8 && c <= 0xFB)
            follow = 4;
        else if (c >= 0xFC && c <= 0xFD)
            follow = 5;
        else
            return false;
        for (size_t k = 0; k < follow; k++) {
            uint8_t t = r.u8();
            if (!r.ok() || t < 0x80 || t > 0xBF)
                return false;
        }
    }
    return true;
}

// A long Shift-JIS text with a stray bad pair or two is still Shift-JIS:
// one bad character is allowed per this many good double-byte ones.
constexpr int SJIS_GOOD_PER_BAD = 64;
constexpr int SJIS_MOST_BAD = 2;

bool isShiftJis(const uint8_t *b, size_t size)
{
    MemReader r(b, size);
    int good = 0, bad = 0;
    while (inDetectSpan(r)) {
        uint8_t c = r.u8();
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF))
            continue;
        // A byte that is no lead, such as 0x80 or 0xA0, is counted alone; the next byte is then
        // read as a new character.
        if (!((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) {
            bad++;
            continue;
        }
        uint8_t t = r.u8();
        if (!r.ok())
            return false;
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))
            good++;
        else
            bad++;
    }
    // With 64 good pairs one bad character passes, two need 128, and a third fails whatever the
    // number of good ones.
    return bad == 0 || (bad <= SJIS_MOST_BAD && good >= SJIS_GOOD_PER_BAD * bad);
}

bool inEucRange(uint8_t c) { return c >= 0xA1 && c <= 0xFE; }

bool isEucJp(const uint8_t *b, size_t size)
{
    MemReader r(b, size);
    while (inDetectSpan(r)) {
        uint8_t c = r.u8();
        bool valid;
        if (c < 0x80) {
            valid = true;
        } else if (inEucRange(c)) {
            valid = inEucRange(r.u8());
        } else if (c == 0x8E) { // half-width katakana
            uint8_t t = r.u8();
            valid = t >= 0xA1 && t <= 0xDF;
        } else if (c == 0x8F) { // JIS X 0212
            valid = inEucRange(r.u8()) && inEucRange(r.u8());
        } else {
            valid = false;
        }
        if (!valid || !r.ok())
            return false;
    }
    return true;
}

} // namespace

const char *const ENCODING_DISPLAY_NAMES[ENCODING_COUNT + 1] = {
    "Shift-JIS", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE", "",
};

const char *encodingDisplayName(int index)
{
    if (index < 0)
        return "auto";
    if (index >= ENCODING_COUNT)
        return "";
    return ENCODING_DISPLAY_NAMES[index];
}

const char *encodingConversionName(int index)
{
    if (index < 0 || index >= ENCODING_COUNT)
        return nullptr;
    return CONVERSION_NAMES[index];
}

// Matching is exact, case included: "utf-8" gives -2. The loop stops before the closing empty
// entry, so an empty name finds nothing either.
int encodingFromDisplayName(const char *name)
{
    if (!name)
        return -2;
    if (std::strcmp(name, "auto") == 0)
        return ENCODING_AUTO;
    for (int i = 0; i < ENCODING_COUNT; i++)
        if (std::strcmp(name, ENCODING_DISPLAY_NAMES[i]) == 0)
            return i;
    return -2;
}

int detectEncoding(const uint8_t *b, size_t size)
{
    if (size == 0)
        return ENCODING_UTF8;
    // Byte order marks; a read past the end gives 0, which is none of them.
    MemReader head(b, size);
    uint16_t mark = head.u16_be();
    if (mark == 0xFEFF)
        return ENCODING_UTF16BE;
    if (mark == 0xFFFE)
        return ENCODING_UTF16LE;
    if (mark == 0xEFBB && head.u8() == 0xBF)
        return ENCODING_UTF8;
    if (isUtf8(b, size))
        return ENCODING_UTF8;
    // This must come before the Shift-JIS test: the EUC-JP pair A4 A2 reads there as two
    // half-width katakana, so such text would pass as Shift-JIS.
    if (isEucJp(b, size))
        return ENCODING_EUC_JP;
    if (isShiftJis(b, size))
        return ENCODING_SHIFT_JIS;
    return ENCODING_UTF16LE;
}

ConvertedText detectAndConvert(const uint8_t *bytes, size_t size, int encoding)
{
    ConvertedText out;
    if (encoding >= ENCODING_COUNT)
        return out;
    // A negative index of either kind asks for detection, so the -2 of encodingFromDisplayName
    // does too.
    if (encoding < 0)
        encoding = detectEncoding(bytes, size);
    // Empty input succeeds without a conversion: data stays empty but encoding is set, which tells
    // it from a failure.
    if (size == 0) {
        out.encoding = encoding;
        return out;
    }
    int64_t len = 0;
    char *text = conv_convert_names(bytes, static_cast<int64_t>(size), CONVERSION_NAMES[encoding], "UTF-16BE", 0, &len);
    if (!text)
        return out;
    out.data.reset(reinterpret_cast<uint8_t *>(text));
    out.size = static_cast<size_t>(len);
    out.encoding = encoding;
    return out;
}
