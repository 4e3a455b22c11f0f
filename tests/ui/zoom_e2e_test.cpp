// Text size by keys with the real yomite on Xvfb and a temporary HOME: each
// step lays the book out again with the page that holds the line read before
// it, and styles.conf on disk holds the size of each step.
#include <gtest/gtest.h>

#include "reader/core/style_zoom.h"
#include "tests/ui/reader_run.h"

namespace {

using e2e::Image;
using e2e::Reader;
using e2e::TempHome;

constexpr int PAGE_TOP = 30;

// The page view below the menu bar and above the toolbar, settled.
Image settledPage(Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    return r.settledImage(w, 0, PAGE_TOP, width, std::max(1, height - 75));
}

// Short lines, so that most pages start with a line of their own.
std::string shortLineBook()
{
    std::string book;
    for (int i = 1; i <= 300; i++)
        book += "これは" + std::to_string(i) + "行目の文です。\n";
    return book;
}

// The first text line of the current page, as a global bookmark (Ctrl+G)
// records it: the last line of bkm_global.txt. The message is answered.
int currentLine(Reader &r, XWin main, const TempHome &home)
{
    r.focus(main);
    r.tap(XK_g, {XK_Control_L});
    XWin msg = r.waitTitle("message");
    EXPECT_NE(msg, 0u) << r.stderrText();
    if (!msg)
        return -1;
    r.focus(msg);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "message"; }) == 0; }));
    r.focus(main);
    const std::string saved = e2e::readFile(home.config("bkm_global.txt"));
    const size_t end = saved.find_last_of('\n', saved.size() >= 2 ? saved.size() - 2 : 0);
    const std::string last = end == std::string::npos ? saved : saved.substr(end + 1);
    return last.empty() ? -1 : std::stoi(last);
}

// The pixel size of the main font in the styles.conf group "0", 0 without one.
int savedMainPixels(const TempHome &home)
{
    const std::string conf = e2e::readFile(home.config("styles.conf"));
    const size_t at = conf.find("\nfontmain=");
    if (at == std::string::npos)
        return 0;
    const size_t size = conf.find("size=-", at);
    if (size == std::string::npos || size > conf.find('\n', at + 1))
        return 0;
    return std::stoi(conf.substr(size + 6));
}

TEST(ZoomRun, KeysGrowAndResetTheTextKeepingTheLineAndSavingTheSize)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = home.dir + "/books/lines.txt";
    e2e::writeFile(book, shortLineBook());
    Reader r(e2e::server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("lines.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    Image page = settledPage(r, w);
    r.focus(w);
    for (int i = 0; i < 3; i++) {
        r.tap(XK_Left);
        ASSERT_TRUE(r.waitImage(w, 0, PAGE_TOP, page, false));
        page = settledPage(r, w);
    }
    const int reading = currentLine(r, w, home);
    ASSERT_GT(reading, 1);

    struct Step {
        const char *name;
        KeySym key;
        std::vector<KeySym> mods;
    } steps[] = {
        {"Ctrl++", XK_equal, {XK_Control_L, XK_Shift_L}},
        {"Ctrl+=", XK_equal, {XK_Control_L}},
        {"Ctrl+keypad +", XK_KP_Add, {XK_Control_L}},
        {"Ctrl+0", XK_0, {XK_Control_L}},
    };
    std::vector<int> sizes;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        const int before = savedMainPixels(home);
        r.tap(s.key, s.mods);
        ASSERT_TRUE(e2e::waitFor([&] { return savedMainPixels(home) != before; }))
            << "styles.conf: " << e2e::readFile(home.config("styles.conf"));
        sizes.push_back(savedMainPixels(home));
        ASSERT_TRUE(r.waitImage(w, 0, PAGE_TOP, page, false));
        page = settledPage(r, w);
        // The page shown starts at or before the line read, and the next
        // page at or after it.
        const int first = currentLine(r, w, home);
        EXPECT_LE(first, reading);
        r.tap(XK_Left);
        ASSERT_TRUE(r.waitImage(w, 0, PAGE_TOP, page, false));
        settledPage(r, w);
        EXPECT_GE(currentLine(r, w, home), reading);
        r.tap(XK_Right);
        ASSERT_TRUE(r.waitImage(w, 0, PAGE_TOP, page, true));
    }
    // Steps of about a tenth from the size the style had, and back to it.
    ASSERT_EQ(sizes.size(), 4u);
    const int original = sizes[3];
    EXPECT_EQ(sizes[0], styleZoomStep(original, 1));
    EXPECT_EQ(sizes[1], styleZoomStep(sizes[0], 1));
    EXPECT_EQ(sizes[2], styleZoomStep(sizes[1], 1));
    r.close(w);
    EXPECT_EQ(r.wait(), 0);
}

} // namespace
