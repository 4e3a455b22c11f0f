// The reading half of opening a document: the bytes of a file or of the first
// text member of a zip archive, their encoding, and the parsed ConvText. The
// main window adds installing the result and laying it out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reader/core/parser.h"

// Results of loadDocument; the failures double as the message ids of
// translation group 0.
enum LoadResult : int {
    LOAD_OK = 0,
    LOAD_READ_FAILED = 1,    // missing, unreadable, not a regular file, empty, >= 2 GiB, no zip member, out of memory
    LOAD_CONVERT_FAILED = 2, // the bytes are not valid in the encoding
};

// Why an open failed, shown on a line of its own under the failure message.
// The values double as the item ids of their texts in translation group 0.
enum LoadReason : int {
    LOAD_REASON_NONE = 0,
    LOAD_REASON_NOT_FOUND = 10,
    LOAD_REASON_DENIED = 11,
    LOAD_REASON_DIRECTORY = 12,
    LOAD_REASON_NOT_REGULAR = 13, // a FIFO, a device or a socket
    LOAD_REASON_EMPTY = 14,
    LOAD_REASON_TOO_LARGE = 15,
    LOAD_REASON_READ_ERROR = 16,
    LOAD_REASON_NO_TEXT_MEMBER = 17, // a zip archive without a readable text member
    LOAD_REASON_ENCRYPTED = 18,      // reported by the archive reader
    LOAD_REASON_UNSUPPORTED_COMPRESSION = 19,
    LOAD_REASON_NO_MEMORY = 20,
    LOAD_REASON_NOT_IN_ENCODING = 21,  // the encoding given by the user
    LOAD_REASON_NO_ENCODING_FITS = 22, // detection: no encoding converts the text
};

// Bytes that did not convert and were replaced by U+FFFD.
struct InvalidBytes {
    int64_t count = 0;     // sequences replaced
    int64_t firstLine = 0; // source line of the first, from 1
};

struct LoadedDocument {
    ConvTextBlock text;
    int encoding = -1; // the index used
    bool fromZip = false;
    InvalidBytes invalid;
};

// Reads path (UTF-8), converts it from encoding (-1: detect) and parses it.
// out is changed only on success; on failure reason, when given, tells why.
// A detected encoding that fails to convert is not the last word: the other
// byte encodings are tried in the detection's order of preference, and when
// none converts every byte, the one with fewest bad sequences opens with
// them as U+FFFD (one warning on stderr). A given encoding is kept to.
// With unknown, the annotations the parser did not understand are listed.
LoadResult loadDocument(const char *path, int encoding, LoadedDocument *out, LoadReason *reason = nullptr,
                        std::vector<UnknownAnnotation> *unknown = nullptr);

// The built-in text of a failure message: "ファイルの読み込みに失敗" for a read
// failure, "文字コードの変換に失敗" for a conversion failure, "" otherwise.
const char *loadFailureText(LoadResult result);
// The built-in text of a reason; "" for none.
const char *loadReasonText(LoadReason reason);
// The message box text: the file name part of path, "\n\n", the failure
// text and, with a reason, "\n" and the reason's text.
std::string loadFailureMessage(const char *path, LoadResult result, LoadReason reason = LOAD_REASON_NONE);
