// The page loop with its page-break rules, and the reader of the converted
// text that feeds it one source line at a time.
#include "reader/core/layout_page.h"

#include <cstring>

#include "reader/core/conv_text.h"
#include "reader/core/headings.h"
#include "reader/core/layout_context.h"
#include "reader/core/line_break.h"
#include "reader/core/line_compose.h"
#include "reader/core/page_walk.h"

namespace {

// Sizes and faces: each end command clears its own form only.
void formCommand(LayoutContext &ctx, uint8_t cmd)
{
    // The forms are part of the cursor's state, which layoutPage hands to the next page, so a form
    // left open stays on across lines and pages until its end command.
    uint8_t &forms = ctx.cursor.state.forms;
    switch (cmd) {
    case CMD_LARGE_END: forms &= static_cast<uint8_t>(~FORM_LARGE); break;
    case CMD_GOTHIC: forms |= FORM_GOTHIC; break;
    case CMD_GOTHIC_END: forms &= static_cast<uint8_t>(~FORM_GOTHIC); break;
    case CMD_ITALIC: forms |= FORM_ITALIC; break;
    case CMD_ITALIC_END: forms &= static_cast<uint8_t>(~FORM_ITALIC); break;
    case CMD_WARICHU: forms |= FORM_WARICHU; break;
    case CMD_WARICHU_END: forms &= static_cast<uint8_t>(~FORM_WARICHU); break;
    case CMD_CAPTION: forms |= FORM_CAPTION; break;
    case CMD_CAPTION_END: forms &= static_cast<uint8_t>(~FORM_CAPTION); break;
    default: break;
    }
}

void commandWithoutOperands(LayoutContext &ctx, uint8_t cmd)
{
    switch (cmd) {
    case CMD_CENTER_PAGE:
        // readLine clears lineCentre for each line but leaves ctx.centre alone.
        ctx.centre = true;
        ctx.line.lineCentre = true;
        break;
    case CMD_HEADING_END:
        ctx.cursor.headingLevel = 0;
        headingComplete(ctx);
        break;
    case CMD_INDENT_END: ctx.cursor.state.indentFirst = ctx.cursor.state.indentRest = 0; break;
    case CMD_BOTTOM_END: ctx.cursor.state.raise = 0; break;
    case CMD_BOLD: ctx.cursor.state.flags |= TEXT_BOLD; break;
    case CMD_BOLD_END: ctx.cursor.state.flags &= static_cast<uint8_t>(~TEXT_BOLD); break;
    case CMD_TATECHUYOKO:
        ctx.line.tcyState = 1;
        ctx.line.tcyItem = -1;
        break;
    case CMD_TATECHUYOKO_END:
        ctx.line.tcyState = 0;
        ctx.line.tcyItem = -1;
        break;
    case CMD_SIDEWAYS: ctx.cursor.state.flags |= TEXT_SIDEWAYS; break;
    case CMD_SIDEWAYS_END: ctx.cursor.state.flags &= static_cast<uint8_t>(~TEXT_SIDEWAYS); break;
    case CMD_SMALL_END: ctx.cursor.state.flags &= static_cast<uint8_t>(~TEXT_SMALL); break;
    case CMD_KAERITEN:
    // The command byte itself is kept, so the two kinds stay distinct; 0 means neither is open.
    case CMD_OKURIGANA: ctx.line.kanbun = cmd; break;
    case CMD_KAERITEN_END:
    case CMD_OKURIGANA_END: ctx.line.kanbun = 0; break;
    case CMD_LINE_CHARS_END: ctx.cursor.state.lineChars = 0; break;
    case CMD_FRAME: ctx.cursor.state.flags |= TEXT_FRAMED; break;
    case CMD_FRAME_END: ctx.cursor.state.flags &= static_cast<uint8_t>(~TEXT_FRAMED); break;
    case CMD_EMPHASIS_END: ctx.line.emphasis = 0; break;
    case CMD_SIDE_LINE_END: ctx.line.sideLine = 0; break;
    default: formCommand(ctx, cmd); break;
    }
}

void commandWithOperands(LayoutContext &ctx, uint8_t cmd, uint8_t a, uint8_t b)
{
    // Block settings go to the cursor, whose state and heading level pass from line to line and
    // page to page. Settings for a single line go to ctx.line, where readLine resets them before
    // the next line.
    switch (cmd) {
    case CMD_HEADING: ctx.cursor.headingLevel = a; break;
    case CMD_INDENT_LINE: ctx.line.singleIndent = a; break;
    case CMD_INDENT_BLOCK: ctx.cursor.state.indentFirst = ctx.cursor.state.indentRest = a; break;
    // Hanging with 1 and 3 indents the first column by 1 and the rest by 3; continuation with 2
    // gives 0 and 2; a block indent of 3 gives 3 and 3.
    case CMD_INDENT_HANGING:
        ctx.cursor.state.indentFirst = a;
        ctx.cursor.state.indentRest = b;
        break;
    case CMD_INDENT_CONTINUATION:
        ctx.cursor.state.indentFirst = 0;
        ctx.cursor.state.indentRest = a;
        break;
    case CMD_BOTTOM_LINE: ctx.line.singleRaise = a; break;
    case CMD_BOTTOM_BLOCK: ctx.cursor.state.raise = a; break;
    case CMD_EMPHASIS: ctx.line.emphasis = a; break;
    case CMD_SIDE_LINE: ctx.line.sideLine = a; break;
    case CMD_SMALL: ctx.cursor.state.flags |= TEXT_SMALL; break;
    // A missing operand becomes 0, the same value CMD_LINE_CHARS_END sets.
    case CMD_LINE_CHARS: ctx.cursor.state.lineChars = a == CT_NO_OPERAND ? 0 : a; break;
    case CMD_LARGE: ctx.cursor.state.forms |= FORM_LARGE; break;
    default: break;
    }
}

// The break kind of a page-break command, BREAK_NONE for other commands.
int32_t pageBreakKind(uint8_t command)
{
    switch (command) {
    case CMD_PAGE_BREAK_LEAF: return BREAK_LEAF;
    case CMD_PAGE_BREAK: return BREAK_PAGE;
    case CMD_PAGE_BREAK_SPREAD: return BREAK_SPREAD;
    default: return BREAK_NONE;
    }
}

CharSource charSource(const ConvTextRecord &rec, const uint8_t *doc)
{
    // The offset counts from the start of the text. CT_RUBY takes the 4 like CT_TEXT32; just
    // CT_TEXT16 takes 2.
    return CharSource {static_cast<size_t>(rec.chars - doc), rec.type == CT_TEXT16 ? 2u : 4u};
}

// The size test comes first so that the byte is never read past the text.
bool atEnd(const LayoutContext &ctx) { return ctx.cursor.pos >= ctx.docSize || ctx.doc[ctx.cursor.pos] == CT_END; }

// The source line a page starting at the read position begins with: the
// line of the record there, or the current one when the position is inside
// a source line (an illustration or text after a page break).
int32_t lineAtPosition(const LayoutContext &ctx)
{
    // No record is left to give a number, so the line after the last one read is taken: 12 becomes
    // 13.
    if (atEnd(ctx))
        return ctx.line.lineNo + 1;
    ConvTextRecord rec;
    if (convTextRead(ctx.doc + ctx.cursor.pos, ctx.doc + ctx.docSize, &rec) && rec.type == CT_LINE_START)
        return rec.line;
    return ctx.line.lineNo;
}

} // namespace

void restorePageState(LayoutContext &ctx, const Page &page)
{
    // The line number is restored too, because a page that begins inside a source line meets no
    // CT_LINE_START to set it.
    ctx.cursor.pos = page.start;
    ctx.cursor.state = page.state;
    ctx.cursor.headingLevel = page.headingLevel;
    ctx.line.lineNo = page.line;
}

// Gathers records until a line end, a page break, an illustration or the end of the text. Page
// breaks and illustrations are returned by a call of their own, so text before them on the same
// source line comes back first as a separate line. True is returned even when no items were read.
bool readLine(LayoutContext &ctx, int32_t *breakKind)
{
    *breakKind = BREAK_NONE;
    clearLine(ctx);
    ctx.lineHeadings.clear();
    if (atEnd(ctx))
        return false;
    // These settings last for one call; the block settings in ctx.cursor.state are left standing.
    ctx.line.tcyState = 0;
    ctx.line.tcyItem = -1;
    ctx.line.singleIndent = -1;
    ctx.line.singleRaise = 0;
    ctx.line.emphasis = 0;
    ctx.line.sideLine = 0;
    ctx.line.kanbun = 0;
    ctx.line.lineCentre = false;

    std::vector<uint32_t> chars, ruby;
    const uint8_t *const base = ctx.doc;
    const uint8_t *const end = ctx.doc + ctx.docSize;
    for (;;) {
        ConvTextRecord rec;
        const uint8_t *next = convTextRead(base + ctx.cursor.pos, end, &rec);
        if (!next) {
            // A record cut short ends the text there.
            ctx.cursor.pos = ctx.docSize;
            break;
        }
        // CT_END is not consumed, so the next call finds atEnd true and returns false.
        if (rec.type == CT_END)
            break;
        bool done = false;
        bool again = false; // the line ends before this record
        switch (rec.type) {
        case CT_LINE_END: done = true; break;
        case CT_LINE_START: ctx.line.lineNo = rec.line; break;
        case CT_TEXT16:
        case CT_TEXT32:
        case CT_RUBY:
            chars.resize(rec.count);
            convTextChars(rec, chars.data());
            if (rec.type == CT_RUBY) {
                ruby.resize(rec.rubyCount);
                for (size_t i = 0; i < rec.rubyCount; i++)
                    ruby[i] = convTextRubyChar(rec, i);
                addChars(ctx, chars.data(), rec.count, ruby.data(), rec.rubyCount, charSource(rec, base));
            } else {
                // The count of -1 marks text without ruby, whereas a ruby record passes its own
                // count.
                addChars(ctx, chars.data(), rec.count, nullptr, -1, charSource(rec, base));
            }
            break;
        case CT_COMMAND:
            // With text, a page break and more text on one source line, the first call returns the
            // text with BREAK_NONE and the cursor still on the command. The second finds no items,
            // sets breakKind and moves past it. The third reads the remaining text under the same
            // line number.
            if (const int32_t kind = pageBreakKind(rec.command); kind != BREAK_NONE) {
                if (!ctx.line.items.empty())
                    again = true;
                else
                    *breakKind = kind;
                done = true;
            } else {
                commandWithoutOperands(ctx, rec.command);
            }
            break;
        case CT_COMMAND_AB: commandWithOperands(ctx, rec.command, rec.a, rec.b); break;
        // The position noted is that of the record itself, so it must be taken before the cursor
        // moves on below.
        case CT_ILLUSTRATION:
            if (!ctx.line.items.empty())
                again = true;
            else
                ctx.illustration = ctx.cursor.pos;
            done = true;
            break;
        default: break; // a record without contents
        }
        // Leaving the cursor in place makes the next call read this record again, then with an
        // empty line.
        if (!again)
            ctx.cursor.pos = static_cast<size_t>(next - base);
        if (done)
            break;
    }
    finishLine(ctx);
    return true;
}

namespace {

void recordHeadings(void *, LayoutContext &ctx, const PlacedLine &) { headingFixPages(ctx); }

} // namespace

bool layoutPage(LayoutContext &ctx, Page &s, Page &next)
{
    restorePageState(ctx, s);
    s.shift = 0;
    // Cleared before the end test, so at the end of the text the caller gets an empty page state,
    // not an old one.
    next = Page();
    if (atEnd(ctx))
        return false;
    // The walker numbers pages by the counter of the full layout.
    Page walked = s;
    // The number goes into a copy; s itself gets its index from layoutDocumentStep once the page
    // is done.
    walked.index = ctx.pageCounter;
    LineVisitor visitor;
    visitor.placed = recordHeadings;
    PageWalk walk;
    // Set for this walk alone and cleared right after, so later uses of the context don't inherit
    // it.
    ctx.placeToPageEnd = true;
    walkPage(ctx, walked, 0, WALK_KEEP_LINE, visitor, &walk);
    ctx.placeToPageEnd = false;
    s.shift = walk.shift;
    // The flag also exempts that page from the stuck test in layoutDocumentStep, since a blank
    // page may leave the position unchanged.
    if (walk.blankNext)
        next.flags |= PAGE_BLANK;
    next.skip = walk.skip;
    // The page ended within a source line. The next page reads that line again from its beginning
    // and passes over the part counted by skip, so it needs the position, state and heading level
    // from before the line; those at the cursor already include the line's own commands.
    if (walk.skip > 0) {
        next.start = walk.lineStart.pos;
        next.state = walk.lineStart.state;
        next.headingLevel = walk.lineStart.headingLevel;
        next.line = ctx.line.lineNo;
    } else {
        // The last line was used up, so the next page starts at the read position, and its line
        // number is found by looking at the record there.
        next.start = ctx.cursor.pos;
        next.state = ctx.cursor.state;
        next.headingLevel = ctx.cursor.headingLevel;
        next.line = lineAtPosition(ctx);
    }
    return true;
}
