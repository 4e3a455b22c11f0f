// Side lines: single, double, chain, dashed and wavy lines along the right
// edge of the text column, one pixel wide; on the left edge or on both for
// the left-side forms.
#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"

namespace {

constexpr int32_t WAVE[10] = {1, 1, 2, 2, 2, 1, 1, 0, 0, 0};

void drawSideLine(LayoutContext &ctx, int32_t kind, int32_t x, int32_t y, int32_t length)
{
    const GlyphOps &ops = *ctx.ops;
    const uint32_t pixel = ctx.textPixel;
    switch (kind) {
    case 1: ops.vline(ctx.target, x, y, length, pixel); break;
    case 2:
        ops.vline(ctx.target, x, y, length, pixel);
        ops.vline(ctx.target, x + 2, y, length, pixel);
        break;
    case 3:
        for (int32_t r = 0; r < length; r++)
            if (r % 4 < 2)
                ops.setPixel(ctx.target, x, y + r, pixel);
        break;
    case 4:
        for (int32_t r = 0; r < length; r++)
            if (r % 8 < 5)
                ops.setPixel(ctx.target, x, y + r, pixel);
        break;
    case 5:
        for (int32_t r = 0; r < length; r++)
            ops.setPixel(ctx.target, x + WAVE[r % 10], y + r, pixel);
        break;
    default: break;
    }
}

} // namespace

void paintSideLines(LayoutContext &ctx)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const PaintedRange range = paintedRange(ctx);
    size_t i = range.begin;
    while (i < range.end) {
        const uint8_t kind = items[i].sideLine;
        if (kind == 0) {
            i++;
            continue;
        }
        size_t j = i + 1;
        while (j < range.end && items[j].sideLine == kind && !(items[j].flags & ITEM_WRAPPED))
            j++;
        // From the first cell to the end of the last: over the space that
        // justification put between them too.
        const CharItem &first = items[i];
        const int32_t length = items[j - 1].y + items[j - 1].advance - first.y;
        if (columnOnPage(ctx, first.x)) {
            const int32_t x = ctx.originX + first.x, y = ctx.originY + first.y;
            const int32_t lineKind = kind & MARK_KIND;
            if (!(kind & MARK_LEFT))
                drawSideLine(ctx, lineKind, x + itemCellWidth(ctx, first), y, length);
            if (kind & (MARK_LEFT | MARK_BOTH_SIDES))
                drawSideLine(ctx, lineKind, x - 4, y, length); // clear of the glyph, the wave inside
        }
        i = j;
    }
}
