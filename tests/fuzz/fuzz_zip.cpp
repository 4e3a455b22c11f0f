// The zip member reader on an archive file: the first ".txt" member, a
// member by name, then the whole opening of a document from the archive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "reader/core/document_load.h"
#include "reader/core/zip_member.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::writeScratch("book.zip", data, size);
    for (const char *member : {static_cast<const char *>(nullptr), "a.txt"}) {
        MemBlock block;
        size_t got = 0;
        if (readZipMember(path.c_str(), member, &block, &got)) {
            if (!block || got == 0 || got > (member ? ZIP_ILLUSTRATION_LIMIT : ZIP_TEXT_LIMIT))
                std::abort();
            volatile uint8_t last = block[got - 1]; // the whole block is there
            (void)last;
        }
    }
    LoadedDocument doc;
    loadDocument(path.c_str(), -1, &doc);
    return 0;
}
