// Encoding detection, conversion to UTF-16BE and the annotation parser on
// one document. The first byte picks the encoding (0: detect); the rest is
// the document. The parser's stream must then read back record by record to
// its closing record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reader/core/conv_text.h"
#include "reader/core/conv_text_dump.h"
#include "reader/core/encoding.h"
#include "reader/core/parser.h"

namespace {

void checkStream(const uint8_t *data, size_t size)
{
    if (size == 0 || data[size - 1] != CT_END)
        std::abort();
    const uint8_t *p = data;
    const uint8_t *end = data + size;
    for (;;) {
        ConvTextRecord rec;
        const uint8_t *next = convTextRead(p, end, &rec);
        if (!next)
            std::abort(); // a record cut off inside the parser's own output
        if (rec.type == CT_END) {
            if (next != end)
                std::abort();
            break;
        }
        if (rec.type > CT_ILLUSTRATION)
            std::abort();
        if (rec.type == CT_ILLUSTRATION && rec.name[rec.nameSize - 1] != '\0')
            std::abort();
        if (rec.type == CT_COMMAND_AB && !convTextHasOperands(rec.command))
            std::abort();
        p = next;
    }
    // The walk above has shown every record whole; the dump reads them too.
    volatile size_t dumped = convTextDump(data, size).size();
    (void)dumped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    int encoding = data[0] % (ENCODING_COUNT + 1) - 1;
    data++;
    size--;
    int detected = detectEncoding(data, size);
    if (detected < 0 || detected >= ENCODING_COUNT)
        std::abort();
    ConvertedText text = detectAndConvert(data, size, encoding);
    if (text.encoding < 0)
        return 0;
    if (text.size % 2 != 0)
        std::abort();
    ConvTextBlock out;
    if (!parseDocument(std::move(text.data), text.size, &out))
        return 0;
    checkStream(out.data.get(), out.size);
    return 0;
}
