// Characters of JIS X 0213 given by plane, row and cell, as Unicode code
// points (through the ISO-2022-JP-3 converter).
#pragma once

#include <cstdint>

struct JisCharConverter;

// nullptr when the converter is not available; lookups then find nothing.
JisCharConverter *jisCharConverterNew();
void jisCharConverterFree(JisCharConverter *jis);
// The first code point the character converts to; 0 when there is none.
uint32_t jisCharToCodePoint(JisCharConverter *jis, int plane, int row, int cell);
