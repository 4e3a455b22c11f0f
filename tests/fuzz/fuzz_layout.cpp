// A whole document through the annotation parser, the page layout and page
// drawing: the first byte picks the page shape (see layout_fuzz.h); the rest
// is a document in any encoding that detection finds, of which the first
// LAYOUT_FUZZ_MAX_INPUT bytes are read.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "reader/core/encoding.h"
#include "reader/core/parser.h"
#include "tests/fuzz/layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReaderState *rs = fuzz::setUpReader();
    if (size < 1)
        return 0;
    const size_t length = std::min(size - 1, fuzz::LAYOUT_FUZZ_MAX_INPUT);
    ConvertedText text = detectAndConvert(data + 1, length, ENCODING_AUTO);
    if (text.encoding < 0)
        return 0;
    ConvTextBlock doc;
    if (!parseDocument(std::move(text.data), text.size, &doc))
        return 0;
    rs->document = std::move(doc.data);
    rs->documentSize = static_cast<int64_t>(doc.size);
    fuzz::layOutAndDraw(rs, data[0]);
    return 0;
}
