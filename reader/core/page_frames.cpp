// Ruled boxes (罫囲み): a one-pixel box around the framed cells of each
// column, clear of the glyphs by two pixels.
#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"

void paintFrames(LayoutContext &ctx)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const GlyphOps &ops = *ctx.ops;
    size_t i = 0;
    while (i < items.size()) {
        if (!(items[i].flags & ITEM_FRAMED)) {
            i++;
            continue;
        }
        size_t j = i + 1;
        while (j < items.size() && (items[j].flags & ITEM_FRAMED) && !(items[j].flags & ITEM_WRAPPED))
            j++;
        const CharItem &first = items[i];
        if (first.x >= 0 && first.x < ctx.pageWidth) {
            const int32_t left = ctx.originX + first.x - 2, right = ctx.originX + first.x + ctx.fs + 1;
            const int32_t top = ctx.originY + first.y - 2;
            const int32_t bottom = ctx.originY + items[j - 1].y + items[j - 1].advance + 1;
            ops.vline(ctx.target, left, top, bottom - top + 1, ctx.textPixel);
            ops.vline(ctx.target, right, top, bottom - top + 1, ctx.textPixel);
            for (int32_t x = left; x <= right; x++) {
                ops.setPixel(ctx.target, x, top, ctx.textPixel);
                ops.setPixel(ctx.target, x, bottom, ctx.textPixel);
            }
        }
        i = j;
    }
}
