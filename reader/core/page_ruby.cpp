// Ruby on a drawn page: where each ruby starts beside its base, and painting
// its characters down the column, spread over a longer base and following
// the base into the next column.
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "toolkit/graphics/vfont.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_draw_steps.h"

namespace {

int32_t lastBase(const RubyItem &r) { return r.firstBase + r.baseCount - 1; }

// Whether one ruby's base ends right where the other's begins.
bool touches(const RubyItem &a, const RubyItem &b)
{
    return lastBase(a) + 1 == b.firstBase || lastBase(b) + 1 == a.firstBase;
}

// Space before each ruby character when the ruby is spread over its span.
std::vector<int32_t> spreadGaps(const RubyItem &r)
{
    std::vector<int32_t> gaps(static_cast<size_t>(r.count), 0);
    if (r.span == RUBY_NO_SPAN || r.count < 1)
        return gaps;
    const int32_t m = r.span - r.length;
    const int32_t h = r.count;
    if (h == 1) {
        gaps[0] = m / 2;
        return gaps;
    }
    const int32_t o = m / (2 * h);
    gaps[0] = o;
    const int32_t inner = m - 2 * o;
    int32_t given = 0;
    for (int32_t i = 1; i < h; i++) {
        const int32_t upTo = static_cast<int32_t>(static_cast<double>(i) * inner / (h - 1) + 0.5);
        gaps[static_cast<size_t>(i)] = upTo - given;
        given = upTo;
    }
    return gaps;
}

} // namespace

void placeRuby(LayoutContext &ctx)
{
    std::vector<RubyItem> &rubies = ctx.line.rubies;
    for (size_t k = 0; k < rubies.size(); k++) {
        RubyItem &r = rubies[k];
        const RubyItem *p = k > 0 ? &rubies[k - 1] : nullptr;
        const CharItem &first = ctx.line.items[static_cast<size_t>(r.firstBase)];
        r.x = first.x;
        r.y = first.y;
        const bool sameColumn = p && p->x == r.x;
        const int32_t prevEnd = p ? p->y + p->length : 0;
        if (sameColumn && prevEnd > r.y) {
            r.y = prevEnd;
            r.span = RUBY_NO_SPAN;
        } else if (r.length < r.span) {
            // Shorter than its base: spread over it when painted.
        } else {
            const int32_t span = r.span;
            r.span = RUBY_NO_SPAN;
            bool keep = (p && touches(*p, r)) || (k + 1 < rubies.size() && touches(r, rubies[k + 1]));
            for (int32_t i = r.firstBase; i <= lastBase(r) && !keep; i++)
                keep = ctx.line.items[static_cast<size_t>(i)].flags & ITEM_WRAPPED;
            if (!keep) {
                r.y -= (r.length - span) / 2;
                if (sameColumn && r.y < prevEnd)
                    r.y = prevEnd;
            }
        }
    }
}

void paintRuby(LayoutContext &ctx)
{
    const int32_t rubyEm = ctx.fonts.fsRuby;
    bool havePrev = false;
    int32_t prevX = 0, prevEnd = 0;
    for (const RubyItem &r : ctx.line.rubies) {
        if (r.x < -wideReach(ctx))
            break;
        int32_t pos = r.y;
        if (havePrev && prevX == r.x && prevEnd > pos)
            pos = prevEnd;
        int32_t column = r.x;
        // A ruby whose base begins on the right page of the spread was drawn
        // there in full: the left page only follows its length.
        const bool drawnOnRight = ctx.position == PAGE_LEFT && r.x >= ctx.pageWidth;
        const uint8_t side = ctx.line.items[static_cast<size_t>(r.firstBase)].sideLine;
        const int32_t extra = side && !(side & MARK_LEFT) ? 2 : 0; // clear of a right side line
        const std::vector<int32_t> gaps = spreadGaps(r);
        int32_t cur = r.firstBase;
        for (int32_t j = 0; j < r.count; j++) {
            pos += gaps[static_cast<size_t>(j)];
            const CharItem &base = ctx.line.items[static_cast<size_t>(cur)];
            const int32_t reach = base.y + base.advance - (j + 1 < r.count ? rubyEm / 2 : 0);
            if (pos >= reach) {
                for (int32_t k = cur + 1; k <= lastBase(r); k++) {
                    cur = k;
                    const CharItem &next = ctx.line.items[static_cast<size_t>(k)];
                    if (next.flags & ITEM_WRAPPED) {
                        column = next.x;
                        pos = ctx.line.indentRest;
                        break;
                    }
                    if (next.y + next.advance * 3 / 4 >= pos)
                        break;
                }
            }
            const uint32_t cp = ctx.line.rubyChars[static_cast<size_t>(r.text + j)];
            int32_t drawX = column;
            bool visible = !drawnOnRight && columnOnPage(ctx, column);
            if (column < -wideReach(ctx) && ctx.position == PAGE_RIGHT && column >= -ctx.pageWidth) {
                drawX = column - ctx.style.pagespace;
                visible = true;
            }
            int32_t advance;
            // Beside the base's cell, which a larger character widens.
            const int32_t cell = itemCellWidth(ctx, ctx.line.items[static_cast<size_t>(cur)]);
            if (visible)
                advance = ctx.ops->drawChars(ctx.fonts.ruby, ctx.target, ctx.originX + drawX + cell + extra,
                                             ctx.originY + pos, &cp, 1, ctx.style.colruby, VGLYPH_RUBY);
            else
                advance = ctx.ops->charsAdvance(ctx.fonts.ruby, &cp, 1, VGLYPH_RUBY);
            pos += advance;
        }
        havePrev = true;
        prevX = column;
        prevEnd = pos;
    }
}
