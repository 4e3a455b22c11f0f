#include "reader/core/jis_char.h"

#include <new>

#include "reader/core/mem_block.h"
#include "toolkit/base/charset.h"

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
    const char in[6] = {
        0x1B, '$', '(', plane == 1 ? 'O' : 'P', static_cast<char>(row + 32), static_cast<char>(cell + 32)};
    int64_t len = 0;
    MemBlock out(reinterpret_cast<uint8_t *>(conv_convert(jis->cd, in, sizeof in, 0, &len)));
    if (!out || len < 4)
        return 0;
    const uint8_t *b = out.get();
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}
