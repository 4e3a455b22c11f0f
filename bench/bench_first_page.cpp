// Starting the reader on a private Xvfb with each corpus book: the time from
// exec to the first page of text on the screen, watched from a second X
// connection that reads the page area back until it shows text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/reader_run.h"

namespace {

long long nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::vector<std::string> corpusBooks()
{
    namespace fs = std::filesystem;
    std::vector<std::string> books;
    std::error_code ec;
    for (const char *up : {"/../shared/corpus", "/../../shared/corpus"}) {
        for (const auto &e : fs::directory_iterator(std::string(YOMITE_SOURCE_DIR) + up, ec))
            if (e.path().extension() == ".txt")
                books.push_back(e.path().string());
        if (!books.empty())
            break;
    }
    std::sort(books.begin(), books.end());
    return books;
}

// True once the middle of the page area (below the menu bar, above the
// page bar) holds more than the background and one more colour.
bool showsText(e2e::Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    if (width < 8 || height < 8)
        return false;
    const e2e::Image img = r.grab(w, width / 4, height / 4, width / 2, height / 2);
    return std::set<uint32_t>(img.px.begin(), img.px.end()).size() > 2;
}

void firstPage(benchmark::State &state, const std::string &book)
{
    const XvfbServer &x = xvfb_shared(true);
    if (!x.ok()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        e2e::TempHome home;
        e2e::Reader r(x, home.dir);
        const long long start = nowUs();
        if (!r.start({book})) {
            state.SkipWithError("cannot start yomite");
            return;
        }
        XWin w = 0;
        bool shown = false;
        while (!shown && nowUs() - start < 10000000 && r.running()) {
            if (!w)
                w = r.findWindow([](const std::string &t) { return !t.empty(); });
            shown = w && showsText(r, w);
            if (!shown)
                usleep(500);
        }
        const long long end = nowUs();
        r.stop();
        if (!shown) {
            state.SkipWithError("no page shown");
            return;
        }
        state.SetIterationTime(static_cast<double>(end - start) / 1e6);
    }
}

// One benchmark per book, registered before main runs them.
[[maybe_unused]] const bool registered = [] {
    for (const std::string &book : corpusBooks())
        benchmark::RegisterBenchmark(std::filesystem::path(book).filename().c_str(), firstPage, book)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

} // namespace

BENCHMARK_MAIN();
