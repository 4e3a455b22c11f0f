// The page loop with its page-break rules, and the reader of the converted
// text that feeds it one source line at a time.
#include "reader/core/layout_page.h"

#include <cstring>

#include "reader/core/conv_text.h"
#include "reader/core/headings.h"
#include "reader/core/layout_context.h"
#include "reader/core/line_break.h"
#include "reader/core/line_compose.h"

namespace {

void commandWithoutOperands(LayoutContext &ctx, uint8_t cmd)
{
    switch (cmd) {
    case CMD_CENTER_PAGE:
        ctx.centre = true;
        ctx.lineCentre = true;
        break;
    case CMD_HEADING_END:
        ctx.headingLevel = 0;
        headingComplete(ctx);
        break;
    case CMD_INDENT_END: ctx.state.indentFirst = ctx.state.indentRest = 0; break;
    case CMD_BOTTOM_END: ctx.state.raise = 0; break;
    case CMD_BOLD: ctx.state.flags |= TEXT_BOLD; break;
    case CMD_BOLD_END: ctx.state.flags &= static_cast<uint8_t>(~TEXT_BOLD); break;
    case CMD_TATECHUYOKO:
        ctx.tcyState = 1;
        ctx.tcyItem = -1;
        break;
    case CMD_TATECHUYOKO_END:
        ctx.tcyState = 0;
        ctx.tcyItem = -1;
        break;
    case CMD_SIDEWAYS: ctx.state.flags |= TEXT_SIDEWAYS; break;
    case CMD_SIDEWAYS_END: ctx.state.flags &= static_cast<uint8_t>(~TEXT_SIDEWAYS); break;
    case CMD_EMPHASIS_END: ctx.emphasis = 0; break;
    case CMD_SIDE_LINE_END: ctx.sideLine = 0; break;
    default: break;
    }
}

void commandWithOperands(LayoutContext &ctx, uint8_t cmd, uint8_t a, uint8_t b)
{
    switch (cmd) {
    case CMD_HEADING: ctx.headingLevel = a; break;
    case CMD_INDENT_LINE: ctx.singleIndent = a; break;
    case CMD_INDENT_BLOCK: ctx.state.indentFirst = ctx.state.indentRest = a; break;
    case CMD_INDENT_HANGING:
        ctx.state.indentFirst = a;
        ctx.state.indentRest = b;
        break;
    case CMD_INDENT_CONTINUATION:
        ctx.state.indentFirst = 0;
        ctx.state.indentRest = a;
        break;
    case CMD_BOTTOM_LINE: ctx.singleRaise = a; break;
    case CMD_BOTTOM_BLOCK: ctx.state.raise = a; break;
    case CMD_EMPHASIS: ctx.emphasis = a; break;
    case CMD_SIDE_LINE: ctx.sideLine = a; break;
    default: break;
    }
}

bool atEnd(const LayoutContext &ctx) { return ctx.pos >= ctx.docSize || ctx.doc[ctx.pos] == CT_END; }

// The source line a page starting at the read position begins with: the
// line of the record there, or the current one when the position is inside
// a source line (an illustration or text after a page break).
int32_t lineAtPosition(const LayoutContext &ctx)
{
    if (atEnd(ctx))
        return ctx.lineNo + 1;
    ConvTextRecord rec;
    if (convTextRead(ctx.doc + ctx.pos, ctx.doc + ctx.docSize, &rec) && rec.type == CT_LINE_START)
        return rec.line;
    return ctx.lineNo;
}

// Keeps the placed line that continues on the next page, read from start.
void keepLine(LayoutContext &ctx, size_t start, const TextState &state, uint8_t headingLevel)
{
    ComposedLine &k = ctx.kept;
    k.valid = true;
    k.start = start;
    k.state = state;
    k.headingLevel = headingLevel;
    k.pos = ctx.pos;
    k.lineNo = ctx.lineNo;
    k.stateAfter = ctx.state;
    k.headingAfter = ctx.headingLevel;
    k.centre = ctx.lineCentre;
    k.singleIndent = ctx.singleIndent;
    k.singleRaise = ctx.singleRaise;
    k.emphasis = ctx.emphasis;
    k.sideLine = ctx.sideLine;
    k.tcyState = ctx.tcyState;
    k.tcyItem = ctx.tcyItem;
    k.items.swap(ctx.items);
    k.rubies.swap(ctx.rubies);
    k.rubyChars.swap(ctx.rubyChars);
    clearLine(ctx);
}

// Takes the kept line back when the read position and state are those it
// was read from; what reading it again would give.
bool takeKeptLine(LayoutContext &ctx)
{
    ComposedLine &k = ctx.kept;
    if (!k.valid || k.start != ctx.pos || !(k.state == ctx.state) || k.headingLevel != ctx.headingLevel)
        return false;
    k.valid = false;
    clearLine(ctx);
    ctx.lineHeadings.clear();
    ctx.pos = k.pos;
    ctx.lineNo = k.lineNo;
    ctx.state = k.stateAfter;
    ctx.headingLevel = k.headingAfter;
    ctx.lineCentre = k.centre;
    if (k.centre)
        ctx.centre = true;
    ctx.singleIndent = k.singleIndent;
    ctx.singleRaise = k.singleRaise;
    ctx.emphasis = k.emphasis;
    ctx.sideLine = k.sideLine;
    ctx.tcyState = k.tcyState;
    ctx.tcyItem = k.tcyItem;
    ctx.items.swap(k.items);
    ctx.rubies.swap(k.rubies);
    ctx.rubyChars.swap(k.rubyChars);
    return true;
}

} // namespace

void restorePageState(LayoutContext &ctx, const Page &page)
{
    ctx.pos = page.start;
    ctx.state = page.state;
    ctx.headingLevel = page.headingLevel;
    ctx.lineNo = page.line;
}

bool readLine(LayoutContext &ctx, int32_t *breakKind)
{
    *breakKind = BREAK_NONE;
    clearLine(ctx);
    ctx.lineHeadings.clear();
    if (atEnd(ctx))
        return false;
    ctx.tcyState = 0;
    ctx.tcyItem = -1;
    ctx.singleIndent = -1;
    ctx.singleRaise = 0;
    ctx.emphasis = 0;
    ctx.sideLine = 0;
    ctx.lineCentre = false;

    std::vector<uint32_t> chars, ruby;
    const uint8_t *const base = ctx.doc;
    const uint8_t *const end = ctx.doc + ctx.docSize;
    for (;;) {
        ConvTextRecord rec;
        const uint8_t *next = convTextRead(base + ctx.pos, end, &rec);
        if (!next) {
            // A record cut short ends the text there.
            ctx.pos = ctx.docSize;
            break;
        }
        if (rec.type == CT_END)
            break;
        bool done = false;
        bool again = false; // the line ends before this record
        switch (rec.type) {
        case CT_LINE_END: done = true; break;
        case CT_LINE_START: ctx.lineNo = rec.line; break;
        case CT_TEXT16:
        case CT_TEXT32:
        case CT_RUBY:
            chars.resize(rec.count);
            for (size_t i = 0; i < rec.count; i++)
                chars[i] = convTextChar(rec, i);
            if (rec.type == CT_RUBY) {
                ruby.resize(rec.rubyCount);
                for (size_t i = 0; i < rec.rubyCount; i++)
                    ruby[i] = convTextRubyChar(rec, i);
                addChars(ctx, chars.data(), rec.count, ruby.data(), rec.rubyCount);
            } else {
                addChars(ctx, chars.data(), rec.count, nullptr, -1);
            }
            break;
        case CT_COMMAND:
            if (rec.command == CMD_PAGE_BREAK_LEAF || rec.command == CMD_PAGE_BREAK ||
                rec.command == CMD_PAGE_BREAK_SPREAD) {
                if (!ctx.items.empty())
                    again = true;
                else
                    *breakKind = rec.command;
                done = true;
            } else {
                commandWithoutOperands(ctx, rec.command);
            }
            break;
        case CT_COMMAND_AB: commandWithOperands(ctx, rec.command, rec.a, rec.b); break;
        case CT_ILLUSTRATION:
            if (!ctx.items.empty())
                again = true;
            else
                ctx.illustration = ctx.pos;
            done = true;
            break;
        default: break; // a record without contents
        }
        if (!again)
            ctx.pos = static_cast<size_t>(next - base);
        if (done)
            break;
    }
    finishLine(ctx);
    return true;
}

bool layoutPage(LayoutContext &ctx, Page &s, Page &next)
{
    ctx.centre = false;
    ctx.lineCentre = false;
    ctx.illustration = NO_ILLUSTRATION;
    restorePageState(ctx, s);
    s.shift = 0;
    next = Page();
    if (atEnd(ctx))
        return false;

    const bool twoPages = ctx.style.pages == 2;
    const bool showIllustrations = ctx.style.flags & STYLE_ILLUSTRATIONS;
    const int32_t i = ctx.pageCounter;
    int32_t x = ctx.firstX;
    int32_t skip = s.skip;
    size_t lineStart = ctx.pos;
    TextState lineState = ctx.state;
    uint8_t lineHeading = ctx.headingLevel;
    bool illustrationRead = false;

    if (!(s.flags & PAGE_BLANK) && x >= 0) {
        bool firstLine = true;
        for (;;) {
            lineStart = ctx.pos;
            lineState = ctx.state;
            lineHeading = ctx.headingLevel;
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
                const bool empty = x == ctx.firstX;
                if (!twoPages || kind == BREAK_PAGE) {
                    if (empty)
                        continue;
                    break;
                }
                // A spread begins on an even page, a leaf on an odd one: an
                // empty page of that side takes the text itself.
                if (kind == BREAK_SPREAD) {
                    if (i & 1)
                        break;
                    if (empty)
                        continue;
                    next.flags |= PAGE_BLANK;
                    break;
                }
                if (!(i & 1))
                    break; // BREAK_LEAF
                if (empty)
                    continue;
                next.flags |= PAGE_BLANK;
                break;
            }
            int32_t nextX = 0;
            skip = placeLine(ctx, x, skip, 0, &nextX);
            headingFixPages(ctx);
            x = nextX;
            firstLine = false;
            if (x < 0) {
                if (skip > 0)
                    keepLine(ctx, lineStart, lineState, lineHeading);
                break;
            }
            clearLine(ctx);
        }
    }

    if (ctx.centre && skip == 0)
        s.shift = (ctx.pitch + x) / 2;
    if (showIllustrations && illustrationRead && x != ctx.firstX)
        ctx.pos = ctx.illustration;
    next.skip = skip;
    if (skip > 0) {
        next.start = lineStart;
        next.state = lineState;
        next.headingLevel = lineHeading;
        next.line = ctx.lineNo;
    } else {
        next.start = ctx.pos;
        next.state = ctx.state;
        next.headingLevel = ctx.headingLevel;
        next.line = lineAtPosition(ctx);
    }
    return true;
}
