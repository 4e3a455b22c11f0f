// Numbers in memory, byte swapping, the unpack format, bit masks and
// set/clear/toggle flag requests.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads a big- or little-endian number at an unaligned address. Inline, as
// the readers of checked records call them in their inner loops.
inline uint16_t read_u16_be(const void *p)
{
    auto *b = static_cast<const uint8_t *>(p);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

inline uint32_t read_u32_be(const void *p)
{
    auto *b = static_cast<const uint8_t *>(p);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 |
           b[3];
}

inline uint16_t read_u16_le(const void *p)
{
    auto *b = static_cast<const uint8_t *>(p);
    return static_cast<uint16_t>(b[1] << 8 | b[0]);
}

inline uint32_t read_u32_le(const void *p)
{
    auto *b = static_cast<const uint8_t *>(p);
    return static_cast<uint32_t>(b[3]) << 24 | static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[1]) << 8 |
           b[0];
}

// Copies count 16-bit units, swapping the two bytes of each.
void swap16_copy(uint16_t *dst, const uint16_t *src, size_t count);
// Swaps the two bytes of count 16-bit units in place.
void swap16_inplace(uint16_t *units, size_t count);

// Unpacks a binary record by a format of items "[count]code": "<" little-
// endian (default), ">" big-endian, "S" skip, "b" bytes (uint8_t *), "s" bytes
// plus a zero byte (char *), "h" 16-bit values (uint16_t *), "i" 32-bit
// values (uint32_t *); other codes are ignored, a count without a code ends
// the format. Returns the number of bytes consumed. The caller makes sure
// the data holds unpack_size(format) bytes.
int unpack(const void *data, const char *format, ...);
// The number of bytes unpack consumes for format.
int unpack_size(const char *format);

// Index 0-31 of the lowest set bit, -1 for 0.
int lowest_set_bit(uint32_t mask);
// Index of the lowest clear bit, -1 for all ones.
int lowest_clear_bit(uint32_t mask);

// Whether applying request (< 0 toggles, 0 clears, > 0 sets) changes current.
bool flag_request_changes(int request, bool current);
// The state after applying request to current; *changed (may be null) tells
// whether it differs.
bool flag_apply_request(int request, bool current, bool *changed);
