// The page loop with its page-break rules, and the reader of the converted
// text that feeds it one source line at a time.
#include "reader/core/layout_page.h"

#include <cstring>

#include "reader/core/headings.h"
#include "reader/core/layout_context.h"
#include "reader/core/line_break.h"
#include "reader/core/line_compose.h"

namespace {

// Record types of the converted text.
enum : uint8_t {
    REC_END = 0,
    REC_LINE_END = 1,
    REC_LINE_START = 2,
    REC_CHARS16 = 3,
    REC_CHARS32 = 4,
    REC_RUBY = 5,
    REC_COMMAND = 6,
    REC_COMMAND2 = 7,
    REC_ILLUSTRATION = 8,
};

// Commands.
enum : uint8_t {
    CMD_BREAK_LEAF = 2,
    CMD_BREAK_PAGE = 3,
    CMD_BREAK_SPREAD = 4,
    CMD_CENTRE = 5,
    CMD_HEADING = 6,
    CMD_HEADING_END = 7,
    CMD_INDENT_LINE = 8,
    CMD_INDENT_BLOCK = 9,
    CMD_INDENT_END = 10,
    CMD_INDENT_HANGING = 11,
    CMD_INDENT_REST = 12,
    CMD_RAISE_LINE = 13,
    CMD_RAISE_BLOCK = 14,
    CMD_RAISE_END = 15,
    CMD_BOLD = 16,
    CMD_BOLD_END = 17,
    CMD_TCY = 18,
    CMD_TCY_END = 19,
    CMD_SIDEWAYS = 20,
    CMD_SIDEWAYS_END = 21,
    CMD_EMPHASIS = 22,
    CMD_EMPHASIS_END = 23,
    CMD_SIDELINE = 24,
    CMD_SIDELINE_END = 25,
};

// Bounds-checked reads at an offset of the text; false when past the end.
struct Cursor {
    const uint8_t* p;
    size_t size;
    size_t pos;

    bool has(size_t n) const { return pos <= size && size - pos >= n; }
    template <typename T>
    bool read(T& v) {
        if (!has(sizeof(T))) return false;
        std::memcpy(&v, p + pos, sizeof(T));
        pos += sizeof(T);
        return true;
    }
};

// Reads n code points of width W into out.
template <typename W>
bool readChars(Cursor& c, uint16_t n, std::vector<uint32_t>& out) {
    if (!c.has(static_cast<size_t>(n) * sizeof(W))) return false;
    out.resize(n);
    for (uint16_t i = 0; i < n; i++) {
        W v;
        std::memcpy(&v, c.p + c.pos, sizeof(W));
        c.pos += sizeof(W);
        out[i] = v;
    }
    return true;
}

void commandWithoutOperands(LayoutContext& ctx, uint8_t cmd) {
    switch (cmd) {
    case CMD_CENTRE: ctx.centre = true; break;
    case CMD_HEADING_END:
        ctx.headingLevel = 0;
        headingComplete(ctx);
        break;
    case CMD_INDENT_END: ctx.state.indentFirst = ctx.state.indentRest = 0; break;
    case CMD_RAISE_END: ctx.state.raise = 0; break;
    case CMD_BOLD: ctx.state.flags |= TEXT_BOLD; break;
    case CMD_BOLD_END: ctx.state.flags &= static_cast<uint8_t>(~TEXT_BOLD); break;
    case CMD_TCY:
        ctx.tcyState = 1;
        ctx.tcyItem = -1;
        break;
    case CMD_TCY_END:
        ctx.tcyState = 0;
        ctx.tcyItem = -1;
        break;
    case CMD_SIDEWAYS: ctx.state.flags |= TEXT_SIDEWAYS; break;
    case CMD_SIDEWAYS_END: ctx.state.flags &= static_cast<uint8_t>(~TEXT_SIDEWAYS); break;
    case CMD_EMPHASIS_END: ctx.emphasis = 0; break;
    case CMD_SIDELINE_END: ctx.sideLine = 0; break;
    default: break;
    }
}

void commandWithOperands(LayoutContext& ctx, uint8_t cmd, uint8_t a, uint8_t b) {
    switch (cmd) {
    case CMD_HEADING: ctx.headingLevel = a; break;
    case CMD_INDENT_LINE: ctx.singleIndent = a; break;
    case CMD_INDENT_BLOCK: ctx.state.indentFirst = ctx.state.indentRest = a; break;
    case CMD_INDENT_HANGING:
        ctx.state.indentFirst = a;
        ctx.state.indentRest = b;
        break;
    case CMD_INDENT_REST:
        ctx.state.indentFirst = 0;
        ctx.state.indentRest = a;
        break;
    case CMD_RAISE_LINE: ctx.singleRaise = a; break;
    case CMD_RAISE_BLOCK: ctx.state.raise = a; break;
    case CMD_EMPHASIS: ctx.emphasis = a; break;
    case CMD_SIDELINE: ctx.sideLine = a; break;
    default: break;
    }
}

bool atEnd(const LayoutContext& ctx) { return ctx.pos >= ctx.docSize || ctx.doc[ctx.pos] == REC_END; }

// The source line a page starting at the read position begins with: the
// line of the record there, or the current one when the position is inside
// a source line (an illustration or text after a page break).
int32_t lineAtPosition(const LayoutContext& ctx) {
    if (atEnd(ctx)) return ctx.lineNo + 1;
    Cursor c{ctx.doc, ctx.docSize, ctx.pos + 1};
    int32_t line = 0;
    if (ctx.doc[ctx.pos] == REC_LINE_START && c.read(line)) return line;
    return ctx.lineNo;
}

}  // namespace

void restorePageState(LayoutContext& ctx, const Page& page) {
    ctx.pos = page.start;
    ctx.state = page.state;
    ctx.headingLevel = page.headingLevel;
    ctx.lineNo = page.line;
}

bool readLine(LayoutContext& ctx, int32_t* breakKind) {
    *breakKind = BREAK_NONE;
    clearLine(ctx);
    ctx.lineHeadings.clear();
    if (atEnd(ctx)) return false;
    ctx.tcyState = 0;
    ctx.tcyItem = -1;
    ctx.singleIndent = -1;
    ctx.singleRaise = 0;
    ctx.emphasis = 0;
    ctx.sideLine = 0;

    std::vector<uint32_t> chars, ruby;
    Cursor c{ctx.doc, ctx.docSize, ctx.pos};
    for (;;) {
        ctx.pos = c.pos;
        if (!c.has(1)) break;  // a text cut short ends like the end record
        const uint8_t type = ctx.doc[c.pos];
        if (type == REC_END) break;
        c.pos++;
        bool ok = true;
        bool done = false;
        switch (type) {
        case REC_LINE_END: done = true; break;
        case REC_LINE_START: {
            int32_t line = 0;
            ok = c.read(line);
            if (ok) ctx.lineNo = line;
            break;
        }
        case REC_CHARS16:
        case REC_CHARS32: {
            uint16_t n = 0;
            ok = c.read(n) && (type == REC_CHARS16 ? readChars<uint16_t>(c, n, chars)
                                                   : readChars<uint32_t>(c, n, chars));
            if (ok) addChars(ctx, chars.data(), n, nullptr, -1);
            break;
        }
        case REC_RUBY: {
            uint16_t n = 0, m = 0;
            ok = c.read(n) && readChars<uint32_t>(c, n, chars) && c.read(m) &&
                 readChars<uint32_t>(c, m, ruby);
            if (ok) addChars(ctx, chars.data(), n, ruby.data(), m);
            break;
        }
        case REC_COMMAND: {
            uint8_t cmd = 0;
            ok = c.read(cmd);
            if (!ok) break;
            if (cmd == CMD_BREAK_LEAF || cmd == CMD_BREAK_PAGE || cmd == CMD_BREAK_SPREAD) {
                if (!ctx.items.empty()) {
                    c.pos = ctx.pos;  // read again next time
                } else {
                    *breakKind = cmd;
                }
                done = true;
            } else {
                commandWithoutOperands(ctx, cmd);
            }
            break;
        }
        case REC_COMMAND2: {
            uint8_t cmd = 0, a = 0, b = 0;
            ok = c.read(cmd) && c.read(a) && c.read(b);
            if (ok) commandWithOperands(ctx, cmd, a, b);
            break;
        }
        case REC_ILLUSTRATION: {
            uint16_t len = 0;
            ok = c.read(len) && c.has(len);
            if (!ok) break;
            if (!ctx.items.empty()) {
                c.pos = ctx.pos;
            } else {
                ctx.illustration = ctx.pos;
                c.pos += len;
            }
            done = true;
            break;
        }
        default: break;  // a record without contents
        }
        if (!ok) {
            // A record cut short by the end of the text: stop reading there.
            c.pos = ctx.docSize;
            ctx.pos = ctx.docSize;
            break;
        }
        if (done) {
            ctx.pos = c.pos;
            break;
        }
    }
    finishLine(ctx);
    return true;
}

bool layoutPage(LayoutContext& ctx, Page& s, Page& next) {
    ctx.centre = false;
    ctx.illustration = NO_ILLUSTRATION;
    restorePageState(ctx, s);
    s.shift = 0;
    next = Page();
    if (atEnd(ctx)) return false;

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
            const bool more = readLine(ctx, &kind);
            ctx.collecting = true;
            if (!more) break;
            if (ctx.illustration != NO_ILLUSTRATION && showIllustrations) {
                illustrationRead = true;
                break;
            }
            ctx.illustration = NO_ILLUSTRATION;
            if (kind != BREAK_NONE) {
                const bool empty = x == ctx.firstX;
                if (!twoPages || kind == BREAK_PAGE) {
                    if (empty) continue;
                    break;
                }
                if (kind == BREAK_SPREAD) {
                    if (i & 1) break;
                    if (i == 0 && empty) continue;
                    next.flags |= PAGE_BLANK;
                    break;
                }
                if (!(i & 1)) break;  // BREAK_LEAF
                next.flags |= PAGE_BLANK;
                break;
            }
            int32_t nextX = 0;
            skip = placeLine(ctx, x, skip, 0, &nextX);
            headingFixPages(ctx);
            x = nextX;
            firstLine = false;
            clearLine(ctx);
            if (x < 0) break;
        }
    }

    if (ctx.centre && skip == 0) s.shift = (ctx.pitch + x) / 2;
    if (showIllustrations && illustrationRead && x != ctx.firstX) ctx.pos = ctx.illustration;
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
