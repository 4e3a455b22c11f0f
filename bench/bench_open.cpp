// Opening a document: read + detect + convert + parse of the largest book of
// the corpus, as a whole and by stage. Reports source megabytes per second,
// the peak memory of one open and the converted-text size against the
// parser's initial estimate (twice the UTF-16 size).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/corpus_book.h"
#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "toolkit/base/alloc.h"

namespace {

namespace fs = std::filesystem;

// Times opening the largest corpus book as a whole, then detection with conversion, and parsing,
// on data already in memory. The path is looked up once and kept; an empty path means there is no
// corpus, and each benchmark then skips itself. Main first measures the memory of a single open,
// before the benchmark library runs anything.
const std::string &book()
{
    static const std::string path = largestCorpusBook();
    return path;
}

std::string readAll(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The process's high-water mark, which Linux gives in KiB. It never falls when memory is freed, so
// a difference between two readings shows only growth beyond the earlier peak.
long maxRssKiB()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Gives the caller an owned block, since parseDocument takes its input by move and each iteration
// needs a new one.
MemBlock copyOf(const std::string &s)
{
    MemBlock b(static_cast<uint8_t *>(mem_alloc(s.size())));
    std::copy(s.begin(), s.end(), b.get());
    return b;
}

void BM_OpenWhole(benchmark::State &state)
{
    if (book().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    const auto size = fs::file_size(book());
    size_t conv = 0;
    for (auto _ : state) {
        // Declared inside the loop, so each iteration starts with an empty document and the
        // release of the previous one is timed too.
        LoadedDocument doc;
        if (loadDocument(book().c_str(), ENCODING_AUTO, &doc) != LOAD_OK) {
            state.SkipWithError("load failed");
            return;
        }
        conv = doc.text.size;
        benchmark::DoNotOptimize(doc.text.data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["source_bytes"] = static_cast<double>(size);
    state.counters["convtext_bytes"] = static_cast<double>(conv);
}
BENCHMARK(BM_OpenWhole)->Unit(benchmark::kMillisecond);

void BM_DetectAndConvert(benchmark::State &state)
{
    if (book().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    // Read before the loop, so file access is left out of this figure, unlike in BM_OpenWhole.
    const std::string raw = readAll(book());
    for (auto _ : state) {
        ConvertedText t = detectAndConvert(reinterpret_cast<const uint8_t *>(raw.data()), raw.size(), ENCODING_AUTO);
        benchmark::DoNotOptimize(t.data.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_DetectAndConvert)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State &state)
{
    if (book().empty()) {
        state.SkipWithError("corpus absent");
        return;
    }
    const std::string raw = readAll(book());
    ConvertedText t = detectAndConvert(reinterpret_cast<const uint8_t *>(raw.data()), raw.size(), ENCODING_AUTO);
    // Keeps the converted bytes as a master copy; t.size counts bytes, not UTF-16 units.
    const std::string utf16(reinterpret_cast<const char *>(t.data.get()), t.size);
    size_t conv = 0;
    for (auto _ : state) {
        // The copy is needed only to feed the parser, so the clock stops while it is made.
        state.PauseTiming();
        MemBlock in = copyOf(utf16);
        state.ResumeTiming();
        ConvTextBlock out;
        parseDocument(std::move(in), utf16.size(), &out);
        conv = out.size;
        benchmark::DoNotOptimize(out.data.get());
    }
    // Throughput in source bytes, to compare with the whole pipeline.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
    state.counters["utf16_bytes"] = static_cast<double>(utf16.size());
    state.counters["convtext_bytes"] = static_cast<double>(conv);
    // Twice the UTF-16 size, rounded up to a multiple of 4096: 3,000 bytes give 6,000, then 8,192.
    state.counters["estimate_bytes"] = static_cast<double>((utf16.size() * 2 + 4095) / 4096 * 4096);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the memory reading has to come before any
// benchmark raises the peak.
int main(int argc, char **argv)
{
    // Peak memory of one open, measured before the benchmarks touch anything.
    if (!book().empty()) {
        long before = maxRssKiB();
        {
            LoadedDocument doc;
            loadDocument(book().c_str(), ENCODING_AUTO, &doc);
            std::printf("book: %s (%ju bytes), converted text %zu bytes\n", book().c_str(),
                        static_cast<uintmax_t>(fs::file_size(book())), doc.text.size);
        }
        // The document is already freed here, but the peak still includes it.
        long after = maxRssKiB();
        std::printf("peak memory of one open: %ld KiB above the %ld KiB before it\n", after - before, before);
    } else {
        std::printf("corpus absent: nothing to measure\n");
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
