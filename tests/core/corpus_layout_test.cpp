// Real books: each lays out in one- and two-page mode with the invariants of
// the page list, the same twice, and its pages draw. Lean for small CI
// machines: every page is drawn for small books, a sample for large ones.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/line_break.h"
#include "reader/core/page_columns.h"
#include "reader/core/page_draw.h"
#include "tests/core/core_test_util.h"
#include "tests/core/real_fonts.h"
#include "toolkit/base/unicode.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

using coretest::corpusDir;

std::vector<std::string> books()
{
    std::vector<std::string> names;
    if (DIR *d = opendir(corpusDir().c_str())) {
        while (dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0)
                names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    if (names.empty())
        names.push_back(""); // one case that reports the skip
    return names;
}

// Books up to this size have every page drawn.
constexpr size_t DRAW_ALL_BELOW = 20000;
constexpr size_t SAMPLE_STEP = 40;

// Lays the document out with the real fonts, pages per view as given.
void layOutWithRealFonts(const LoadedDocument &doc, uint8_t pages, PageList &list)
{
    LayoutContext ctx;
    realFonts().prepare(ctx, doc.text.data.get(), doc.text.size, list.widthCache, pages);
    layoutDocumentWith(&list, ctx, LayoutProgress());
}

// The book of the case, opened; the case skips without the corpus.
class CorpusBook : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        if (GetParam().empty())
            GTEST_SKIP() << "no corpus at " << corpusDir();
        const std::string path = corpusDir() + "/" + GetParam();
        ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK);
        ASSERT_NE(realFonts().style.fontMain, nullptr);
    }
    LoadedDocument doc;
};

TEST_P(CorpusBook, LaysOutAndDraws)
{
    RealFonts &fonts = realFonts();

    for (uint8_t pages : {1, 2}) {
        SCOPED_TRACE(pages == 1 ? "one page" : "two pages");
        PageList list;
        layOutWithRealFonts(doc, pages, list);
        ASSERT_GT(list.pageCount, 0);
        ASSERT_EQ(list.pageCount, static_cast<int32_t>(list.pages.size()));
        for (size_t i = 0; i < list.pages.size(); i++) {
            ASSERT_EQ(list.pages[i].index, static_cast<int32_t>(i));
            if (i > 0) {
                ASSERT_GE(list.pages[i].line, list.pages[i - 1].line) << "page " << i;
            }
            ASSERT_LT(list.pages[i].start, doc.text.size);
        }
        for (const Heading &h : list.headings) {
            ASSERT_GE(h.page, 0);
            ASSERT_LT(h.page, list.pageCount);
        }
        if (pages == 1) {
            PageList again;
            LayoutContext ctx2;
            fonts.prepare(ctx2, doc.text.data.get(), doc.text.size, again.widthCache, pages);
            layoutDocumentWith(&again, ctx2, LayoutProgress());
            EXPECT_EQ(again.pages, list.pages);
            EXPECT_EQ(again.headings, list.headings);
        }

        int w = 0, h = 0;
        stylePageSize(&fonts.style, &w, &h);
        PixBuf *pb = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        ASSERT_NE(pb, nullptr);
        const size_t step = (doc.text.size < DRAW_ALL_BELOW ? 1 : SAMPLE_STEP) * pages;
        std::vector<size_t> shown;
        for (size_t i = 0; i < list.pages.size(); i += step)
            shown.push_back(i);
        shown.push_back(list.pages.size() - 1);
        for (size_t i : shown) {
            LayoutContext draw;
            fonts.prepare(draw, doc.text.data.get(), doc.text.size, list.widthCache, pages);
            draw.target = pb;
            drawPageOrSpreadWith(draw, &list, pageAtIndex(&list, static_cast<int32_t>(i)));
        }
        pixbuf_free(pb);
    }
}

void collectColumn(void *user, const PageColumn &column)
{
    static_cast<std::vector<PageColumn> *>(user)->push_back(column);
}

uint32_t firstCodePoint(const std::string &utf8)
{
    uint32_t cp = 0;
    const char *next = nullptr;
    return utf8_decode(utf8.data(), static_cast<int64_t>(utf8.size()), &cp, &next) >= 0 ? cp : 0;
}

// The columns the layout gives each book (what yomite-render --columns
// prints) keep the line adjustment's promises: flush feet, no prohibited
// character at the head of a continued column, readings kept whole.
TEST_P(CorpusBook, ColumnsKeepTheLineRules)
{
    RealFonts &fonts = realFonts();
    PageList list;
    LayoutContext ctx;
    fonts.prepare(ctx, doc.text.data.get(), doc.text.size, list.widthCache, 1);
    layoutDocumentWith(&list, ctx, LayoutProgress());
    std::vector<PageColumn> columns;
    layoutColumns(ctx, list, collectColumn, &columns);
    ASSERT_FALSE(columns.empty());

    struct RubySpan {
        int32_t columns = 0;
        int32_t length = 0;  // of the base, over all its columns
        int32_t longest = 0; // longest column it is in
    };
    std::map<int32_t, RubySpan> rubies;
    int32_t shortColumns = 0, badHeads = 0;
    for (size_t i = 0; i < columns.size(); i++) {
        const PageColumn &c = columns[i];
        if (c.wrap && c.cells.size() > 1 && c.end != c.length && ++shortColumns <= 3)
            ADD_FAILURE() << "short column, page " << c.page << " col " << c.col << " end " << c.end;
        if (i > 0 && columns[i - 1].wrap && !c.cells.empty() &&
            cannotStartLine(ctx, firstCodePoint(c.cells.front().text)) && ++badHeads <= 3)
            ADD_FAILURE() << "column headed by " << c.cells.front().text << ", page " << c.page << " col " << c.col;
        for (const ColumnRuby &r : c.rubies) {
            RubySpan &span = rubies[r.id];
            span.columns++;
            for (int32_t k = r.first; k <= r.last; k++)
                span.length += c.cells[static_cast<size_t>(k)].advance;
            span.longest = std::max(span.longest, c.length);
        }
    }
    EXPECT_EQ(shortColumns, 0);
    EXPECT_EQ(badHeads, 0);
    int32_t split = 0;
    for (const auto &[id, span] : rubies)
        if (span.columns > 1 && span.length <= span.longest && ++split <= 3)
            ADD_FAILURE() << "ruby " << id << " split over " << span.columns << " columns";
    EXPECT_EQ(split, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusBook, ::testing::ValuesIn(books()), [](const auto &info) {
    std::string n = info.param.empty() ? "absent" : info.param.substr(0, info.param.size() - 4);
    for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
});

// A book whose body is one source line (its lines joined): a page drawn
// through the list's kept line shows what composing and placing the whole
// line for that page alone shows, at its start, middle and end, with the
// ruby, emphasis marks and tate-chu-yoko of the book.
TEST(CorpusLongLine, PagesDrawLikeTheWholeLine)
{
    const std::string source = coretest::readFile(corpusDir() + "/000740-49078_ruby_39540.txt");
    if (source.empty())
        GTEST_SKIP() << "no corpus at " << corpusDir();
    // The title lines stay, the rest becomes one line.
    std::string joined;
    size_t pos = 0;
    for (int line = 0; pos < source.size(); line++) {
        size_t end = source.find("\r\n", pos);
        if (end == std::string::npos)
            end = source.size();
        joined.append(source, pos, end - pos);
        if (line < 2)
            joined += "\r\n";
        pos = end + 2;
    }
    const std::string path = ::testing::TempDir() + "/long-line-" + std::to_string(getpid()) + ".txt";
    coretest::writeFile(path, joined + "\r\n");
    LoadedDocument doc;
    ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK);
    std::remove(path.c_str());

    RealFonts &fonts = realFonts();
    for (uint8_t pages : {1, 2}) {
        SCOPED_TRACE(pages == 1 ? "one page" : "two pages");
        PageList list;
        layOutWithRealFonts(doc, pages, list);
        const size_t n = list.pages.size();
        ASSERT_GT(n, 100u);
        int w = 0, h = 0;
        stylePageSize(&fonts.style, &w, &h);
        PixBuf *kept = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        PixBuf *fresh = pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0);
        auto pixels = [&](PixBuf *pb) {
            return std::string(reinterpret_cast<const char *>(pb->pixels),
                               static_cast<size_t>(pb->bytes_per_line) * pb->height);
        };
        // Three views from the start, the middle and the end on, one of
        // them drawn twice, and a jump back.
        std::vector<size_t> order;
        for (size_t from : {size_t {3}, n / 2, n - 3 * pages})
            for (size_t k = 0; k < 3; k++)
                order.push_back(std::min(from + k * pages, n - 1) / pages * pages);
        order.push_back(order.back());
        order.push_back(n / 2 / pages * pages);
        for (size_t i : order) {
            ASSERT_GT(list.pages[i].skip + (i + 1 < n ? list.pages[i + 1].skip : 1), 0) << i;
            pixbuf_fill_box(kept, 0, 0, w, h, pixbuf_rgb_to_pixel(kept, 0xFFFFFF));
            pixbuf_fill_box(fresh, 0, 0, w, h, pixbuf_rgb_to_pixel(fresh, 0xFFFFFF));
            LayoutContext draw;
            fonts.prepare(draw, doc.text.data.get(), doc.text.size, list.widthCache, pages);
            draw.target = kept;
            drawPageOrSpreadWith(draw, &list, &list.pages[i]);
            // Drawn from a copy of the list without the kept line, each page
            // of the view on its own.
            PageList alone = list;
            alone.drawnLine.reset();
            for (size_t k = 0; k < pages && i + k < n; k++) {
                LayoutContext once;
                fonts.prepare(once, doc.text.data.get(), doc.text.size, list.widthCache, pages);
                once.target = fresh;
                once.pageCount = list.pageCount;
                once.textPixel = pixbuf_rgb_to_pixel(fresh, fonts.style.coltext);
                drawPage(once, alone.pages[i + k], pages == 1 ? PAGE_SINGLE : k == 0 ? PAGE_RIGHT : PAGE_LEFT);
            }
            EXPECT_TRUE(pixels(kept) == pixels(fresh)) << "view at page " << i;
        }
        pixbuf_free(kept);
        pixbuf_free(fresh);
    }
}

} // namespace
