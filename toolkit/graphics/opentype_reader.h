// Big-endian read cursor over one OpenType table held in memory. Every read
// and every jump is checked against the table length; a failed read leaves
// the position unchanged.
#pragma once

#include <cstddef>
#include <cstdint>

struct OtReader {
    const uint8_t *data = nullptr;
    uint32_t length = 0;
    uint32_t pos = 0;

    // True when `n` bytes can be read at the current position.
    bool has(uint64_t n) const { return n <= length - pos; }
    // True when `n` bytes can be read at offset `at`.
    bool has_at(uint64_t at, uint64_t n) const { return at <= length && n <= length - at; }

    bool seek(uint64_t at)
    {
        if (at > length)
            return false;
        pos = static_cast<uint32_t>(at);
        return true;
    }
    bool skip(uint32_t n)
    {
        if (!has(n))
            return false;
        pos += n;
        return true;
    }
    bool u16(uint16_t *v)
    {
        if (!has(2))
            return false;
        *v = static_cast<uint16_t>(data[pos] << 8 | data[pos + 1]);
        pos += 2;
        return true;
    }
    bool s16(int16_t *v)
    {
        uint16_t u;
        if (!u16(&u))
            return false;
        *v = static_cast<int16_t>(u);
        return true;
    }
    bool u32(uint32_t *v)
    {
        if (!has(4))
            return false;
        *v = static_cast<uint32_t>(data[pos]) << 24 | static_cast<uint32_t>(data[pos + 1]) << 16 |
             static_cast<uint32_t>(data[pos + 2]) << 8 | data[pos + 3];
        pos += 4;
        return true;
    }
    // Reads at an absolute offset that the caller has already checked.
    uint16_t u16_at(uint32_t at) const { return static_cast<uint16_t>(data[at] << 8 | data[at + 1]); }
    uint32_t u32_at(uint32_t at) const { return static_cast<uint32_t>(u16_at(at)) << 16 | u16_at(at + 2); }
};

// Starts a reader over `length` bytes; tables of 4 GiB or more are refused.
inline bool ot_reader_init(OtReader *r, const uint8_t *data, size_t length)
{
    if (!data && length)
        return false;
    if (length > UINT32_MAX)
        return false;
    r->data = data;
    r->length = static_cast<uint32_t>(length);
    r->pos = 0;
    return true;
}

// Builds a 32-bit OpenType tag from its four characters.
constexpr uint32_t ot_tag(const char (&s)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8 | static_cast<uint8_t>(s[3]);
}
