#include "reader/ui/layout_progress.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "reader/core/layout_context.h"
#include "reader/core/layout_document.h"
#include "reader/core/layout_reader.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/ui/main_window.h"
#include "reader/ui/page_view.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/clock.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/progress.h"

namespace {

constexpr int POPUP_MAX_WIDTH = 200;

// The main thread lays pages out for the page to show at most this long;
// the worker lays out the pages up to one further in.
constexpr int64_t FIRST_PAGE_BUDGET_MS = 40;
int64_t g_firstPageBudget = FIRST_PAGE_BUDGET_MS;

// The rest of a layout maps its popup only when it keeps the user waiting
// this long.
constexpr uint32_t POPUP_DELAY_MS = 400;

// Set by the main thread, read by the layout worker between pages.
std::atomic<bool> g_cancelled {false};

// Each report waits for the toolkit lock, which the main thread holds while
// it redraws the bar for the report before: the layout reports at most once
// a frame, so that it does not spend its time waiting.
constexpr int64_t REPORT_INTERVAL_MS = 16;
std::atomic<int64_t> g_lastReport {0};

void (*g_workerHook)(void *) = nullptr;
void *g_workerHookUser = nullptr;

// The layout under way: its context and its place, handed from the main
// thread to the worker and back.
struct LayoutRun {
    LayoutContext ctx;
    DocumentLayout layout;
    // While set, the worker stops once this page is laid out.
    const LayoutWanted *stopAt = nullptr;
};
LayoutRun *g_run = nullptr;

void reportProgress(void *user, int32_t percent)
{
    const int64_t now = time_now_ms();
    if (percent < 100 && now - g_lastReport.load(std::memory_order_relaxed) < REPORT_INTERVAL_MS)
        return;
    g_lastReport.store(now, std::memory_order_relaxed);
    progress_popup_set_pos(static_cast<ProgressPopup *>(user), percent);
}

bool layoutCancelled(void *) { return g_cancelled.load(std::memory_order_relaxed); }

// The page to show in the list laid out so far, once it is the page the
// whole list would give; none before.
Page *wantedPage(PageList *list, const LayoutWanted &wanted)
{
    if (list->pages.empty())
        return nullptr;
    Page *page = nullptr;
    if (wanted.byIndex) {
        if (list->pages.size() <= static_cast<size_t>(std::max(wanted.value, 0)))
            return nullptr;
        page = pageAtIndex(list, wanted.value);
    } else {
        // Found on a page before the last one laid out: later pages begin
        // further on and cannot hold the line first.
        if (static_cast<uint32_t>(list->pages.back().line) < static_cast<uint32_t>(wanted.value))
            return nullptr;
        page = pageAtLine(list, wanted.value, false);
    }
    // The other page of the spread is drawn with it.
    const size_t i = static_cast<size_t>(page - list->pages.data());
    if (list->pagesPerView == 2 && i + 1 >= list->pages.size())
        return nullptr;
    return page;
}

// Lays pages out until the run's stop page is there or the layout ends.
void layoutPages(LayoutRun &run, const LayoutProgress &progress)
{
    while (layoutDocumentStep(run.layout, progress))
        if (run.stopAt && wantedPage(run.layout.list, *run.stopAt))
            return;
}

void layoutOnWorker(ProgressPopup *popup)
{
    if (!g_run->stopAt && g_workerHook)
        g_workerHook(g_workerHookUser);
    LayoutProgress progress;
    progress.report = reportProgress;
    progress.user = popup;
    progress.cancelled = layoutCancelled;
    layoutPages(*g_run, progress);
}

// Draws the page now, without the page number (the count is not known
// yet), and keeps its pixels for the view while the rest is laid out.
void showFirstPage(Page *page)
{
    ReaderState *rs = readerState;
    MainWindow *win = mainWindow();
    if (!win || !win->pageView)
        return;
    rs->currentPage = page;
    redrawPage();
    const int32_t viewFlags = rs->viewFlags;
    rs->viewFlags &= ~VIEW_PAGE_INFO;
    app_draw_and_copy();
    rs->viewFlags = viewFlags;
    pageViewKeepPixels(win->pageView);
}

// Lays pages out on the worker (up to the run's stop page, or to the end)
// while the view shows what it kept, layoutInProgress set; in this thread
// when there is no popup or no thread. The popup maps after a delay, at
// once when an earlier part of the same layout showed it.
void layoutWhileWaiting(Window *owner, LayoutRun &run, bool &popupShown)
{
    ReaderState *rs = readerState;
    rs->layoutInProgress = 1;
    ProgressPopup *popup =
        g_app ? progress_popup_new(sizeof(ProgressPopup), PROGRESS_FRAME | PROGRESS_PERCENT) : nullptr;
    bool ran = false;
    if (popup) {
        const int widest = theme_px(POPUP_MAX_WIDTH);
        const int ownerWidth = owner ? owner->width : widest;
        popup->fixedHintWidth = static_cast<uint16_t>(std::clamp(std::min(widest, ownerWidth), 1, 0xffff));
        popup->showDelay = popupShown ? 0 : POPUP_DELAY_MS;
        progress_set_status(popup->bar, 0, 100, run.layout.lastPercent > 0 ? run.layout.lastPercent : 0);
        PopupAnchor anchor {0, 0, owner ? owner->width : 1, owner ? owner->height : 1};
        g_lastReport = time_now_ms();
        g_run = &run;
        ran = progress_popup_run(popup, owner, 0, 0, owner ? &anchor : nullptr, 0, layoutOnWorker);
        g_run = nullptr;
        popupShown = popupShown || popup->shownOnce;
        widget_destroy(popup);
    }
    // Without a popup or a thread the layout runs here, blocking.
    if (!ran)
        layoutPages(run, LayoutProgress());
    rs->layoutInProgress = 0;
}

} // namespace

void cancelLayoutInProgress()
{
    if (readerState && readerState->layoutInProgress)
        g_cancelled = true;
}

void setLayoutWorkerHook(void (*hook)(void *user), void *user)
{
    g_workerHook = hook;
    g_workerHookUser = user;
}

void setLayoutFirstPageBudget(int64_t ms) { g_firstPageBudget = ms < 0 ? FIRST_PAGE_BUDGET_MS : ms; }

void runLayoutWithProgress(Window *owner, const LayoutWanted &wanted)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->pageList)
        return;
    PageList *list = rs->pageList;
    auto run = std::make_unique<LayoutRun>();
    if (!readerLayoutContext(run->ctx, list)) {
        clearPageList(list);
        return;
    }
    g_cancelled = false;
    if (g_app)
        app_defer_input(true);
    DocumentLayout &layout = run->layout;
    layoutDocumentStart(layout, list, run->ctx);
    const int64_t until = time_now_ms() + g_firstPageBudget;
    Page *first = nullptr;
    while (!first && time_now_ms() < until && layoutDocumentStep(layout, LayoutProgress()))
        first = wantedPage(list, wanted);
    bool popupShown = false;
    if (!first && !layout.ended) {
        // The page lies further in: the worker lays out up to it.
        run->stopAt = &wanted;
        layoutWhileWaiting(owner, *run, popupShown);
        run->stopAt = nullptr;
        if (!layout.ended)
            first = wantedPage(list, wanted);
    }
    if (!layout.ended) {
        // The vector grows under the worker: the shown page is kept by index.
        const int32_t shown = first ? first->index : -1;
        if (first && g_app)
            showFirstPage(first);
        layoutWhileWaiting(owner, *run, popupShown);
        rs->currentPage = shown >= 0 && static_cast<size_t>(shown) < list->pages.size() ? &list->pages[shown] : nullptr;
        if (MainWindow *win = mainWindow())
            pageViewDropPixels(win->pageView);
    }
    layoutDocumentFinish(layout);
    if (g_cancelled) {
        clearPageList(list);
        rs->currentPage = nullptr;
    }
    g_cancelled = false;
    rs->layoutInProgress = 0;
    if (g_app)
        app_defer_input(false);
}
