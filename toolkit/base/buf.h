// Buf: a growable byte buffer that grows by at least its expansion step.
// A zero-filled Buf is valid but has no storage; appends need buf_init first.
#pragma once

#include <cstdint>

struct Buf {
    uint8_t *data;      // storage; null when never initialised or freed
    uint64_t allocated; // bytes allocated for data
    uint64_t step;      // least amount by which the allocation grows
    uint64_t used;      // bytes in use, always <= allocated
};

// Sets all fields to zero without allocating.
void buf_init_empty(Buf *buf);
// Frees any previous data and allocates exactly size bytes; used becomes 0.
// False (buffer left empty) when the allocation fails.
bool buf_init(Buf *buf, uint64_t size, uint64_t step);
// Frees data and zeroes the fields.
void buf_free(Buf *buf);
// used = 0, storage kept.
void buf_clear(Buf *buf);
// Appends n bytes. True and nothing done for null bytes or n <= 0; false when
// the buffer has no data or cannot grow (then it is unchanged).
bool buf_append(Buf *buf, const void *bytes, int64_t n);
// As buf_append, returning where the bytes were stored inside the buffer (the
// start of the block when nothing was appended); null on failure.
void *buf_append_pos(Buf *buf, const void *bytes, int64_t n);
// Appends one byte.
bool buf_append_byte(Buf *buf, uint8_t byte);
// Appends n zero bytes; true for n <= 0.
bool buf_append_zeros(Buf *buf, int64_t n);
// Reallocates to exactly used bytes when used > 0 and used != allocated;
// on failure the buffer is left as it was.
bool buf_shrink(Buf *buf);
// A new block (mem_free) holding the used bytes; null when used is 0.
uint8_t *buf_copy_out(const Buf *buf);
