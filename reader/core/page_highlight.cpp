// The coloured box behind found or selected text, drawn before the glyphs of
// each placed line.
#include <algorithm>

#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/page_text.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

bool meets(const TextSpan &a, const TextSpan &b) { return a.start < b.end && b.start < a.end; }

bool highlighted(const LayoutContext &ctx, const TextSpan &item)
{
    for (size_t k = 0; k < ctx.highlightCount; k++)
        if (meets(ctx.highlights[k], item))
            return true;
    return false;
}

} // namespace

TextSpan itemText(const LayoutContext &ctx, size_t i)
{
    const std::vector<CharItem> &items = ctx.line.items;
    TextSpan span;
    if (i >= items.size())
        return span;
    span.start = items[i].source;
    span.end = i + 1 < items.size() ? items[i + 1].source : std::max(ctx.cursor.pos, span.start + 1);
    return span;
}

void paintHighlights(LayoutContext &ctx)
{
    if (!ctx.target || ctx.highlightCount == 0)
        return;
    const std::vector<CharItem> &items = ctx.line.items;
    // The box reaches a little into the space between the columns, so that
    // it shows around glyphs that fill their cells.
    const int32_t margin = std::clamp((ctx.pitch - ctx.fs) / 2, 0, 2);
    const uint32_t pixel = ctx.ops->rgbToPixel(ctx.target, ctx.highlightColour);
    const PaintedRange range = paintedRange(ctx);
    size_t i = range.begin;
    while (i < range.end) {
        if (!highlighted(ctx, itemText(ctx, i))) {
            i++;
            continue;
        }
        // One box for the run of highlighted items in this column.
        size_t last = i;
        while (last + 1 < range.end && !(items[last + 1].flags & ITEM_WRAPPED) && items[last + 1].x == items[i].x &&
               highlighted(ctx, itemText(ctx, last + 1)))
            last++;
        const CharItem &first = items[i];
        if (columnOnPage(ctx, first.x)) {
            const int32_t top = first.y;
            const int32_t bottom = items[last].y + items[last].advance;
            pixbuf_fill_box(ctx.target, ctx.originX + first.x - margin, ctx.originY + top,
                            itemCellWidth(ctx, first) + 2 * margin, bottom - top, pixel);
        }
        i = last + 1;
    }
}
