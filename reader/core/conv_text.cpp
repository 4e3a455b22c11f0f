/*
 * Writes and reads a packed byte stream of records, each a type byte followed by its fields.
 * Writing starts with convTextWriterInit, goes on with the convTextPut functions and ends with
 * convTextFinish; the put functions claim their bytes through grow and return false when the
 * buffer cannot grow. convTextRead decodes one record, checks its sizes against end and returns
 * the position of the next. The text pointers it fills in lead into the stream, so the stream must
 * outlive the record.
 */
#include "reader/core/conv_text.h"

#include <cstring>

namespace {

constexpr uint64_t WRITER_STEP = 16384;

// Runs hold a few characters on average (between two rubies); GCC's
// vectorised form of the copy loops below, with its alias checks and the
// narrowing to 16 bits, costs more there than it saves on long lines.
#if defined(__GNUC__) && !defined(__clang__)
#define SHORT_RUN_LOOP __attribute__((optimize("no-tree-vectorize")))
#else
#define SHORT_RUN_LOOP
#endif

// memcpy, because fields follow a one-byte type and are not aligned. Values keep the machine's own
// byte order.
template <typename T> T load(const uint8_t *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> uint8_t *store(uint8_t *p, T v)
{
    std::memcpy(p, &v, sizeof v);
    return p + sizeof v;
}

// Copies n code points; runs are short, so a plain loop beats a memcpy call.
SHORT_RUN_LOOP uint8_t *storeChars(uint8_t *p, const uint32_t *chars, size_t n)
{
    for (size_t i = 0; i < n; i++)
        p = store(p, chars[i]);
    return p;
}

// Room for n more bytes at the end of the stream, counted as used; nullptr
// when it cannot grow. Growing goes through the buffer's own rule.
uint8_t *grow(Buf *out, size_t n)
{
    // Bytes claimed on this path are not cleared, so the caller must write all n. The pointer
    // holds only until the next grow, which may move the buffer.
    if (out->data && out->allocated - out->used >= n) {
        uint8_t *p = out->data + out->used;
        out->used += n;
        return p;
    }
    if (!buf_append_zeros(out, static_cast<int64_t>(n)))
        return nullptr;
    return out->data + out->used - n;
}

} // namespace

// Decides between the four-byte and the two-byte record in convTextPutCommand; a command not
// listed here loses its a and b.
bool convTextHasOperands(uint8_t command)
{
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
    case CMD_SMALL:
    case CMD_LINE_CHARS:
    case CMD_LARGE: return true;
    default: return false;
    }
}

bool convTextWriterInit(Buf *out, size_t sourceSize)
{
    // Twice the source size, rounded up to whole blocks of 4096: 5000 bytes give 10000, then
    // 12288. The cast comes first so that doubling cannot overflow a 32-bit size_t.
    uint64_t size = (static_cast<uint64_t>(sourceSize) * 2 + 4095) / 4096 * 4096;
    if (size == 0)
        size = 4096;
    return buf_init(out, size, WRITER_STEP);
}

bool convTextPutLineStart(Buf *out, int32_t line)
{
    uint8_t *p = grow(out, 5);
    if (!p)
        return false;
    *p = CT_LINE_START;
    store(p + 1, line);
    return true;
}

bool convTextPutLineEnd(Buf *out)
{
    uint8_t *p = grow(out, 1);
    if (!p)
        return false;
    *p = CT_LINE_END;
    return true;
}

// Splits long text into runs of at most CT_MAX_RUN, which must fit the 16-bit count. Empty text
// writes no record; after a failure the runs already written stay in the stream.
SHORT_RUN_LOOP bool convTextPutText(Buf *out, const uint32_t *chars, size_t n)
{
    while (n > 0) {
        const size_t k = n < CT_MAX_RUN ? n : CT_MAX_RUN;
        // Written as 16-bit values first; a wider character rewrites the run.
        uint8_t *p = grow(out, 3 + k * 2);
        if (!p)
            return false;
        *p = CT_TEXT16;
        uint8_t *q = store(p + 1, static_cast<uint16_t>(k));
        uint32_t high = 0;
        for (size_t i = 0; i < k; i++) {
            high |= chars[i];
            q = store(q, static_cast<uint16_t>(chars[i]));
        }
        if (high > 0xFFFF) {
            // Kept as an offset because grow may move the data. The count behind the type is
            // already right: three characters with a wide one among them take 9 bytes, then 6
            // more, together 3 + 3 * 4 = 15.
            const size_t at = static_cast<size_t>(p - out->data);
            if (!grow(out, k * 2))
                return false;
            p = out->data + at;
            *p = CT_TEXT32;
            std::memcpy(p + 3, chars, k * 4);
        }
        chars += k;
        n -= k;
    }
    return true;
}

// Base and ruby both use 32 bits a character, so 2 base and 3 ruby characters take 5 + 4 * 5 = 25
// bytes. A base longer than CT_MAX_RUN is split and each piece repeats the ruby; ruby past that
// limit is cut.
SHORT_RUN_LOOP bool convTextPutRuby(Buf *out, const uint32_t *base, size_t n, const uint32_t *ruby, size_t m)
{
    if (m > CT_MAX_RUN)
        m = CT_MAX_RUN;
    while (n > 0) {
        const size_t k = n < CT_MAX_RUN ? n : CT_MAX_RUN;
        uint8_t *p = grow(out, 5 + 4 * (k + m));
        if (!p)
            return false;
        *p = CT_RUBY;
        p = store(p + 1, static_cast<uint16_t>(k));
        p = storeChars(p, base, k);
        p = store(p, static_cast<uint16_t>(m));
        storeChars(p, ruby, m);
        base += k;
        n -= k;
    }
    return true;
}

bool convTextPutCommand(Buf *out, uint8_t command, uint8_t a, uint8_t b)
{
    const bool operands = convTextHasOperands(command);
    uint8_t *p = grow(out, operands ? 4 : 2);
    if (!p)
        return false;
    p[0] = operands ? CT_COMMAND_AB : CT_COMMAND;
    p[1] = command;
    if (operands) {
        p[2] = a;
        p[3] = b;
    }
    return true;
}

bool convTextPutIllustration(Buf *out, const char *name, size_t len)
{
    // The stored size counts the terminator and must fit 16 bits, so 0xFFFE is the longest name.
    // Other lengths write nothing and still return true.
    if (len == 0 || len >= 0xFFFF)
        return true;
    uint8_t *p = grow(out, 4 + len);
    if (!p)
        return false;
    *p = CT_ILLUSTRATION;
    p = store(p + 1, static_cast<uint16_t>(len + 1));
    std::memcpy(p, name, len);
    p[len] = 0;
    return true;
}

bool convTextFinish(Buf *out)
{
    if (!buf_append_byte(out, CT_END))
        return false;
    buf_shrink(out);
    return true;
}

// Returns null at the end or when a record is cut short; rec may then be partly filled, so test
// the result before using it.
const uint8_t *convTextRead(const uint8_t *pos, const uint8_t *end, ConvTextRecord *rec)
{
    *rec = ConvTextRecord {};
    if (!pos || pos >= end)
        return nullptr;
    size_t left = static_cast<size_t>(end - pos);
    rec->type = *pos;
    rec->command = rec->a = rec->b = CT_NO_OPERAND;
    switch (rec->type) {
    case CT_LINE_START:
        if (left < 5)
            return nullptr;
        rec->line = load<int32_t>(pos + 1);
        return pos + 5;
    case CT_TEXT16:
    case CT_TEXT32: {
        if (left < 3)
            return nullptr;
        rec->count = load<uint16_t>(pos + 1);
        size_t bytes = size_t(rec->count) * (rec->type == CT_TEXT16 ? 2 : 4);
        if (left - 3 < bytes)
            return nullptr;
        rec->chars = pos + 3;
        return pos + 3 + bytes;
    }
    case CT_RUBY: {
        if (left < 3)
            return nullptr;
        rec->count = load<uint16_t>(pos + 1);
        size_t bytes = size_t(rec->count) * 4;
        // The extra 2 covers the ruby count, so it can be read below and left - 5 - bytes cannot
        // wrap.
        if (left - 3 < bytes + 2)
            return nullptr;
        rec->chars = pos + 3;
        const uint8_t *q = pos + 3 + bytes;
        rec->rubyCount = load<uint16_t>(q);
        size_t rbytes = size_t(rec->rubyCount) * 4;
        if (left - 5 - bytes < rbytes)
            return nullptr;
        rec->ruby = q + 2;
        return q + 2 + rbytes;
    }
    case CT_COMMAND:
        if (left < 2)
            return nullptr;
        rec->command = pos[1];
        return pos + 2;
    case CT_COMMAND_AB:
        if (left < 4)
            return nullptr;
        rec->command = pos[1];
        rec->a = pos[2];
        rec->b = pos[3];
        return pos + 4;
    case CT_ILLUSTRATION: {
        if (left < 3)
            return nullptr;
        rec->nameSize = load<uint16_t>(pos + 1);
        if (rec->nameSize == 0 || left - 3 < rec->nameSize)
            return nullptr;
        rec->name = reinterpret_cast<const char *>(pos + 3);
        return pos + 3 + rec->nameSize;
    }
    default: // 0, 1 and unknown types carry nothing
        // One byte is consumed even for an unknown type, so a reading loop moves on.
        return pos + 1;
    }
}

// i must be below rec.count. Ruby bases are stored in 32 bits, so they take the second path, as
// CT_TEXT32 does.
uint32_t convTextChar(const ConvTextRecord &rec, size_t i)
{
    if (rec.type == CT_TEXT16)
        return load<uint16_t>(rec.chars + 2 * i);
    return load<uint32_t>(rec.chars + 4 * i);
}

uint32_t convTextRubyChar(const ConvTextRecord &rec, size_t i) { return load<uint32_t>(rec.ruby + 4 * i); }

void convTextChars(const ConvTextRecord &rec, uint32_t *out)
{
    if (rec.type == CT_TEXT16) {
        for (size_t i = 0; i < rec.count; i++)
            out[i] = load<uint16_t>(rec.chars + 2 * i);
    } else {
        for (size_t i = 0; i < rec.count; i++)
            out[i] = load<uint32_t>(rec.chars + 4 * i);
    }
}
