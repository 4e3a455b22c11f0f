// A book dragged onto the main window from another program (an XDND 5
// source of the test) opens; a dropped file that cannot be opened brings the
// same message as any failed open and keeps the book that was open; a
// dropped book that is among the recent files opens at its saved line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/backend/xdnd_source.h"
#include "tests/ui/reader_run.h"

namespace {

using e2e::Reader;
using e2e::TempHome;

// A file URI of a path, every byte outside the unreserved ones escaped.
std::string file_uri(const std::string &path)
{
    std::string uri = "file://";
    for (unsigned char c : path) {
        if (isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else {
            char hex[4];
            snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri;
}

// Drag the URI list from the source onto the middle of the window.
void drag_onto(Reader &r, XWin w, const std::string &uris, int *accepted, int *finished)
{
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(r.x().d, w, &a));
    int x = 0, y = 0;
    XWin child;
    XTranslateCoordinates(r.x().d, w, DefaultRootWindow(r.x().d), a.width / 2, a.height / 2, &x, &y, &child);
    DropSource src(e2e::server().display());
    ASSERT_NE(src.d, nullptr);
    src.uriList = uris;
    src.run(w, x, y);
    *accepted = src.statusAccept;
    *finished = src.finished;
}

TEST(ReaderDrop, ADroppedBookOpensAndAMissingOneGetsTheMessage)
{
    NEED_XVFB();
    TempHome home;
    const std::string dir = home.dir + "/my books";
    std::filesystem::create_directories(dir);
    const std::string book = dir + "/青空 文庫#1.txt";
    e2e::writeFile(book, "落とされた本。\n");
    Reader r(e2e::server(), home.dir);
    ASSERT_TRUE(r.start({}));
    XWin w = r.waitTitle("yomite");
    ASSERT_NE(w, 0u) << r.stderrText();
    EXPECT_EQ(r.x().prop32(w, "XdndAware"), std::vector<long> {5});

    int accepted = -1, finished = -1;
    drag_onto(r, w, "# dragged\r\n" + file_uri(book) + "\r\nfile://" + dir + "/second.txt\r\n", &accepted, &finished);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(r.waitTitle("青空 文庫#1.txt [UTF-8]"), 0u) << r.stderrText();

    drag_onto(r, w, file_uri(dir + "/gone.txt") + "\r\n", &accepted, &finished);
    EXPECT_EQ(finished, 1);
    XWin err = r.waitTitle("error");
    ASSERT_NE(err, 0u) << r.stderrText();
    r.focus(err);
    r.tap(XK_Return);
    EXPECT_TRUE(e2e::waitFor([&] { return r.findWindow([](const std::string &t) { return t == "error"; }) == 0; }));
    EXPECT_EQ(r.title(w), "青空 文庫#1.txt [UTF-8]");

    // A list without a local file is refused and changes nothing.
    drag_onto(r, w, "https://example.org/book.txt\r\n", &accepted, &finished);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(r.title(w), "青空 文庫#1.txt [UTF-8]");
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
}

TEST(ReaderDrop, ARecentBookDroppedOpensAtItsSavedLine)
{
    NEED_XVFB();
    TempHome home;
    const std::string first = home.dir + "/first.txt", book = home.dir + "/long.txt";
    e2e::writeFile(first, "はじめの本。\n");
    std::string text;
    for (int i = 0; i < 300; i++)
        text += "行" + std::to_string(i) + "。\n";
    e2e::writeFile(book, text);
    e2e::writeFile(home.config("main.conf"),
                   "[main]\nver=2\n[recentfile]\n0=" + first + "\tUTF-8\t0\n1=" + book + "\tUTF-8\t200\n");
    Reader r(e2e::server(), home.dir);
    ASSERT_TRUE(r.start({first}));
    XWin w = r.waitTitle("first.txt [UTF-8]");
    ASSERT_NE(w, 0u) << r.stderrText();
    int accepted = -1, finished = -1;
    drag_onto(r, w, file_uri(book) + "\r\n", &accepted, &finished);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(r.waitTitle("long.txt [UTF-8]"), 0u) << r.stderrText();
    r.close(w);
    EXPECT_EQ(r.wait(), 0) << r.stderrText();
    // At quit the book's entry holds the first line of the page shown.
    const std::string conf = e2e::readFile(home.config("main.conf"));
    const std::string entry = "0=" + book + "\tUTF-8\t";
    const size_t at = conf.find(entry);
    ASSERT_NE(at, std::string::npos) << conf;
    const int line = std::atoi(conf.c_str() + at + entry.size());
    EXPECT_GT(line, 150) << conf;
    EXPECT_LE(line, 200) << conf;
}

} // namespace
