#include "reader/core/conv_text.h"

#include <cstring>

namespace {

constexpr uint64_t WRITER_STEP = 16384;
constexpr size_t CHUNK = 512;

template <typename T>
bool put(Buf* out, T v) {
    return buf_append(out, &v, sizeof v);
}

template <typename T>
T load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Appends n code points as u16 or u32 values.
template <typename T>
bool putChars(Buf* out, const uint32_t* chars, size_t n) {
    if constexpr (sizeof(T) == sizeof(uint32_t)) {
        return buf_append(out, chars, static_cast<int64_t>(n * sizeof(uint32_t)));
    } else {
        T tmp[CHUNK];
        while (n > 0) {
            size_t k = n < CHUNK ? n : CHUNK;
            for (size_t i = 0; i < k; i++) tmp[i] = static_cast<T>(chars[i]);
            if (!buf_append(out, tmp, static_cast<int64_t>(k * sizeof(T)))) return false;
            chars += k;
            n -= k;
        }
        return true;
    }
}

bool allBmp(const uint32_t* chars, size_t n) {
    uint32_t high = 0;
    for (size_t i = 0; i < n; i++) high |= chars[i];
    return high <= 0xFFFF;
}

} // namespace

bool convTextHasOperands(uint8_t command) {
    switch (command) {
    case CMD_HEADING:
    case CMD_INDENT_LINE:
    case CMD_INDENT_BLOCK:
    case CMD_INDENT_HANGING:
    case CMD_INDENT_CONTINUATION:
    case CMD_BOTTOM_LINE:
    case CMD_BOTTOM_BLOCK:
    case CMD_EMPHASIS:
    case CMD_SIDE_LINE:
        return true;
    default:
        return false;
    }
}

bool convTextWriterInit(Buf* out, size_t sourceSize) {
    uint64_t size = (static_cast<uint64_t>(sourceSize) * 2 + 4095) / 4096 * 4096;
    if (size == 0) size = 4096;
    return buf_init(out, size, WRITER_STEP);
}

bool convTextPutLineStart(Buf* out, int32_t line) {
    return buf_append_byte(out, CT_LINE_START) && put(out, line);
}

bool convTextPutLineEnd(Buf* out) { return buf_append_byte(out, CT_LINE_END); }

bool convTextPutText(Buf* out, const uint32_t* chars, size_t n) {
    while (n > 0) {
        size_t k = n < CT_MAX_RUN ? n : CT_MAX_RUN;
        bool bmp = allBmp(chars, k);
        if (!buf_append_byte(out, bmp ? CT_TEXT16 : CT_TEXT32) || !put(out, static_cast<uint16_t>(k)))
            return false;
        if (!(bmp ? putChars<uint16_t>(out, chars, k) : putChars<uint32_t>(out, chars, k))) return false;
        chars += k;
        n -= k;
    }
    return true;
}

bool convTextPutRuby(Buf* out, const uint32_t* base, size_t n, const uint32_t* ruby, size_t m) {
    if (m > CT_MAX_RUN) m = CT_MAX_RUN;
    while (n > 0) {
        size_t k = n < CT_MAX_RUN ? n : CT_MAX_RUN;
        if (!buf_append_byte(out, CT_RUBY) || !put(out, static_cast<uint16_t>(k)) ||
            !putChars<uint32_t>(out, base, k) || !put(out, static_cast<uint16_t>(m)) ||
            !putChars<uint32_t>(out, ruby, m))
            return false;
        base += k;
        n -= k;
    }
    return true;
}

bool convTextPutCommand(Buf* out, uint8_t command, uint8_t a, uint8_t b) {
    if (!convTextHasOperands(command)) return buf_append_byte(out, CT_COMMAND) && buf_append_byte(out, command);
    uint8_t rec[4] = {CT_COMMAND_AB, command, a, b};
    return buf_append(out, rec, 4);
}

bool convTextPutIllustration(Buf* out, const char* name, size_t len) {
    if (len == 0 || len >= 0xFFFF) return true;
    return buf_append_byte(out, CT_ILLUSTRATION) && put(out, static_cast<uint16_t>(len + 1)) &&
           buf_append(out, name, static_cast<int64_t>(len)) && buf_append_byte(out, 0);
}

bool convTextFinish(Buf* out) {
    if (!buf_append_byte(out, CT_END)) return false;
    buf_shrink(out);
    return true;
}

const uint8_t* convTextRead(const uint8_t* pos, const uint8_t* end, ConvTextRecord* rec) {
    *rec = ConvTextRecord{};
    if (!pos || pos >= end) return nullptr;
    size_t left = static_cast<size_t>(end - pos);
    rec->type = *pos;
    rec->command = rec->a = rec->b = CT_NO_OPERAND;
    switch (rec->type) {
    case CT_LINE_START:
        if (left < 5) return nullptr;
        rec->line = load<int32_t>(pos + 1);
        return pos + 5;
    case CT_TEXT16:
    case CT_TEXT32: {
        if (left < 3) return nullptr;
        rec->count = load<uint16_t>(pos + 1);
        size_t bytes = size_t(rec->count) * (rec->type == CT_TEXT16 ? 2 : 4);
        if (left - 3 < bytes) return nullptr;
        rec->chars = pos + 3;
        return pos + 3 + bytes;
    }
    case CT_RUBY: {
        if (left < 3) return nullptr;
        rec->count = load<uint16_t>(pos + 1);
        size_t bytes = size_t(rec->count) * 4;
        if (left - 3 < bytes + 2) return nullptr;
        rec->chars = pos + 3;
        const uint8_t* q = pos + 3 + bytes;
        rec->rubyCount = load<uint16_t>(q);
        size_t rbytes = size_t(rec->rubyCount) * 4;
        if (left - 5 - bytes < rbytes) return nullptr;
        rec->ruby = q + 2;
        return q + 2 + rbytes;
    }
    case CT_COMMAND:
        if (left < 2) return nullptr;
        rec->command = pos[1];
        return pos + 2;
    case CT_COMMAND_AB:
        if (left < 4) return nullptr;
        rec->command = pos[1];
        rec->a = pos[2];
        rec->b = pos[3];
        return pos + 4;
    case CT_ILLUSTRATION: {
        if (left < 3) return nullptr;
        rec->nameSize = load<uint16_t>(pos + 1);
        if (rec->nameSize == 0 || left - 3 < rec->nameSize) return nullptr;
        rec->name = reinterpret_cast<const char*>(pos + 3);
        return pos + 3 + rec->nameSize;
    }
    default: // 0, 1 and unknown types carry nothing
        return pos + 1;
    }
}

uint32_t convTextChar(const ConvTextRecord& rec, size_t i) {
    if (rec.type == CT_TEXT16) return load<uint16_t>(rec.chars + 2 * i);
    return load<uint32_t>(rec.chars + 4 * i);
}

uint32_t convTextRubyChar(const ConvTextRecord& rec, size_t i) { return load<uint32_t>(rec.ruby + 4 * i); }
