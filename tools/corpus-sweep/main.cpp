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
#include "toolkit/base/str.h"
#include "toolkit/graphics/font.h"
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

struct Session {
    FontSystem *fonts = nullptr;
    Style *style = nullptr;
    PageList *pages = nullptr;
    ~Session()
    {
        if (readerState) {
            font_free(readerState->kentenFont);
            readerState->kentenFont = nullptr;
        }
        freePageList(pages);
        delete style;
        freeReaderState();
        font_system_free(fonts);
    }
};

// Lays the open document out with pagesPerView and draws from every page.
bool sweepMode(Session &s, int pagesPerView, const char *name)
{
    s.style->pages = static_cast<uint8_t>(pagesPerView);
    layoutDocument(s.pages, LayoutProgress());
    if (s.pages->pageCount < 1) {
        std::printf("%s: %d-page mode: no pages\n", name, pagesPerView);
        return false;
    }
    int w = 0, h = 0;
    stylePageSize(s.style, &w, &h);
    PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    if (!pb)
        return false;
    for (int32_t i = 0; i < s.pages->pageCount; i++) {
        pixbuf_fill_box(pb, 0, 0, w, h, pixbuf_rgb_to_pixel(pb, s.style->colbkgnd));
        drawPageOrSpread(s.pages, pb, pageAtIndex(s.pages, i));
    }
    pixbuf_free(pb);
    std::printf("%s: %d-page mode: %d pages drawn\n", name, pagesPerView, s.pages->pageCount);
    return true;
}

int sweep(int argc, char **argv)
{
    Session s;
    s.fonts = font_system_new();
    if (!s.fonts || !createReaderState()) {
        std::fprintf(stderr, "yomite-corpus-sweep: failed initialize\n");
        return 1;
    }
    ReaderState *rs = readerState;
    s.style = new Style();
    styleInitDefault(s.style, "default");
    rs->style = s.style;
    s.pages = createPageList();
    rs->pageList = s.pages;
    rs->viewFlags = VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO;
    rs->kentenFont = font_open_file(s.fonts, (dataDirectory() + "/kenten.otf").c_str(), 0);
    StyleFontEnv env;
    env.readerFonts = s.fonts;
    env.emphasisFont = rs->kentenFont;
    styleCreateFonts(s.style, &env);

    int failures = 0;
    for (int i = 1; i < argc; i++) {
        LoadedDocument doc;
        const LoadResult rc = loadDocument(argv[i], ENCODING_AUTO, &doc);
        if (rc != LOAD_OK) {
            std::printf("%s: %s\n", argv[i], loadFailureText(rc));
            failures++;
            continue;
        }
        rs->document = std::move(doc.text.data);
        rs->documentSize = static_cast<int64_t>(doc.text.size);
        rs->encoding = doc.encoding;
        rs->fromZip = doc.fromZip;
        str_set(&rs->filePath, argv[i]);
        for (int mode : {1, 2})
            if (!sweepMode(s, mode, argv[i]))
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
