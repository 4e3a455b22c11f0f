// The reading half of opening a document: the bytes of a file or of the first
// text member of a zip archive, their encoding, and the parsed ConvText. The
// main window adds installing the result and laying it out.
#pragma once

#include <string>

#include "reader/core/parser.h"

// Results of loadDocument; the failures double as the message ids of
// translation group 0.
enum LoadResult : int {
    LOAD_OK = 0,
    LOAD_READ_FAILED = 1,    // missing, unreadable, empty, >= 2 GiB, no zip member, out of memory
    LOAD_CONVERT_FAILED = 2, // the bytes are not valid in the encoding
};

struct LoadedDocument {
    ConvTextBlock text;
    int encoding = -1; // the index used
    bool fromZip = false;
};

// Reads path (UTF-8), converts it from encoding (-1: detect) and parses it.
// out is changed only on success.
LoadResult loadDocument(const char *path, int encoding, LoadedDocument *out);

// The built-in text of a failure message: "ファイルの読み込みに失敗" for a read
// failure, "文字コードの変換に失敗" for a conversion failure, "" otherwise.
const char *loadFailureText(LoadResult result);
// The message box text: the file name part of path, "\n\n", the failure text.
std::string loadFailureMessage(const char *path, LoadResult result);
