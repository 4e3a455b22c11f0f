// Growing the item list of a long line to its whole length at once.
#include "reader/core/line_room.h"

#include <cstdint>

#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "toolkit/base/alloc.h"

namespace {

// Lines up to this many items grow as vectors do: most lines are short.
constexpr size_t LONG_LINE_ITEMS = 16384;

// Characters of the text and ruby-base records from pos to the line's end:
// as many items as the rest of the line can make.
size_t charactersToLineEnd(const LayoutContext &ctx, size_t pos)
{
    const uint8_t *at = ctx.doc + pos;
    const uint8_t *end = ctx.doc + ctx.docSize;
    size_t total = 0;
    ConvTextRecord rec;
    while (at && at < end && (at = convTextRead(at, end, &rec))) {
        if (rec.type == CT_END || rec.type == CT_LINE_END)
            break;
        if (rec.type == CT_TEXT16 || rec.type == CT_TEXT32 || rec.type == CT_RUBY)
            total += rec.count;
    }
    return total;
}

} // namespace

void lineRoomFor(LayoutContext &ctx, size_t count)
{
    std::vector<CharItem> &items = ctx.line.items;
    if (items.size() + count <= items.capacity() || items.size() + count < LONG_LINE_ITEMS || !ctx.doc ||
        ctx.cursor.pos >= ctx.docSize)
        return;
    const size_t want = items.size() + std::max(count, charactersToLineEnd(ctx, ctx.cursor.pos));
    std::vector<CharItem> room;
    room.reserve(want);
    mem_advise_huge_pages(room.data(), want * sizeof(CharItem));
    room.assign(items.begin(), items.end());
    items.swap(room);
}
