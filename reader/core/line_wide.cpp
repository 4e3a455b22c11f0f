// Wide columns: a column with larger characters grows to the left by the
// difference, its ordinary cells centred under the wide ones.
#include "reader/core/line_wide.h"

#include <algorithm>

#include "reader/core/layout_context.h"

int32_t wideColumnExtra(const LayoutContext &ctx, size_t first, size_t end)
{
    if (ctx.fonts.fsLarge <= ctx.fs)
        return 0;
    const std::vector<CharItem> &items = ctx.line.items;
    int32_t widest = ctx.fs;
    for (size_t i = first; i < end && i < items.size(); i++)
        if (items[i].face & FACE_LARGE)
            widest = std::max(widest, itemCellWidth(ctx, items[i]));
    return widest - ctx.fs;
}

int32_t centredIn(const LayoutContext &ctx, const CharItem &item, int32_t extra)
{
    if (extra <= 0)
        return 0;
    const int32_t own = itemCellWidth(ctx, item) - ctx.fs;
    return extra - (extra - own) / 2;
}
