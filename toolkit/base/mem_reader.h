// MemReader: a read cursor over a memory block it does not own; it never
// reads past the end of the block.
#pragma once

#include <cstdint>

// Byte order value meaning big-endian data.
constexpr int BYTE_ORDER_BIG = 2;

struct MemReader {
    const uint8_t *cursor; // next byte to read
    const uint8_t *start;  // first byte of the block
    uint64_t size;         // size of the block
    int32_t order;         // 2: values are big-endian; anything else: host order
};

// cursor = start = block.
void mem_reader_init(MemReader *r, const void *block, uint64_t size, int order);
// cursor - start.
uint64_t mem_reader_pos(const MemReader *r);
// start + size - cursor.
uint64_t mem_reader_remaining(const MemReader *r);
// True when fewer than n bytes remain.
bool mem_reader_fewer_than(const MemReader *r, uint64_t n);
// Moves on by n bytes; nonzero without moving when fewer remain.
int mem_reader_skip(MemReader *r, uint64_t n);
// cursor = start + offset; nonzero without moving when offset > size.
int mem_reader_seek(MemReader *r, uint64_t offset);
// Reads one byte; nonzero without moving at the end.
int mem_reader_read_u8(MemReader *r, uint8_t *value);
// Reads a 16-bit value. Copies what is available (at most 2 bytes) and
// advances by that much; nonzero when fewer than 2 bytes remained.
int mem_reader_read_u16(MemReader *r, uint16_t *value);
// Reads a 32-bit value, like mem_reader_read_u16.
int mem_reader_read_u32(MemReader *r, uint32_t *value);
// Copies min(2n, remaining) bytes into values and advances; nonzero unless
// all 2n bytes were read. Every value is converted from big-endian.
int mem_reader_read_u16_array(MemReader *r, uint16_t *values, uint64_t n);
// Copies n bytes; nonzero without moving when fewer remain.
int mem_reader_read_bytes(MemReader *r, void *dst, uint64_t n);
