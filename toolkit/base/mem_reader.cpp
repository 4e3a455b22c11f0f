/*
 * Reads bytes and numbers from a caller's memory block through a cursor that moves between start
 * and start + size. mem_reader_init must run first, since the other functions rely on the
 * pointers, size and order it stores. The int functions return 0 on success and 1 on failure. A
 * 16-bit, 32-bit or array read that falls short uses up what was left, while a refused skip, seek
 * or byte copy leaves the cursor in place.
 */
#include "toolkit/base/mem_reader.h"

#include <cstring>

namespace {

// Copies up to n bytes into dst (zero-filled first), advances, and reports
// whether all n were there.
int read_partial(MemReader *r, void *dst, uint64_t n)
{
    uint64_t have = mem_reader_remaining(r);
    uint64_t take = have < n ? have : n;
    std::memset(dst, 0, static_cast<size_t>(n));
    if (take)
        std::memcpy(dst, r->cursor, static_cast<size_t>(take));
    r->cursor += take;
    return take == n ? 0 : 1;
}

} // namespace

void mem_reader_init(MemReader *r, const void *block, uint64_t size, int order)
{
    r->start = static_cast<const uint8_t *>(block);
    r->cursor = r->start;
    // A null block gets size 0, so reading a byte or more from it fails without reading memory.
    r->size = block ? size : 0;
    r->order = order;
}

uint64_t mem_reader_pos(const MemReader *r) { return static_cast<uint64_t>(r->cursor - r->start); }

uint64_t mem_reader_remaining(const MemReader *r) { return r->size - mem_reader_pos(r); }

bool mem_reader_fewer_than(const MemReader *r, uint64_t n) { return mem_reader_remaining(r) < n; }

int mem_reader_skip(MemReader *r, uint64_t n)
{
    if (mem_reader_fewer_than(r, n))
        return 1;
    r->cursor += n;
    return 0;
}

int mem_reader_seek(MemReader *r, uint64_t offset)
{
    // An offset equal to size is accepted and puts the cursor at the end.
    if (offset > r->size)
        return 1;
    r->cursor = r->start + offset;
    return 0;
}

int mem_reader_read_u8(MemReader *r, uint8_t *value)
{
    if (mem_reader_fewer_than(r, 1))
        return 1;
    *value = *r->cursor++;
    return 0;
}

int mem_reader_read_u16(MemReader *r, uint16_t *value)
{
    uint16_t v;
    if (read_partial(r, &v, 2))
        return 1;
    *value = r->order == BYTE_ORDER_BIG ? __builtin_bswap16(v) : v;
    return 0;
}

int mem_reader_read_u32(MemReader *r, uint32_t *value)
{
    uint32_t v;
    if (read_partial(r, &v, 4))
        return 1;
    *value = r->order == BYTE_ORDER_BIG ? __builtin_bswap32(v) : v;
    return 0;
}

int mem_reader_read_u16_array(MemReader *r, uint16_t *values, uint64_t n)
{
    // Keeps 2 * n from wrapping to a small byte count that would pass as a full read.
    if (n > UINT64_MAX / 2)
        return 1;
    uint64_t have = mem_reader_remaining(r);
    uint64_t want = 2 * n;
    uint64_t take = have < want ? have : want;
    if (take)
        std::memcpy(values, r->cursor, static_cast<size_t>(take));
    r->cursor += take;
    // On failure the bytes that were there are already in values, unswapped: with 5 left and n =
    // 3, 5 of the 6 wanted are copied.
    if (take != want)
        return 1;
    for (uint64_t i = 0; i < n; i++)
        values[i] = __builtin_bswap16(values[i]);
    return 0;
}

int mem_reader_read_bytes(MemReader *r, void *dst, uint64_t n)
{
    if (mem_reader_fewer_than(r, n))
        return 1;
    if (n)
        std::memcpy(dst, r->cursor, static_cast<size_t>(n));
    r->cursor += n;
    return 0;
}
