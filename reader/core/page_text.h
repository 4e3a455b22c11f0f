// The text of laid-out pages: which characters an item shows, the coloured
// box drawn behind found or selected text, the page that shows a character
// and the character at a point of the page view.
#pragma once

#include <cstddef>
#include <cstdint>

#include "reader/core/text_search.h"

struct LayoutContext;
struct Page;
struct PageList;

// The colour of the box behind highlighted text.
constexpr uint32_t HIGHLIGHT_RGB = 0xF5CF62;

// The stream characters item i of the context's placed line stands for:
// from its first character up to the next item's, the last item up to
// where reading the line stopped.
TextSpan itemText(const LayoutContext &ctx, size_t i);

// Drawing step: boxes behind the placed line's items whose characters meet
// one of the context's highlight spans, a little wider than the cells.
void paintHighlights(LayoutContext &ctx);

// The page that shows the character at a stream offset (in two-page mode
// the page itself, not its spread), or none for an empty list.
Page *pageWithText(LayoutContext &ctx, PageList *list, size_t offset);

// The stream offset of the first character the page shows: past the
// columns of a source line that earlier pages show. The page's start when
// it shows no characters.
size_t pageTextStart(LayoutContext &ctx, const Page &page);

// The characters of the item at or nearest before point (x, y) of the
// page view showing page (and, in two-page mode, the page after it):
// within a column, the last item that begins above the point. False when no
// column lies under the point.
bool textAtPoint(LayoutContext &ctx, const PageList *list, const Page *page, int32_t x, int32_t y, TextSpan *found);
