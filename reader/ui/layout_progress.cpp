#include "reader/ui/layout_progress.h"

#include "reader/core/layout_document.h"
#include "reader/core/reader_state.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/loop.h"
#include "toolkit/base/thread.h"

namespace {

struct WorkerFree {
    void operator()(WorkerThread* w) const { worker_free(w); }
};

void layoutJob(WorkerThread*) {
    layoutDocument(readerState->pageList, LayoutProgress());
    // The main thread holds the toolkit lock except while it waits inside
    // the nested loop, so the loop that ends here is always that one.
    thread_lock();
    loop_quit();
    thread_unlock();
    loop_wakeup();
}

}  // namespace

void runLayoutWithProgress(Window*) {
    ReaderState* rs = readerState;
    if (!rs || !rs->pageList) return;
    rs->layoutInProgress = 1;
    std::unique_ptr<WorkerThread, WorkerFree> worker(worker_new(layoutJob, nullptr));
    if (worker && g_app && worker_start(worker.get())) {
        app_block_input(true);
        app_run();
        app_block_input(false);
        worker_join(worker.get());
    } else {
        layoutDocument(rs->pageList, LayoutProgress());
    }
    rs->layoutInProgress = 0;
}
