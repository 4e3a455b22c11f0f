// Placing a composed line into columns: indents and the raised bottom, then
// for each column the fill that backs up to the last allowed break, with
// one hanging mark below the foot, compressed punctuation and justification.
#include <algorithm>

#include "reader/core/layout_context.h"
#include "reader/core/line_adjust.h"
#include "reader/core/line_break.h"
#include "reader/core/line_prepare.h"
#include "reader/core/ruby_fit.h"
#include "reader/core/line_resume.h"
#include "reader/core/line_wide.h"

namespace {

// Indents and raise of the line, in pixels, clamped so that a cell is left.
void fixIndents(LayoutContext &ctx)
{
    const int32_t C = ctx.style.chars;
    const int32_t fs = ctx.fs;
    const int32_t cs = ctx.style.charspace;
    int32_t first = ctx.cursor.state.indentFirst, rest = ctx.cursor.state.indentRest;
    if (ctx.line.singleIndent >= 0)
        first = rest = ctx.line.singleIndent;
    const int32_t raiseValue = ctx.cursor.state.raise ? ctx.cursor.state.raise : ctx.line.singleRaise;
    int32_t raise = raiseValue > 0 ? raiseValue - 1 : 0;
    raise = std::min(raise, C - 1);
    first = std::min(first, C - 1);
    rest = std::min(rest, C - 1);
    // An indent that leaves no cell above the raised bottom is dropped.
    if (raise + rest >= C)
        rest = 0;
    if (raise + first >= C)
        first = 0;
    raise = std::max(raise, 0);
    first = std::max(first, 0);
    rest = std::max(rest, 0);
    ctx.line.indentFirst = first * (fs + cs);
    ctx.line.indentRest = rest * (fs + cs);
    ctx.line.raise = raise > 0 ? raise * fs + (raise - 1) * cs : 0;
    ctx.line.raised = raiseValue > 0;
    // A block of shorter lines (字詰め); 0 or more than the page is none.
    const int32_t n = ctx.cursor.state.lineChars;
    ctx.line.length = n > 0 && n < C ? n * fs + (n - 1) * cs : ctx.pageHeight;
}

// Where one column ends: its last cell, and the hanging mark after it.
struct ColumnEnd {
    size_t last = 0;
    bool hang = false;
};

class ColumnFiller {
public:
    ColumnFiller(LayoutContext &ctx, size_t raisedFrom)
        : ctx_(ctx), items_(ctx.line.items), rules_(ctx.breakRules), spaces_(ctx.cellSpaces)
    {
        n_ = items_.size();
        raisedFrom_ = raisedFrom;
    }

    // The column foot for a column whose last cell is i.
    int32_t limit(size_t i) const { return i >= raisedFrom_ ? ctx_.line.length - ctx_.line.raise : ctx_.line.length; }

    // Length of cells [s, k] from the column top y0, at their advances and
    // with all their spaces given up.
    ColumnEnd choose(size_t s, int32_t y0)
    {
        const int32_t cs = ctx_.style.charspace;
        // Last cell that fits as it is, and the last that fits squeezed.
        size_t fit = s, fitSqueezed = s; // one past
        int64_t natural = y0, squeezed = y0;
        for (size_t k = s; k < n_; k++) {
            linePrepareTo(ctx_, k + 2);
            const int64_t step = items_[k].advance + (k > s ? cs : 0);
            natural += step;
            squeezed += step - spaces_[k].lead - spaces_[k].trail;
            if (squeezed > limit(k))
                break;
            fitSqueezed = k + 1;
            if (natural <= limit(k))
                fit = k + 1;
        }
        if (fitSqueezed == n_)
            return {n_ - 1, false}; // the rest of the line
        // The last allowed break that compression can reach.
        size_t k = fitSqueezed;
        while (k > s && rules_[k] != BREAK_ALLOWED)
            k--;
        if (k > s && k >= fit)
            return {k - 1, false};
        // A hanging mark below the foot, with an allowed break after it.
        const size_t h = fit;
        if (fit > s && h < n_ && canHang(ctx_, static_cast<uint32_t>(items_[h].cp)) &&
            (h + 1 == n_ || rules_[h + 1] == BREAK_ALLOWED))
            return {h - 1, true};
        if (k > s)
            return {k - 1, false};
        // Nothing allowed: a unit longer than the column is broken where it
        // fills the column, else any break within it.
        k = fitSqueezed;
        while (k > s && rules_[k] == BREAK_PROHIBITED)
            k--;
        if (k > s)
            return {k - 1, false};
        return {std::max(fitSqueezed, s + 1) - 1, false};
    }

    LayoutContext &ctx_;
    std::vector<CharItem> &items_;
    std::vector<uint8_t> &rules_;
    std::vector<CellSpace> &spaces_;
    size_t n_ = 0;
    size_t raisedFrom_ = 0;
};

// Index of the first bottom-aligned item, or the item count.
size_t firstRaisedItem(const std::vector<CharItem> &items)
{
    for (size_t i = 0; i < items.size(); i++)
        if (items[i].flags & ITEM_BOTTOM)
            return i;
    return items.size();
}

} // namespace

int32_t placeLine(LayoutContext &ctx, int32_t x, int32_t skip, int32_t shift, int32_t *nextX)
{
    fixIndents(ctx);
    std::vector<CharItem> &items = ctx.line.items;
    int32_t wraps = 0;
    int32_t y0 = ctx.line.indentFirst;
    size_t s = 0;
    size_t raisedFrom = items.size();
    if (resumeLinePlacing(ctx, skip, x, &s, &raisedFrom)) {
        // The page before placed the columns up to this one.
        wraps = skip;
        y0 = ctx.line.indentRest;
    } else {
        resumeLineAfresh(ctx);
        raisedFrom = ctx.line.firstRaised <= items.size() ? ctx.line.firstRaised : firstRaisedItem(items);
        x += skip * ctx.pitch;
    }
    ctx.line.placedFrom = s;
    ctx.line.atNatural = false;
    ColumnFiller filler(ctx, raisedFrom);
    const int32_t cs = ctx.style.charspace;
    const size_t n = items.size();

    int32_t result = 0;
    bool resultSet = false;
    int32_t columnExtra = 0; // of the column last placed
    while (s < n) {
        if (!resultSet && x < 0) {
            result = wraps;
            resultSet = true;
            if (wraps > 0)
                resumeLineStart(ctx, wraps, s, raisedFrom);
            // The next page goes on from this column, which no change has
            // touched yet; nothing needs the places of the cells past it
            // unless a heading on them needs its page.
            if (wraps > 0 && ctx.placeToPageEnd && ctx.lineHeadings.empty())
                break;
        }
        linePrepareTo(ctx, s + 2);
        resumeLineAtColumn(ctx, wraps, skip, s, raisedFrom);
        resumeLineNote(ctx, s + 1);
        if (s > 0) {
            trimLeadingSpace(ctx, ctx.cellSpaces, s);
            fitRubyAtColumnHead(ctx, s);
        }
        const ColumnEnd end = filler.choose(s, y0);
        const size_t last = end.last;
        linePrepareTo(ctx, last + 4);
        resumeLineNote(ctx, end.hang ? last + 2 : last + 1);
        const int32_t limit = filler.limit(last);
        int64_t length = y0;
        for (size_t i = s; i <= last; i++)
            length += items[i].advance + (i > s ? cs : 0);
        if (length > limit)
            length -= squeezeCells(ctx, ctx.cellSpaces, s, last, static_cast<int32_t>(length - limit));
        const bool wraps_on = last + 1 + (end.hang ? 1 : 0) < n;
        if (wraps_on && !end.hang && length < limit)
            length += fitRubyAtColumnFoot(ctx, last, static_cast<int32_t>(limit - length));
        if (ctx.style.justify && wraps_on && length < limit)
            justifyCells(ctx, s, last, static_cast<int32_t>(limit - length), ctx.cellExtra);
        else
            ctx.cellExtra.assign(last - s + 1, 0);
        // Columns that an earlier page showed stay right of this one: a
        // centring shift must not bring them back into view.
        const int32_t columnX = wraps < skip ? x : x - shift;
        const size_t stop = end.hang ? last + 2 : last + 1;
        // A column of larger characters grows to the left; those columns
        // of an earlier page keep the plain width, so that this page's
        // first column stands where that page's next one would have.
        columnExtra = wraps < skip || !ctx.line.hasLarge ? 0 : wideColumnExtra(ctx, s, stop);
        int32_t y = y0;
        for (size_t i = s; i <= last; i++) {
            CharItem &item = items[i];
            item.x = columnExtra ? columnX - centredIn(ctx, item, columnExtra) : columnX;
            item.y = y + ctx.cellExtra[i - s];
            item.flags &= static_cast<uint8_t>(~ITEM_WRAPPED);
            y += item.advance + cs;
        }
        if (end.hang) {
            CharItem &mark = items[last + 1];
            mark.x = columnX - centredIn(ctx, mark, columnExtra);
            mark.y = y + ctx.cellExtra[last - s];
            mark.flags &= static_cast<uint8_t>(~ITEM_WRAPPED);
        }
        if (s > 0)
            items[s].flags |= ITEM_WRAPPED;
        s = stop;
        if (s < n) {
            x -= ctx.pitch + columnExtra;
            y0 = ctx.line.indentRest;
            wraps++;
            // Past the page after this one nothing of the line is drawn
            // (a ruby may reach into the left page of a spread): the rest
            // is placed by the page it falls on, unless a heading on it
            // still needs its page.
            if (x < -ctx.pageWidth && ctx.lineHeadings.empty()) {
                placeLinePastPage(ctx, s, x - shift);
                break;
            }
        }
    }
    if (s >= n)
        placeLineAllPlaced(ctx);
    *nextX = x - ctx.pitch - columnExtra;
    return result;
}
