// The page list and the lookups that find pages by index, line and step.
#include "reader/core/page_list.h"

#include <algorithm>

namespace {

// In two-page mode a page with an odd index is shown as the left page of the
// spread that starts with the page before it.
Page *spreadStart(PageList *list, Page *page)
{
    if (!page || list->pagesPerView != 2 || (page->index & 1) == 0)
        return page;
    size_t i = static_cast<size_t>(page - list->pages.data());
    return i > 0 ? page - 1 : page;
}

} // namespace

PageList *createPageList() { return new PageList(); }

void freePageList(PageList *list) { delete list; }

void clearPageList(PageList *list)
{
    if (!list)
        return;
    list->pages.clear();
    list->headings.clear();
    list->drawnLine.reset();
    list->lineStarts.clear();
    list->pageCount = 0;
    for (int32_t &c : list->headingCounts)
        c = 0;
}

Page *pageAtIndex(PageList *list, int32_t index)
{
    if (!list || list->pages.empty())
        return nullptr;
    size_t n = list->pages.size();
    size_t i = index < 0 ? 0 : static_cast<size_t>(index);
    if (i >= n)
        i = n - 1;
    return spreadStart(list, &list->pages[i]);
}

Page *pageAtLine(PageList *list, int32_t line, bool exact)
{
    if (!list || list->pages.empty())
        return nullptr;
    const uint32_t want = static_cast<uint32_t>(line);
    std::vector<Page> &pages = list->pages;
    for (size_t i = 0; i + 1 < pages.size(); i++) {
        const uint32_t here = static_cast<uint32_t>(pages[i].line);
        const uint32_t next = static_cast<uint32_t>(pages[i + 1].line);
        if (here > want)
            continue;
        // A page that begins with the line holds it even when the next page
        // continues the same line: a line that spans pages is found on the
        // first of them, not on the last.
        if (here == want || want < next || (exact && want == next && pages[i + 1].skip > 0))
            return spreadStart(list, &pages[i]);
    }
    return spreadStart(list, &pages.back());
}

Page *firstPage(PageList *list)
{
    if (!list || list->pages.empty())
        return nullptr;
    return spreadStart(list, &list->pages.front());
}

Page *lastPage(PageList *list)
{
    if (!list || list->pages.empty())
        return nullptr;
    return spreadStart(list, &list->pages.back());
}

Page *movePages(PageList *list, Page *page, int32_t n)
{
    if (!list || list->pages.empty() || !page)
        return page;
    const int64_t count = static_cast<int64_t>(list->pages.size());
    int64_t i = page - list->pages.data();
    if (i < 0 || i >= count)
        return page;
    i += static_cast<int64_t>(n) * (list->pagesPerView == 2 ? 2 : 1);
    if (i < 0)
        i = 0;
    if (i >= count)
        i = count - 1;
    return spreadStart(list, &list->pages[static_cast<size_t>(i)]);
}

int32_t pageIndexOf(const Page *page) { return page ? page->index : 0; }

size_t pageFirstItem(const PageList *list, const Page *page)
{
    if (!list || !page || page->skip <= 0)
        return SIZE_MAX;
    const std::vector<PageLineStart> &starts = list->lineStarts;
    auto it = std::lower_bound(starts.begin(), starts.end(), page->index,
                               [](const PageLineStart &s, int32_t index) { return s.page < index; });
    return it != starts.end() && it->page == page->index ? it->firstItem : SIZE_MAX;
}

int32_t pageLineOf(const Page *page) { return page ? page->line : 0; }
