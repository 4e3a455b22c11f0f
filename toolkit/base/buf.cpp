#include "toolkit/base/buf.h"

#include "toolkit/base/alloc.h"

#include <cstring>

namespace {

// Makes room for n more bytes under the growth rule; false leaves buf as it was.
bool buf_reserve(Buf *buf, uint64_t n)
{
    if (!buf->data)
        return false;
    if (n > UINT64_MAX - buf->used)
        return false;
    uint64_t need = buf->used + n;
    if (need <= buf->allocated)
        return true;
    uint64_t grown = buf->step > UINT64_MAX - buf->allocated ? UINT64_MAX : buf->allocated + buf->step;
    uint64_t size = need > grown ? need : grown;
    if (size > SIZE_MAX)
        return false;
    void *p = mem_realloc(buf->data, static_cast<size_t>(size));
    if (!p)
        return false;
    buf->data = static_cast<uint8_t *>(p);
    buf->allocated = size;
    return true;
}

} // namespace

void buf_init_empty(Buf *buf) { *buf = Buf {}; }

bool buf_init(Buf *buf, uint64_t size, uint64_t step)
{
    mem_free(buf->data);
    *buf = Buf {};
    if (size > SIZE_MAX)
        return false;
    // A zero size still gets a block so that the buffer counts as initialised.
    void *p = mem_alloc(size ? static_cast<size_t>(size) : 1);
    if (!p)
        return false;
    buf->data = static_cast<uint8_t *>(p);
    buf->allocated = size;
    buf->step = step;
    return true;
}

void buf_free(Buf *buf)
{
    if (!buf)
        return;
    mem_free(buf->data);
    *buf = Buf {};
}

void buf_clear(Buf *buf) { buf->used = 0; }

void *buf_append_pos(Buf *buf, const void *bytes, int64_t n)
{
    if (!bytes || n <= 0)
        return buf->data;
    if (!buf_reserve(buf, static_cast<uint64_t>(n)))
        return nullptr;
    uint8_t *at = buf->data + buf->used;
    std::memcpy(at, bytes, static_cast<size_t>(n));
    buf->used += static_cast<uint64_t>(n);
    return at;
}

bool buf_append(Buf *buf, const void *bytes, int64_t n)
{
    if (!bytes || n <= 0)
        return true;
    return buf_append_pos(buf, bytes, n) != nullptr;
}

bool buf_append_byte(Buf *buf, uint8_t byte) { return buf_append(buf, &byte, 1); }

bool buf_append_zeros(Buf *buf, int64_t n)
{
    if (n <= 0)
        return true;
    if (!buf_reserve(buf, static_cast<uint64_t>(n)))
        return false;
    std::memset(buf->data + buf->used, 0, static_cast<size_t>(n));
    buf->used += static_cast<uint64_t>(n);
    return true;
}

bool buf_shrink(Buf *buf)
{
    if (!buf->data || buf->used == 0 || buf->used == buf->allocated)
        return true;
    void *p = mem_realloc(buf->data, static_cast<size_t>(buf->used));
    if (!p)
        return false;
    buf->data = static_cast<uint8_t *>(p);
    buf->allocated = buf->used;
    return true;
}

uint8_t *buf_copy_out(const Buf *buf)
{
    if (!buf->data || buf->used == 0)
        return nullptr;
    return static_cast<uint8_t *>(mem_dup(buf->data, static_cast<size_t>(buf->used)));
}
