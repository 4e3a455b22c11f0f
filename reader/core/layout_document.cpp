// The full layout: pages one after another from the start of the text.
#include "reader/core/layout_document.h"

#include <cstring>

#include "reader/core/layout_context.h"
#include "reader/core/layout_page.h"
#include "reader/core/page_list.h"

void layoutDocumentWith(PageList *list, LayoutContext &ctx, const LayoutProgress &progress)
{
    clearPageList(list);
    list->pagesPerView = ctx.style.pages == 2 ? 2 : 1;
    if (ctx.widthCache == list->widthCache)
        std::memset(list->widthCache, 0, sizeof list->widthCache);
    ctx.target = nullptr;
    ctx.headingTarget = list;
    ctx.collecting = true;
    ctx.headingBufLevel = 0;
    ctx.headingText.clear();
    ctx.headingText.reserve(256);

    Page s;
    Page next;
    int32_t counter = 0;
    int32_t lastPercent = -1;
    for (;;) {
        ctx.pageCounter = counter;
        if (!layoutPage(ctx, s, next))
            break;
        s.index = counter;
        // A page that neither is blank nor moves on would repeat for ever
        // (no room for a single line): stop there.
        const bool stuck = !(s.flags & PAGE_BLANK) && next.start == s.start && next.skip == s.skip &&
                           next.state == s.state && next.flags == 0;
        list->pages.push_back(s);
        counter++;
        if (stuck || (progress.cancelled && progress.cancelled(progress.user)))
            break;
        s = next;
        if (progress.report && ctx.docSize > 0) {
            const int32_t percent = static_cast<int32_t>(static_cast<double>(ctx.cursor.pos) / ctx.docSize * 100 + 0.5);
            if (percent != lastPercent)
                progress.report(progress.user, percent);
            lastPercent = percent;
        }
    }
    list->pageCount = counter;
    ctx.headingTarget = nullptr;
}
