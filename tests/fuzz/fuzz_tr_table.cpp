// The translation file loader, then lookups of every group and item the
// table names and of some it does not.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "toolkit/base/binary.h"
#include "toolkit/base/tr_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void touch(const char *text)
{
    if (!text)
        return;
    volatile size_t n = std::strlen(text);
    (void)n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::writeScratch("ja.rtr", data, size);
    TrTable *table = tr_table_load(path.c_str());
    if (!table)
        return 0;
    // Ids as the file spells them (the loader has checked the layout, but
    // the lookups must cope with any id).
    constexpr size_t HEADER = 6;
    uint32_t groups = read_u32_be(data + HEADER);
    for (uint32_t g = 0; g < groups && g < 64; g++) {
        const uint8_t *entry = data + HEADER + 12 + 8 * g;
        int id = read_u16_be(entry);
        tr_table_select_group(table, id);
        uint32_t first = read_u32_be(entry + 4) / 6;
        uint32_t count = read_u16_be(entry + 2);
        for (uint32_t i = 0; i < count && i < 64; i++)
            touch(tr_table_text(table, read_u16_be(data + HEADER + 12 + 8 * groups + 6 * (first + i))));
        for (int item = -1; item < 4; item++)
            touch(tr_table_text(table, item));
        touch(tr_table_group_text(table, id + 1, 0));
    }
    for (int id : {-1, 0, 1, 2, 0xFFFE, 0xFFFF, 0x10000}) {
        tr_table_select_group(table, id);
        touch(tr_table_text(table, 0));
        touch(tr_table_group_text(table, id, 65535));
    }
    tr_table_free(table);
    // Choosing by language reads the same file.
    tr_table_free(tr_table_load_for_language(fuzz::scratchDir().c_str(), "ja_JP"));
    return 0;
}
