// Break rules and punctuation spaces made a part at a time, ahead of placing.
#include "reader/core/line_prepare.h"

#include <algorithm>
#include <vector>

#include "reader/core/line_adjust.h"
#include "reader/core/line_break.h"

namespace {

// Items of a part: a long line's part is read again by each step while it
// is in the cache.
constexpr size_t PART = 2048;

} // namespace

void linePrepareFresh(LayoutContext &ctx, bool restore)
{
    const size_t n = ctx.line.items.size();
    ctx.breakRules.resize(n);
    ctx.cellSpaces.resize(n);
    ctx.line.preparedTo = 0;
    ctx.line.preparedRuby = 0;
    ctx.line.prepareRestores = restore;
    linePrepareMore(ctx, 1);
}

void linePrepareMore(LayoutContext &ctx, size_t end)
{
    std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    end = std::min(n, end);
    while (ctx.line.preparedTo < end) {
        const size_t begin = ctx.line.preparedTo;
        const size_t stop = std::min(n, begin + PART);
        if (ctx.line.prepareRestores) {
            for (size_t i = begin; i < stop; i++) {
                items[i].advance = items[i].naturalAdvance;
                items[i].offset = items[i].naturalOffset;
            }
        }
        lineBreakRules(ctx, ctx.breakRules, begin, stop);
        compressPunctuation(ctx, ctx.cellSpaces, begin, stop);
        rubyBreakRules(ctx, ctx.breakRules, begin, stop, &ctx.line.preparedRuby);
        ctx.line.preparedTo = stop;
    }
}
