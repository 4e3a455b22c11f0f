#include "reader/ui/layout_progress.h"

#include <algorithm>

#include "reader/core/layout_document.h"
#include "reader/core/reader_state.h"
#include "toolkit/backend/app.h"
#include "toolkit/widgets/progress.h"

namespace {

constexpr int POPUP_MAX_WIDTH = 200;

void reportProgress(void *user, int32_t percent)
{
    progress_popup_set_pos(static_cast<ProgressPopup *>(user), percent);
}

void layoutWork(ProgressPopup *popup)
{
    LayoutProgress progress;
    progress.report = reportProgress;
    progress.user = popup;
    layoutDocument(readerState->pageList, progress);
}

} // namespace

void runLayoutWithProgress(Window *owner)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->pageList)
        return;
    ProgressPopup *popup =
        g_app ? progress_popup_new(sizeof(ProgressPopup), PROGRESS_FRAME | PROGRESS_PERCENT) : nullptr;
    rs->layoutInProgress = 1;
    bool ran = false;
    if (popup) {
        const int ownerWidth = owner ? owner->width : POPUP_MAX_WIDTH;
        popup->fixedHintWidth = static_cast<uint16_t>(std::max(1, std::min(POPUP_MAX_WIDTH, ownerWidth)));
        progress_set_status(popup->bar, 0, 100, 0);
        PopupAnchor anchor {0, 0, owner ? owner->width : 1, owner ? owner->height : 1};
        ran = progress_popup_run(popup, owner, 0, 0, owner ? &anchor : nullptr, 0, layoutWork);
    }
    // Without a popup or a thread the layout runs here, blocking.
    if (!ran)
        layoutDocument(rs->pageList, LayoutProgress());
    rs->layoutInProgress = 0;
    if (popup)
        widget_destroy(popup);
}
