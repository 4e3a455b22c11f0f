// MemReader: a bounds-checked read cursor over a byte range it does not own,
// the one way the toolkit and the reader take numbers out of outside bytes
// (archives, translation files, font tables, image headers).
//
// Every read names its byte order. A read that does not fit returns 0 and
// leaves the cursor at the end; a skip or seek that does not fit does not
// move. Either marks the reader failed, and from then on every read fails
// too, so a record is read field by field and checked once at its end:
//
//     MemReader r(header, size);
//     uint16_t flags = r.u16_le();
//     uint32_t length = r.u32_le();
//     if (!r.ok())
//         return false;
#pragma once

#include <cstdint>
#include <cstring>

#include "toolkit/base/binary.h"

struct MemReader {
    const uint8_t *start = nullptr; // first byte of the range
    uint64_t size = 0;              // bytes in the range
    uint64_t cursor = 0;            // offset of the next byte to read
    bool failed = false;            // set by the first read, skip or seek that did not fit

    MemReader() = default;
    // A reader over size bytes at data; none for a null data.
    MemReader(const void *data, uint64_t length)
        : start(static_cast<const uint8_t *>(data)), size(data ? length : 0) { }

    bool ok() const { return !failed; }
    uint64_t pos() const { return cursor; }
    uint64_t remaining() const { return size - cursor; }
    bool fewer_than(uint64_t n) const { return remaining() < n; }
    // True when the reader has not failed and n bytes remain.
    bool has(uint64_t n) const { return !failed && n <= remaining(); }
    // True when n bytes lie inside the range at offset at.
    bool has_at(uint64_t at, uint64_t n) const { return at <= size && n <= size - at; }

    bool skip(uint64_t n)
    {
        if (!has(n))
            return fail();
        cursor += n;
        return true;
    }
    bool seek(uint64_t at)
    {
        if (failed || at > size)
            return fail();
        cursor = at;
        return true;
    }

    uint8_t u8()
    {
        const uint8_t *p = take(1);
        return p ? *p : 0;
    }
    uint16_t u16_be() { return number(read_u16_be); }
    uint16_t u16_le() { return number(read_u16_le); }
    int16_t i16_be() { return static_cast<int16_t>(u16_be()); }
    uint32_t u32_be() { return number(read_u32_be); }
    uint32_t u32_le() { return number(read_u32_le); }
    int32_t i32_le() { return static_cast<int32_t>(u32_le()); }

    // Copies n bytes to dst; false (dst untouched) when they are not there.
    bool bytes(void *dst, uint64_t n)
    {
        const uint8_t *p = take(n);
        if (failed)
            return false;
        if (n)
            std::memcpy(dst, p, static_cast<size_t>(n));
        return true;
    }
    // The address of the next n bytes, stepping over them; null when they are
    // not there (and the reader then fails).
    const uint8_t *take(uint64_t n)
    {
        if (!has(n)) {
            cursor = size;
            fail();
            return nullptr;
        }
        cursor += n;
        return start + cursor - n;
    }
    // A reader over the n bytes at offset at of this range, independent of
    // this one; a failed, empty reader when they do not lie inside it.
    MemReader sub(uint64_t at, uint64_t n) const
    {
        if (failed || !has_at(at, n)) {
            MemReader none;
            none.failed = true;
            return none;
        }
        return MemReader(start + at, n);
    }

private:
    template <typename T> T number(T (*decode)(const void *))
    {
        const uint8_t *p = take(sizeof(T));
        return p ? decode(p) : 0;
    }
    bool fail()
    {
        failed = true;
        return false;
    }
};
