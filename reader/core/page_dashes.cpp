// Runs of dash-like characters drawn as one stroke. The glyph layer
// stretches such a character over its own cell; the space that character
// spacing or justification leaves between two cells of a run is filled with
// the middle of the same stroke, drawn again and clipped to that space.
#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/vfont.h"

bool isDashItem(const LayoutContext &ctx, const CharItem &item)
{
    return item.kind == ITEM_UPRIGHT && isDash(ctx, static_cast<uint32_t>(item.cp));
}

void bridgeDash(LayoutContext &ctx, size_t i, Font *font, int32_t x, uint32_t flags)
{
    const std::vector<CharItem> &items = ctx.line.items;
    if (i + 1 >= items.size() || !ctx.target)
        return;
    const CharItem &item = items[i];
    const CharItem &next = items[i + 1];
    if (next.cp != item.cp || next.x != item.x || (next.flags & ITEM_WRAPPED) || !isDashItem(ctx, item) ||
        !isDashItem(ctx, next))
        return;
    const int32_t top = item.y + item.offset + item.advance;
    const int32_t gap = next.y + next.offset - top;
    if (gap <= 0 || gap > item.advance)
        return;
    PixBuf *pb = ctx.target;
    Rect space;
    if (!pixbuf_visible_rect(pb, x - ctx.fs, ctx.originY + top, 3 * ctx.fs, gap, &space))
        return;
    const Rect clip = pb->clip;
    const uint32_t clipFlags = pb->flags;
    pb->clip = space;
    pb->flags = (pb->flags & ~PIXBUF_CLIPEMPTY) | PIXBUF_CLIP;
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    // The stroke's middle over the space: it covers the space whole while
    // the space is no longer than the stroke.
    ctx.ops->drawChars(font, pb, x, ctx.originY + top - (item.advance - gap) / 2, &cp, 1, ctx.style.coltext, flags);
    pb->clip = clip;
    pb->flags = clipFlags;
}
