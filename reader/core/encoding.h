// Document encodings: the index table with display and conversion names,
// detection from the raw bytes, and conversion of a whole document to
// UTF-16BE.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/core/mem_block.h"

enum DocumentEncoding : int {
    ENCODING_AUTO = -1,
    ENCODING_SHIFT_JIS = 0,
    ENCODING_EUC_JP = 1,
    ENCODING_UTF8 = 2,
    ENCODING_UTF16LE = 3,
    ENCODING_UTF16BE = 4,
};

constexpr int ENCODING_COUNT = 5;

// The display names: five entries closed by an empty one.
extern const char *const ENCODING_DISPLAY_NAMES[ENCODING_COUNT + 1];

// "auto" for a negative index; "" for an index past the table.
const char *encodingDisplayName(int index);
// The iconv name of an encoding; nullptr for a negative or unknown index.
const char *encodingConversionName(int index);
// The index whose display name is name; -1 for "auto", -2 for no match.
int encodingFromDisplayName(const char *name);

// Picks the encoding of a document from its first bytes (byte-order marks,
// then UTF-8, Shift-JIS and EUC-JP tests over about the first 1,024 bytes).
int detectEncoding(const uint8_t *bytes, size_t size);
// detectEncoding reads no further than this many bytes: the first 1,024 and
// the rest of a character that starts among them.
constexpr size_t ENCODING_DETECT_BYTES = 1024 + 8;

struct ConvertedText {
    MemBlock data; // UTF-16BE without terminator; empty for empty input
    size_t size = 0;
    int encoding = -1; // the index used; negative when the conversion failed
};

// Converts bytes from the given encoding (detecting it first for a negative
// one) to UTF-16BE. encoding of the result is negative on failure.
ConvertedText detectAndConvert(const uint8_t *bytes, size_t size, int encoding);
