// A list view of 10,000 rows on a private Xvfb: filling it, scrolling it a
// page at a time with each page drawn and copied to the window, and jumping
// from one end to the other by keys.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/backend/app_session.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/list_view.h"

namespace {

const int ROWS = 10000;

struct ListBench {
    std::unique_ptr<AppSession> session;
    Window *win = nullptr;
    ListView *list = nullptr;

    bool start()
    {
        const XvfbServer &x = xvfb_shared(false);
        if (!x.ok())
            return false;
        session = std::make_unique<AppSession>(x.display());
        if (!session->ok())
            return false;
        win = window_new(nullptr, 0, WINDOW_STYLE_TITLE);
        window_init_layout(win);
        Container *box = vbox_new(win, 0, LAYOUT_FILL, 0);
        list = list_view_new(box, 1, LAYOUT_FILL, 0, LIST_VIEW_COLUMNS | LIST_VIEW_SHOW_HEADER | LIST_VIEW_GRID,
                             SCROLL_AREA_FRAME);
        list_view_add_column(list, "Title", 200, 0, 0);
        list_view_add_column(list, "Author", 120, 0, 1);
        list_view_add_column(list, "Size", 60, 0, 2);
        fill(list);
        window_show_sized(win, 420, 400);
        widget_set_focus(list->rows);
        app_draw_and_copy();
        return true;
    }
    static void fill(ListView *v)
    {
        for (int i = 0; i < ROWS; i++) {
            std::string t = "吾輩は猫である 第" + std::to_string(i) + "章\t夏目漱石\t" + std::to_string(i * 37);
            list_view_add_item_columns(v, t.c_str(), -1, 0, i);
        }
    }
};

ListBench &bench()
{
    static ListBench b;
    static bool started = b.start();
    if (!started)
        fprintf(stderr, "no Xvfb: the list benchmarks do nothing\n");
    return b;
}

void BM_FillTenThousandRows(benchmark::State &state)
{
    ListBench &b = bench();
    if (!b.list) {
        state.SkipWithError("no X server");
        return;
    }
    for (auto _ : state) {
        list_view_clear(b.list);
        ListBench::fill(b.list);
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_FillTenThousandRows)->Unit(benchmark::kMillisecond);

// One page down (or back to the top at the end), drawn and copied.
void BM_ScrollPageAndDraw(benchmark::State &state)
{
    ListBench &b = bench();
    if (!b.list) {
        state.SkipWithError("no X server");
        return;
    }
    ScrollBar *bar = b.list->area->vbar;
    for (auto _ : state) {
        if (!scroll_bar_set_pos(bar, bar->pos + bar->page))
            scroll_bar_set_pos(bar, 0);
        widget_redraw(b.list->rows);
        app_draw_and_copy();
    }
}
BENCHMARK(BM_ScrollPageAndDraw)->Unit(benchmark::kMicrosecond);

// Focus the last row, then the first (End, Home), each drawn.
void BM_EndAndHome(benchmark::State &state)
{
    ListBench &b = bench();
    if (!b.list) {
        state.SkipWithError("no X server");
        return;
    }
    for (auto _ : state) {
        list_view_focus_to(b.list, ROWS - 1, -1);
        app_draw_and_copy();
        list_view_focus_to(b.list, 0, -1);
        app_draw_and_copy();
    }
}
BENCHMARK(BM_EndAndHome)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The toolkit closes its display before the server goes away.
    bench().session.reset();
    return 0;
}
