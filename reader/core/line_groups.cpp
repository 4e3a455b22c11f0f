// Automatic groups and sideways runs of a composed line, settled as its
// characters arrive.
#include "reader/core/line_groups.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/line_moves.h"

namespace {

bool isAsciiItem(const CharItem &item) { return item.kind == ITEM_UPRIGHT && static_cast<uint32_t>(item.cp) <= 0x7E; }

// Latin text a run of ASCII characters would join: sideways or grouped
// ASCII, full-width letters and digits, accented Latin letters.
bool isLatinItem(const CharItem &item)
{
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    if (item.kind != ITEM_UPRIGHT)
        return cp <= 0x7E;
    return (cp >= 0xFF10 && cp <= 0xFF19) || (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A) ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7);
}

// Whether the ASCII run [begin, end) stands across the column as one group.
// The item before the run is prev (none: nullptr), the one after it next.
// Longer numbers, decimals, words and addresses are set sideways.
bool isAutomaticGroup(const LayoutContext &ctx, const CharItem *prev, const std::vector<CharItem> &items, size_t begin,
                      size_t end)
{
    const size_t n = end - begin;
    if ((prev && isLatinItem(*prev)) || (end < items.size() && isLatinItem(items[end])))
        return false;
    auto all = [&](auto pred) {
        for (size_t i = begin; i < end; i++)
            if (!pred(static_cast<uint32_t>(items[i].cp)))
                return false;
        return true;
    };
    if (all([](uint32_t cp) { return cp >= '0' && cp <= '9'; }))
        return n <= static_cast<size_t>(std::clamp(ctx.style.tcyDigits, 0, 3));
    return n <= 2 && all([](uint32_t cp) { return cp == '!' || cp == '?'; });
}

} // namespace

void groupAsciiRuns(LayoutContext &ctx, bool lineEnds)
{
    ComposedLine &line = ctx.line;
    std::vector<CharItem> &items = line.items;
    const size_t n = items.size();
    size_t i = std::min(line.asciiFrom, n);
    line.asciiFrom = SIZE_MAX;
    while (i < n && !isAsciiItem(items[i]))
        i++;
    if (i == n)
        return;
    // Made in place: out never passes the item being read. The item before
    // a run is never ASCII, so it stands unchanged at out - 1.
    const size_t from = i;
    std::vector<int32_t> map(n - from);
    size_t out = i;
    auto keep = [&](size_t k) {
        map[k - from] = static_cast<int32_t>(out);
        if (out != k)
            items[out] = items[k];
        out++;
    };
    while (i < n) {
        if (!isAsciiItem(items[i])) {
            keep(i++);
            continue;
        }
        size_t end = i;
        while (end < n && isAsciiItem(items[end]))
            end++;
        if (end == n && !lineEnds) {
            // What follows the run is not read yet: it waits, moved up with
            // the rest.
            line.asciiFrom = out;
            for (; i < end; i++)
                keep(i);
            break;
        }
        const CharItem *prev = out > 0 ? &items[out - 1] : nullptr;
        if (isAutomaticGroup(ctx, prev, items, i, end)) {
            CharItem group = items[i];
            group.kind = ITEM_GROUP;
            group.groupCount = static_cast<uint8_t>(end - i);
            for (size_t k = i; k < end; k++) {
                group.group[k - i] = static_cast<char>(items[k].cp);
                group.flags |= items[k].flags & ITEM_HEADING_START;
                map[k - from] = static_cast<int32_t>(out);
            }
            items[out++] = group;
            i = end;
            continue;
        }
        for (; i < end; i++) {
            items[i].kind = ITEM_SIDEWAYS;
            keep(i);
        }
    }
    if (out != n) {
        lineFollowMoves(line, from, map);
        items.resize(out);
    }
}
