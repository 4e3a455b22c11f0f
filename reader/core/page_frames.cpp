// Ruled boxes (罫囲み): a one-pixel box clear of the glyphs by two pixels.
// Lines framed from end to end (a ここから block, a whole framed line) share
// one box around all their columns on the page; framed text inside a line
// gets a box around its cells in each column.
#include <algorithm>

#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"

namespace {

void drawBox(LayoutContext &ctx, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const GlyphOps &ops = *ctx.ops;
    ops.vline(ctx.target, left, top, bottom - top + 1, ctx.textPixel);
    ops.vline(ctx.target, right, top, bottom - top + 1, ctx.textPixel);
    for (int32_t x = left; x <= right; x++) {
        ops.setPixel(ctx.target, x, top, ctx.textPixel);
        ops.setPixel(ctx.target, x, bottom, ctx.textPixel);
    }
}

bool onPage(const LayoutContext &ctx, const CharItem &item) { return columnOnPage(ctx, item.x); }

// Widens the block's box by the line's cells on the page.
void extendFrameBox(LayoutContext &ctx)
{
    LayoutContext::FrameBox &box = ctx.frameBox;
    const PaintedRange range = paintedRange(ctx);
    for (size_t i = range.begin; i < range.end; i++) {
        const CharItem &item = ctx.line.items[i];
        if (!onPage(ctx, item))
            continue;
        const int32_t left = ctx.originX + item.x - 2;
        const int32_t right = ctx.originX + item.x + itemCellWidth(ctx, item) + 1;
        const int32_t top = ctx.originY + item.y - 2;
        const int32_t bottom = ctx.originY + item.y + item.advance + 1;
        if (!box.open) {
            box = {true, left, top, right, bottom};
            continue;
        }
        box.left = std::min(box.left, left);
        box.right = std::max(box.right, right);
        box.top = std::min(box.top, top);
        box.bottom = std::max(box.bottom, bottom);
    }
}

} // namespace

void closeFrameBox(LayoutContext &ctx)
{
    LayoutContext::FrameBox &box = ctx.frameBox;
    if (box.open && ctx.target)
        drawBox(ctx, box.left, box.top, box.right, box.bottom);
    box.open = false;
}

void paintFrames(LayoutContext &ctx)
{
    const std::vector<CharItem> &items = ctx.line.items;
    // An empty line inside a block leaves its box open.
    if (items.empty())
        return;
    // Asked once for a line, which may be drawn page by page.
    if (ctx.line.allFramed < 0)
        ctx.line.allFramed =
            std::all_of(items.begin(), items.end(), [](const CharItem &item) { return item.flags & ITEM_FRAMED; });
    if (ctx.line.allFramed) {
        extendFrameBox(ctx);
        return;
    }
    closeFrameBox(ctx);
    const PaintedRange range = paintedRange(ctx);
    size_t i = range.begin;
    while (i < range.end) {
        if (!(items[i].flags & ITEM_FRAMED)) {
            i++;
            continue;
        }
        size_t j = i + 1;
        int32_t cell = itemCellWidth(ctx, items[i]);
        while (j < range.end && (items[j].flags & ITEM_FRAMED) && !(items[j].flags & ITEM_WRAPPED)) {
            cell = std::max(cell, itemCellWidth(ctx, items[j]));
            j++;
        }
        const CharItem &first = items[i];
        if (onPage(ctx, first)) {
            const int32_t left = ctx.originX + first.x - 2, right = ctx.originX + first.x + cell + 1;
            const int32_t top = ctx.originY + first.y - 2;
            const int32_t bottom = ctx.originY + items[j - 1].y + items[j - 1].advance + 1;
            drawBox(ctx, left, top, right, bottom);
        }
        i = j;
    }
}
