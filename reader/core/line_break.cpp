// Line breaking: indents, the bottom limit, line-start and line-end
// prohibitions and hanging punctuation.
#include "reader/core/line_break.h"

#include <algorithm>

#include "reader/core/layout_context.h"

namespace {

bool inSet(const std::vector<uint32_t> &set, uint32_t cp) { return std::binary_search(set.begin(), set.end(), cp); }

} // namespace

bool cannotStartLine(const LayoutContext &ctx, uint32_t cp) { return inSet(ctx.nohead, cp); }

bool canHang(const LayoutContext &ctx, uint32_t cp)
{
    return (ctx.style.flags & STYLE_HANGING) && inSet(ctx.hanging, cp);
}

bool cannotEndLine(const LayoutContext &ctx, int32_t i)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const uint32_t cp = static_cast<uint32_t>(items[static_cast<size_t>(i)].cp);
    if (cp == 0x3033 || cp == 0x3034)
        return true;
    if (inSet(ctx.nobottom, cp))
        return true;
    return static_cast<size_t>(i) + 1 < items.size() && inSet(ctx.nosep, cp) &&
           static_cast<uint32_t>(items[static_cast<size_t>(i) + 1].cp) == cp;
}

int32_t placeLine(LayoutContext &ctx, int32_t x, int32_t skip, int32_t shift, int32_t *nextX)
{
    const int32_t C = ctx.style.chars;
    const int32_t fs = ctx.fs;
    const int32_t cs = ctx.style.charspace;
    const int32_t H = ctx.pageHeight;

    // Indents and raise, in characters, then clamped.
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

    const int32_t IF = first * (fs + cs);
    const int32_t IR = rest * (fs + cs);
    const int32_t R = raise > 0 ? raise * fs + (raise - 1) * cs : 0;
    ctx.line.indentFirst = IF;
    ctx.line.indentRest = IR;
    ctx.line.raise = R;
    ctx.line.raised = raiseValue > 0;

    x += skip * ctx.pitch;
    int32_t y = IF;
    int32_t wraps = 0;
    int32_t result = 0;
    bool resultSet = false;
    bool hang = false;
    bool raised = false;
    bool wrapped = false; // the next item starts a continuation line
    std::vector<CharItem> &items = ctx.line.items;
    const int32_t n = static_cast<int32_t>(items.size());
    auto wrap = [&] {
        x -= ctx.pitch;
        y = IR;
        wraps++;
        wrapped = true;
    };
    for (int32_t i = 0; i < n; i++) {
        CharItem &item = items[static_cast<size_t>(i)];
        if (item.flags & ITEM_BOTTOM)
            raised = true;
        const int32_t limit = raised ? H - R : H;
        const int32_t adv = item.advance;
        const bool placedHanging = hang;
        // Whether this item may move on to begin the next vertical line with
        // the prohibited characters after it: not the line's first item (that
        // would leave the line empty), not after one that cannot end a line
        // and not one that cannot begin it.
        const bool mayMoveOn =
            i > 0 && !wrapped && !cannotEndLine(ctx, i - 1) && !cannotStartLine(ctx, static_cast<uint32_t>(item.cp));
        if (!hang) {
            const int32_t nextAdv = i + 1 < n ? items[static_cast<size_t>(i) + 1].advance : 0;
            if (y + adv > limit) {
                wrap();
            } else if (y + adv + cs + nextAdv > limit) {
                if (cannotEndLine(ctx, i)) {
                    wrap();
                } else if (i + 1 < n &&
                           cannotStartLine(ctx, static_cast<uint32_t>(items[static_cast<size_t>(i) + 1].cp))) {
                    // A hanging character is followed by a new line, so it
                    // may not hang before another line-start prohibited one.
                    const bool afterHang =
                        mayMoveOn && i + 2 < n &&
                        cannotStartLine(ctx, static_cast<uint32_t>(items[static_cast<size_t>(i) + 2].cp));
                    if (canHang(ctx, static_cast<uint32_t>(items[static_cast<size_t>(i) + 1].cp)) && !afterHang)
                        hang = true;
                    else
                        wrap();
                }
            } else if (i + 2 < n) {
                // next2 falls off the line and may not begin the next one:
                // the break goes before next, or before this item when next
                // may not begin a line either.
                const CharItem &next2 = items[static_cast<size_t>(i) + 2];
                if (y + adv + cs + nextAdv + cs + next2.advance > limit &&
                    cannotStartLine(ctx, static_cast<uint32_t>(next2.cp)) &&
                    !canHang(ctx, static_cast<uint32_t>(next2.cp)) &&
                    (cannotEndLine(ctx, i) ||
                     (mayMoveOn && cannotStartLine(ctx, static_cast<uint32_t>(items[static_cast<size_t>(i) + 1].cp)))))
                    wrap();
            }
        }
        item.x = x - shift;
        item.y = y;
        if (wrapped && i > 0)
            item.flags |= ITEM_WRAPPED;
        else
            item.flags &= static_cast<uint8_t>(~ITEM_WRAPPED);
        wrapped = false;
        y += adv + cs;
        if (placedHanging) {
            if (i + 1 < n)
                wrap();
            hang = false;
        }
        if (!resultSet && x < 0) {
            result = wraps;
            resultSet = true;
        }
    }
    *nextX = x - ctx.pitch;
    return result;
}
