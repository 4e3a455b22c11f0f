// yomite-corpus-sweep: opens each book, lays it out in one- and two-page mode
// under the default style and draws every page and every spread, with no
// display. Meant for the sanitizer build (tools/corpus-sweep.sh); prints one
// line per book and mode and exits non-zero when a book cannot be opened.
//
//   yomite-corpus-sweep FILE...
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

// The data directory "../share/yomite" beside the program's directory.
std::string dataDirectory()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = 0;
    std::string path = buf;
    return path.substr(0, path.rfind('/')) + "/../share/yomite";
}

// Lays the open document out with pagesPerView and draws from every page.
bool sweepMode(ReaderState *rs, int pagesPerView, const char *name)
{
    Style *style = rs->style;
    PageList *pages = rs->pageList;
    style->pages = static_cast<uint8_t>(pagesPerView);
    layoutDocument(pages, LayoutProgress());
    if (pages->pageCount < 1) {
        std::printf("%s: %d-page mode: no pages\n", name, pagesPerView);
        return false;
    }
    int w = 0, h = 0;
    stylePageSize(style, &w, &h);
    PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    if (!pb)
        return false;
    for (int32_t i = 0; i < pages->pageCount; i++) {
        pixbuf_fill_box(pb, 0, 0, w, h, pixbuf_rgb_to_pixel(pb, style->colbkgnd));
        drawPageOrSpread(pages, pb, pageAtIndex(pages, i));
    }
    pixbuf_free(pb);
    std::printf("%s: %d-page mode: %d pages drawn\n", name, pagesPerView, pages->pageCount);
    return true;
}

int sweep(int argc, char **argv)
{
    ReaderSession session((dataDirectory() + "/kenten.otf").c_str());
    if (!session.ok()) {
        std::fprintf(stderr, "yomite-corpus-sweep: failed initialize\n");
        return 1;
    }
    ReaderState *rs = session.state();
    styleInitDefault(rs->style, "default");
    rs->viewFlags = VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO;
    styleCreateFonts(rs->style, session.fontEnv());

    int failures = 0;
    for (int i = 1; i < argc; i++) {
        LoadedDocument doc;
        const LoadResult rc = loadDocument(argv[i], ENCODING_AUTO, &doc);
        if (rc != LOAD_OK) {
            std::printf("%s: %s\n", argv[i], loadFailureText(rc));
            failures++;
            continue;
        }
        session.setDocument(std::move(doc), argv[i]);
        for (int mode : {1, 2})
            if (!sweepMode(rs, mode, argv[i]))
                failures++;
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: yomite-corpus-sweep FILE...\n");
        return 2;
    }
    int rc = sweep(argc, argv);
    FcFini(); // fontconfig keeps its configuration until then
    return rc;
}
