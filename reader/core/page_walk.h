// The page walker: reads the source lines of one page from its record,
// applies the page-break, blank-page, illustration and centring rules and
// places each line, handing it to a visitor. Layout records what it
// yields, drawing paints it, so both see the same lines.
#pragma once

#include <cstdint>

#include "reader/core/layout_context.h"

struct Page;

// A source line placed on the page: its first vertical line at column x
// (after skip earlier ones, which lie to the right, off the page), every
// item moved left by shift.
struct PlacedLine {
    int32_t x = 0;
    int32_t skip = 0;
    int32_t shift = 0;
};

struct LineVisitor {
    void (*placed)(void *user, LayoutContext &ctx, const PlacedLine &line) = nullptr;
    void *user = nullptr;
};

// What walking a page found.
struct PageWalk {
    int32_t x = 0;             // column after the last line placed
    int32_t skip = 0;          // vertical lines of the last line that fell on the page
    bool blankNext = false;    // a break asks for a blank page after this one
    bool illustration = false; // the page shows the illustration at ctx.illustration
    TextCursor lineStart;      // where the last line read began
    int32_t shift = 0;         // the shift that centres the page's lines, or 0
};

// How the page takes lines that continue on the next page.
enum WalkKeep : uint8_t {
    WALK_READ_AGAIN, // the next page reads the line again
    WALK_KEEP_LINE,  // the composed line is kept for the next page
    // Drawing: besides, a line continued from the page before that ends on
    // this one is kept, so that the page can be drawn again from it.
    WALK_KEEP_LONG_LINE,
};

// Walks the page from its record with the given shift. The context's
// cursor is left after the page's text.
void walkPage(LayoutContext &ctx, const Page &page, int32_t shift, WalkKeep keep, const LineVisitor &visitor,
              PageWalk *walk);
