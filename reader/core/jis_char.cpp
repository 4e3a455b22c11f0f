/*
 * Looks up JIS X 0213 characters by wrapping each in a short ISO-2022-JP-3 string and converting
 * that to UTF-32BE. One converter, opened by jisCharConverterNew and closed by
 * jisCharConverterFree, serves repeated lookups.
 */
#include "reader/core/jis_char.h"

#include <new>

#include "reader/core/mem_block.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/mem_reader.h"

struct JisCharConverter {
    ConvDesc cd;
};

JisCharConverter *jisCharConverterNew()
{
    ConvDesc cd = conv_open("ISO-2022-JP-3", "UTF-32BE");
    if (!cd)
        return nullptr;
    auto *jis = new (std::nothrow) JisCharConverter {cd};
    if (!jis)
        conv_close(cd);
    return jis;
}

void jisCharConverterFree(JisCharConverter *jis)
{
    if (!jis)
        return;
    conv_close(jis->cd);
    delete jis;
}

uint32_t jisCharToCodePoint(JisCharConverter *jis, int plane, int row, int cell)
{
    if (!jis || (plane != 1 && plane != 2) || row < 0 || row > 96 || cell < 0 || cell > 96)
        return 0;
    // The escape sequence selects the plane, and adding 32 turns row and cell into the code's
    // bytes: plane 1, row 4, cell 2 becomes 0x24 0x22, which converts to U+3042.
    const char in[6] = {
        0x1B, '$', '(', plane == 1 ? 'O' : 'P', static_cast<char>(row + 32), static_cast<char>(cell + 32)};
    int64_t len = 0;
    MemBlock out(reinterpret_cast<uint8_t *>(conv_convert(jis->cd, in, sizeof in, 0, &len)));
    if (!out || len < 0)
        return 0;
    MemReader r(out.get(), static_cast<uint64_t>(len));
    uint32_t code = r.u32_be();
    return r.ok() ? code : 0;
}
