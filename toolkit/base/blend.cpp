#include "toolkit/base/blend.h"

uint32_t blend(uint32_t a, uint32_t b, int t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int ca = static_cast<int>((a >> shift) & 0xFF);
        int cb = static_cast<int>((b >> shift) & 0xFF);
        int c = cb + (((ca - cb) * t) >> 8);
        out |= (static_cast<uint32_t>(c) & 0xFF) << shift;
    }
    return out;
}
