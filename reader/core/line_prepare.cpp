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

// No break other than a unit's inside a ruby base, for the part [begin,
// end). Bases follow one another, so the rubies before the cursor end
// before the part and are not looked at again.
void rubyRulesOfPart(LayoutContext &ctx, size_t begin, size_t end)
{
    const std::vector<RubyItem> &rubies = ctx.line.rubies;
    std::vector<uint8_t> &rules = ctx.breakRules;
    size_t &cursor = ctx.line.preparedRuby;
    for (size_t k = cursor; k < rubies.size(); k++) {
        const RubyItem &r = rubies[k];
        const size_t first = static_cast<size_t>(std::max(r.firstBase, 0));
        if (first >= end)
            break;
        const size_t baseEnd = static_cast<size_t>(std::max(r.firstBase + r.baseCount, 0));
        for (size_t i = std::max(first + 1, begin); i < std::min(baseEnd, end); i++)
            rules[i] = std::max<uint8_t>(rules[i], BREAK_INSIDE_UNIT);
        if (k == cursor && baseEnd <= end)
            cursor++;
    }
}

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
        rubyRulesOfPart(ctx, begin, stop);
        ctx.line.preparedTo = stop;
    }
}
