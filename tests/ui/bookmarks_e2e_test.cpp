// Bookmarks with the real yomite on Xvfb and a temporary HOME: global ones
// made in two books, on disk at once, surviving a SIGKILL, listed in the
// bookmark window after a restart and leading back to their pages; one of a
// file that is gone shows the failed-open message and stays until deleted,
// which rewrites the file. A local one with a comment saved to a file,
// cleared and loaded back.
#include <gtest/gtest.h>

#include <set>

#include "tests/ui/reader_run.h"

namespace {

using e2e::Image;
using e2e::Reader;
using e2e::TempHome;

const XvfbServer &server() { return xvfb_shared(true); }

// Where the bookmark window puts things at its default size: the tabs, the
// tool bar below them, the first row of the list below the tool bar.
constexpr int TAB_Y = 12;
constexpr int LOCAL_TAB_X = 100;
constexpr int TOOL_BAR_Y = 37;
constexpr int OPEN_BUTTON_X = 12;
constexpr int FIRST_ROW_Y = 62;
constexpr int DELETE_BUTTON_X = 68;
// Local tab buttons.
constexpr int COMMENT_BUTTON_X = 90;
constexpr int LOAD_BUTTON_X = 125;
constexpr int SAVE_BUTTON_X = 147;
constexpr int CLEAR_BUTTON_X = 171;

const char BOOKMARK_WINDOW_TITLE[] = "しおり一覧";

// The page view's part of the main window right of the bookmark window:
// without a window manager both windows sit at the top left corner. The
// first columns of a page are on its right, so this part tells pages apart.
constexpr int PAGE_LEFT = 310;
constexpr int PAGE_TOP = 30;

// Waits for the page to show text and to stay the same for a moment.
Image settledPage(Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    return r.settledImage(w, PAGE_LEFT, PAGE_TOP, std::max(1, width - PAGE_LEFT), std::max(1, height - 75));
}

// A bookmark by its key on the page (Ctrl+G global, Ctrl+L local); the
// message that it was added is answered.
void addBookmark(Reader &r, XWin main, KeySym key)
{
    r.focus(main);
    r.tap(key, {XK_Control_L});
    XWin msg = r.waitTitle("message");
    ASSERT_NE(msg, 0u) << r.stderrText();
    r.focus(msg);
    r.tap(XK_Return);
    ASSERT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "message"; }) == 0; }));
}

// Short lines only, so that every page starts with a line of its own and a
// bookmark's line names exactly its page.
std::string shortLineBook()
{
    std::string book;
    for (int i = 1; i <= 200; i++)
        book += "これは" + std::to_string(i) + "行目の文です。\n";
    return book;
}

// Turns count pages forward and gives the settled page.
Image turnPages(Reader &r, XWin main, int count)
{
    Image page = settledPage(r, main);
    r.focus(main);
    for (int i = 0; i < count; i++) {
        r.tap(XK_Left);
        EXPECT_TRUE(r.waitImage(main, PAGE_LEFT, PAGE_TOP, page, false));
        page = settledPage(r, main);
    }
    return page;
}

TEST(BookmarksRun, GlobalBookmarksSurviveAKillAndLeadBackToTheirPages)
{
    if (!server().ok())
        GTEST_SKIP() << "Xvfb cannot be started: " << server().error();
    TempHome home;
    const std::string book = shortLineBook();
    const std::string a = home.dir + "/books/a.txt", b = home.dir + "/books/b.txt";
    e2e::writeFile(a, book);
    e2e::writeFile(b, book);

    Image aPage, bPage;
    {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start({a}));
        XWin w = r.waitTitle("a.txt [UTF-8]");
        ASSERT_NE(w, 0u) << r.stderrText();
        aPage = turnPages(r, w, 2);
        addBookmark(r, w, XK_g);
        r.focus(w);                  // the message box is gone: its focus went back to the root
        r.tap(XK_n, {XK_Control_L}); // the next book of the folder
        ASSERT_NE(r.waitTitle("b.txt [UTF-8]"), 0u);
        bPage = turnPages(r, w, 1);
        ASSERT_NE(bPage, aPage);
        addBookmark(r, w, XK_g);

        // On disk before the program ends, then it dies without saving.
        const std::string saved = e2e::readFile(home.config("bkm_global.txt"));
        const size_t aSpace = saved.find(' '), newline = saved.find('\n');
        ASSERT_NE(newline, std::string::npos) << saved;
        EXPECT_EQ(saved.substr(aSpace, newline + 1 - aSpace), " " + a + "\n") << saved;
        EXPECT_GT(std::stoi(saved), 1) << "not the first page: " << saved;
        const std::string second = saved.substr(newline + 1);
        EXPECT_EQ(second.substr(second.find(' ')), " " + b + "\n") << saved;
        EXPECT_GT(std::stoi(second), 1) << "not the first page: " << saved;
        r.stop();
    }
    // A bookmark of a book that is gone, written by hand.
    const std::string made = e2e::readFile(home.config("bkm_global.txt"));
    e2e::writeFile(home.config("bkm_global.txt"), made + "1 " + home.dir + "/books/gone.txt\n");

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({}));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.focus(w);
    r.tap(XK_b);
    XWin list = r.waitTitle(BOOKMARK_WINDOW_TITLE);
    ASSERT_NE(list, 0u) << r.stderrText();
    int lw = 0, lh = 0;
    r.geometry(list, &lw, &lh);
    EXPECT_EQ(lw, 300);
    EXPECT_EQ(lh, 400);

    // A double click on the first row opens a.txt at its page.
    r.click(list, 100, FIRST_ROW_Y, 1);
    r.click(list, 100, FIRST_ROW_Y, 1);
    ASSERT_NE(r.waitTitle("a.txt [UTF-8]"), 0u) << r.stderrText();
    EXPECT_TRUE(r.waitImage(w, PAGE_LEFT, PAGE_TOP, aPage, true));

    // The second row through the tool bar's open button.
    r.click(list, 100, FIRST_ROW_Y, 1);
    r.focus(list);
    r.tap(XK_Down);
    r.click(list, OPEN_BUTTON_X, TOOL_BAR_Y, 1);
    ASSERT_NE(r.waitTitle("b.txt [UTF-8]"), 0u) << r.stderrText();
    EXPECT_TRUE(r.waitImage(w, PAGE_LEFT, PAGE_TOP, bPage, true));

    // The third names a missing book: the failed-open message, and the
    // bookmark stays, in the list and on disk.
    r.focus(list);
    r.tap(XK_Down);
    r.click(list, OPEN_BUTTON_X, TOOL_BAR_Y, 1);
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u) << r.stderrText();
    r.focus(err);
    r.tap(XK_Return);
    ASSERT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    EXPECT_EQ(r.title(w), "b.txt [UTF-8]");
    // Its row is still selected: deleting it rewrites the file at once.
    r.click(list, DELETE_BUTTON_X, TOOL_BAR_Y, 1);
    EXPECT_TRUE(e2e::waitFor([&] { return e2e::readFile(home.config("bkm_global.txt")) == made; }));

    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    EXPECT_EQ(e2e::readFile(home.config("bkm_global.txt")), made);
    // The window was open at the end: it opens again at the next start,
    // which goes on with the last book.
    Reader again(server(), home.dir);
    ASSERT_TRUE(again.start({}));
    EXPECT_NE(again.waitTitle(BOOKMARK_WINDOW_TITLE), 0u) << again.stderrText();
    XWin w2 = again.waitTitle("b.txt [UTF-8]");
    ASSERT_NE(w2, 0u);
    EXPECT_EQ(again.closeAndWait(w2), 0) << again.stderrText();
}

// A mapped window of the program without a title (the clear question).
XWin untitledWindow(Reader &r, XWin except1, XWin except2)
{
    Display *d = r.x().d;
    XWin root_ret, parent, *children = nullptr, found = 0;
    unsigned n = 0;
    XSync(d, False);
    if (!XQueryTree(d, DefaultRootWindow(d), &root_ret, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        XWindowAttributes a;
        if (children[i] == except1 || children[i] == except2 || !XGetWindowAttributes(d, children[i], &a) ||
            a.map_state != IsViewable || a.override_redirect)
            continue;
        if (r.x().prop8(children[i], "WM_CLASS").rfind("yomite", 0) == 0 && r.title(children[i]).empty())
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

// Types lowercase letters, digits and "." into the focused window.
void typeText(Reader &r, const std::string &text)
{
    for (char c : text)
        r.tap(c == '.' ? XK_period : static_cast<KeySym>(c));
}

// Answers a prompt titled title by adding text at the end of its entry.
void answerPrompt(Reader &r, const char *title, const std::string &text)
{
    XWin prompt = r.waitTitle(title);
    ASSERT_NE(prompt, 0u) << r.stderrText();
    r.focus(prompt);
    r.tap(XK_End);
    typeText(r, text);
    r.tap(XK_Return);
    ASSERT_TRUE(e2e::waitFor([&] { return r.findWindow([&](const std::string &t) { return t == title; }) == 0; }));
}

// Chooses the last file row of an open dialog titled title by keys.
void chooseLastFile(Reader &r, const char *title)
{
    XWin dialog = r.waitTitle(title);
    ASSERT_NE(dialog, 0u) << r.stderrText();
    r.focus(dialog);
    r.tap(XK_End);
    r.tap(XK_Return);
    ASSERT_TRUE(e2e::waitFor([&] { return r.findWindow([&](const std::string &t) { return t == title; }) == 0; }));
}

// Whether the list's first row shows anything.
bool firstRowShown(Reader &r, XWin list)
{
    const Image row = r.grab(list, 4, FIRST_ROW_Y - 6, 200, 12);
    return std::set<uint32_t>(row.px.begin(), row.px.end()).size() > 1;
}

TEST(BookmarksRun, LocalBookmarksWithCommentsSavedClearedAndLoadedBack)
{
    if (!server().ok())
        GTEST_SKIP() << "Xvfb cannot be started: " << server().error();
    TempHome home;
    const std::string book = shortLineBook();
    const std::string a = home.dir + "/books/a.txt";
    e2e::writeFile(a, book);
    // The bookmark files go beside the book.
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\nbkmlocaldir=" + home.dir + "/books\n");

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({a}));
    XWin w = r.waitTitle("a.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    turnPages(r, w, 1);
    addBookmark(r, w, XK_l);
    r.focus(w);
    r.tap(XK_b);
    XWin list = r.waitTitle(BOOKMARK_WINDOW_TITLE);
    ASSERT_NE(list, 0u) << r.stderrText();
    r.click(list, LOCAL_TAB_X, TAB_Y, 1);
    ASSERT_TRUE(e2e::waitFor([&] { return firstRowShown(r, list); }));

    r.click(list, 100, FIRST_ROW_Y, 1);
    r.click(list, COMMENT_BUTTON_X, TOOL_BAR_Y, 1);
    answerPrompt(r, "コメント編集", "mark");
    r.click(list, SAVE_BUTTON_X, TOOL_BAR_Y, 1);
    // The save dialog starts in the bookmark folder with its name field
    // focused; the extension is added.
    answerPrompt(r, "ファイルを保存", "bk");
    // The file is written after the prompt has gone: wait for it.
    std::string saved;
    EXPECT_TRUE(e2e::waitFor([&] { return !(saved = e2e::readFile(home.dir + "/books/bk.txt")).empty(); }));
    EXPECT_GT(std::stoi(saved), 1) << saved;
    EXPECT_EQ(saved.substr(saved.find(' ')), " mark\n") << saved;

    r.click(list, CLEAR_BUTTON_X, TOOL_BAR_Y, 1);
    XWin ask = 0;
    ASSERT_TRUE(e2e::waitFor([&] { return (ask = untitledWindow(r, w, list)) != 0; }));
    r.focus(ask);
    r.tap(XK_y); // Yes(Y)
    EXPECT_TRUE(e2e::waitFor([&] { return !firstRowShown(r, list); }));

    r.click(list, LOAD_BUTTON_X, TOOL_BAR_Y, 1);
    // The open dialog lists a.txt and bk.txt there: the last row is chosen.
    chooseLastFile(r, "ファイルを開く");
    EXPECT_TRUE(e2e::waitFor([&] { return firstRowShown(r, list); }));
    // What was loaded is what was saved.
    r.click(list, 100, FIRST_ROW_Y, 1);
    r.click(list, SAVE_BUTTON_X, TOOL_BAR_Y, 1);
    answerPrompt(r, "ファイルを保存", "again");
    EXPECT_TRUE(e2e::waitFor([&] { return e2e::readFile(home.dir + "/books/again.txt") == saved; }))
        << e2e::readFile(home.dir + "/books/again.txt");

    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_NE(conf.find("\nbkmwin_tab=1\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nbkmwin=0,0,300,400,"), std::string::npos) << conf;
    EXPECT_EQ(e2e::readFile(home.config("bkm_global.txt")), "") << "no global bookmark was made";
}

// A file name that the line format cannot hold: the add is refused with a
// message and nothing is written.
TEST(BookmarksRun, AFileNameWithALineBreakIsRefusedWithAMessage)
{
    if (!server().ok())
        GTEST_SKIP() << "Xvfb cannot be started: " << server().error();
    TempHome home;
    const std::string a = home.dir + "/books/two\nlines.txt";
    e2e::writeFile(a, shortLineBook());
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({a}));
    XWin w = r.waitWindow([](const std::string &t) { return t.find("[UTF-8]") != std::string::npos; });
    ASSERT_NE(w, 0u) << r.stderrText();
    settledPage(r, w);
    r.focus(w);
    r.tap(XK_g, {XK_Control_L});
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u) << r.stderrText();
    r.focus(err);
    r.tap(XK_Return);
    ASSERT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    EXPECT_FALSE(std::filesystem::exists(home.config("bkm_global.txt")));
}

} // namespace
