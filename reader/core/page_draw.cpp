// Drawing pages: the page loop of drawing, the page number, bottom
// alignment and the glyphs and marks of each item.
#include "reader/core/page_draw.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/vfont.h"
#include "reader/core/page_draw_cache.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/page_list.h"
#include "reader/core/page_text.h"
#include "reader/core/page_walk.h"

namespace {

// Indexed by mark kind less one: kind 1 is U+FE45, kind 9 is U+00D7. The range check in paintItems
// must match the length.
constexpr uint32_t EMPHASIS_MARKS[9] = {0xFE45, 0xFE46, 0x25C9, 0x30FB, 0x25CB, 0x25B2, 0x25B3, 0x25CE, 0x00D7};

bool isHorizontalLine(const CharItem &item)
{
    return item.kind == ITEM_UPRIGHT && (item.cp == 0x2500 || item.cp == 0x2015);
}

// A left page shows its number alone, since the right page beside it already gives the total: a
// spread from index 4 of 120 reads "5/120" and "6". The right page's text ends 4 pixels before the
// spread's outer edge, so its width has to be measured first.
void drawPageNumber(LayoutContext &ctx, const Page &page, int32_t position)
{
    if (!(ctx.viewFlags & VIEW_PAGE_INFO) || !ctx.fonts.info)
        return;
    char text[32];
    if (position == PAGE_LEFT)
        std::snprintf(text, sizeof text, "%d", page.index + 1);
    else
        std::snprintf(text, sizeof text, "%d/%d", page.index + 1, ctx.pageCount);
    int32_t x = 4;
    if (position == PAGE_RIGHT) {
        const LayoutStyle &st = ctx.style;
        x = st.mgleft + st.mgright + 2 * ctx.pageWidth + st.pagespace - ctx.ops->textWidth(ctx.fonts.info, text) - 4;
    }
    ctx.ops->drawText(ctx.fonts.info, ctx.target, x, 4, text, ctx.style.colinfo);
}

// The setting holds two choices: 3 and up take the combining marks, and the remainder by 3 gives
// the place. So 1 is U+309B one fs to the right, and 4 is U+3099 at the same place. An item with
// both flags gets the voiced mark.
void drawVoicedMark(LayoutContext &ctx, const CharItem &item, Font *font, int32_t x, int32_t y, uint32_t flags)
{
    const bool combining = ctx.style.dakuten >= 3;
    const bool voiced = item.flags & ITEM_VOICED;
    const uint32_t mark = combining ? (voiced ? 0x3099 : 0x309A) : (voiced ? 0x309B : 0x309C);
    switch (ctx.style.dakuten % 3) {
    case 1: x += ctx.fs; break;
    case 2:
        y -= ctx.fs;
        flags |= VGLYPH_BELOW;
        break;
    default: break;
    }
    ctx.ops->drawChars(font, ctx.target, x, y, &mark, 1, ctx.style.coltext, flags);
}

// Paints one placed source line.
void paintLine(void *, LayoutContext &ctx, const PlacedLine &)
{
    // Goes first because it changes the items' y, which the later steps work from.
    alignBottom(ctx);
    placeRuby(ctx);
    // Painted before the items so that the glyphs come out on top.
    paintHighlights(ctx);
    paintItems(ctx);
    paintSideLines(ctx);
    paintFrames(ctx);
    paintRuby(ctx);
}

} // namespace

PaintedRange paintedRange(const LayoutContext &ctx)
{
    const ComposedLine &line = ctx.line;
    PaintedRange range;
    range.end = std::min(line.pastFrom, line.items.size());
    range.begin = std::min(line.placedFrom, range.end);
    // A binary search, so the rubies must be in order of firstBase. With first bases 3, 8 and 15
    // and items 5 to 14 in range, only the ruby at 8 is taken; one that begins before the range is
    // left out even if it reaches into it.
    auto firstBaseFrom = [&](size_t i) {
        return static_cast<size_t>(
            std::lower_bound(line.rubies.begin(), line.rubies.end(), i,
                             [](const RubyItem &r, size_t k) { return static_cast<size_t>(r.firstBase) < k; }) -
            line.rubies.begin());
    };
    range.rubyBegin = range.begin > 0 ? firstBaseFrom(range.begin) : 0;
    range.rubyEnd = range.end < line.items.size() ? firstBaseFrom(range.end) : line.rubies.size();
    return range;
}

void alignBottom(LayoutContext &ctx)
{
    if (!ctx.line.raised)
        return;
    std::vector<CharItem> &items = ctx.line.items;
    const int32_t limit = ctx.pageHeight - ctx.line.raise;
    const PaintedRange range = paintedRange(ctx);
    size_t start = range.begin;
    while (start < range.end) {
        size_t end = start + 1;
        while (end < range.end && !(items[end].flags & ITEM_WRAPPED))
            end++;
        size_t first = start;
        while (first < end && !(items[first].flags & ITEM_BOTTOM))
            first++;
        if (first < end) {
            const CharItem &last = items[end - 1];
            // Moves down only. With limit 560 and a last item ending at 500, everything from the
            // first bottom-aligned item on goes down by 60; a second call then finds 0 to move, so
            // a line that is drawn again keeps its place.
            const int32_t move = std::max(0, limit - (last.y + last.advance));
            for (size_t i = first; i < end; i++)
                items[i].y += move;
        }
        start = end;
    }
}

void paintItems(LayoutContext &ctx)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const uint32_t nlc = (ctx.style.flags & STYLE_PRINT_FORMS) ? static_cast<uint32_t>(VGLYPH_NLC) : 0u;
    const PaintedRange range = paintedRange(ctx);
    for (size_t i = range.begin; i < range.end; i++) {
        const CharItem &item = items[i];
        // Later columns lie further left, so nothing after this item can reach the page. Items
        // beyond the right edge are only skipped, as later ones may still come on to the page.
        if (item.x < -wideReach(ctx))
            break;
        if (item.x >= ctx.pageWidth)
            continue;
        Font *font = itemFont(ctx, item);
        const bool small = item.flags & ITEM_SMALL;
        const int32_t cell = itemCellWidth(ctx, item);
        // A small character stands in the middle of the column, a kanbun
        // mark to one side, a split note's two lines either side of the
        // middle.
        int32_t x = ctx.originX + item.x;
        // With fs 24 and fsRuby 10 the shift is 0 for left, 14 for right, 12 for split and 7 for
        // the middle.
        if (small)
            x += item.smallPlace == SMALL_LEFT    ? 0
                 : item.smallPlace == SMALL_RIGHT ? ctx.fs - ctx.fonts.fsRuby
                 : item.smallPlace == SMALL_SPLIT ? ctx.fs / 2
                                                  : (ctx.fs - ctx.fonts.fsRuby) / 2;
        const int32_t y = ctx.originY + item.y;
        // The other line of a split note, one ruby size left of the item's own character; zero
        // means there is none.
        if (item.pair) {
            const uint32_t pair = static_cast<uint32_t>(item.pair);
            ctx.ops->drawChars(font, ctx.target, x - ctx.fonts.fsRuby, y + item.offset, &pair, 1, ctx.style.coltext,
                               nlc | VGLYPH_RUBY);
        }
        // Centred on the cell: a group 30 wide in a cell of 24 starts 3 to the left and overhangs
        // both sides alike.
        if (item.kind == ITEM_GROUP) {
            ctx.ops->drawTcy(font, ctx.target, x + (cell - item.groupWidth) / 2, y, item.group, item.groupCount,
                             ctx.style.coltext, 0);
        } else if ((ctx.style.flags & STYLE_STRAIGHT_LINES) && isHorizontalLine(item)) {
            // Joined to the next line character of the column, over the
            // character space and what justification added.
            int32_t length = item.advance;
            // An item with ITEM_WRAPPED starts the next column, where the difference in y would
            // mean nothing, so the line then keeps its own advance. Otherwise y 100 and a next y
            // of 130 give length 30, even if the advance is 24.
            if (i + 1 < items.size() && isHorizontalLine(items[i + 1]) && !(items[i + 1].flags & ITEM_WRAPPED))
                length = items[i + 1].y - item.y;
            ctx.ops->vline(ctx.target, x + cell / 2, y, length, ctx.textPixel);
        } else {
            const uint32_t cp = static_cast<uint32_t>(item.cp);
            const uint32_t flags = nlc | (item.kind == ITEM_SIDEWAYS ? static_cast<uint32_t>(VGLYPH_SIDEWAYS) : 0u) |
                                   (small ? static_cast<uint32_t>(VGLYPH_RUBY) : 0u) |
                                   (isDashItem(ctx, item) ? static_cast<uint32_t>(VGLYPH_LINE) : 0u);
            ctx.ops->drawChars(font, ctx.target, x, y + item.offset, &cp, 1, ctx.style.coltext, flags);
            bridgeDash(ctx, i, font, x, flags);
        }
        if (item.flags & (ITEM_VOICED | ITEM_SEMIVOICED))
            drawVoicedMark(ctx, item, font, x, y + item.offset, 0);
        // The value holds the kind and a side bit; a kind outside 1 to 9 draws nothing. The mark
        // is centred along the cell: advance 24 and mark size 12 start it 6 down.
        const int32_t emphasis = item.emphasis & MARK_KIND;
        if (emphasis >= 1 && emphasis <= 9 && ctx.fonts.emphasis) {
            const int32_t markX = (item.emphasis & MARK_LEFT) ? x - ctx.fonts.fsEmphasis : x + cell;
            ctx.ops->drawTextU32(ctx.fonts.emphasis, ctx.target, markX, y + (item.advance - ctx.fonts.fsEmphasis) / 2,
                                 EMPHASIS_MARKS[emphasis - 1], ctx.style.coltext);
        }
    }
}

void drawPage(LayoutContext &ctx, const Page &page, int32_t position)
{
    if (!ctx.target)
        return;
    ctx.position = position;
    // The right page starts one page width and the gap further on: margin 20, width 400 and gap 30
    // give 450. Single and left pages start at the margin.
    ctx.originX = ctx.style.mgleft + (position == PAGE_RIGHT ? ctx.pageWidth + ctx.style.pagespace : 0);
    ctx.originY = ctx.style.mgtop;
    drawPageNumber(ctx, page, position);
    LineVisitor visitor;
    visitor.placed = paintLine;
    PageWalk walk;
    // The box gathers framed lines during the walk, so it starts empty on each page and is closed
    // after the walk, when no further line can extend it.
    ctx.frameBox = LayoutContext::FrameBox();
    walkPage(ctx, page, page.shift, WALK_KEEP_LONG_LINE, visitor, &walk);
    closeFrameBox(ctx);
    if (walk.illustration)
        drawIllustration(ctx);
}

namespace {

// A font set whose main font's cache holds fewer glyphs than a page has is
// taken as cold.
constexpr size_t WARM_GLYPH_COUNT = 256;

// Drawing from cold fonts renders hundreds of glyphs, each once: a first
// walk of the pages into a buffer of one pixel notes the glyphs the fonts'
// caches miss, and they are rendered together on several threads before the
// pages are drawn. Warm fonts, and a process bound to one CPU, draw at once.
template <typename DrawPages> void renderMissingGlyphs(LayoutContext &ctx, const DrawPages &drawPages)
{
    const LayoutFonts &f = ctx.fonts;
    Font *const fonts[] = {f.main, f.ruby, f.bold, f.emphasis, f.large, f.largeBold, f.gothic, f.italic};
    if (ctx.ops != pageGlyphOps() || !f.main || vfont_cached_count(f.main) >= WARM_GLYPH_COUNT ||
        !vfont_renders_in_parallel())
        return;
    PixBuf *scratch = pixbuf_new(1, 1, 0);
    // Nothing is lost without the buffer: the caller draws the pages in any case, and glyphs are
    // then rendered as they are met.
    if (!scratch)
        return;
    for (Font *font : fonts)
        vfont_collect_misses(font, true);
    PixBuf *target = ctx.target;
    ctx.target = scratch;
    // The pages are walked here and again by the caller, so drawPages must give the same result
    // when run twice. The real target has to be back before this function returns, as the scratch
    // buffer is freed.
    drawPages();
    ctx.target = target;
    vfont_render_noted(fonts, static_cast<int>(std::size(fonts)));
    pixbuf_free(scratch);
}

} // namespace

void drawPageOrSpreadWith(LayoutContext &ctx, const PageList *list, const Page *page)
{
    if (!list || list->pages.empty() || !ctx.target)
        return;
    if (!page)
        page = &list->pages.front();
    ctx.pageCount = list->pageCount;
    ctx.headingTarget = nullptr;
    ctx.textPixel = ctx.ops->rgbToPixel(ctx.target, ctx.style.coltext);
    // Takes the kept line out of the list, so every path from here must reach drawnLineGive, or
    // the next page has to compose a long line again.
    drawnLineTake(list, ctx);
    // A page that begins inside a line is placed from the item laying out
    // found it begins with.
    auto drawOf = [&](const Page &p, int32_t position) {
        ctx.pageFirstItem = pageFirstItem(list, &p);
        drawPage(ctx, p, position);
        // Set back so that the start found for this page is not applied to the next one placed
        // with this context.
        ctx.pageFirstItem = SIZE_MAX;
    };
    auto drawPages = [&] {
        if (ctx.style.pages != 2) {
            drawOf(*page, PAGE_SINGLE);
        } else {
            drawOf(*page, PAGE_RIGHT);
            // The index comes from the pointer, so page must point into this list's own pages, not
            // at a copy. The last page of the list is drawn with no left page beside it.
            const size_t i = static_cast<size_t>(page - list->pages.data());
            if (i + 1 < list->pages.size())
                drawOf(list->pages[i + 1], PAGE_LEFT);
        }
    };
    renderMissingGlyphs(ctx, drawPages);
    drawPages();
    drawnLineGive(list, ctx);
}
