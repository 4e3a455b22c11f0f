// The annotation parser: UTF-16BE text of a document with Aozora Bunko
// notation (ruby, annotations, external characters) into the ConvText stream.
#pragma once

#include <cstddef>

#include "reader/core/mem_block.h"

struct ConvTextBlock {
    MemBlock data;
    size_t size = 0;
};

// Parses size bytes of UTF-16BE text and frees it. Only running out of memory
// for the output fails (false, out untouched); malformed notation never does.
bool parseDocument(MemBlock text, size_t size, ConvTextBlock* out);
