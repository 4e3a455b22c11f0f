// yomite-dump [--unknown] FILE [ENCODING] (or --help, --version): prints the
// converted text of a document, one record per line, for tests and for
// looking into a book; with --unknown, the annotations the parser did not
// understand instead, one a line as "line<TAB>annotation" (source lines from 1).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "reader/core/conv_text_dump.h"
#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "yomite_version.h"

namespace {

void printUsage(FILE *fp)
{
    std::fprintf(
        fp, "usage: yomite-dump [--unknown] FILE [ENCODING]\n       yomite-dump --help | --version\nENCODING: auto");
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
        std::printf("yomite-dump %s\n", YOMITE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const bool unknownOnly = argc > 1 && std::strcmp(argv[1], "--unknown") == 0;
    const int first = unknownOnly ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        printUsage(stderr);
        return 2;
    }
    const char *path = argv[first];
    int encoding = argc == first + 2 ? encodingFromDisplayName(argv[first + 1]) : ENCODING_AUTO;
    if (encoding < ENCODING_AUTO) {
        std::fprintf(stderr, "yomite-dump: unknown encoding \"%s\"\n", argv[first + 1]);
        return 2;
    }
    LoadedDocument doc;
    std::vector<UnknownAnnotation> unknown;
    LoadResult rc = loadDocument(path, encoding, &doc, nullptr, unknownOnly ? &unknown : nullptr);
    if (rc != LOAD_OK) {
        std::string msg = loadFailureMessage(path, rc);
        std::fprintf(stderr, "%s\n", msg.c_str());
        return 1;
    }
    std::string out;
    if (unknownOnly) {
        for (const UnknownAnnotation &u : unknown)
            out += std::to_string(u.line + 1) + "\t" + u.text + "\n";
    } else {
        out = "encoding ";
        out += encodingDisplayName(doc.encoding);
        out += "\n";
        out += convTextDump(doc.text.data.get(), doc.text.size);
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
