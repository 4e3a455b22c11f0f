// Drawing a page or a two-page spread into a pixel buffer: the layout of
// each page is repeated from its record, then glyphs, ruby, marks, lines,
// illustrations and the page number are painted.
#pragma once

#include <cstdint>

struct LayoutContext;
struct Page;
struct PageList;
struct PixBuf;

// Places of a page: a single page, the right page of a spread (the earlier
// one, index even), the left page.
constexpr int32_t PAGE_SINGLE = -1;
constexpr int32_t PAGE_RIGHT = 0;
constexpr int32_t PAGE_LEFT = 1;

// Draws page (or the first page of the list when absent) alone or with the
// page after it as a spread, by the pages per view of the context's style.
// The context has its drawing target, fonts and text set.
void drawPageOrSpreadWith(LayoutContext &ctx, const PageList *list, const Page *page);
// Draws one page at a place.
void drawPage(LayoutContext &ctx, const Page &page, int32_t position);

// The same for the open document of the reader state, into pixbuf.
void drawPageOrSpread(PageList *list, PixBuf *pixbuf, Page *page);
