// Columns of the laid-out book: each placed source line split into its
// vertical lines, the cells and rubies of those that lie on the page.
#include "reader/core/page_columns.h"

#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/page_list.h"
#include "reader/core/page_walk.h"
#include "toolkit/base/unicode.h"

namespace {

// A code point that gets no bytes from utf8_encode adds nothing; buf has no terminating zero, so
// the count bounds the append.
void appendUtf8(std::string &out, uint32_t cp)
{
    char buf[4];
    const int n = utf8_encode(cp, buf, sizeof buf);
    if (n > 0)
        out.append(buf, static_cast<size_t>(n));
}

// A voiced mark follows its base as a separate spacing character: U+304B with ITEM_VOICED gives
// U+304B U+309B, not the single U+304C.
std::string cellText(const CharItem &item)
{
    std::string text;
    if (item.kind == ITEM_GROUP)
        text.assign(item.group, item.groupCount);
    else
        appendUtf8(text, static_cast<uint32_t>(item.cp));
    if (item.flags & ITEM_VOICED)
        appendUtf8(text, 0x309B);
    if (item.flags & ITEM_SEMIVOICED)
        appendUtf8(text, 0x309C);
    return text;
}

struct ColumnWalk {
    void (*visit)(void *user, const PageColumn &column) = nullptr;
    void *user = nullptr;
    int32_t page = 0;
    // Rubies of the source lines before the current one, and of that line.
    int32_t rubyBase = 0;
    int32_t lineRubies = 0;
};

// One column of the line: items [begin, end) at column x.
void emitColumn(ColumnWalk &walk, const LayoutContext &ctx, size_t begin, size_t end, int32_t columnX, int32_t limit,
                bool wrap)
{
    PageColumn column;
    column.page = walk.page;
    // Columns run leftwards from firstX: with firstX 300 and pitch 30, a column at x 240 has index
    // 2.
    column.col = (ctx.firstX - columnX) / ctx.pitch;
    column.line = ctx.line.lineNo;
    column.wrap = wrap;
    column.length = limit;
    for (size_t i = begin; i < end; i++) {
        const CharItem &item = ctx.line.items[i];
        column.cells.push_back({item.y, item.advance, cellText(item)});
        // Only a last cell with another before it can hang, and end then stays at the cell before.
        // With limit 600, cells ending at 590 and 620 give end 590 and hang; a lone cell ending at
        // 620 gives end 620.
        if (item.y + item.advance > limit && i + 1 == end && i > begin) {
            column.hang = true;
        } else {
            column.end = item.y + item.advance;
        }
    }
    for (size_t k = 0; k < ctx.line.rubies.size(); k++) {
        const RubyItem &r = ctx.line.rubies[k];
        const size_t first = static_cast<size_t>(r.firstBase);
        const size_t last = static_cast<size_t>(r.firstBase + r.baseCount - 1);
        if (last < begin || first >= end)
            continue;
        ColumnRuby ruby;
        ruby.id = walk.rubyBase + static_cast<int32_t>(k);
        // The span is cut to the column: bases 8 to 11 over items 10 to 19 become cells 0 to 1.
        // The column before shows its own part under the same id, with the whole text again.
        ruby.first = static_cast<int32_t>((first < begin ? begin : first) - begin);
        ruby.last = static_cast<int32_t>((last >= end ? end - 1 : last) - begin);
        for (int32_t j = 0; j < r.count; j++)
            appendUtf8(ruby.text, ctx.line.rubyChars[static_cast<size_t>(r.text + j)]);
        column.rubies.push_back(std::move(ruby));
    }
    walk.visit(walk.user, column);
}

void linePlaced(void *user, LayoutContext &ctx, const PlacedLine &placed)
{
    ColumnWalk &walk = *static_cast<ColumnWalk *>(user);
    const int32_t x = placed.x, skip = placed.skip, shift = placed.shift;
    alignBottom(ctx);
    // Only skip 0 starts a new source line. A line carried on to another page keeps its base, so
    // its rubies keep their ids: lines of 3 and 2 rubies get 0 to 2 and 3 to 4.
    if (skip == 0) {
        walk.rubyBase += walk.lineRubies;
        walk.lineRubies = static_cast<int32_t>(ctx.line.rubies.size());
    }
    const int32_t H = ctx.line.length > 0 ? ctx.line.length : ctx.pageHeight; // shorter in a 字詰め block
    if (ctx.line.items.empty()) {
        if (x >= 0 && x <= ctx.firstX)
            emitColumn(walk, ctx, 0, 0, x, H, false);
        return;
    }
    const std::vector<CharItem> &items = ctx.line.items;
    bool raised = false;
    size_t begin = 0;
    while (begin < items.size()) {
        size_t end = begin + 1;
        // Stays set for the later columns of the line. The loop starts at item 0 even when those
        // columns lie on an earlier page, so a bottom-aligned item there still lowers the limit
        // here.
        raised |= (items[begin].flags & ITEM_BOTTOM) != 0;
        while (end < items.size() && !(items[end].flags & ITEM_WRAPPED)) {
            raised |= (items[end].flags & ITEM_BOTTOM) != 0;
            end++;
        }
        const int32_t columnX = items[begin].x + shift;
        if (columnX >= 0 && columnX <= ctx.firstX)
            emitColumn(walk, ctx, begin, end, columnX, raised ? H - ctx.line.raise : H, end < items.size());
        begin = end;
    }
}

} // namespace

void layoutColumns(LayoutContext &ctx, const PageList &list, void (*visit)(void *user, const PageColumn &column),
                   void *user)
{
    ColumnWalk walk;
    walk.visit = visit;
    walk.user = user;
    // Without a target the walk only places lines. The context is left this way, so a caller that
    // draws afterwards must set its target again.
    ctx.target = nullptr;
    ctx.headingTarget = nullptr;
    ctx.pageCount = list.pageCount;
    LineVisitor visitor;
    visitor.placed = linePlaced;
    visitor.user = &walk;
    for (const Page &page : list.pages) {
        walk.page = page.index;
        PageWalk result;
        walkPage(ctx, page, page.shift, WALK_READ_AGAIN, visitor, &result);
    }
}
