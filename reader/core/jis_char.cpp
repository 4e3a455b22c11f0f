#include "reader/core/jis_char.h"

#include <iconv.h>

#include <new>

struct JisCharConverter {
    iconv_t cd;
};

JisCharConverter* jisCharConverterNew() {
    iconv_t cd = iconv_open("UTF-32BE", "ISO-2022-JP-3");
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto* jis = new (std::nothrow) JisCharConverter{cd};
    if (!jis) iconv_close(cd);
    return jis;
}

void jisCharConverterFree(JisCharConverter* jis) {
    if (!jis) return;
    iconv_close(jis->cd);
    delete jis;
}

uint32_t jisCharToCodePoint(JisCharConverter* jis, int plane, int row, int cell) {
    if (!jis || (plane != 1 && plane != 2) || row < 0 || row > 96 || cell < 0 || cell > 96) return 0;
    char in[6] = {0x1B, '$', '(', plane == 1 ? 'O' : 'P', static_cast<char>(row + 32),
                  static_cast<char>(cell + 32)};
    unsigned char outBuf[16];
    char* ip = in;
    size_t il = sizeof in;
    char* op = reinterpret_cast<char*>(outBuf);
    size_t ol = sizeof outBuf;
    iconv(jis->cd, nullptr, nullptr, nullptr, nullptr);  // fresh shift state
    if (iconv(jis->cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return 0;
    // Characters that may combine with a following one come out on the flush.
    if (iconv(jis->cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return 0;
    if (sizeof outBuf - ol < 4) return 0;
    return (uint32_t(outBuf[0]) << 24) | (uint32_t(outBuf[1]) << 16) | (uint32_t(outBuf[2]) << 8) | outBuf[3];
}
