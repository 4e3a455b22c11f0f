// Damaged converted text laid out and drawn: the first byte picks the page
// shape (see layout_fuzz.h); the rest stands for the ConvText stream of the
// open document, cut-off records, unknown types and absurd operands included.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reader/core/mem_block.h"
#include "tests/fuzz/layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReaderState *rs = fuzz::setUpReader();
    if (size < 2)
        return 0;
    // A block of exactly the stream's size, so a read past it is caught.
    MemBlock block(static_cast<uint8_t *>(mem_alloc(size - 1)));
    if (!block)
        return 0;
    std::memcpy(block.get(), data + 1, size - 1);
    rs->document = std::move(block);
    rs->documentSize = static_cast<int64_t>(size - 1);
    fuzz::layOutAndDraw(rs, data[0]);
    return 0;
}
