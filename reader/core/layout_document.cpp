// The full layout: pages one after another from the start of the text.
#include "reader/core/layout_document.h"

#include <cstring>

#include "reader/core/layout_context.h"
#include "reader/core/layout_page.h"

// Builds a page list by carrying one page state forward: each step lays out the current page,
// stores it, and takes the state of the page after it as the next start. A run is started once,
// stepped until a step returns false, then finished, which writes the page count. The context
// holds the read position between steps.
void layoutDocumentStart(DocumentLayout &run, PageList *list, LayoutContext &ctx)
{
    run = DocumentLayout();
    run.list = list;
    run.ctx = &ctx;
    clearPageList(list);
    list->pagesPerView = ctx.style.pages == 2 ? 2 : 1;
    // A context that measures with a cache of its own leaves the list's cache as it was.
    if (ctx.widthCache == list->widthCache)
        std::memset(list->widthCache, 0, sizeof list->widthCache);
    ctx.target = nullptr;
    ctx.headingTarget = list;
    ctx.collecting = true;
    ctx.headingBufLevel = 0;
    ctx.headingText.clear();
    ctx.headingText.reserve(256);
}

bool layoutDocumentStep(DocumentLayout &run, const LayoutProgress &progress)
{
    if (run.ended)
        return false;
    LayoutContext &ctx = *run.ctx;
    Page &s = run.page;
    const Page &next = run.next;
    ctx.pageCounter = run.counter;
    if (!layoutPage(ctx, s, run.next)) {
        run.ended = true;
        return false;
    }
    s.index = run.counter;
    // A page that neither is blank nor moves on would repeat for ever
    // (no room for a single line): stop there.
    const bool stuck = !(s.flags & PAGE_BLANK) && next.start == s.start && next.skip == s.skip &&
                       next.state == s.state && next.flags == 0;
    // Stored before the stop test, so a stuck or cancelled page still counts.
    run.list->pages.push_back(s);
    run.counter++;
    if (stuck || (progress.cancelled && progress.cancelled(progress.user))) {
        run.ended = true;
        return false;
    }
    s = next;
    if (progress.report && ctx.docSize > 0) {
        // Rounded to the nearest percent: position 250 of 2000 gives 12.5 + 0.5, so 13.
        // lastPercent starts at -1, so even 0 is reported once.
        const int32_t percent = static_cast<int32_t>(static_cast<double>(ctx.cursor.pos) / ctx.docSize * 100 + 0.5);
        if (percent != run.lastPercent)
            progress.report(progress.user, percent);
        run.lastPercent = percent;
    }
    return true;
}

void layoutDocumentFinish(DocumentLayout &run)
{
    run.ended = true;
    if (run.list)
        run.list->pageCount = run.counter;
    if (run.ctx)
        run.ctx->headingTarget = nullptr;
}

void layoutDocumentWith(PageList *list, LayoutContext &ctx, const LayoutProgress &progress)
{
    DocumentLayout run;
    layoutDocumentStart(run, list, ctx);
    while (layoutDocumentStep(run, progress)) { }
    layoutDocumentFinish(run);
}
