// The annotation parser on hostile lines: one line of 100,000 unclosed
// ［＃ or 《 must parse in one pass over the line (goal: under 0.1 s each).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "reader/core/parser.h"
#include "toolkit/base/alloc.h"

namespace {

constexpr int REPEATS = 100000;

// n copies of the given UTF-16 units, big-endian.
std::string repeatedUnits(std::initializer_list<uint16_t> units, int n)
{
    std::string s;
    s.reserve(units.size() * 2 * static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        for (uint16_t u : units) {
            s += static_cast<char>(u >> 8);
            s += static_cast<char>(u & 0xFF);
        }
    return s;
}

void parseLine(benchmark::State &state, const std::string &source)
{
    for (auto _ : state) {
        MemBlock text(static_cast<uint8_t *>(mem_alloc(source.size())));
        std::memcpy(text.get(), source.data(), source.size());
        ConvTextBlock out;
        benchmark::DoNotOptimize(parseDocument(std::move(text), source.size(), &out));
    }
    state.SetItemsProcessed(state.iterations() * REPEATS);
}

void BM_UnclosedAnnotations(benchmark::State &state)
{
    parseLine(state, repeatedUnits({0xFF3B, 0xFF03, 0x3042}, REPEATS)); // ［＃あ
}
BENCHMARK(BM_UnclosedAnnotations)->Unit(benchmark::kMillisecond);

void BM_UnclosedRuby(benchmark::State &state)
{
    parseLine(state, repeatedUnits({0x6F22, 0x300A, 0x3042}, REPEATS)); // 漢《あ
}
BENCHMARK(BM_UnclosedRuby)->Unit(benchmark::kMillisecond);

void BM_UnclosedAnnotationsAfterClosedOnes(benchmark::State &state)
{
    // Closed annotations first, then unclosed ones after the last ］.
    std::string s = repeatedUnits({0xFF3B, 0xFF03, 0x592A, 0x5B57, 0xFF3D}, REPEATS / 2); // ［＃太字］
    s += repeatedUnits({0xFF3B, 0xFF03}, REPEATS / 2);
    parseLine(state, s);
}
BENCHMARK(BM_UnclosedAnnotationsAfterClosedOnes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
