#include "toolkit/base/binary.h"

#include <cstdarg>
#include <cstring>

namespace {

// Unpack item counts are capped so that a long digit run cannot overflow.
constexpr int UNPACK_MAX_COUNT = 1 << 24;

// Walks format; with ap set, stores into the destinations.
int unpack_walk(const uint8_t *data, const char *format, va_list *ap)
{
    bool big = false;
    int pos = 0;
    for (const char *f = format; *f;) {
        int n = 0;
        while (*f >= '0' && *f <= '9') {
            n = n * 10 + (*f++ - '0');
            if (n > UNPACK_MAX_COUNT)
                n = UNPACK_MAX_COUNT;
        }
        if (!*f)
            break;
        if (n < 1)
            n = 1;
        char code = *f++;
        switch (code) {
        case '<': big = false; break;
        case '>': big = true; break;
        case 'S': pos += n; break;
        case 'b':
        case 's': {
            if (ap) {
                auto *d = static_cast<uint8_t *>(va_arg(*ap, void *));
                std::memcpy(d, data + pos, static_cast<size_t>(n));
                if (code == 's')
                    d[n] = 0;
            }
            pos += n;
            break;
        }
        case 'h': {
            if (ap) {
                auto *d = va_arg(*ap, uint16_t *);
                for (int i = 0; i < n; i++)
                    d[i] = big ? read_u16_be(data + pos + 2 * i) : read_u16_le(data + pos + 2 * i);
            }
            pos += 2 * n;
            break;
        }
        case 'i': {
            if (ap) {
                auto *d = va_arg(*ap, uint32_t *);
                for (int i = 0; i < n; i++)
                    d[i] = big ? read_u32_be(data + pos + 4 * i) : read_u32_le(data + pos + 4 * i);
            }
            pos += 4 * n;
            break;
        }
        default: break;
        }
    }
    return pos;
}

} // namespace

void swap16_copy(uint16_t *dst, const uint16_t *src, size_t count)
{
    for (size_t i = 0; i < count; i++)
        dst[i] = __builtin_bswap16(src[i]);
}

void swap16_inplace(uint16_t *units, size_t count) { swap16_copy(units, units, count); }

int unpack(const void *data, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = unpack_walk(static_cast<const uint8_t *>(data), format, &ap);
    va_end(ap);
    return n;
}

int unpack_size(const char *format) { return unpack_walk(nullptr, format, nullptr); }

int lowest_set_bit(uint32_t mask) { return mask ? __builtin_ctz(mask) : -1; }

int lowest_clear_bit(uint32_t mask) { return lowest_set_bit(~mask); }

bool flag_request_changes(int request, bool current)
{
    if (request < 0)
        return true;
    return (request > 0) != current;
}

bool flag_apply_request(int request, bool current, bool *changed)
{
    bool next = request < 0 ? !current : request > 0;
    if (changed)
        *changed = next != current;
    return next;
}
