// ConvText: the open document after annotation parsing, as one compact byte
// stream of records, one group per source line. Each record starts with a
// type byte; numbers are unsigned, native byte order, unaligned.
//
//   0  end of text (last byte)        5  u16 n, n x u32, u16 m, m x u32:
//   1  end of source line                n base characters with m ruby chars
//   2  i32 line: source line starts   6  u8 command
//   3  u16 n, n x u16 characters      7  u8 command, u8 a, u8 b (255: none)
//   4  u16 n, n x u32 characters      8  u16 len, len-1 bytes UTF-8 + NUL:
//                                        illustration file name
//
// Readers skip any type above 8 as a record without contents.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/base/buf.h"

enum ConvTextType : uint8_t {
    CT_END = 0,
    CT_LINE_END = 1,
    CT_LINE_START = 2,
    CT_TEXT16 = 3,
    CT_TEXT32 = 4,
    CT_RUBY = 5,
    CT_COMMAND = 6,
    CT_COMMAND_AB = 7,
    CT_ILLUSTRATION = 8,
};

// Commands of records 6 and 7.
enum ConvTextCommand : uint8_t {
    CMD_PAGE_BREAK_LEAF = 2, // continue on the next left-hand page
    CMD_PAGE_BREAK = 3,
    CMD_PAGE_BREAK_SPREAD = 4, // continue on the next right-hand page
    CMD_CENTER_PAGE = 5,
    CMD_HEADING = 6, // a = level 1 large, 2 medium, 3 small
    CMD_HEADING_END = 7,
    CMD_INDENT_LINE = 8,  // a = n
    CMD_INDENT_BLOCK = 9, // a = n
    CMD_INDENT_END = 10,
    CMD_INDENT_HANGING = 11,      // a = first line, b = continuation lines
    CMD_INDENT_CONTINUATION = 12, // a = continuation lines
    CMD_BOTTOM_LINE = 13,         // a = r, raised by r - 1 characters
    CMD_BOTTOM_BLOCK = 14,        // a = r
    CMD_BOTTOM_END = 15,
    CMD_BOLD = 16,
    CMD_BOLD_END = 17,
    CMD_TATECHUYOKO = 18, // horizontal-in-vertical
    CMD_TATECHUYOKO_END = 19,
    CMD_SIDEWAYS = 20,
    CMD_SIDEWAYS_END = 21,
    CMD_EMPHASIS = 22, // a = kind 1..9, plus MARK_LEFT on the left side
    CMD_EMPHASIS_END = 23,
    CMD_SIDE_LINE = 24, // a = kind 1..5, plus MARK_LEFT or MARK_BOTH_SIDES
    CMD_SIDE_LINE_END = 25,
    // Forms added to the notation's first set take numbers from 100.
    CMD_SMALL = 100, // a = steps smaller (255: one); small inline forms too
    CMD_SMALL_END = 101,
    CMD_KAERITEN = 102, // the kanbun return marks that follow, drawn small at the lower left
    CMD_KAERITEN_END = 103,
    CMD_OKURIGANA = 104, // kanbun reading kana that follow, drawn small at the lower right
    CMD_OKURIGANA_END = 105,
    CMD_LINE_CHARS = 106, // a = n: from here on, lines of at most n characters
    CMD_LINE_CHARS_END = 107,
    CMD_FRAME = 108, // a ruled box around the text that follows
    CMD_FRAME_END = 109,
    CMD_LARGE = 110, // a = steps larger (255: one); larger inline forms too
    CMD_LARGE_END = 111,
    CMD_GOTHIC = 112, // the gothic (sans-serif) face
    CMD_GOTHIC_END = 113,
    CMD_ITALIC = 114, // slanted characters
    CMD_ITALIC_END = 115,
    CMD_WARICHU = 116, // a split note: two lines of small text in one column
    CMD_WARICHU_END = 117,
    CMD_CAPTION = 118, // the caption of an illustration
    CMD_CAPTION_END = 119,
};

constexpr uint8_t CT_NO_OPERAND = 255;
// Added to the kind of an emphasis or side line: the marks stand on the left
// of the column, or a side line on both sides.
constexpr uint8_t MARK_LEFT = 0x10;
constexpr uint8_t MARK_BOTH_SIDES = 0x20;
constexpr uint8_t MARK_KIND = 0x0F;
// Most characters one run record holds.
constexpr size_t CT_MAX_RUN = 65535;

// True for the commands written with operands (record 7).
bool convTextHasOperands(uint8_t command);

// --- Writing (the annotation parser) ---

// Initial size: twice sourceSize rounded up to 4,096; step 16,384.
bool convTextWriterInit(Buf *out, size_t sourceSize);
bool convTextPutLineStart(Buf *out, int32_t line);
bool convTextPutLineEnd(Buf *out);
// Characters without ruby; split into runs of at most CT_MAX_RUN, each run
// record 3 or 4 by its largest character.
bool convTextPutText(Buf *out, const uint32_t *chars, size_t n);
// Characters carrying one ruby; the base is split like text, every part
// carries the ruby; a ruby longer than CT_MAX_RUN is cut there.
bool convTextPutRuby(Buf *out, const uint32_t *base, size_t n, const uint32_t *ruby, size_t m);
// Record 6 or 7 by the command.
bool convTextPutCommand(Buf *out, uint8_t command, uint8_t a, uint8_t b);
// A UTF-8 name of 1 .. 65,534 bytes; other lengths write nothing (true).
bool convTextPutIllustration(Buf *out, const char *name, size_t len);
// Writes record 0 and shrinks the buffer to the bytes used.
bool convTextFinish(Buf *out);

// --- Reading (dump, layout, drawing) ---

struct ConvTextRecord {
    uint8_t type;
    int32_t line;          // record 2
    uint16_t count;        // characters of 3, 4, 5 (base)
    uint16_t rubyCount;    // record 5
    const uint8_t *chars;  // 3: u16 values, 4 and 5: u32 values
    const uint8_t *ruby;   // 5: u32 values
    uint8_t command, a, b; // 6, 7 (b and a 255 for 6)
    const char *name;      // 8: zero-terminated UTF-8
    uint16_t nameSize;     // 8: len field (bytes including the zero)
};

// Decodes the record at pos (at most end - pos bytes) into rec and returns the
// position of the next record; nullptr when the record is cut off by end.
// Record 0 returns pos + 1 as well; the caller stops there.
const uint8_t *convTextRead(const uint8_t *pos, const uint8_t *end, ConvTextRecord *rec);
// Character i of a record 3, 4 or 5 base, and ruby character i of record 5.
uint32_t convTextChar(const ConvTextRecord &rec, size_t i);
uint32_t convTextRubyChar(const ConvTextRecord &rec, size_t i);
// All count characters of a record 3, 4 or 5 base, into out.
void convTextChars(const ConvTextRecord &rec, uint32_t *out);
