/*
 * Bounds-checks each read, then copies from memory or the file; one failure makes every later read
 * fail.
 */
#include "reader/core/source_bytes.h"

#include <cstring>

#include "toolkit/base/result.h"

bool SourceBytes::read(size_t offset, uint8_t *buf, size_t n) const
{
    // Subtracting after the offset check cannot wrap, as offset + n could.
    if (failed_ || offset > size_ || n > size_ - offset) {
        failed_ = true;
        return false;
    }
    if (n == 0)
        return true;
    if (bytes_) {
        std::memcpy(buf, bytes_ + offset, n);
        return true;
    }
    if (!file_ || file_pieces_read(*file_, static_cast<int64_t>(offset), buf, static_cast<int64_t>(n)) != RESULT_OK)
        failed_ = true;
    return !failed_;
}
