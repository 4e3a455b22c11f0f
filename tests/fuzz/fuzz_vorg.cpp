// The VORG reader on a table buffer, then origin lookups.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/base/result.h"
#include "toolkit/graphics/opentype.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Copied to a heap block of exactly the input's size, so that an address checker can notice a
    // read past its end.
    std::vector<uint8_t> table(data, data + size);
    VertOrigins origins;
    if (vorg_parse(table.data(), table.size(), &origins) != RESULT_OK)
        return 0;
    int y = 0;
    for (const VertOrigin &e : origins.entries)
        vorg_lookup(&origins, e.glyph, &y);
    // Both ends of the 16-bit glyph range and its middle, listed in the table or not.
    for (uint32_t g : {0u, 1u, 0x7FFFu, 0xFFFFu})
        vorg_lookup(&origins, uint16_t(g), &y);
    return 0;
}
