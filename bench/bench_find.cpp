// Finding text in the largest book of the corpus: the last match of a common
// word (a scan of the whole converted text) and a text that is not there,
// once short and once 10,000 characters long.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/corpus_book.h"
#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/text_search.h"

namespace {

namespace fs = std::filesystem;

const LoadedDocument *book()
{
    static LoadedDocument doc;
    static const bool ok = [] {
        const std::string path = largestCorpusBook();
        return !path.empty() && loadDocument(path.c_str(), ENCODING_AUTO, &doc) == LOAD_OK;
    }();
    return ok ? &doc : nullptr;
}

void findLast(benchmark::State &state, const std::string &text)
{
    const LoadedDocument *doc = book();
    if (!doc) {
        state.SkipWithError("corpus absent");
        return;
    }
    TextQuery query;
    textQueryInit(&query, text.data(), text.size());
    const uint8_t *data = doc->text.data.get();
    const size_t size = doc->text.size;
    TextSpan span;
    for (auto _ : state) {
        const bool found = textFindPrevious(data, size, query, size, &span);
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["match_at"] = static_cast<double>(span.start);
    state.counters["convtext_bytes"] = static_cast<double>(size);
}

void BM_FindLastOfACommonWord(benchmark::State &state) { findLast(state, "した"); }
BENCHMARK(BM_FindLastOfACommonWord)->Unit(benchmark::kMillisecond);

void BM_FindAbsentText(benchmark::State &state) { findLast(state, "ここには無い言葉"); }
BENCHMARK(BM_FindAbsentText)->Unit(benchmark::kMillisecond);

void BM_FindAbsentLongText(benchmark::State &state)
{
    std::string text;
    for (int i = 0; i < 10000; i++)
        text += "の";
    findLast(state, text);
}
BENCHMARK(BM_FindAbsentLongText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
