// The headings collection: characters between a heading's start and end
// commands become one Heading with the page on which the heading starts.
#include "reader/core/headings.h"

#include <string>

#include "reader/core/layout_context.h"
#include "toolkit/base/unicode.h"

bool headingCollecting(const LayoutContext &ctx)
{
    return ctx.headingTarget && ctx.collecting && ctx.cursor.headingLevel != 0;
}

bool headingAddChar(LayoutContext &ctx, uint32_t cp)
{
    if (!headingCollecting(ctx))
        return false;
    bool first = false;
    // Level 0 marks an empty buffer. The level is taken at the first character and held until
    // headingComplete, and -1 stands in lineHeadings until the heading has an index.
    if (ctx.headingBufLevel == 0) {
        ctx.headingBufLevel = ctx.cursor.headingLevel;
        ctx.headingText.clear();
        ctx.headingStartPage = ctx.pageCounter;
        ctx.lineHeadings.push_back(-1);
        first = true;
    }
    if (ctx.headingText.size() < static_cast<size_t>(HEADING_MAX_CHARS))
        ctx.headingText.push_back(cp);
    return first;
}

void headingComplete(LayoutContext &ctx)
{
    // cursor.headingLevel is not consulted, so the heading can still be recorded once that level
    // has gone back to 0.
    if (!ctx.headingTarget || !ctx.collecting || ctx.headingBufLevel == 0)
        return;
    PageList &list = *ctx.headingTarget;
    Heading h;
    h.level = ctx.headingBufLevel;
    h.page = ctx.headingStartPage;
    for (uint32_t cp : ctx.headingText) {
        char buf[4];
        const int n = utf8_encode(cp, buf, sizeof buf);
        if (n > 0)
            h.text.append(buf, static_cast<size_t>(n));
    }
    if (h.level >= 1 && h.level <= 3)
        list.headingCounts[h.level - 1]++;
    const int32_t index = static_cast<int32_t>(list.headings.size());
    list.headings.push_back(std::move(h));
    // A heading begun on an earlier source line has no entry here once headingFixPages has cleared
    // the list; its page is then already in headingStartPage.
    if (!ctx.lineHeadings.empty() && ctx.lineHeadings.back() == -1)
        ctx.lineHeadings.back() = index;
    ctx.headingBufLevel = 0;
    ctx.headingText.clear();
}

void headingFixPages(LayoutContext &ctx)
{
    if (!ctx.headingTarget || ctx.lineHeadings.empty())
        return;
    size_t k = 0;
    // Start items and lineHeadings run in the same order, so the k-th marked item belongs to the
    // k-th entry.
    for (const CharItem &item : ctx.line.items) {
        if (!(item.flags & ITEM_HEADING_START))
            continue;
        if (k >= ctx.lineHeadings.size())
            break;
        int32_t page = ctx.pageCounter;
        if (item.x < 0 && ctx.pitch > 0 && ctx.style.lines > 0) {
            // Columns continue on the following pages, each as wide as a page.
            const int32_t column = (ctx.firstX - item.x) / ctx.pitch;
            // With pitch 36, 15 lines and firstX 504, x = -36 gives column 15 and so the next
            // page, while x = -10 gives column 14 and stays.
            page += column / ctx.style.lines;
        }
        const int32_t h = ctx.lineHeadings[k++];
        // An unfinished heading has no record yet, so its page waits in headingStartPage for
        // headingComplete.
        if (h == -1)
            ctx.headingStartPage = page;
        else
            ctx.headingTarget->headings[static_cast<size_t>(h)].page = page;
    }
    ctx.lineHeadings.clear();
}
