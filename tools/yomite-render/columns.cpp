// Prints each column of the laid-out book as one line of JSON:
//   {"page":0,"col":0,"line":0,"wrap":true,"length":416,"end":416,"hang":false,
//    "cells":[[y,advance,"text"],...],"ruby":[[id,first,last,"text"],...]}
#include "tools/yomite-render/columns.h"

#include <string>

#include "reader/core/layout_context.h"
#include "reader/core/page_columns.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"

namespace {

void appendJsonString(std::string &out, const std::string &text)
{
    out += '"';
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes would be negative and fall into the control range
        // tested below.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '"';
}

// The line buffer is kept from column to column so that its storage is reused.
struct Printer {
    std::FILE *out = nullptr;
    std::string line;
};

// The callback printColumns hands to layoutColumns; user is its Printer. The result of the write
// is not looked at here: the stream keeps its error flag, which printColumns reads at the end.
void printColumn(void *user, const PageColumn &c)
{
    Printer &p = *static_cast<Printer *>(user);
    std::string &s = p.line;
    s = "{\"page\":" + std::to_string(c.page) + ",\"col\":" + std::to_string(c.col) +
        ",\"line\":" + std::to_string(c.line) + ",\"wrap\":" + (c.wrap ? "true" : "false") +
        ",\"length\":" + std::to_string(c.length) + ",\"end\":" + std::to_string(c.end) +
        ",\"hang\":" + (c.hang ? "true" : "false") + ",\"cells\":[";
    for (size_t i = 0; i < c.cells.size(); i++) {
        const ColumnCell &cell = c.cells[i];
        s += (i ? ",[" : "[") + std::to_string(cell.y) + "," + std::to_string(cell.advance) + ",";
        appendJsonString(s, cell.text);
        s += ']';
    }
    s += "],\"ruby\":[";
    for (size_t i = 0; i < c.rubies.size(); i++) {
        const ColumnRuby &r = c.rubies[i];
        s += (i ? ",[" : "[") + std::to_string(r.id) + "," + std::to_string(r.first) + "," + std::to_string(r.last) +
             ",";
        appendJsonString(s, r.text);
        s += ']';
    }
    s += "]}\n";
    std::fwrite(s.data(), 1, s.size(), p.out);
}

} // namespace

bool printColumns(PageList *list, std::FILE *out)
{
    ReaderState *rs = readerState;
    // False also stands for having nothing to lay out: no list, no style or an empty document.
    if (!list || !rs || !rs->style || !rs->document || rs->documentSize <= 0)
        return false;
    LayoutContext ctx;
    initLayoutContextFromStyle(ctx, rs->style, rs->kentenFont, pageGlyphOps());
    setLayoutText(ctx, rs->document.get(), static_cast<size_t>(rs->documentSize), list->widthCache);
    Printer printer;
    printer.out = out;
    layoutColumns(ctx, *list, printColumn, &printer);
    // The flush reports only on what was still buffered; ferror catches a write that failed in an
    // earlier column.
    return std::fflush(out) == 0 && !std::ferror(out);
}
