#include "toolkit/base/byte_reader.h"

#include "toolkit/base/binary.h"
#include "toolkit/base/file.h"

#include <cstring>

ByteReader *byte_reader_open_file(const char *path)
{
    FILE *f = file_open(path, "rb");
    if (!f)
        return nullptr;
    auto *r = new ByteReader {};
    r->owned.reset(f);
    r->file = f;
    return r;
}

ByteReader *byte_reader_open_memory(const void *data, uint64_t size)
{
    auto *r = new ByteReader {};
    r->start = r->cursor = static_cast<const uint8_t *>(data);
    r->remaining = data ? size : 0;
    return r;
}

ByteReader *byte_reader_wrap_file(FILE *f)
{
    if (!f)
        return nullptr;
    auto *r = new ByteReader {};
    r->file = f;
    long pos = std::ftell(f);
    r->file_start = pos < 0 ? 0 : pos;
    return r;
}

void byte_reader_set_order(ByteReader *r, int order) { r->order = order; }

int64_t byte_reader_read(ByteReader *r, void *buf, int64_t n)
{
    if (n <= 0)
        return 0;
    if (r->file)
        return static_cast<int64_t>(std::fread(buf, 1, static_cast<size_t>(n), r->file));
    uint64_t take = r->remaining < static_cast<uint64_t>(n) ? r->remaining : static_cast<uint64_t>(n);
    if (take)
        std::memcpy(buf, r->cursor, static_cast<size_t>(take));
    r->cursor += take;
    r->remaining -= take;
    return static_cast<int64_t>(take);
}

int byte_reader_read_exact(ByteReader *r, void *buf, int64_t n)
{
    return byte_reader_read(r, buf, n) == (n < 0 ? 0 : n) ? 0 : 1;
}

int byte_reader_skip(ByteReader *r, int64_t n)
{
    if (n <= 0)
        return 0;
    if (r->owned)
        return std::fseek(r->file, n, SEEK_CUR) == 0 ? 0 : 1;
    uint8_t piece[64];
    while (n > 0) {
        int64_t take = n < 64 ? n : 64;
        if (byte_reader_read(r, piece, take) != take)
            return 1;
        n -= take;
    }
    return 0;
}

int byte_reader_read_u32(ByteReader *r, uint32_t *value)
{
    uint8_t b[4];
    if (byte_reader_read_exact(r, b, 4))
        return 1;
    *value = r->order == 2 ? read_u32_be(b) : read_u32_le(b);
    return 0;
}

void byte_reader_free(ByteReader *r) { delete r; }
