// The real yomite on Xvfb: the headings list opened by its key shows the
// current heading selected, and Return on the fifth heading shows that
// heading's page as yomite-render draws it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "tests/ui/reader_run.h"
#include "tests/ui/render_run.h"

namespace {

using e2e::Reader;
using e2e::renderTool;
using e2e::server;
using e2e::showsPage;
using e2e::TempHome;

// Seven chapters, each a large heading and 20 lines, so each on its own page.
std::string book(const TempHome &home)
{
    std::string text;
    for (int c = 1; c <= 7; c++) {
        text += "［＃大見出し］第" + std::to_string(c) + "章［＃大見出し終わり］\n";
        for (int i = 0; i < 20; i++)
            text += "吾輩は猫である。名前はまだ無い。\n";
    }
    const std::string path = home.dir + "/books/chapters.txt";
    e2e::writeFile(path, text);
    return path;
}

TEST(HeadingsRun, ReturnOnTheFifthHeadingShowsItsPage)
{
    NEED_XVFB();
    TempHome home;
    // A fixed page, not one fitted to the window, so the window's pages are
    // the ones yomite-render draws with the same style.
    e2e::writeFile(home.config("styles.conf"), "[styles]\nver=1\nnum=1\n[0]\nname=default\nfit=0\n");
    const std::string path = book(home);
    // The page of each heading, from the headings yomite-render lists.
    std::istringstream info(renderTool(home.dir, "--info '" + path + "'"));
    std::string line;
    std::vector<int> pages;
    std::getline(info, line); // page count
    while (std::getline(info, line)) {
        int level = 0, page = 0;
        if (std::sscanf(line.c_str(), "%d %d", &level, &page) == 2)
            pages.push_back(page);
    }
    ASSERT_EQ(pages.size(), 7u);
    ASSERT_GT(pages[4], 1);
    const e2e::Image fifth = e2e::renderedPage(home.dir, path, pages[4]);
    ASSERT_GT(fifth.w, 0);

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({path}));
    XWin w = r.waitTitle("chapters.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.focus(w);
    // C opens the list on the first page with the first row selected; four
    // rows down is the fifth heading.
    r.tap(XK_c);
    XWin dlg = r.waitTitle("見出し");
    ASSERT_NE(dlg, 0u) << r.stderrText();
    r.focus(dlg);
    for (int i = 0; i < 4; i++)
        r.tap(XK_Down);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "見出し"; }) == 0; }));
    EXPECT_TRUE(showsPage(r, w, fifth)) << "page " << pages[4];

    // Opened again, the list has the current (fifth) heading selected: one
    // row up and Return shows the fourth heading's page.
    const e2e::Image fourth = e2e::renderedPage(home.dir, path, pages[3]);
    r.focus(w);
    r.tap(XK_c);
    dlg = r.waitTitle("見出し");
    ASSERT_NE(dlg, 0u);
    r.focus(dlg);
    r.tap(XK_Up);
    r.tap(XK_Return);
    EXPECT_TRUE(showsPage(r, w, fourth)) << "page " << pages[3];
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
}

} // namespace
