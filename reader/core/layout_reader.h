// Layout contexts for the open document of the reader state.
#pragma once

#include <cstddef>

struct LayoutContext;
struct Page;
struct PageList;
struct PixBuf;
struct TextSpan;

// Sets ctx up with the reader's style, fonts, view flags and converted
// text, with the list's width cache. False when no document is open.
bool readerLayoutContext(LayoutContext &ctx, PageList *list);

// drawPageOrSpread with the characters of the spans on coloured boxes.
void drawPageOrSpreadHighlighted(PageList *list, PixBuf *pixbuf, Page *page, const TextSpan *spans, size_t count);
