// The built-in translation table: the Japanese texts, as a table without the
// file header, compiled from data/translations/ja.txt at build time.
#pragma once

#include <cstddef>

extern const unsigned char TR_BUILTIN_DATA[];
extern const size_t TR_BUILTIN_DATA_SIZE;
