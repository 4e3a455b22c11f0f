// yomite-render: draws a page or spread of a document into a PNG file, or
// prints its page count and headings, with the reader's own layout and page
// drawing and no display.
//
//   yomite-render [--style NAME] [--styles FILE] [--encoding ENC] [--page N]
//                 [--spread] [--find TEXT] [--info | --columns] FILE [OUT.png]
//   yomite-render --help | --version
//
// With --find the page shown is the one of the first match of TEXT, drawn
// with the match highlighted.
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/layout_context.h"
#include "reader/core/layout_reader.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_list.h"
#include "reader/core/page_text.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"
#include "toolkit/base/config_home.h"
#include "toolkit/base/str.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_draw.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/png_write.h"
#include "tools/yomite-render/columns.h"
#include "yomite_version.h"

namespace {

// The strings point into argv or at literals, so nothing here is owned. The page counts from 1, as
// typed.
struct Options {
    const char *style = "default";
    const char *styles = nullptr;
    int encoding = ENCODING_AUTO;
    long page = 1;
    bool spread = false;
    bool info = false;
    bool columns = false;
    const char *find = nullptr;
    const char *file = nullptr;
    const char *out = nullptr;
};

const char USAGE_TEXT[] =
    "usage: yomite-render [--style NAME] [--styles FILE] [--encoding ENC] [--page N] [--spread] [--find TEXT] FILE "
    "OUT.png\n"
    "       yomite-render [--style NAME] [--styles FILE] [--encoding ENC] [--spread] --info FILE\n"
    "       yomite-render [--style NAME] [--styles FILE] [--encoding ENC] --columns FILE\n"
    "       yomite-render --help | --version\n";

int usage()
{
    std::fputs(USAGE_TEXT, stderr);
    return 1;
}

// "--help" and "--version" anywhere answer at once on standard output.
bool answerInfoOption(int argc, char **argv, int *status)
{
    // The first of the two options found decides the output, and status is set only when true is
    // returned.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0)
            std::fputs(USAGE_TEXT, stdout);
        else if (std::strcmp(argv[i], "--version") == 0)
            std::printf("yomite-render %s\n", YOMITE_VERSION);
        else
            continue;
        *status = std::fflush(stdout) == 0 ? 0 : 1;
        return true;
    }
    return false;
}

// Returns the exit status, so that main can report and leave in one statement.
int fail(const std::string &message)
{
    std::fprintf(stderr, "yomite-render: %s\n", message.c_str());
    return 1;
}

// Fills o from the arguments, or returns false with a message in error. The message "usage" is a
// marker: main then prints the usage text instead of it.
bool parseOptions(int argc, char **argv, Options *o, std::string *error)
{
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        // Steps i on to the option's value, so that the loop does not take the value for an
        // argument of its own; a search text may therefore begin with "--".
        auto value = [&](const char **v) {
            if (i + 1 >= argc) {
                *error = std::string("missing value after ") + a;
                return false;
            }
            *v = argv[++i];
            return true;
        };
        const char *v = nullptr;
        if (std::strcmp(a, "--style") == 0) {
            if (!value(&o->style))
                return false;
        } else if (std::strcmp(a, "--styles") == 0) {
            if (!value(&o->styles))
                return false;
        } else if (std::strcmp(a, "--encoding") == 0) {
            if (!value(&v))
                return false;
            // "auto" is matched here, ahead of the display names; a result below ENCODING_AUTO
            // marks an unknown name.
            o->encoding = std::strcmp(v, "auto") == 0 ? ENCODING_AUTO : encodingFromDisplayName(v);
            if (o->encoding < ENCODING_AUTO) {
                *error = std::string("unknown encoding \"") + v + "\"";
                return false;
            }
        } else if (std::strcmp(a, "--page") == 0) {
            if (!value(&v))
                return false;
            char *end = nullptr;
            o->page = std::strtol(v, &end, 10);
            // Refuses an empty value and trailing characters: "12x" leaves end at "x". The range
            // is checked in main, once the layout has given the page count.
            if (!*v || *end) {
                *error = std::string("page number expected, not \"") + v + "\"";
                return false;
            }
        } else if (std::strcmp(a, "--find") == 0) {
            if (!value(&o->find))
                return false;
        } else if (std::strcmp(a, "--spread") == 0) {
            o->spread = true;
        } else if (std::strcmp(a, "--info") == 0) {
            o->info = true;
        } else if (std::strcmp(a, "--columns") == 0) {
            o->columns = true;
        } else if (a[0] == '-' && a[1] == '-') {
            *error = std::string("unknown option ") + a;
            return false;
        } else if (!o->file) {
            // Whatever does not start with "--" arrives here, "-x" included; the first such
            // argument is the document, the second the output file.
            o->file = a;
        } else if (!o->out) {
            o->out = a;
        } else {
            *error = std::string("unexpected argument ") + a;
            return false;
        }
    }
    // --info and --columns print to standard output, so only drawing a page needs OUT.png.
    if (!o->file || (!o->info && !o->columns && !o->out)) {
        *error = "usage";
        return false;
    }
    return true;
}

// "a/b" gives "a", "/b" gives "/" and "b" gives ".".
std::string directoryOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The data directory "../share/yomite" beside the program's directory.
std::string dataDirectory()
{
    char buf[PATH_MAX];
    // readlink adds no terminating null, so one byte is held back for the one written below.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "";
    buf[n] = 0;
    return directoryOf(buf) + "/../share/yomite";
}

// Loads the named style from a styles file of any name: the style module
// reads "styles.conf" in a directory, so a file of another name is reached
// through a link in a temporary one.
void loadStyle(Style *style, const Options &o)
{
    // link stays empty unless a temporary link is made. The cleanup goes by it, so a directory
    // named by the user is never removed.
    std::string dir, link;
    if (o.styles) {
        const std::string file = o.styles;
        const size_t slash = file.rfind('/');
        const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
        if (base == STYLES_FILE) {
            dir = directoryOf(file);
        } else {
            char tmpl[] = "/tmp/yomite-render-XXXXXX";
            if (mkdtemp(tmpl)) {
                dir = tmpl;
                // The link lies in another directory, against which a relative target would be
                // resolved, so it needs the absolute path.
                char *real = realpath(o.styles, nullptr);
                link = dir + "/" + STYLES_FILE;
                if (!real || symlink(real, link.c_str()) != 0)
                    link.clear();
                std::free(real);
            }
        }
    } else {
        dir = config_dir_resolve(".config/yomite", false);
    }
    // A missing "default" passes without the warning, as it is the style the other names fall back
    // to.
    if (!styleLoad(style, dir.c_str(), o.style) && std::strcmp(o.style, "default") != 0)
        std::fprintf(stderr, "[Warning] style \"%s\" not found; the default style is used\n", o.style);
    // The link must go before its directory, since rmdir removes only an empty one.
    if (!link.empty())
        unlink(link.c_str());
    if (o.styles && !link.empty())
        rmdir(dir.c_str());
}

// The session's style and page list under short names. The page image goes
// before the session; fontconfig keeps its configuration until it is
// finalised, after the fonts.
struct Resources {
    // style and pages point at what the session holds and are good only while it lives; pixbuf
    // belongs to this struct.
    std::unique_ptr<ReaderSession> session;
    Style *style = nullptr;
    PageList *pages = nullptr;
    PixBuf *pixbuf = nullptr;
    // The session is reset by hand because members are destroyed only after this body has run,
    // which would put FcFini ahead of the session's end.
    ~Resources()
    {
        pixbuf_free(pixbuf);
        session.reset();
        FcFini();
    }
};

// Covers the whole w × h area: with the flat colour when the style has no image, otherwise with
// the image, tiled or scaled by the style's flag.
void fillBackground(PixBuf *pb, const Style *style, int w, int h)
{
    if (!style->bkgndImage) {
        pixbuf_fill_box(pb, 0, 0, w, h, pixbuf_rgb_to_pixel(pb, style->colbkgnd));
    } else if (style->flags & STYLE_TILE_BACKGROUND) {
        pixbuf_tile_image(pb, 0, 0, w, h, style->bkgndImage);
    } else {
        pixbuf_draw_image_scaled(pb, 0, 0, w, h, style->bkgndImage, 5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    int status = 0;
    if (answerInfoOption(argc, argv, &status))
        return status;
    Options o;
    std::string error;
    if (!parseOptions(argc, argv, &o, &error))
        return error == "usage" ? usage() : fail(error);

    // Declared ahead of the document and the layout context, so it is destroyed after them. Each
    // early return below releases the session through its destructor.
    Resources r;
    const std::string kenten = dataDirectory() + "/kenten.otf";
    r.session = std::make_unique<ReaderSession>(kenten.c_str());
    if (!r.session->ok())
        return fail("failed initialize");
    ReaderState *rs = r.session->state();
    r.style = rs->style;
    r.pages = rs->pageList;
    rs->viewFlags = VIEW_PAGE_TOOLBAR | VIEW_PAGE_INFO;

    LoadedDocument doc;
    const LoadResult rc = loadDocument(o.file, o.encoding, &doc);
    if (rc != LOAD_OK)
        return fail(std::string(o.file) + ": " + loadFailureText(rc));

    loadStyle(r.style, o);
    // Set after loadStyle so that the option has the last word over the loaded style; without
    // --spread the style's own value stands.
    if (o.spread)
        r.style->pages = 2;
    styleCreateFonts(r.style, r.session->fontEnv());
    // A layout without glyphs has no page count worth reporting.
    if (!styleHasJapaneseFont(r.style))
        return fail(STYLE_NO_FONT_ERROR);
    styleLoadBackground(r.style);
    // doc is moved from here on; the text is read through rs->document below.
    r.session->setDocument(std::move(doc), o.file);

    layoutDocument(r.pages, LayoutProgress());

    // Tested before --columns, so --info wins when both are given.
    if (o.info) {
        std::printf("pages %d\n", r.pages->pageCount);
        // Heading pages count from 0 inside and are printed from 1, the way --page counts.
        for (const Heading &h : r.pages->headings)
            std::printf("%d %d %s\n", h.level, h.page + 1, h.text.c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (o.columns)
        return printColumns(r.pages, stdout) ? 0 : fail("cannot write the columns");
    // Stays empty without --find, which makes the number of highlighted matches passed to the
    // drawing 0.
    TextSpan match;
    Page *page = nullptr;
    if (o.find) {
        TextQuery query;
        if (!textQueryInit(&query, o.find, std::strlen(o.find)))
            return fail("nothing to find");
        // The search starts at offset 0, so it finds the first match in the document, whatever
        // --page says.
        if (!textFindNext(rs->document.get(), static_cast<size_t>(rs->documentSize), query, 0, &match))
            return fail(std::string("\"") + o.find + "\" not found");
        LayoutContext ctx;
        readerLayoutContext(ctx, r.pages);
        // The match is a place in the text, not on a page: the layout context serves to find the
        // page that holds match.start, and its index then gives the page to draw.
        page = pageAtIndex(r.pages, pageIndexOf(pageWithText(ctx, r.pages, match.start)));
    } else {
        // Checked before the cast to int32_t, so that a huge number is refused and not cut down to
        // some valid page. strtol caps an overflowing number at the limits of long, which this
        // refuses as well.
        if (o.page < 1 || o.page > r.pages->pageCount)
            return fail("page " + std::to_string(o.page) + " out of range (the document has " +
                        std::to_string(r.pages->pageCount) + " pages)");
        page = pageAtIndex(r.pages, static_cast<int32_t>(o.page - 1));
    }

    int w = 0, h = 0;
    stylePageSize(r.style, &w, &h);
    r.pixbuf = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
    if (!r.pixbuf)
        return fail("cannot create a page image");
    // The background comes first because the page is drawn over it into the same image.
    fillBackground(r.pixbuf, r.style, w, h);
    drawPageOrSpreadHighlighted(r.pages, r.pixbuf, page, &match, match.empty() ? 0 : 1);
    if (pixbuf_write_png(r.pixbuf, o.out) != 0)
        return fail(std::string("cannot write ") + o.out);
    return 0;
}
