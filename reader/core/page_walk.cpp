// The page loop shared by layout and drawing, with its page-break rules and
// the composed line kept from one page for the next.
#include "reader/core/page_walk.h"

#include "reader/core/headings.h"
#include "reader/core/layout_page.h"
#include "reader/core/line_break.h"
#include "reader/core/line_compose.h"
#include "reader/core/line_resume.h"
#include "reader/core/page_list.h"

namespace {

enum BreakAction { BREAK_TAKE_TEXT, BREAK_END_PAGE, BREAK_END_PAGE_BLANK_NEXT };

// What a page break of the given kind does on page index when the page is
// still empty or not. In two-page mode a spread begins on an even page, a
// leaf on an odd one: an empty page of that side takes the text itself,
// a filled one is followed by a blank page of the other side.
BreakAction pageBreakAction(int32_t kind, bool twoPages, int32_t index, bool empty)
{
    if (!twoPages || kind == BREAK_PAGE)
        return empty ? BREAK_TAKE_TEXT : BREAK_END_PAGE;
    const bool side = kind == BREAK_LEAF ? (index & 1) != 0 : (index & 1) == 0;
    if (!side)
        return BREAK_END_PAGE;
    return empty ? BREAK_TAKE_TEXT : BREAK_END_PAGE_BLANK_NEXT;
}

void keepLine(LayoutContext &ctx, const TextCursor &from)
{
    // Laying out: the next page begins inside this line, at the column the
    // kept state is for.
    if (ctx.headingTarget && !ctx.target && ctx.line.resume.valid) {
        std::vector<PageLineStart> &starts = ctx.headingTarget->lineStarts;
        const int32_t next = ctx.pageCounter + 1;
        if (starts.empty() || starts.back().page < next)
            starts.push_back({next, ctx.line.resume.first});
    }
    resumeLineHandOver(ctx);
    ctx.kept.valid = true;
    ctx.kept.from = from;
    ctx.kept.after = ctx.cursor;
    std::swap(ctx.kept.line, ctx.line);
    ctx.line.lineNo = ctx.kept.line.lineNo;
    clearLine(ctx);
}

// Takes the kept line back when the cursor is the one it was read from:
// what reading it again would give.
bool takeKeptLine(LayoutContext &ctx)
{
    KeptLine &k = ctx.kept;
    if (!k.valid || !(k.from == ctx.cursor))
        return false;
    k.valid = false;
    ctx.lineHeadings.clear();
    ctx.cursor = k.after;
    std::swap(ctx.line, k.line);
    if (ctx.line.lineCentre)
        ctx.centre = true;
    return true;
}

} // namespace

void walkPage(LayoutContext &ctx, const Page &page, int32_t shift, WalkKeep keep, const LineVisitor &visitor,
              PageWalk *walk)
{
    ctx.centre = false;
    ctx.line.lineCentre = false;
    ctx.illustration = NO_ILLUSTRATION;
    restorePageState(ctx, page);
    *walk = PageWalk();
    walk->lineStart = ctx.cursor;

    const bool twoPages = ctx.style.pages == 2;
    const bool showIllustrations = ctx.style.flags & STYLE_ILLUSTRATIONS;
    int32_t x = ctx.firstX;
    int32_t skip = page.skip;
    bool illustrationRead = false;

    if (!(page.flags & PAGE_BLANK) && x >= 0) {
        bool firstLine = true;
        for (;;) {
            walk->lineStart = ctx.cursor;
            // A source line continued from the page before was collected there.
            ctx.collecting = !(firstLine && skip > 0);
            int32_t kind = BREAK_NONE;
            const bool more = (firstLine && skip > 0 && takeKeptLine(ctx)) || readLine(ctx, &kind);
            ctx.collecting = true;
            if (!more)
                break;
            if (ctx.illustration != NO_ILLUSTRATION && showIllustrations) {
                illustrationRead = true;
                break;
            }
            ctx.illustration = NO_ILLUSTRATION;
            if (kind != BREAK_NONE) {
                const BreakAction action = pageBreakAction(kind, twoPages, page.index, x == ctx.firstX);
                if (action == BREAK_TAKE_TEXT)
                    continue;
                walk->blankNext = action == BREAK_END_PAGE_BLANK_NEXT;
                break;
            }
            int32_t nextX = 0;
            PlacedLine placed;
            placed.x = x;
            placed.skip = skip;
            placed.shift = shift;
            skip = placeLine(ctx, x, skip, shift, &nextX);
            if (visitor.placed)
                visitor.placed(visitor.user, ctx, placed);
            x = nextX;
            const bool continued = firstLine && placed.skip > 0;
            firstLine = false;
            if (x < 0) {
                if (keep != WALK_READ_AGAIN && (skip > 0 || (continued && keep == WALK_KEEP_LONG_LINE)))
                    keepLine(ctx, walk->lineStart);
                break;
            }
            if (continued && keep == WALK_KEEP_LONG_LINE)
                keepLine(ctx, walk->lineStart);
            else
                clearLine(ctx);
        }
    }
    clearLine(ctx);

    if (ctx.centre && skip == 0)
        walk->shift = (ctx.pitch + x) / 2;
    if (illustrationRead) {
        // An illustration after text begins the next page.
        if (x != ctx.firstX)
            ctx.cursor.pos = ctx.illustration;
        else
            walk->illustration = true;
    }
    walk->x = x;
    walk->skip = skip;
}
