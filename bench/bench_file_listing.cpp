// The file dialog's work on a directory of 20,000 files: reading it with
// every entry's status, sorting it, and making the rows' size and date
// texts. (Adding the rows to the list view is measured by bench_list_view.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/dialogs/temp_tree.h"
#include "toolkit/dialogs/file_listing.h"

namespace {

// Builds one temporary directory of 20,000 files and times three stages of the listing on it. The
// tree is made on first use and shared by the benchmarks, which fetch it before their timed loops,
// so making it is not measured. The sort and row text benchmarks also read the entries once
// beforehand, leaving only their own work in the loop.
const int FILES = 20000;

const TempTree &tree()
{
    static TempTree t;
    static bool made = false;
    if (!made) {
        char name[64];
        for (int i = 0; i < FILES; i++) {
            // 7919 shares no factor with 20,000, so the numbers are all different but out of
            // order: i = 1, 2, 3 give 07919, 15838, 03757.
            snprintf(name, sizeof name, "%s%05d.txt", i % 3 ? "本" : "file ", (i * 7919) % FILES);
            t.file(name, static_cast<size_t>(i % 4096), 1000000000 + i * 60);
        }
        made = true;
    }
    return t;
}

void BM_ReadTwentyThousand(benchmark::State &state)
{
    const std::string dir = tree().root;
    std::vector<FileEntry> entries;
    for (auto _ : state) {
        file_listing_read(dir, {}, &entries, nullptr);
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}
BENCHMARK(BM_ReadTwentyThousand)->Unit(benchmark::kMillisecond);

void BM_SortBySizeAndByName(benchmark::State &state)
{
    std::vector<FileEntry> entries;
    file_listing_read(tree().root, {}, &entries, nullptr);
    for (auto _ : state) {
        // The name sort leaves the same order for the next iteration's size sort, so later rounds
        // repeat equal work.
        file_listing_sort(&entries, FILE_SORT_SIZE, false);
        file_listing_sort(&entries, FILE_SORT_NAME, false);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_SortBySizeAndByName)->Unit(benchmark::kMillisecond);

void BM_RowTexts(benchmark::State &state)
{
    std::vector<FileEntry> entries;
    file_listing_read(tree().root, {}, &entries, nullptr);
    std::string row;
    for (auto _ : state) {
        for (const FileEntry &e : entries) {
            row = e.display + "\t" + file_size_text(e.size) + "\t" + file_date_text(e.mtime);
            benchmark::DoNotOptimize(row.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * FILES);
}
BENCHMARK(BM_RowTexts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
