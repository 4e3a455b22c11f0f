/*
 * Walks a record stream front to back: convTextDump keeps the read position, lets convTextRead
 * decode each record and picks the output by its type, while appendUtf8 encodes the characters of
 * text and ruby.
 */
#include "reader/core/conv_text_dump.h"

#include "reader/core/conv_text.h"
#include "toolkit/base/unicode.h"

namespace {

void appendUtf8(std::string &s, uint32_t cp)
{
    char b[4];
    int n = utf8_encode(cp, b, 4);
    // A code point that utf8_encode yields no bytes for shows as U+FFFD instead of vanishing from
    // the dump.
    if (n > 0)
        s.append(b, static_cast<size_t>(n));
    else
        s += "\xEF\xBF\xBD";
}

} // namespace

std::string convTextDump(const uint8_t *data, size_t size)
{
    std::string s;
    const uint8_t *p = data;
    const uint8_t *end = data + size;
    // Null data or a size of 0 gives an empty string, without even a Z.
    while (p && p < end) {
        ConvTextRecord r;
        const uint8_t *next = convTextRead(p, end, &r);
        if (!next) {
            s += "? truncated\n";
            break;
        }
        switch (r.type) {
        case CT_END: s += "Z\n"; break;
        case CT_LINE_END: s += "E\n"; break;
        case CT_LINE_START: s += "L " + std::to_string(r.line) + "\n"; break;
        case CT_TEXT16:
        case CT_TEXT32:
            s += "T ";
            for (size_t i = 0; i < r.count; i++)
                appendUtf8(s, convTextChar(r, i));
            s += "\n";
            break;
        case CT_RUBY:
            s += "R ";
            for (size_t i = 0; i < r.count; i++)
                appendUtf8(s, convTextChar(r, i));
            s += "\t";
            for (size_t i = 0; i < r.rubyCount; i++)
                appendUtf8(s, convTextRubyChar(r, i));
            s += "\n";
            break;
        case CT_COMMAND: s += "C " + std::to_string(r.command) + "\n"; break;
        case CT_COMMAND_AB:
            s += "C " + std::to_string(r.command) + " " + std::to_string(r.a) + " " + std::to_string(r.b) + "\n";
            break;
        case CT_ILLUSTRATION:
            s += "I ";
            // nameSize counts the closing zero: for "a.png" it is 6, and 5 bytes are appended.
            s.append(r.name, r.nameSize - 1);
            s += "\n";
            break;
        default: break;
        }
        // convTextRead returns a next position even for the end record, so without this stop any
        // bytes behind it would be dumped as records.
        if (r.type == CT_END)
            break;
        p = next;
    }
    return s;
}
