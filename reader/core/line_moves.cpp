// Indices into a composed line kept right when its items move up.
#include "reader/core/line_moves.h"

#include "reader/core/layout_context.h"

void lineFollowMoves(ComposedLine &line, size_t from, const std::vector<int32_t> &map)
{
    auto mapped = [&](int32_t k) { return static_cast<size_t>(k) < from ? k : map[static_cast<size_t>(k) - from]; };
    // Ruby bases follow one another: only the last ones reach the moved
    // items.
    for (auto r = line.rubies.rbegin(); r != line.rubies.rend(); ++r) {
        const int32_t lastBase = r->firstBase + r->baseCount - 1;
        if (static_cast<size_t>(lastBase) < from)
            break;
        const int32_t first = mapped(r->firstBase);
        r->baseCount = mapped(lastBase) - first + 1;
        r->firstBase = first;
    }
    if (line.tcyItem >= 0 && static_cast<size_t>(line.tcyItem) < from + map.size())
        line.tcyItem = mapped(line.tcyItem);
    if (line.splitFrom != SIZE_MAX && line.splitFrom >= from && line.splitFrom < from + map.size())
        line.splitFrom = static_cast<size_t>(map[line.splitFrom - from]);
}
