// Sizes, faces and split notes of a composed line.
#include "reader/core/line_forms.h"

#include <algorithm>
#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/line_moves.h"
#include "reader/core/page_list.h"

namespace {

bool splittable(const CharItem &item)
{
    return item.smallPlace == SMALL_SPLIT && item.kind == ITEM_UPRIGHT &&
           !(item.flags & (ITEM_VOICED | ITEM_SEMIVOICED));
}

// Whether a ruby base overlaps items [first, end).
bool rubyInside(const LayoutContext &ctx, size_t first, size_t end)
{
    for (const RubyItem &r : ctx.line.rubies) {
        const size_t a = static_cast<size_t>(r.firstBase), b = a + static_cast<size_t>(r.baseCount);
        if (a < end && b > first)
            return true;
    }
    return false;
}

// Where the cells of the line will fall, as far as a split note needs to
// know: the column length less the indents, cells filled one after another
// without the finer rules of breaking. Layout and drawing guess alike, so
// they fold alike.
class ColumnGuess {
public:
    explicit ColumnGuess(const LayoutContext &ctx) : cs_(ctx.style.charspace)
    {
        const int32_t chars = std::max(ctx.style.chars, 1);
        const int32_t lineChars = ctx.cursor.state.lineChars;
        limit_ = lineChars > 0 && lineChars < chars ? lineChars * ctx.fs + (lineChars - 1) * cs_ : ctx.pageHeight;
        int32_t first = ctx.cursor.state.indentFirst, rest = ctx.cursor.state.indentRest;
        if (ctx.line.singleIndent >= 0)
            first = rest = ctx.line.singleIndent;
        y_ = std::clamp(first, 0, chars - 1) * (ctx.fs + cs_);
        rest_ = std::clamp(rest, 0, chars - 1) * (ctx.fs + cs_);
    }
    void add(int32_t advance)
    {
        if (!empty_ && y_ + advance > limit_)
            y_ = rest_;
        y_ += advance + cs_;
        empty_ = false;
    }
    // Rows of the given length that still fit in the column, or those of a
    // whole new column when none does; at least one.
    int32_t rowsLeft(int32_t row) const
    {
        const int32_t step = std::max(row + cs_, 1);
        const int32_t here = (limit_ - y_ + cs_) / step;
        if (here > 0 || empty_)
            return std::max(here, 1);
        return std::max((limit_ - rest_ + cs_) / step, 1);
    }

private:
    int32_t cs_ = 0;
    int32_t limit_ = 0;
    int32_t y_ = 0;
    int32_t rest_ = 0;
    bool empty_ = true;
};

} // namespace

void applyForms(LayoutContext &ctx, CharItem &item)
{
    const uint8_t forms = ctx.cursor.state.forms;
    const bool largeHeading = ctx.style.largeHeadings && ctx.cursor.headingLevel >= 1 && ctx.cursor.headingLevel <= 2;
    if ((forms & FORM_LARGE) || largeHeading) {
        item.face |= FACE_LARGE;
        ctx.line.hasLarge = true;
    }
    if (forms & FORM_GOTHIC)
        item.face |= FACE_GOTHIC;
    if (forms & FORM_ITALIC)
        item.face |= FACE_ITALIC;
    if (forms & (FORM_WARICHU | FORM_CAPTION))
        item.flags |= ITEM_SMALL;
    if (forms & FORM_WARICHU)
        item.smallPlace = SMALL_SPLIT;
}

void pairSplitNotes(LayoutContext &ctx, size_t from)
{
    std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    size_t i = std::min(from, n);
    while (i < n && !splittable(items[i]))
        i++;
    if (i == n)
        return;
    ColumnGuess guess(ctx);
    for (size_t k = 0; k < i; k++)
        guess.add(items[k].advance);
    // Folding only ever merges, so the line is rebuilt in place: out never
    // passes the item being read. map holds the new index of items from
    // start on; those before it keep theirs.
    const size_t start = i;
    std::vector<int32_t> map(n - start);
    size_t out = i;
    while (i < n) {
        size_t end = i;
        while (end < n && splittable(items[end]))
            end++;
        if (end - i < 2 || rubyInside(ctx, i, end)) {
            // Not a run to fold: the item as it is (a lone split-note
            // character stands on the right line).
            const size_t stop = end > i ? end : i + 1;
            for (; i < stop; i++) {
                map[i - start] = static_cast<int32_t>(out);
                if (out != i)
                    items[out] = items[i];
                guess.add(items[out++].advance);
            }
            continue;
        }
        // Folded a column at a time: each column's part has its right
        // line, then its left one.
        while (i < end) {
            const int32_t row = items[i].advance;
            const size_t pairs = std::min(static_cast<size_t>(guess.rowsLeft(row)), (end - i + 1) / 2);
            const size_t take = std::min(end - i, 2 * pairs);
            const size_t half = (take + 1) / 2;
            for (size_t k = 0; k < half; k++) {
                CharItem item = items[i + k];
                map[i + k - start] = static_cast<int32_t>(out);
                if (k + half < take) {
                    const CharItem &left = items[i + half + k];
                    item.pair = left.cp;
                    item.advance = std::max(item.advance, left.advance);
                    item.naturalAdvance = item.advance;
                    item.flags |= left.flags & ITEM_HEADING_START;
                    map[i + half + k - start] = static_cast<int32_t>(out);
                }
                items[out++] = item;
                guess.add(item.advance);
            }
            i += take;
        }
    }
    lineFollowMoves(ctx.line, start, map);
    items.resize(out);
    if (ctx.line.firstRaised >= start) {
        ctx.line.firstRaised = out;
        for (size_t k = start; k < out; k++)
            if (items[k].flags & ITEM_BOTTOM) {
                ctx.line.firstRaised = k;
                break;
            }
    }
}
