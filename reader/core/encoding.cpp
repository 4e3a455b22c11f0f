#include "reader/core/encoding.h"

#include <cstring>

#include <iconv.h>

#include <cerrno>

namespace {

// Detection looks at the characters that start in the first 1,024 bytes.
constexpr size_t DETECT_SPAN = 1024;

const char* const CONVERSION_NAMES[ENCODING_COUNT] = {
    "CP932", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE",
};

bool isUtf8(const uint8_t* b, size_t size) {
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
        size_t follow;
        if (c < 0x80) follow = 0;
        else if (c >= 0xC2 && c <= 0xDF) follow = 1;
        else if (c >= 0xE0 && c <= 0xEF) follow = 2;
        else if (c >= 0xF0 && c <= 0xF7) follow = 3;
        else if (c >= 0xF8 && c <= 0xFB) follow = 4;
        else if (c >= 0xFC && c <= 0xFD) follow = 5;
        else return false;
        if (follow > size - i - 1) return false;
        for (size_t k = 1; k <= follow; k++)
            if (b[i + k] < 0x80 || b[i + k] > 0xBF) return false;
        i += follow + 1;
    }
    return true;
}

bool isShiftJis(const uint8_t* b, size_t size) {
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
        if (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) {
            i++;
        } else if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (i + 1 >= size) return false;
            uint8_t t = b[i + 1];
            if (!((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC))) return false;
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool inEucRange(uint8_t c) { return c >= 0xA1 && c <= 0xFE; }

bool isEucJp(const uint8_t* b, size_t size) {
    size_t i = 0;
    while (i < size && i < DETECT_SPAN) {
        uint8_t c = b[i];
        if (c < 0x80) {
            i++;
        } else if (inEucRange(c)) {
            if (i + 1 >= size || !inEucRange(b[i + 1])) return false;
            i += 2;
        } else if (c == 0x8E) {
            if (i + 1 >= size || b[i + 1] < 0xA1 || b[i + 1] > 0xDF) return false;
            i += 2;
        } else if (c == 0x8F) {
            if (i + 2 >= size || !inEucRange(b[i + 1]) || !inEucRange(b[i + 2])) return false;
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// Converts the whole input; false on an unknown encoding or invalid input.
bool convertAll(const uint8_t* in, size_t size, const char* from, const char* to, MemBlock* out,
                size_t* outSize) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    size_t cap = size < 128 ? 256 : size * 2;
    MemBlock buf(static_cast<uint8_t*>(mem_alloc(cap)));
    bool ok = buf != nullptr;
    char* ip = const_cast<char*>(reinterpret_cast<const char*>(in));
    size_t il = size;
    size_t used = 0;
    bool flushing = false;
    while (ok) {
        char* op = reinterpret_cast<char*>(buf.get()) + used;
        size_t ol = cap - used;
        size_t rc = flushing ? iconv(cd, nullptr, nullptr, &op, &ol) : iconv(cd, &ip, &il, &op, &ol);
        used = cap - ol;
        if (rc != static_cast<size_t>(-1)) {
            if (flushing) break;
            flushing = true;
            continue;
        }
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        uint8_t* grown = static_cast<uint8_t*>(mem_realloc(buf.get(), cap * 2));
        if (!grown) {
            ok = false;
            break;
        }
        (void)buf.release();
        buf.reset(grown);
        cap *= 2;
    }
    iconv_close(cd);
    if (!ok) return false;
    *out = std::move(buf);
    *outSize = used;
    return true;
}

} // namespace

const char* const ENCODING_DISPLAY_NAMES[ENCODING_COUNT + 1] = {
    "Shift-JIS", "EUC-JP", "UTF-8", "UTF-16LE", "UTF-16BE", "",
};

const char* encodingDisplayName(int index) {
    if (index < 0) return "auto";
    if (index >= ENCODING_COUNT) return "";
    return ENCODING_DISPLAY_NAMES[index];
}

const char* encodingConversionName(int index) {
    if (index < 0 || index >= ENCODING_COUNT) return nullptr;
    return CONVERSION_NAMES[index];
}

int encodingFromDisplayName(const char* name) {
    if (!name) return -2;
    if (std::strcmp(name, "auto") == 0) return ENCODING_AUTO;
    for (int i = 0; i < ENCODING_COUNT; i++)
        if (std::strcmp(name, ENCODING_DISPLAY_NAMES[i]) == 0) return i;
    return -2;
}

int detectEncoding(const uint8_t* b, size_t size) {
    if (size == 0) return ENCODING_UTF8;
    if (size >= 2 && b[0] == 0xFE && b[1] == 0xFF) return ENCODING_UTF16BE;
    if (size >= 2 && b[0] == 0xFF && b[1] == 0xFE) return ENCODING_UTF16LE;
    if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return ENCODING_UTF8;
    if (isUtf8(b, size)) return ENCODING_UTF8;
    if (isEucJp(b, size)) return ENCODING_EUC_JP;
    if (isShiftJis(b, size)) return ENCODING_SHIFT_JIS;
    return ENCODING_UTF16LE;
}

ConvertedText detectAndConvert(const uint8_t* bytes, size_t size, int encoding) {
    ConvertedText out;
    if (encoding >= ENCODING_COUNT) return out;
    if (encoding < 0) encoding = detectEncoding(bytes, size);
    if (size == 0) {
        out.encoding = encoding;
        return out;
    }
    if (!convertAll(bytes, size, CONVERSION_NAMES[encoding], "UTF-16BE", &out.data, &out.size)) return out;
    out.encoding = encoding;
    return out;
}
