// The bytes of a document being opened, read a piece at a time: from the file
// itself, so that a large book is never held whole beside its converted
// text, or from a block in memory (a member taken out of a zip archive).
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolkit/base/file.h"

class SourceBytes {
public:
    SourceBytes(const uint8_t *bytes, size_t size) : bytes_(bytes), size_(size) { }
    explicit SourceBytes(const FilePieces *file) : file_(file), size_(static_cast<size_t>(file->size)) { }

    size_t size() const { return size_; }
    // Copies the n bytes at offset into buf; false (and failed() from then
    // on) when they are past the end or the file cannot give them any more.
    bool read(size_t offset, uint8_t *buf, size_t n) const;
    bool failed() const { return failed_; }

private:
    const uint8_t *bytes_ = nullptr;
    const FilePieces *file_ = nullptr;
    size_t size_ = 0;
    mutable bool failed_ = false;
};
