// yomite-dump FILE [ENCODING] (or --help, --version): prints the converted text of a document, one
// record per line, for tests and for looking into a book.
#include <cstdio>
#include <cstring>
#include <string>

#include "reader/core/conv_text_dump.h"
#include "reader/core/document_load.h"
#include "reader/core/encoding.h"

namespace {

void printUsage(FILE *fp)
{
    std::fprintf(fp, "usage: yomite-dump FILE [ENCODING]\n       yomite-dump --help | --version\nENCODING: auto");
    for (int i = 0; i < ENCODING_COUNT; i++)
        std::fprintf(fp, ", %s", encodingDisplayName(i));
    std::fprintf(fp, "\n");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        printUsage(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("yomite-dump %s\n", YOMITE_VERSION_STRING);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc < 2 || argc > 3) {
        printUsage(stderr);
        return 2;
    }
    int encoding = argc == 3 ? encodingFromDisplayName(argv[2]) : ENCODING_AUTO;
    if (encoding < ENCODING_AUTO) {
        std::fprintf(stderr, "yomite-dump: unknown encoding \"%s\"\n", argv[2]);
        return 2;
    }
    LoadedDocument doc;
    LoadResult rc = loadDocument(argv[1], encoding, &doc);
    if (rc != LOAD_OK) {
        std::string msg = loadFailureMessage(argv[1], rc);
        std::fprintf(stderr, "%s\n", msg.c_str());
        return 1;
    }
    std::string out = "encoding ";
    out += encodingDisplayName(doc.encoding);
    out += "\n";
    out += convTextDump(doc.text.data.get(), doc.text.size);
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
