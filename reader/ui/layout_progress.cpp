#include "reader/ui/layout_progress.h"

#include <algorithm>
#include <atomic>

#include "reader/core/layout_document.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "toolkit/backend/app.h"
#include "toolkit/base/clock.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/progress.h"

namespace {

constexpr int POPUP_MAX_WIDTH = 200;

// Set by the main thread, read by the layout worker between pages.
std::atomic<bool> g_cancelled {false};

// Each report waits for the toolkit lock, which the main thread holds while
// it redraws the bar for the report before: the layout reports at most once
// a frame, so that it does not spend its time waiting.
constexpr int64_t REPORT_INTERVAL_MS = 16;
std::atomic<int64_t> g_lastReport {0};

void reportProgress(void *user, int32_t percent)
{
    const int64_t now = time_now_ms();
    if (percent < 100 && now - g_lastReport.load(std::memory_order_relaxed) < REPORT_INTERVAL_MS)
        return;
    g_lastReport.store(now, std::memory_order_relaxed);
    progress_popup_set_pos(static_cast<ProgressPopup *>(user), percent);
}

bool layoutCancelled(void *) { return g_cancelled.load(std::memory_order_relaxed); }

void layoutWork(ProgressPopup *popup)
{
    LayoutProgress progress;
    progress.report = reportProgress;
    progress.user = popup;
    progress.cancelled = layoutCancelled;
    layoutDocument(readerState->pageList, progress);
}

} // namespace

void cancelLayoutInProgress()
{
    if (readerState && readerState->layoutInProgress)
        g_cancelled = true;
}

void runLayoutWithProgress(Window *owner)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->pageList)
        return;
    ProgressPopup *popup =
        g_app ? progress_popup_new(sizeof(ProgressPopup), PROGRESS_FRAME | PROGRESS_PERCENT) : nullptr;
    g_cancelled = false;
    g_lastReport = time_now_ms();
    rs->layoutInProgress = 1;
    bool ran = false;
    if (popup) {
        const int widest = theme_px(POPUP_MAX_WIDTH);
        const int ownerWidth = owner ? owner->width : widest;
        popup->fixedHintWidth = static_cast<uint16_t>(std::clamp(std::min(widest, ownerWidth), 1, 0xffff));
        progress_set_status(popup->bar, 0, 100, 0);
        PopupAnchor anchor {0, 0, owner ? owner->width : 1, owner ? owner->height : 1};
        ran = progress_popup_run(popup, owner, 0, 0, owner ? &anchor : nullptr, 0, layoutWork);
    }
    // Without a popup or a thread the layout runs here, blocking.
    if (!ran)
        layoutDocument(rs->pageList, LayoutProgress());
    if (g_cancelled)
        clearPageList(rs->pageList);
    g_cancelled = false;
    rs->layoutInProgress = 0;
    if (popup)
        widget_destroy(popup);
}
