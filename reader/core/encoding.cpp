#include "reader/core/encoding.h"

#include <cstring>

#include "toolkit/base/charset.h"

namespace {

// Detection looks at the characters that start in the first 1,024 bytes.
constexpr size_t DETECT_SPAN = 1024;

const char *const CONVERSION_NAMES[ENCODING_COUNT] = {
    "CP932", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE",
};

bool isUtf8(const uint8_t *b, size_t size)
{
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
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
        if (follow > size - i - 1)
            return false;
        for (size_t k = 1; k <= follow; k++)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF)
                return false;
        i += follow + 1;
    }
    return true;
}

bool isShiftJis(const uint8_t *b, size_t size)
{
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
            i++;
        } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (i + 1 >= size)
                return false;
            uint8_t t = b[i + 1];
            if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)))
                return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool inEucRange(uint8_t c) { return c >= 0xA1 && c <= 0xFE; }

bool isEucJp(const uint8_t *b, size_t size)
{
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
        if (c < 0x80) {
            i++;
        } else if (inEucRange(c)) {
            if (i + 1 >= size || !inEucRange(b[i + 1]))
                return false;
            i += 2;
        } else if (c == 0x8E) {
            if (i + 1 >= size || b[i + 1] < 0xA1 || b[i + 1] > 0xDF)
                return false;
            i += 2;
        } else if (c == 0x8F) {
            if (i + 2 >= size || !inEucRange(b[i + 1]) || !inEucRange(b[i + 2]))
                return false;
            i += 3;
        } else {
            return false;
        }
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
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return ENCODING_UTF16BE;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return ENCODING_UTF16LE;
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return ENCODING_UTF8;
    if (isUtf8(b, size))
        return ENCODING_UTF8;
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
    if (encoding < 0)
        encoding = detectEncoding(bytes, size);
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
