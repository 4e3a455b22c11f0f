// Break opportunities of a composed line: the line-start, line-end and
// inseparable sets, Latin words and digit runs, and ruby bases.
#include "reader/core/line_break.h"

#include <algorithm>

#include "reader/core/layout_context.h"

namespace {

constexpr uint32_t REPEAT_UPPER = 0x3033;
constexpr uint32_t REPEAT_UPPER_VOICED = 0x3034;

// A character of a Latin word or number set sideways: letters, digits and
// the marks that stand inside a word (apostrophes, hyphens, points).
bool isWordChar(const CharItem &item)
{
    if (item.kind != ITEM_SIDEWAYS)
        return false;
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    return cp > 0x20 && cp < 0x7F;
}

bool isFullWidthDigit(const CharItem &item)
{
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    return item.kind == ITEM_UPRIGHT && cp >= 0xFF10 && cp <= 0xFF19;
}

// Digits: full-width ones and the digit groups set across the column.
bool isDigitCell(const CharItem &item)
{
    if (isFullWidthDigit(item))
        return true;
    return item.kind == ITEM_GROUP && item.group[0] >= '0' && item.group[0] <= '9';
}

} // namespace

bool cannotStartLine(const LayoutContext &ctx, uint32_t cp) { return charClass(ctx, cp) & CHAR_NOHEAD; }

bool canHang(const LayoutContext &ctx, uint32_t cp)
{
    return (ctx.style.flags & STYLE_HANGING) && (charClass(ctx, cp) & CHAR_HANGING);
}

namespace {

// Whether an item of code point cp and class c may not end a vertical
// line, the item of code point next following it when there is one.
bool endsNot(uint32_t cp, uint8_t c, bool hasNext, uint32_t next)
{
    if (cp == REPEAT_UPPER || cp == REPEAT_UPPER_VOICED || (c & CHAR_NOBOTTOM))
        return true;
    return hasNext && (c & CHAR_NOSEP) && next == cp;
}

} // namespace

bool cannotEndLine(const LayoutContext &ctx, int32_t i)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const size_t k = static_cast<size_t>(i);
    const uint32_t cp = static_cast<uint32_t>(items[k].cp);
    const bool hasNext = k + 1 < items.size();
    return endsNot(cp, charClass(ctx, cp), hasNext, hasNext ? static_cast<uint32_t>(items[k + 1].cp) : 0);
}

void lineBreakRules(const LayoutContext &ctx, std::vector<uint8_t> &rules, size_t begin, size_t end)
{
    const std::vector<CharItem> &items = ctx.line.items;
    if (begin >= end)
        return;
    if (begin == 0)
        rules[0] = BREAK_ALLOWED;
    // Each item's class is looked up once, and kept for the break after it.
    const size_t from = std::max<size_t>(begin, 1);
    uint8_t prevClass = charClass(ctx, static_cast<uint32_t>(items[from - 1].cp));
    for (size_t i = from; i < end; i++) {
        const CharItem &prev = items[i - 1];
        const CharItem &item = items[i];
        const uint32_t cp = static_cast<uint32_t>(item.cp);
        const uint8_t c = charClass(ctx, cp);
        uint8_t rule = BREAK_ALLOWED;
        if ((c & CHAR_NOHEAD) || endsNot(static_cast<uint32_t>(prev.cp), prevClass, true, cp))
            rule = BREAK_PROHIBITED;
        else if ((isWordChar(prev) && isWordChar(item)) || (isDigitCell(prev) && isDigitCell(item)))
            rule = BREAK_INSIDE_UNIT;
        rules[i] = rule;
        prevClass = c;
    }
}

void rubyBreakRules(const LayoutContext &ctx, std::vector<uint8_t> &rules, size_t begin, size_t end, size_t *cursor)
{
    const std::vector<RubyItem> &rubies = ctx.line.rubies;
    for (size_t k = *cursor; k < rubies.size(); k++) {
        const RubyItem &r = rubies[k];
        const size_t first = static_cast<size_t>(std::max(r.firstBase, 0));
        if (first >= end)
            break;
        const size_t baseEnd = static_cast<size_t>(std::max(r.firstBase + r.baseCount, 0));
        for (size_t i = std::max(first + 1, begin); i < std::min(baseEnd, end); i++)
            rules[i] = std::max<uint8_t>(rules[i], BREAK_INSIDE_UNIT);
        if (k == *cursor && baseEnd <= end)
            (*cursor)++;
    }
}
