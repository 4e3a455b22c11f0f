// The largest book of the corpus, which the benchmarks measure with.
#pragma once

#include <filesystem>
#include <string>

// Its path in ../shared/corpus (or ../../shared/corpus from a git
// worktree) beside the source tree; empty when the corpus is absent.
inline std::string largestCorpusBook()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string best;
    uintmax_t bestSize = 0;
    for (const char *rel : {"/../shared/corpus", "/../../shared/corpus"}) {
        for (const auto &e : fs::directory_iterator(std::string(YOMITE_SOURCE_DIR) + rel, ec)) {
            if (e.path().extension() != ".txt")
                continue;
            const uintmax_t size = e.file_size(ec);
            if (size > bestSize) {
                bestSize = size;
                best = e.path().string();
            }
        }
        if (!best.empty())
            break;
    }
    return best;
}
