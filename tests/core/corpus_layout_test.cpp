// Real books: each lays out in one- and two-page mode with the invariants of
// the page list, the same twice, and its pages draw. Lean for small CI
// machines: every page is drawn for small books, a sample for large ones.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "tests/core/core_test_util.h"
#include "tests/core/real_fonts.h"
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

class CorpusBook : public ::testing::TestWithParam<std::string> { };

TEST_P(CorpusBook, LaysOutAndDraws)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no corpus at " << corpusDir();
    const std::string path = corpusDir() + "/" + GetParam();
    LoadedDocument doc;
    ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK);
    RealFonts &fonts = realFonts();
    ASSERT_NE(fonts.style.fontMain, nullptr);

    for (uint8_t pages : {1, 2}) {
        SCOPED_TRACE(pages == 1 ? "one page" : "two pages");
        PageList list;
        LayoutContext ctx;
        fonts.prepare(ctx, doc.text.data.get(), doc.text.size, list.widthCache, pages);
        layoutDocumentWith(&list, ctx, LayoutProgress());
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

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusBook, ::testing::ValuesIn(books()), [](const auto &info) {
    std::string n = info.param.empty() ? "absent" : info.param.substr(0, info.param.size() - 4);
    for (char &c : n)
        if (!isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
});

} // namespace
