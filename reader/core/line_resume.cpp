// The kept state of a source line placed over several pages.
#include "reader/core/line_resume.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "reader/core/layout_context.h"
#include "reader/core/line_prepare.h"

namespace {

void clearState(LineResume &r)
{
    r.valid = false;
    r.keptSpaces.clear();
    r.keptAdvance.clear();
    r.keptOffset.clear();
}

// Whether a ruby base runs from an earlier column into the one at item
// first: its reading is placed over both columns, so the earlier ones must
// stand where placing from the line's start puts them.
bool rubyCrosses(const LayoutContext &ctx, size_t first)
{
    const std::vector<RubyItem> &rubies = ctx.line.rubies;
    auto it = std::lower_bound(rubies.begin(), rubies.end(), first,
                               [](const RubyItem &r, size_t i) { return static_cast<size_t>(r.firstBase) < i; });
    if (it == rubies.begin())
        return false;
    --it;
    return static_cast<size_t>(it->firstBase) + static_cast<size_t>(std::max(it->baseCount, 0)) > first;
}

// Whether the line may go on from the state r at column skip.
bool usable(const LayoutContext &ctx, const LineResume &r, int32_t skip, int32_t x)
{
    const LineResume &held = ctx.line.resume; // holds the rules and spaces
    const size_t n = ctx.line.items.size();
    // Columns before skip stand right of x: none of them was off the page.
    if (!r.valid || skip <= 0 || r.column != skip || x < 0 || r.first >= n || held.rules.size() != n ||
        held.spaces.size() != n || r.first + r.keptAdvance.size() > n)
        return false;
    // Drawing shows the items from the column on only.
    return !ctx.target || !rubyCrosses(ctx, r.first);
}

// Drawing a page whose first column laying out found at item first, with
// no kept state for it: the items from there on stand as composed (no
// earlier column changes them unless a ruby base runs across), so placing
// can begin there once the line's rules and spaces are made.
bool startAtItem(LayoutContext &ctx, int32_t skip, int32_t x, size_t first)
{
    std::vector<CharItem> &items = ctx.line.items;
    if (!ctx.target || skip <= 0 || x < 0 || first == 0 || first >= items.size() ||
        ctx.line.firstRaised > items.size() || rubyCrosses(ctx, first))
        return false;
    resumeLineAfresh(ctx);
    return true;
}

void restore(LayoutContext &ctx, const LineResume &r)
{
    LineResume &held = ctx.line.resume;
    std::swap(ctx.breakRules, held.rules);
    std::swap(ctx.cellSpaces, held.spaces);
    held.rules.clear();
    held.spaces.clear();
    for (size_t k = 0; k < r.keptAdvance.size(); k++) {
        CharItem &item = ctx.line.items[r.first + k];
        item.advance = r.keptAdvance[k];
        item.offset = r.keptOffset[k];
        ctx.cellSpaces[r.first + k] = r.keptSpaces[k];
    }
}

void note(LineResume &r, const LayoutContext &ctx, size_t end)
{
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

} // namespace

bool resumeLinePlacing(LayoutContext &ctx, int32_t skip, int32_t x, size_t *first, size_t *raisedFrom)
{
    LineResume &next = ctx.line.resume;
    LineResume &page = ctx.line.pageStart;
    if (usable(ctx, next, skip, x)) {
        restore(ctx, next);
        // The page now drawn may be drawn again from the same state.
        if (ctx.target) {
            std::swap(page, next);
            page.rules.clear();
            page.spaces.clear();
        } else {
            clearState(page);
        }
    } else if (usable(ctx, page, skip, x)) {
        restore(ctx, page);
    } else if (startAtItem(ctx, skip, x, ctx.pageFirstItem)) {
        *first = ctx.pageFirstItem;
        *raisedFrom = ctx.line.firstRaised;
        return true;
    } else {
        return false;
    }
    clearState(next);
    *first = page.valid ? page.first : next.first;
    *raisedFrom = page.valid ? page.raisedFrom : next.raisedFrom;
    return true;
}

void resumeLineAfresh(LayoutContext &ctx)
{
    resumeLineClear(ctx);
    linePrepareFresh(ctx, !ctx.line.atNatural);
}

void resumeLineStart(LayoutContext &ctx, int32_t column, size_t first, size_t raisedFrom)
{
    LineResume &r = ctx.line.resume;
    clearState(r);
    r.valid = true;
    r.column = column;
    r.first = first;
    r.raisedFrom = raisedFrom;
}

void resumeLineAtColumn(LayoutContext &ctx, int32_t wraps, int32_t skip, size_t first, size_t raisedFrom)
{
    LineResume &page = ctx.line.pageStart;
    if (!ctx.target || skip <= 0 || wraps != skip || (page.valid && page.column == skip && page.first == first))
        return;
    clearState(page);
    page.valid = true;
    page.column = skip;
    page.first = first;
    page.raisedFrom = raisedFrom;
}

void resumeLineNote(LayoutContext &ctx, size_t end)
{
    note(ctx.line.resume, ctx, end);
    note(ctx.line.pageStart, ctx, end);
}

void resumeLineHandOver(LayoutContext &ctx)
{
    LineResume &r = ctx.line.resume;
    if (!r.valid && !ctx.line.pageStart.valid)
        return;
    std::swap(ctx.breakRules, r.rules);
    std::swap(ctx.cellSpaces, r.spaces);
}

void resumeLineClear(LayoutContext &ctx)
{
    LineResume &r = ctx.line.resume;
    clearState(r);
    clearState(ctx.line.pageStart);
    r.rules.clear();
    r.spaces.clear();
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
