// The kept state of a source line placed over several pages.
#include "reader/core/line_resume.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "reader/core/layout_context.h"

bool resumeLinePlacing(LayoutContext &ctx, int32_t skip, int32_t x, size_t *first, size_t *raisedFrom)
{
    LineResume &r = ctx.line.resume;
    const std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    // Columns before skip stand right of x: none of them was off the page.
    if (!r.valid || skip <= 0 || r.column != skip || x < 0 || r.first >= n || r.rules.size() != n ||
        r.spaces.size() != n || r.first + r.keptAdvance.size() > n)
        return false;
    std::swap(ctx.breakRules, r.rules);
    std::swap(ctx.cellSpaces, r.spaces);
    for (size_t k = 0; k < r.keptAdvance.size(); k++) {
        CharItem &item = ctx.line.items[r.first + k];
        item.advance = r.keptAdvance[k];
        item.offset = r.keptOffset[k];
        ctx.cellSpaces[r.first + k] = r.keptSpaces[k];
    }
    *first = r.first;
    *raisedFrom = r.raisedFrom;
    resumeLineClear(ctx);
    return true;
}

void resumeLineStart(LayoutContext &ctx, int32_t column, size_t first, size_t raisedFrom)
{
    LineResume &r = ctx.line.resume;
    resumeLineClear(ctx);
    r.valid = true;
    r.column = column;
    r.first = first;
    r.raisedFrom = raisedFrom;
}

void resumeLineNote(LayoutContext &ctx, size_t end)
{
    LineResume &r = ctx.line.resume;
    if (!r.valid)
        return;
    const std::vector<CharItem> &items = ctx.line.items;
    end = std::min(end, std::min(items.size(), ctx.cellSpaces.size()));
    for (size_t i = r.first + r.keptAdvance.size(); i < end; i++) {
        r.keptAdvance.push_back(items[i].advance);
        r.keptOffset.push_back(items[i].offset);
        r.keptSpaces.push_back(ctx.cellSpaces[i]);
    }
}

void resumeLineHandOver(LayoutContext &ctx)
{
    LineResume &r = ctx.line.resume;
    if (!r.valid)
        return;
    std::swap(ctx.breakRules, r.rules);
    std::swap(ctx.cellSpaces, r.spaces);
}

void resumeLineClear(LayoutContext &ctx)
{
    LineResume &r = ctx.line.resume;
    r.valid = false;
    r.rules.clear();
    r.spaces.clear();
    r.keptSpaces.clear();
    r.keptAdvance.clear();
    r.keptOffset.clear();
}

void placeLinePastPage(LayoutContext &ctx, size_t first, int32_t x)
{
    std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    const size_t end = ctx.line.pastFrom != SIZE_MAX && ctx.line.pastX == x ? std::min(ctx.line.pastFrom, n) : n;
    for (size_t i = first; i < end; i++) {
        items[i].x = x;
        items[i].y = 0;
        items[i].flags |= ITEM_WRAPPED;
    }
    ctx.line.pastFrom = first;
    ctx.line.pastX = x;
}

void placeLineAllPlaced(LayoutContext &ctx) { ctx.line.pastFrom = SIZE_MAX; }
