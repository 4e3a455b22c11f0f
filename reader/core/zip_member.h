// Reading one member of a zip archive by walking its local file headers from
// the start. A member written with a data descriptor (its sizes only after
// the data) takes its sizes from its central directory entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/core/mem_block.h"

// The most a member may inflate to: a book's text and an illustration. Real
// books are a few megabytes; anything near these is a decompression bomb.
constexpr size_t ZIP_TEXT_LIMIT = size_t(256) << 20;
constexpr size_t ZIP_ILLUSTRATION_LIMIT = size_t(64) << 20;
// Text deflates to a third or a quarter of its size, and very repetitive
// text to a tenth; a text member claiming more than this many times its
// compressed size (past the first mebibyte) is a bomb, not a book.
constexpr uint64_t ZIP_TEXT_MAX_RATIO = 64;
constexpr uint64_t ZIP_TEXT_RATIO_ALLOWANCE = uint64_t(1) << 20;

// Why readZipMember failed.
enum ZipFailure : uint8_t {
    ZIP_OK = 0,
    ZIP_CANNOT_OPEN,             // the archive cannot be opened
    ZIP_NO_MEMBER,               // no member of the wanted name
    ZIP_ENCRYPTED,               // the only wanted members are encrypted
    ZIP_UNSUPPORTED_COMPRESSION, // ... or compressed by a method other than deflate
    ZIP_TOO_LARGE,               // the member is over its limit or ratio
    ZIP_CORRUPT,                 // truncated archive or broken deflate data
    ZIP_NO_MEMORY,
};

// Reads the first member whose name ends in ".txt" (ASCII case ignored) when
// memberName is nullptr, else the member named exactly memberName (an
// illustration). Only unencrypted stored or deflated members qualify; a text
// member above ZIP_TEXT_LIMIT or ZIP_TEXT_MAX_RATIO, or a named member above
// ZIP_ILLUSTRATION_LIMIT, is refused before anything is inflated. The walk
// stops at the first qualifying member: on any failure to read it, false.
// False too when no member qualifies; why, when given, then tells the
// reason (an encrypted or otherwise compressed wanted member is named).
bool readZipMember(const char *archivePath, const char *memberName, MemBlock *data, size_t *size,
                   ZipFailure *why = nullptr);
