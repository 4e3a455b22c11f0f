// The reader state of the layout fuzz programs: the default style with its
// fonts, opened once per process and released at exit, and one pass that
// lays the state's document out and draws pages of it. The shape byte
// picks the page shape: bit 0 two pages per view, bits 1-3 characters per
// line, bits 4-6 lines per page, bit 7 straight lines and print forms. The
// fonts are small and documents are cut to LAYOUT_FUZZ_MAX_INPUT bytes, so
// that a run takes milliseconds and the fuzzer makes hundreds a second.
#pragma once

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/base/str.h"
#include "toolkit/graphics/pixbuf.h"

namespace fuzz {

// Longer inputs hold nothing a short one cannot: the layout works a page at
// a time, and the page shapes are small.
constexpr size_t LAYOUT_FUZZ_MAX_INPUT = 512;

// The staged data files beside the fuzz programs.
inline std::string kentenPath()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = 0;
    std::string path = buf;
    return path.substr(0, path.rfind('/')) + "/stage/share/yomite/kenten.otf";
}

inline ReaderSession *&readerSession()
{
    static ReaderSession *session = nullptr;
    return session;
}

// Releases everything at exit so that the leak checker sees only the inputs'
// leaks.
inline void tearDownReader()
{
    delete readerSession();
    readerSession() = nullptr;
    FcFini();
}

inline ReaderState *setUpReader()
{
    ReaderSession *session = readerSession() = new ReaderSession(kentenPath().c_str());
    if (!session->ok())
        std::abort();
    ReaderState *rs = session->state();
    styleInitDefault(rs->style, "default");
    rs->viewFlags = VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO;
    // Small monochrome fonts and small margins make small pages: drawing
    // costs by the pixel, and the fuzzer learns from the number of runs, not
    // from their size.
    rs->style->fontmain = rs->style->fontbold = "size=-8;rendering=0;";
    rs->style->fontruby = "size=-4;rendering=0;";
    rs->style->fontinfo = "size=-6;rendering=0;";
    rs->style->mgleft = rs->style->mgright = rs->style->mgtop = rs->style->mgbottom = 3;
    rs->style->pagespace = 3;
    styleCreateFonts(rs->style, session->fontEnv());
    if (!rs->style->fontMain)
        std::abort();
    // A document's illustrations are looked for beside it: nothing there.
    str_set(&rs->filePath, (scratchDir() + "/book.txt").c_str());
    std::atexit(tearDownReader);
    return rs;
}

// Lays out the document the state holds and draws the first two pages, the
// last one and some found by line and by moving; then drops the document.
inline void layOutAndDraw(ReaderState *rs, uint8_t shape)
{
    Style *style = rs->style;
    style->pages = (shape & 1) ? 2 : 1;
    style->chars = 2 + ((shape >> 1) & 7) * 3;
    style->lines = 1 + ((shape >> 4) & 7);
    style->flags = STYLE_HANGING | STYLE_ILLUSTRATIONS;
    if (shape & 0x80)
        style->flags |= STYLE_STRAIGHT_LINES | STYLE_PRINT_FORMS;

    PageList *list = rs->pageList;
    layoutDocument(list, LayoutProgress());
    int w = 0, h = 0;
    stylePageSize(style, &w, &h);
    PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    if (!pb)
        std::abort();
    if (list->pageCount < 1) {
        // An empty document (one that starts with U+0000, say) has no pages
        // and draws nothing.
        if (list->pageCount != 0 || pageAtIndex(list, 0) || firstPage(list) || lastPage(list))
            std::abort();
        drawPageOrSpread(list, pb, nullptr);
    }
    // Pages are drawn by the same walk that laid them out: a few of them,
    // reached in each way, are as good as all, and a page reached twice
    // (most are, in a short document) is drawn once.
    Page *reached[] = {pageAtIndex(list, 0), pageAtIndex(list, 1), lastPage(list), movePages(list, firstPage(list), 3),
                       pageAtLine(list, 2, false)};
    for (size_t i = 0; i < std::size(reached); i++)
        if (reached[i] && std::find(reached, reached + i, reached[i]) == reached + i)
            drawPageOrSpread(list, pb, reached[i]);
    pixbuf_free(pb);
    rs->document.reset();
    rs->documentSize = 0;
}

} // namespace fuzz
