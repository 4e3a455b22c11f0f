// The real yomite on Xvfb with a temporary HOME: start-up with and without a
// book, page turning by keys, pointer, wheel and slider, menus by keyboard,
// view toggles, styles, quitting, main.conf and the recent file on disk, the
// second start, and bad books and settings on the command line.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>

#include "tests/base/fifo_fixture.h"
#include "tests/ui/reader_run.h"
#include "yomite_version.h"

namespace {

using e2e::Image;
using e2e::Reader;
using e2e::server;
using e2e::TempHome;

std::string sampleBook(const TempHome &home, const std::string &name = "sample.txt")
{
    const std::string path = home.dir + "/books/" + name;
    e2e::writeFile(path, e2e::readFile(YOMITE_SOURCE_DIR "/data/sample.txt"));
    return path;
}

// The page view's part of the window: below the menu bar, above the toolbar.
struct PageArea {
    int x = 0, y = 30, w = 0, h = 0;
};

PageArea pageArea(Reader &r, XWin w)
{
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    return PageArea {0, 30, width, std::max(1, height - 75)};
}

Image grabPage(Reader &r, XWin w, const PageArea &a) { return r.grab(w, a.x, a.y, a.w, a.h); }

bool hasText(const Image &img)
{
    std::set<uint32_t> colours(img.px.begin(), img.px.end());
    return colours.size() > 2;
}

// Waits for the page to show something and to stay the same for a moment.
Image settledPage(Reader &r, XWin w, const PageArea &a) { return r.settledImage(w, a.x, a.y, a.w, a.h); }

// The value of a key in a group of main.conf, "<none>" when absent.
std::string keyOf(const std::string &conf, const std::string &group, const std::string &key)
{
    const size_t g = conf.find("[" + group + "]\n");
    if (g == std::string::npos)
        return "<none>";
    const size_t end = conf.find("\n[", g + 1);
    const size_t at = conf.find("\n" + key + "=", g);
    if (at == std::string::npos || at >= end)
        return "<none>";
    const size_t start = at + key.size() + 2;
    return conf.substr(start, conf.find('\n', start) - start);
}

TEST(ReaderRun, HelpAndVersionAnswerWithoutTheDisplay)
{
    NEED_XVFB();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--help"},
         "[usage] yomite <file>\n\n--help     : show this help\n--version  : show the version\n"
         "--help-ruv : show ruv options\n"},
        {{"book.txt", "--help"},
         "[usage] yomite <file>\n\n--help     : show this help\n--version  : show the "
         "version\n--help-ruv : show ruv options\n"},
        {{"--version"}, std::string("yomite ") + YOMITE_VERSION + "\n"},
    };
    for (const auto &[args, text] : cases) {
        TempHome home;
        Reader r(server(), home.dir);
        // A display that does not exist: the answer must not need one.
        std::vector<std::string> all = {"--display=:987"};
        all.insert(all.end(), args.begin(), args.end());
        ASSERT_TRUE(r.start(all));
        EXPECT_EQ(r.wait(), 0) << r.stderrText();
        EXPECT_EQ(r.stdoutText(), text);
        EXPECT_FALSE(std::filesystem::exists(home.config("main.conf")));
    }
}

TEST(ReaderRun, WithoutAFileTheWindowIsEmptyAndClosingSavesMainConf)
{
    NEED_XVFB();
    TempHome home;
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({}));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u) << r.stderrText();
    std::vector<long> icon = r.x().prop32(w, "_NET_WM_ICON");
    ASSERT_EQ(icon.size(), 2u + 48 * 48);
    EXPECT_EQ(icon[0], 48);
    EXPECT_EQ(icon[1], 48);
    // ARGB: transparent corners around an opaque book.
    EXPECT_EQ((icon[2] >> 24) & 0xff, 0);
    EXPECT_EQ((icon[2 + 24 * 48 + 24] >> 24) & 0xff, 0xff);
    // Only the background: keys and clicks do nothing without a document.
    const PageArea a = pageArea(r, w);
    e2e::waitFor([&] { return grabPage(r, w, a).px.size() > 0 && grabPage(r, w, a).px[0] == 0xFAF2E3; });
    const Image empty = grabPage(r, w, a);
    EXPECT_EQ(std::set<uint32_t>(empty.px.begin(), empty.px.end()), std::set<uint32_t> {0xFAF2E3});
    r.focus(w);
    r.tap(XK_Left);
    r.click(w, a.w / 2, a.y + a.h / 2, 1);
    ASSERT_TRUE(r.settled(w));
    EXPECT_EQ(grabPage(r, w, a), empty);
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_EQ(conf.rfind("[main]\nver=2\n", 0), 0u) << conf;
    EXPECT_NE(conf.find("[button]\n0=1\n1=2\n2=2\n3=1\n4=1\n5=2\n"), std::string::npos) << conf;
    EXPECT_EQ(keyOf(conf, "main", "reopenlast"), "1");
    EXPECT_NE(conf.find("\n1100=ff51\n"), std::string::npos) << conf;
}

TEST(ReaderRun, TurnPagesQuitAndComeBackOnTheSamePage)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    int width = 0, height = 0;
    Image third;
    {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start({book}));
        XWin w = r.waitTitle("sample.txt [UTF-8]");
        ASSERT_NE(w, 0u) << r.stderrText();
        r.geometry(w, &width, &height);
        const PageArea a = pageArea(r, w);
        const Image first = settledPage(r, w, a);
        r.focus(w);

        Image second;
        r.tap(XK_Left); // next page
        ASSERT_TRUE(r.waitImage(w, a.x, a.y, first, false, &second));
        second = settledPage(r, w, a);
        r.tap(XK_Right); // previous page
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));

        // Left button and wheel down go forward, right button and wheel up back.
        const int cx = a.w / 2, cy = a.y + a.h / 2;
        r.click(w, cx, cy, 1);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, second, true));
        r.click(w, cx, cy, 4);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));
        r.click(w, cx, cy, 5);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, second, true));
        r.click(w, cx, cy, 3);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));

        // The keys of other readers: Space and PageDown forward, BackSpace
        // and PageUp back.
        const KeySym forward[] = {XK_space, XK_Next}, back[] = {XK_BackSpace, XK_Prior};
        for (int i = 0; i < 2; i++) {
            r.tap(forward[i]);
            EXPECT_TRUE(r.waitImage(w, a.x, a.y, second, true)) << i;
            r.tap(back[i]);
            EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true)) << i;
        }

        // End and Home; the slider runs right to left, so its left end is the
        // last page.
        Image last;
        r.tap(XK_End);
        ASSERT_TRUE(r.waitImage(w, a.x, a.y, first, false, &last));
        last = settledPage(r, w, a);
        r.tap(XK_Home);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));
        r.click(w, 66, height - 15, 1);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, last, true));
        r.tap(XK_Home);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));
        // The toolbar's last-page button (leftmost) and first-page button.
        r.click(w, 14, height - 15, 1);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, last, true));
        r.click(w, width - 14, height - 15, 1);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, first, true));

        r.tap(XK_Left);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, second, true));
        r.tap(XK_Left);
        ASSERT_TRUE(r.waitImage(w, a.x, a.y, second, false));
        third = settledPage(r, w, a);

        // Quit from the menu by keyboard: Alt+F, then X.
        ASSERT_TRUE(r.tapForMenus(1, XK_f, {XK_Alt_L}));
        r.tap(XK_x);
        ASSERT_EQ(r.wait(), 0) << r.stderrText();
    }
    const std::string conf = e2e::readFile(home.config("main.conf"));
    const std::string recent = keyOf(conf, "recentfile", "0");
    ASSERT_EQ(recent.rfind(book + "\tUTF-8\t", 0), 0u) << conf;
    EXPECT_GT(std::stoi(recent.substr(book.size() + 7)), 0) << recent;
    EXPECT_EQ(keyOf(conf, "main", "mainwin"), "0,0," + std::to_string(width) + "," + std::to_string(height) + ",0,0,1");

    // The second start, without a file, restores the window and goes on
    // with the book at the page it was left on; so do a start with the book
    // named and the recent-files menu.
    for (const std::vector<std::string> &args : {std::vector<std::string> {}, {book}}) {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start(args));
        XWin w = r.waitTitle("sample.txt [UTF-8]");
        ASSERT_NE(w, 0u) << r.stderrText();
        int w2 = 0, h2 = 0;
        r.geometry(w, &w2, &h2);
        EXPECT_EQ(w2, width);
        EXPECT_EQ(h2, height);
        EXPECT_TRUE(r.waitImage(w, 0, 30, third, true)) << args.size();
        r.focus(w);
        r.tap(XK_Home);
        ASSERT_TRUE(r.waitImage(w, 0, 30, third, false));
        ASSERT_TRUE(r.tapForMenus(1, XK_f, {XK_Alt_L}));
        ASSERT_TRUE(r.tapForMenus(2, XK_r)); // opens the submenu and selects its first entry
        r.tap(XK_Return);
        EXPECT_TRUE(r.waitImage(w, 0, 30, third, true));
        r.close(w);
        EXPECT_EQ(r.wait(), 0);
    }
}

// Saved places that do not fit: a line beyond the book opens its last
// page, a last book that is gone since leaves the window empty.
TEST(ReaderRun, SavedPlacesThatNoLongerFit)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\n[recentfile]\n0=" + book + "\tUTF-8\t99999999\n");
    {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start({book}));
        XWin w = r.waitTitle("sample.txt [UTF-8]");
        ASSERT_NE(w, 0u) << r.stderrText();
        const PageArea a = pageArea(r, w);
        const Image shown = settledPage(r, w, a);
        r.focus(w);
        r.tap(XK_Right); // back a page: it was the last one
        ASSERT_TRUE(r.waitImage(w, a.x, a.y, shown, false));
        r.tap(XK_End);
        EXPECT_TRUE(r.waitImage(w, a.x, a.y, shown, true));
        r.close(w);
        EXPECT_EQ(r.wait(), 0);
    }
    std::filesystem::remove(book);
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({}));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.close(w);
    EXPECT_EQ(r.wait(), 0);
    EXPECT_EQ(r.stderrText(), "");
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_EQ(keyOf(conf, "recentfile", "0").rfind(book + "\tUTF-8\t", 0), 0u) << conf;
}

TEST(ReaderRun, AboutBoxOpensFromTheMenuAndCloses)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.focus(w);
    // 設定ほか(&O), then バージョン情報(&A).
    ASSERT_TRUE(r.tapForMenus(1, XK_o, {XK_Alt_L}));
    r.tap(XK_a);
    XWin about = r.waitTitle("about");
    ASSERT_NE(about, 0u) << r.stderrText();
    r.focus(about);
    r.tap(XK_Escape);
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "about"; }) == 0; }));
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
}

TEST(ReaderRun, ViewTogglesAndStyleFromTheMenu)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    e2e::writeFile(home.config("styles.conf"), "[styles]\nver=1\nnum=2\n[0]\nname=default\n[1]\nname=small\n"
                                               "chars=12\nlines=6\nfit=0\ncolbkgnd=203040\n");
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    r.focus(w);

    // View menu: ツールバー(&T) hides the toolbar, the page view takes its place.
    EXPECT_NE(r.x().pixel(w, width / 2, height - 3), 0xFAF2E3u);
    ASSERT_TRUE(r.tapForMenus(1, XK_v, {XK_Alt_L}));
    r.tap(XK_t);
    EXPECT_TRUE(e2e::waitFor([&] { return r.x().pixel(w, width / 2, height - 3) == 0xFAF2E3u; }));
    // ページ情報(&P) removes the page number at the top left.
    const PageArea a = pageArea(r, w);
    const Image withInfo = settledPage(r, w, a);
    ASSERT_TRUE(r.tapForMenus(1, XK_v, {XK_Alt_L}));
    r.tap(XK_p);
    EXPECT_TRUE(r.waitImage(w, a.x, a.y, withInfo, false));

    // スタイル(&S) opens the style submenu; the second style is chosen and
    // the window fits its smaller page.
    ASSERT_TRUE(r.tapForMenus(1, XK_v, {XK_Alt_L}));
    ASSERT_TRUE(r.tapForMenus(2, XK_s)); // opens the submenu and selects its first entry
    r.tap(XK_Down);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] {
        int nw = 0, nh = 0;
        r.geometry(w, &nw, &nh);
        return nw < width && nh < height;
    }));
    EXPECT_TRUE(e2e::waitFor([&] { return r.x().pixel(w, 5, 40) == 0x203040u; }));
    r.close(w);
    ASSERT_EQ(r.wait(), 0);
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_EQ(keyOf(conf, "main", "style"), "small");
    EXPECT_EQ(keyOf(conf, "main", "viewflags"), "0");
}

// Text near an edge of the page view: within its margin (30) and two
// column pitches (34 each at the default size), as the column next to the
// margin may be a short or blank line.
constexpr int NEAR_EDGE = 30 + 2 * 34 + 10;

// The leftmost and rightmost pixel columns of the page view that hold
// anything but the background; -1, -1 for an empty page.
std::pair<int, int> inkSpan(const Image &img, uint32_t background)
{
    int left = -1, right = -1;
    for (int x = 0; x < img.w; x++)
        for (int y = 0; y < img.h; y++)
            if (img.px[static_cast<size_t>(y * img.w + x)] != background) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

// Resizes the window as a user would and waits until the page view of the
// new size shows a page that satisfies ok.
bool resizeAndWait(Reader &r, XWin w, int width, int height, const std::function<bool(const Image &)> &ok)
{
    XResizeWindow(r.x().d, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(r.x().d, False);
    return e2e::waitFor([&] {
        int gw = 0, gh = 0;
        r.geometry(w, &gw, &gh);
        if (gw != width || gh != height)
            return false;
        const Image page = settledPage(r, w, pageArea(r, w));
        return hasText(page) && ok(page);
    });
}

// A page that fits the window fills it at any size; a fixed page is centred
// in a larger window and keeps its start, the right side, in a smaller one.
TEST(ReaderRun, PageFillsTheWindowOrStaysCentred)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    // No page number, which sits in a corner of its own.
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\nviewflags=2\n");
    e2e::writeFile(home.config("styles.conf"), "[styles]\nver=1\nnum=2\n[0]\nname=default\n"
                                               "[1]\nname=fixed\nfit=0\nchars=10\nlines=5\n");
    constexpr uint32_t PAPER = 0xFAF2E3;
    {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start({book}));
        XWin w = r.waitTitle("sample.txt [UTF-8]");
        ASSERT_NE(w, 0u) << r.stderrText();
        // The first window: two thirds of the 768 pixels of the screen.
        int width = 0, height = 0;
        r.geometry(w, &width, &height);
        EXPECT_EQ(height, 768 * 2 / 3);
        for (const auto &[vw, vh] : {std::pair {900, 700}, {300, 400}, {1000, 300}}) {
            SCOPED_TRACE(testing::Message() << vw << "x" << vh);
            EXPECT_TRUE(resizeAndWait(r, w, vw, vh, [&](const Image &page) {
                const auto [left, right] = inkSpan(page, PAPER);
                return left >= 20 && left < NEAR_EDGE && right >= page.w - NEAR_EDGE;
            }));
        }
        // Tiny and huge windows show what fits and go on running.
        for (const auto &[vw, vh] : {std::pair {50, 50}, {30000, 300}}) {
            XResizeWindow(r.x().d, w, static_cast<unsigned>(vw), static_cast<unsigned>(vh));
            XSync(r.x().d, False);
            EXPECT_TRUE(e2e::waitFor([&] {
                int gw = 0, gh = 0;
                r.geometry(w, &gw, &gh);
                return gw == vw && gh == vh;
            }));
        }
        EXPECT_TRUE(resizeAndWait(r, w, 600, 500, [](const Image &) { return true; }));
        EXPECT_TRUE(r.running());
        EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
    }
    std::string conf = e2e::readFile(home.config("main.conf"));
    size_t at = conf.find("style=default\n");
    ASSERT_NE(at, std::string::npos) << conf;
    conf.replace(at, 14, "style=fixed\n");
    e2e::writeFile(home.config("main.conf"), conf);

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    EXPECT_TRUE(resizeAndWait(r, w, 900, 600, [&](const Image &page) {
        // As much paper left of the page as right of it.
        const auto [left, right] = inkSpan(page, PAPER);
        return left > 150 && std::abs(left - (page.w - 1 - right)) < 60;
    }));
    // Narrower than the page: its right side, where it begins, stays.
    EXPECT_TRUE(resizeAndWait(r, w, 120, 600, [&](const Image &page) {
        const auto [left, right] = inkSpan(page, PAPER);
        return left >= 0 && right > page.w - 30 - 40;
    }));
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

// The few lines of a window manager that full screen needs: windows are
// mapped and configured as they ask, and _NET_WM_STATE requests for full
// screen set the state property and the size of the screen.
class FullScreenWm {
public:
    explicit FullScreenWm(XClient &x) : x_(x)
    {
        XSelectInput(x_.d, DefaultRootWindow(x_.d), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(x_.d, False);
    }
    ~FullScreenWm()
    {
        XSelectInput(x_.d, DefaultRootWindow(x_.d), NoEventMask);
        XSync(x_.d, False);
    }
    bool fullScreen() const { return full_; }
    void pump()
    {
        while (XPending(x_.d)) {
            XEvent ev;
            XNextEvent(x_.d, &ev);
            if (ev.type == MapRequest) {
                XMapWindow(x_.d, ev.xmaprequest.window);
            } else if (ev.type == ConfigureRequest) {
                XWindowChanges ch {};
                ch.x = ev.xconfigurerequest.x;
                ch.y = ev.xconfigurerequest.y;
                ch.width = ev.xconfigurerequest.width;
                ch.height = ev.xconfigurerequest.height;
                XConfigureWindow(
                    x_.d, ev.xconfigurerequest.window,
                    static_cast<unsigned>(ev.xconfigurerequest.value_mask) & (CWX | CWY | CWWidth | CWHeight), &ch);
            } else if (ev.type == ClientMessage && ev.xclient.message_type == x_.atom("_NET_WM_STATE") &&
                       static_cast<Atom>(ev.xclient.data.l[1]) == x_.atom("_NET_WM_STATE_FULLSCREEN")) {
                const long action = ev.xclient.data.l[0]; // 0 remove, 1 add, 2 toggle
                setFullScreen(ev.xclient.window, action == 1 || (action == 2 && !full_));
            }
        }
        XFlush(x_.d);
    }

private:
    void setFullScreen(XWin w, bool on)
    {
        if (on == full_)
            return;
        full_ = on;
        Atom state = x_.atom("_NET_WM_STATE_FULLSCREEN");
        XChangeProperty(x_.d, w, x_.atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char *>(&state), on ? 1 : 0);
        if (on) {
            XWindowAttributes a {};
            XGetWindowAttributes(x_.d, w, &a);
            saved_ = {a.x, a.y, a.width, a.height};
            XMoveResizeWindow(x_.d, w, 0, 0, static_cast<unsigned>(DisplayWidth(x_.d, DefaultScreen(x_.d))),
                              static_cast<unsigned>(DisplayHeight(x_.d, DefaultScreen(x_.d))));
        } else {
            XMoveResizeWindow(x_.d, w, saved_[0], saved_[1], static_cast<unsigned>(saved_[2]),
                              static_cast<unsigned>(saved_[3]));
        }
    }

    XClient &x_;
    bool full_ = false;
    std::array<int, 4> saved_ {};
};

// The head of the page's first (rightmost) column: a few characters from
// its first ink down, wherever the page sits in the view.
Image firstColumnHead(const Image &page, uint32_t background)
{
    const int right = inkSpan(page, background).second;
    Image head;
    if (right < 24)
        return head;
    int top = -1;
    for (int y = 0; y < page.h && top < 0; y++)
        for (int x = right - 23; x <= right; x++)
            if (page.px[static_cast<size_t>(y * page.w + x)] != background) {
                top = y;
                break;
            }
    if (top < 0 || top + 40 > page.h)
        return head;
    head.w = 24;
    head.h = 40;
    for (int y = top; y < top + 40; y++)
        for (int x = right - 23; x <= right; x++)
            head.px.push_back(page.px[static_cast<size_t>(y * page.w + x)]);
    return head;
}

// Waits until the window's size satisfies size and it shows a page that
// fills it (text near both edges), and gives that page; pump, when given,
// runs the test's own window manager on every round.
bool filledPageWhen(Reader &r, XWin w, uint32_t paper, const std::function<bool(int, int)> &size, Image *page,
                    const std::function<void()> &pump = {})
{
    return e2e::waitFor([&] {
        if (pump)
            pump();
        int gw = 0, gh = 0;
        r.geometry(w, &gw, &gh);
        if (!size(gw, gh))
            return false;
        *page = settledPage(r, w, pageArea(r, w));
        const auto [left, right] = inkSpan(*page, paper);
        return left >= 20 && left < NEAR_EDGE && right >= page->w - NEAR_EDGE;
    });
}

// F11 asks the window manager for full screen and the page fills the
// screen; Escape comes back, each time on the same first line.
TEST(ReaderRun, FullScreenByF11AndBackByEscape)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\nviewflags=2\n");
    constexpr uint32_t PAPER = 0xFAF2E3;
    Reader r(server(), home.dir);
    FullScreenWm wm(r.x());
    ASSERT_TRUE(r.start({book}));
    XWin w = 0;
    ASSERT_TRUE(e2e::waitFor([&] {
        wm.pump();
        return (w = r.findWindow([](const std::string &t) { return t == "sample.txt [UTF-8]"; })) != 0;
    })) << r.stderrText();
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    auto pageWhen = [&](const std::function<bool(int, int)> &size, Image *page) {
        return filledPageWhen(r, w, PAPER, size, page, [&] { wm.pump(); });
    };
    Image before, full, after;
    ASSERT_TRUE(pageWhen([&](int gw, int gh) { return gw == width && gh == height; }, &before));
    r.focus(w);
    r.tap(XK_F11);
    ASSERT_TRUE(pageWhen([](int gw, int gh) { return gw == 1024 && gh == 768; }, &full));
    EXPECT_TRUE(wm.fullScreen());
    r.focus(w);
    r.tap(XK_Escape);
    ASSERT_TRUE(pageWhen([&](int gw, int gh) { return gw == width && gh == height; }, &after));
    EXPECT_FALSE(wm.fullScreen());
    const Image head = firstColumnHead(before, PAPER);
    ASSERT_EQ(head.w, 24);
    EXPECT_EQ(firstColumnHead(full, PAPER), head);
    EXPECT_EQ(firstColumnHead(after, PAPER), head);
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

const char *const LARGEST_BOOK = "001529-50685_ruby_67979.txt";

std::string largestBook() { return std::string(YOMITE_SOURCE_DIR) + "/../shared/corpus/" + LARGEST_BOOK; }

// Starts the reader with the book and waits until its window shows a page;
// the window, or 0 with a test failure.
XWin startShowingAPage(Reader &r, const std::string &book, PageArea *area)
{
    if (!r.start({book})) {
        ADD_FAILURE() << "cannot start yomite";
        return 0;
    }
    XWin w = r.waitWindow([](const std::string &t) { return !t.empty(); });
    if (!w) {
        ADD_FAILURE() << "no window\n" << r.stderrText();
        return 0;
    }
    *area = pageArea(r, w);
    if (!e2e::waitFor([&] { return hasText(grabPage(r, w, *area)); })) {
        ADD_FAILURE() << "no page shown";
        return 0;
    }
    return w;
}

#define NEED_LARGEST_BOOK()                                                                                            \
    do {                                                                                                               \
        if (!std::ifstream(largestBook()))                                                                             \
            GTEST_SKIP() << "the corpus is not beside the source tree (" << largestBook() << ")";                      \
    } while (0)

// The largest corpus book shows its first page while the rest is still
// being laid out; two page turns pressed as soon as it shows are not lost:
// they act once the layout is done (the title comes with its end), and the
// place they lead to is saved.
TEST(ReaderRun, PageTurnsPressedAsSoonAsTheFirstPageShowsAct)
{
    NEED_XVFB();
    NEED_LARGEST_BOOK();
    const std::string book = largestBook();
    TempHome home;
    {
        Reader r(server(), home.dir);
        PageArea a;
        XWin w = startShowingAPage(r, book, &a);
        ASSERT_NE(w, 0u);
        r.focus(w);
        r.tap(XK_Left);
        r.tap(XK_Left);
        ASSERT_NE(r.waitWindow([](const std::string &t) { return t.rfind(LARGEST_BOOK, 0) == 0; }), 0u);
        settledPage(r, w, a);
        r.close(w);
        ASSERT_EQ(r.wait(), 0) << r.stderrText();
    }
    const std::string recent = keyOf(e2e::readFile(home.config("main.conf")), "recentfile", "0");
    ASSERT_EQ(recent.rfind(book + "\t", 0), 0u) << recent;
    EXPECT_GT(std::stoi(recent.substr(recent.rfind('\t') + 1)), 0) << recent;
}

// A close request sent as soon as the largest corpus book shows its first
// page, while the rest may still be laid out, ends the program at once, and
// main.conf is written.
TEST(ReaderRun, CloseRequestAsSoonAsTheFirstPageShowsEndsTheProgram)
{
    NEED_XVFB();
    NEED_LARGEST_BOOK();
    TempHome home;
    Reader r(server(), home.dir);
    PageArea a;
    XWin w = startShowingAPage(r, largestBook(), &a);
    ASSERT_NE(w, 0u);
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    EXPECT_EQ(keyOf(e2e::readFile(home.config("main.conf")), "main", "ver"), "2");
}

struct BadBook {
    const char *name;
    std::string bytes; // none: the file does not exist
    bool exists;
};

void PrintTo(const BadBook &b, std::ostream *os) { *os << b.name; }

class BadBooks : public testing::TestWithParam<BadBook> { };

// The message box titled "error" comes up; the program keeps running
// without a document and ends normally.
TEST_P(BadBooks, ShowTheMessageAndRunOn)
{
    NEED_XVFB();
    TempHome home;
    const BadBook &b = GetParam();
    const std::string path = home.dir + "/books/" + b.name;
    if (b.exists)
        e2e::writeFile(path, b.bytes);
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({path}));
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u) << r.stderrText();
    r.focus(err);
    r.tap(XK_o); // OK(O)
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u);
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    EXPECT_EQ(keyOf(e2e::readFile(home.config("main.conf")), "recentfile", "0"), "<none>");
}

const BadBook BAD_BOOKS[] = {
    {"missing.txt", "", false},
    {"empty.txt", "", true},
    {"broken.zip", std::string("PK\x03\x04\x14\0\0\0\x08\0garbage", 18), true}, // zip signature, no member
};

INSTANTIATE_TEST_SUITE_P(Books, BadBooks, testing::ValuesIn(BAD_BOOKS), [](const testing::TestParamInfo<BadBook> &i) {
    std::string n = i.param.name;
    n.erase(n.find('.'));
    return n;
});

// Next and previous file in the book's directory; a failed open keeps the
// book that was open; reload keeps the page, or shows the last one.
TEST(ReaderRun, NeighbourFilesFailedOpenAndReload)
{
    NEED_XVFB();
    TempHome home;
    const std::string a = sampleBook(home, "a.txt");
    const std::string b = home.dir + "/books/b.txt";
    e2e::writeFile(b, "短い本。\n");
    e2e::writeFile(home.dir + "/books/c.txt", ""); // empty: cannot be opened
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({a, b})); // only the first file is opened
    XWin w = r.waitTitle("a.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    const PageArea area = pageArea(r, w);
    const Image aFirst = settledPage(r, w, area);
    r.focus(w);
    r.tap(XK_n, {XK_Control_L});
    ASSERT_NE(r.waitTitle("b.txt [UTF-8]"), 0u);
    const Image bFirst = settledPage(r, w, area);
    r.tap(XK_n, {XK_Control_L});
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u);
    r.focus(err);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    EXPECT_EQ(r.title(w), "b.txt [UTF-8]");
    EXPECT_TRUE(r.waitImage(w, area.x, area.y, bFirst, true));
    r.focus(w);
    r.tap(XK_p, {XK_Control_L});
    ASSERT_NE(r.waitTitle("a.txt [UTF-8]"), 0u);
    EXPECT_TRUE(r.waitImage(w, area.x, area.y, aFirst, true));

    // F5 keeps the page; after the book got shorter it shows its last page.
    r.tap(XK_Left);
    r.tap(XK_Left);
    ASSERT_TRUE(r.waitImage(w, area.x, area.y, aFirst, false));
    const Image third = settledPage(r, w, area);
    r.tap(XK_F5);
    ASSERT_TRUE(r.settled(w));
    EXPECT_TRUE(r.waitImage(w, area.x, area.y, third, true));
    e2e::writeFile(a, "一頁だけの本になった。\n");
    r.tap(XK_F5);
    ASSERT_TRUE(r.waitImage(w, area.x, area.y, third, false));
    const Image only = settledPage(r, w, area);
    r.tap(XK_Home);
    r.tap(XK_End);
    ASSERT_TRUE(r.settled(w));
    EXPECT_EQ(grabPage(r, w, area), only);
    r.close(w);
    EXPECT_EQ(r.wait(), 0);
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_EQ(keyOf(conf, "recentfile", "0").rfind(a + "\t", 0), 0u) << conf;
    EXPECT_EQ(keyOf(conf, "recentfile", "1").rfind(b + "\t", 0), 0u) << conf;
    EXPECT_EQ(keyOf(conf, "recentfile", "2"), "<none>") << conf;
}

// Toolkit options that cannot be followed are named on standard error: a
// translation file that is junk or a FIFO (which must not hold the start),
// and a display that cannot be opened.
TEST(ReaderRun, UnusableOptionsAreNamed)
{
    NEED_XVFB();
    TempHome home;
    const std::string junk = home.dir + "/junk.rtr";
    e2e::writeFile(junk, "not a translation table");
    fifotest::Fifo fifo(home.dir + "/fifo.rtr");
    ASSERT_TRUE(fifo.made());
    for (const std::string &file : {junk, fifo.path()}) {
        Reader r(server(), home.dir);
        ASSERT_TRUE(r.start({"--trfile=" + file}));
        XWin w = r.waitTitle("yomite");
        ASSERT_NE(w, 0u) << r.stderrText();
        r.close(w);
        EXPECT_EQ(r.wait(), 0);
        EXPECT_NE(r.stderrText().find("[Warning] translation file \"" + file + "\""), std::string::npos)
            << r.stderrText();
    }
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({"--display=:987"}));
    EXPECT_EQ(r.wait(), 1);
    EXPECT_NE(r.stderrText().find("[Error] open display \":987\""), std::string::npos) << r.stderrText();
}

// Without kenten.otf (an empty data directory) the program still reads.
TEST(ReaderRun, StartsWithoutItsDataFiles)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    std::filesystem::create_directories(home.dir + "/nodata");
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}, {"RUV_APPDATADIR=" + home.dir + "/nodata"}));
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    EXPECT_TRUE(hasText(settledPage(r, w, pageArea(r, w))));
    r.close(w);
    EXPECT_EQ(r.wait(), 0);
}

class BadMainConf : public testing::TestWithParam<const char *> { };

// Junk, an old version and a half-written file: the defaults, a normal run,
// and a fresh main.conf at the end.
TEST_P(BadMainConf, GivesDefaults)
{
    NEED_XVFB();
    TempHome home;
    e2e::writeFile(home.config("main.conf"), GetParam());
    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({}));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u) << r.stderrText();
    r.close(w);
    ASSERT_EQ(r.wait(), 0) << r.stderrText();
    const std::string conf = e2e::readFile(home.config("main.conf"));
    EXPECT_EQ(conf.rfind("[main]\nver=2\n", 0), 0u) << conf;
    EXPECT_EQ(keyOf(conf, "main", "viewflags"), "6");
    EXPECT_EQ(keyOf(conf, "main", "style"), "default");
    EXPECT_NE(conf.find("[button]\n0=1\n1=2\n"), std::string::npos) << conf;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadMainConf,
    testing::Values("\x01\x02junk\xff\n[[[[\n==\n[main\nver=2", "[main]\nver=1\nviewflags=1\nstyle=x\n[button]\n0=0\n",
                    "[main]\nver=2\nmainwin=1,2,3\nviewflags=6\nstyle=default\n[button]\n0=1\n1=2\n2=1\n3=2\n4=1\n5"));

// Debian's openbox on the test's server, with a HOME of its own so that no
// user configuration is read; stopped at the end.
class Openbox {
public:
    Openbox(XClient &x, const std::string &display, const std::string &home) : x_(x)
    {
        std::string dpy = "DISPLAY=" + display, h = "HOME=" + home, path = "PATH=/usr/bin:/bin";
        char *envp[] = {dpy.data(), h.data(), path.data(), nullptr};
        char prog[] = "/usr/bin/openbox", sm[] = "--sm-disable";
        char *argv[] = {prog, sm, nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (access(prog, X_OK) != 0 || posix_spawn(&pid_, prog, &fa, nullptr, argv, envp) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    ~Openbox()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Whether the window manager runs and has announced itself on the root.
    bool ready()
    {
        return pid_ > 0 &&
               e2e::waitFor([&] { return !x_.prop32(DefaultRootWindow(x_.d), "_NET_SUPPORTING_WM_CHECK").empty(); });
    }
    // Asks for maximised or normal as a pager or a title bar button would.
    void maximise(XWin w, bool on)
    {
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = x_.atom("_NET_WM_STATE");
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = on ? 1 : 0;
        ev.xclient.data.l[1] = static_cast<long>(x_.atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        ev.xclient.data.l[2] = static_cast<long>(x_.atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        ev.xclient.data.l[3] = 2;
        XSendEvent(x_.d, DefaultRootWindow(x_.d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
        XFlush(x_.d);
    }
    bool hasState(XWin w, const char *state)
    {
        const Atom a = x_.atom(state);
        for (long v : x_.prop32(w, "_NET_WM_STATE"))
            if (static_cast<Atom>(v) == a)
                return true;
        return false;
    }

private:
    XClient &x_;
    pid_t pid_ = -1;
};

// Under a real window manager: maximise, full screen by F11 from the
// maximised window and back by Escape, and restore. After each change the
// page fills the window (text near both edges) and begins with the same
// first line.
TEST(ReaderRun, MaximiseFullScreenAndRestoreUnderOpenbox)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = sampleBook(home);
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\nviewflags=2\n");
    constexpr uint32_t PAPER = 0xFAF2E3;
    Reader r(server(), home.dir);
    Openbox wm(r.x(), server().display(), home.dir + "/wm");
    if (!wm.ready())
        GTEST_SKIP() << "openbox is not installed (tools/install-deps.sh installs it)";
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    auto pageWhen = [&](const std::function<bool(int, int)> &size, Image *page) {
        return filledPageWhen(r, w, PAPER, size, page);
    };
    Image before, maximised, full, back, restored;
    ASSERT_TRUE(pageWhen([&](int gw, int gh) { return gw == width && gh == height; }, &before));
    const Image head = firstColumnHead(before, PAPER);
    ASSERT_EQ(head.w, 24);

    wm.maximise(w, true);
    int maxw = 0, maxh = 0;
    ASSERT_TRUE(pageWhen(
        [&](int gw, int gh) {
            maxw = gw;
            maxh = gh;
            return wm.hasState(w, "_NET_WM_STATE_MAXIMIZED_VERT") && gw > width && gh > height;
        },
        &maximised));
    EXPECT_GE(maxw, 1024 - 20);
    EXPECT_EQ(firstColumnHead(maximised, PAPER), head);

    r.focus(w);
    r.tap(XK_F11);
    ASSERT_TRUE(pageWhen([](int gw, int gh) { return gw == 1024 && gh == 768; }, &full));
    EXPECT_TRUE(wm.hasState(w, "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_EQ(firstColumnHead(full, PAPER), head);

    r.focus(w);
    r.tap(XK_Escape);
    ASSERT_TRUE(pageWhen([&](int gw, int gh) { return gw == maxw && gh == maxh; }, &back));
    EXPECT_FALSE(wm.hasState(w, "_NET_WM_STATE_FULLSCREEN"));
    EXPECT_TRUE(wm.hasState(w, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(firstColumnHead(back, PAPER), head);

    wm.maximise(w, false);
    ASSERT_TRUE(pageWhen([&](int gw, int gh) { return gw == width && gh == height; }, &restored));
    EXPECT_FALSE(wm.hasState(w, "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_EQ(firstColumnHead(restored, PAPER), head);
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

// Sets the X resources of the test's server through xrdb, as a desktop
// does at login, and removes them at the end.
class XResources {
public:
    explicit XResources(const std::string &display) : display_(display) { }
    ~XResources()
    {
        if (set_)
            run("-remove", "");
    }
    static bool available() { return access("/usr/bin/xrdb", X_OK) == 0; }
    bool merge(const std::string &text) { return set_ = run("-merge", text); }

private:
    bool run(const char *action, const std::string &text)
    {
        const std::string cmd = "/usr/bin/xrdb -nocpp -display " + display_ + " " + action;
        FILE *p = popen(cmd.c_str(), "w");
        if (!p)
            return false;
        fwrite(text.data(), 1, text.size(), p);
        return pclose(p) == 0;
    }
    std::string display_;
    bool set_ = false;
};

// The reader as it looks on the screen: the heights of the menu bar and of
// the page toolbar, the width of the page's first column of characters,
// and the first toolbar button's picture (pixels of the text colour).
struct Looks {
    int menuBar = 0, toolBar = 0, column = 0;
    Image picture;
};

Looks looksOf(const std::vector<std::string> &args, const std::string &resources)
{
    constexpr uint32_t PAPER = 0xFAF2E3, TEXT = 0x000000;
    Looks l;
    TempHome home;
    const std::string book = sampleBook(home);
    e2e::writeFile(home.config("main.conf"), "[main]\nver=2\nviewflags=2\n");
    XResources res(server().display());
    if (!resources.empty() && !res.merge(resources))
        return l;
    Reader r(server(), home.dir);
    std::vector<std::string> all = args;
    all.push_back(book);
    if (!r.start(all))
        return l;
    XWin w = r.waitTitle("sample.txt [UTF-8]");
    if (!w)
        return l;
    int width = 0, height = 0;
    r.geometry(w, &width, &height);
    // The middle of the window is page; a settled picture of it means the
    // layout is done.
    r.settledImage(w, 0, height / 3, width, height / 3);
    const Image win = r.grab(w, 0, 0, width, height);
    auto at = [&](int x, int y) { return win.px[static_cast<size_t>(y * width + x)]; };
    while (l.menuBar < height && at(width - 4, l.menuBar) != PAPER)
        l.menuBar++;
    while (l.toolBar < height && at(width / 2, height - 1 - l.toolBar) != PAPER)
        l.toolBar++;
    // The first column: from the rightmost ink leftwards to a blank column.
    auto inkAt = [&](int x) {
        for (int y = l.menuBar; y < height - l.toolBar; y++)
            if (at(x, y) != PAPER)
                return true;
        return false;
    };
    int x = width - 1;
    while (x > 0 && !inkAt(x))
        x--;
    const int right = x;
    while (x > 0 && inkAt(x))
        x--;
    l.column = right - x;
    // The bounding box of the text colour in the first toolbar button.
    int x1 = width, y1 = height, x2 = -1, y2 = -1;
    for (int y = height - l.toolBar; y < height; y++)
        for (int bx = 0; bx < l.toolBar; bx++)
            if (at(bx, y) == TEXT) {
                x1 = std::min(x1, bx);
                y1 = std::min(y1, y);
                x2 = std::max(x2, bx);
                y2 = std::max(y2, y);
            }
    if (x2 >= 0)
        l.picture = r.grab(w, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
    r.closeAndWait(w);
    return l;
}

// Whether the ink (text colour) of a picture comes in factor x factor
// squares: enlarged pixel by pixel, not smoothed. (The button face behind
// it is a gradient, so only the ink is compared.)
bool madeOfSquares(const Image &img, int factor)
{
    constexpr uint32_t TEXT = 0x000000;
    if (img.w % factor || img.h % factor)
        return false;
    auto ink = [&](int x, int y) { return img.px[static_cast<size_t>(y * img.w + x)] == TEXT; };
    for (int y = 0; y < img.h; y++)
        for (int x = 0; x < img.w; x++)
            if (ink(x, y) != ink(x - x % factor, y - y % factor))
                return false;
    return true;
}

// "Xft.dpi: 192" set through xrdb, as a HiDPI desktop does: the menu bar,
// the toolbar with its pictures and the page's characters are twice the
// size, and the pictures are sharp.
TEST(ReaderRun, XftDpi192DoublesTheInterface)
{
    NEED_XVFB();
    if (!XResources::available())
        GTEST_SKIP() << "xrdb is not installed (x11-xserver-utils)";
    const Looks one = looksOf({}, "");
    const Looks two = looksOf({}, "Xft.dpi: 192\n");
    ASSERT_GT(one.toolBar, 10);
    ASSERT_GT(one.picture.w, 4);
    EXPECT_EQ(two.toolBar, 2 * one.toolBar);
    EXPECT_NEAR(two.menuBar, 2 * one.menuBar, 2);
    EXPECT_NEAR(two.column, 2 * one.column, one.column / 4 + 2);
    EXPECT_EQ(two.picture.w, 2 * one.picture.w);
    EXPECT_EQ(two.picture.h, 2 * one.picture.h);
    EXPECT_TRUE(madeOfSquares(two.picture, 2));
    EXPECT_FALSE(madeOfSquares(one.picture, 2)) << "the 1x picture has single pixels of its own";
}

// Resolutions beyond reason are clamped: 0 gives the plain size, 10,000
// four times it; the option says the same without the resource.
TEST(ReaderRun, AbsurdDpiIsClampedAndTheOptionScales)
{
    NEED_XVFB();
    if (!XResources::available())
        GTEST_SKIP() << "xrdb is not installed (x11-xserver-utils)";
    const Looks none = looksOf({}, "Xft.dpi: 0\n");
    const Looks huge = looksOf({}, "Xft.dpi: 10000\n");
    const Looks option = looksOf({"--scale=3"}, "");
    ASSERT_GT(none.toolBar, 10);
    EXPECT_EQ(huge.toolBar, 4 * none.toolBar);
    EXPECT_TRUE(madeOfSquares(huge.picture, 4));
    EXPECT_EQ(option.toolBar, 3 * none.toolBar);
    EXPECT_TRUE(madeOfSquares(option.picture, 3));
}

} // namespace
