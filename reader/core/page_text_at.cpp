// Finding text on laid-out pages: the page that shows a character, and the
// character under a point of the page view. Both walk the page as drawing
// does and look at the items each line places.
#include <algorithm>

#include "reader/core/layout_context.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/page_list.h"
#include "reader/core/page_text.h"
#include "reader/core/page_walk.h"

namespace {

bool onPage(const LayoutContext &ctx, const CharItem &item) { return columnOnPage(ctx, item.x); }

struct ShowsSearch {
    size_t offset = 0;
    bool found = false;
};

void findOffset(void *user, LayoutContext &ctx, const PlacedLine &)
{
    auto *s = static_cast<ShowsSearch *>(user);
    const std::vector<CharItem> &items = ctx.line.items;
    for (size_t i = 0; i < items.size() && !s->found; i++) {
        const TextSpan span = itemText(ctx, i);
        if (onPage(ctx, items[i]) && span.start <= s->offset && s->offset < span.end)
            s->found = true;
    }
}

struct FirstSearch {
    bool found = false;
    size_t offset = 0;
};

void findFirst(void *user, LayoutContext &ctx, const PlacedLine &)
{
    auto *s = static_cast<FirstSearch *>(user);
    const std::vector<CharItem> &items = ctx.line.items;
    for (size_t i = 0; i < items.size() && !s->found; i++)
        if (onPage(ctx, items[i])) {
            s->found = true;
            s->offset = items[i].source;
        }
}

bool pageShows(LayoutContext &ctx, const Page &page, size_t offset)
{
    ShowsSearch search;
    search.offset = offset;
    LineVisitor visitor;
    visitor.placed = findOffset;
    visitor.user = &search;
    PageWalk walk;
    walkPage(ctx, page, page.shift, WALK_READ_AGAIN, visitor, &walk);
    return search.found;
}

// The item under a point: within the column band that holds x (the cell and
// the line space left of it), the last item that begins above y, or the
// first one of the band when y is above them all.
struct PointSearch {
    int32_t x = 0, y = 0; // relative to the origin of the page being walked
    bool found = false;
    bool exact = false; // an item begins at or above y
    TextSpan span;
};

void findPoint(void *user, LayoutContext &ctx, const PlacedLine &)
{
    auto *s = static_cast<PointSearch *>(user);
    alignBottom(ctx);
    const std::vector<CharItem> &items = ctx.line.items;
    const int32_t gap = ctx.pitch - ctx.fs;
    for (size_t i = 0; i < items.size(); i++) {
        const CharItem &item = items[i];
        if (!onPage(ctx, item) || s->x < item.x - gap || s->x >= item.x + itemCellWidth(ctx, item))
            continue;
        if (item.y <= s->y) {
            s->span = itemText(ctx, i);
            s->found = s->exact = true;
        } else if (!s->exact && !s->found) {
            s->span = itemText(ctx, i);
            s->found = true;
        }
    }
}

bool pointOnPage(LayoutContext &ctx, const Page &page, int32_t position, int32_t x, int32_t y, TextSpan *found)
{
    const int32_t originX = ctx.style.mgleft + (position == PAGE_RIGHT ? ctx.pageWidth + ctx.style.pagespace : 0);
    const int32_t originY = ctx.style.mgtop;
    PointSearch search;
    search.x = x - originX;
    search.y = y - originY;
    if (search.x < -(ctx.pitch - ctx.fs) || search.x >= ctx.pageWidth)
        return false;
    LineVisitor visitor;
    visitor.placed = findPoint;
    visitor.user = &search;
    PageWalk walk;
    walkPage(ctx, page, page.shift, WALK_READ_AGAIN, visitor, &walk);
    if (search.found)
        *found = search.span;
    return search.found;
}

} // namespace

Page *pageWithText(LayoutContext &ctx, PageList *list, size_t offset)
{
    if (!list || list->pages.empty())
        return nullptr;
    std::vector<Page> &pages = list->pages;
    auto after =
        std::upper_bound(pages.begin(), pages.end(), offset, [](size_t v, const Page &p) { return v < p.start; });
    if (after == pages.begin())
        return &pages.front();
    const size_t last = static_cast<size_t>(after - pages.begin()) - 1;
    // Pages that start at the same place continue one source line; the page
    // before them may show its first columns.
    size_t first = last;
    while (first > 0 && pages[first - 1].start == pages[last].start)
        first--;
    if (first > 0)
        first--;
    for (size_t i = first; i <= last; i++)
        if (!(pages[i].flags & PAGE_BLANK) && pageShows(ctx, pages[i], offset))
            return &pages[i];
    return &pages[last];
}

size_t pageTextStart(LayoutContext &ctx, const Page &page)
{
    FirstSearch search;
    LineVisitor visitor;
    visitor.placed = findFirst;
    visitor.user = &search;
    PageWalk walk;
    walkPage(ctx, page, page.shift, WALK_READ_AGAIN, visitor, &walk);
    return search.found ? search.offset : page.start;
}

bool textAtPoint(LayoutContext &ctx, const PageList *list, const Page *page, int32_t x, int32_t y, TextSpan *found)
{
    if (!list || !page || list->pages.empty())
        return false;
    if (ctx.style.pages != 2)
        return pointOnPage(ctx, *page, PAGE_SINGLE, x, y, found);
    if (pointOnPage(ctx, *page, PAGE_RIGHT, x, y, found))
        return true;
    const size_t i = static_cast<size_t>(page - list->pages.data());
    return i + 1 < list->pages.size() && pointOnPage(ctx, list->pages[i + 1], PAGE_LEFT, x, y, found);
}
