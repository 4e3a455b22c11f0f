// The real yomite on Xvfb with tools registered in main.conf: a tool run
// from the tools menu and by its key gets the book's hostile path as one
// argument, the page's first line and the encoding, and runs nothing else;
// fifty tools that end at once leave no zombie behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/core/tool_command.h"
#include "tests/base/child_states.h"
#include "tests/ui/reader_run.h"
#include "tests/ui/tool_recorder.h"

namespace {

using e2e::Reader;
using e2e::recordedRuns;
using e2e::recorderScript;
using e2e::server;
using e2e::TempHome;

constexpr uint32_t KEY_F8 = 0xFFC5, KEY_F9 = 0xFFC6;

int filesIn(const std::string &dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir))
        n++;
    return n;
}

bool pwnedAnywhere(const TempHome &home)
{
    for (const auto &e : std::filesystem::recursive_directory_iterator(home.dir))
        if (e.path().filename().string().find("pwned") == 0)
            return true;
    return std::filesystem::exists("pwned");
}

TEST(ToolsRun, HostilePathReachesTheToolAsOneArgument)
{
    NEED_XVFB();
    TempHome home;
    ASSERT_FALSE(std::filesystem::exists("pwned"));
    const std::string book = home.dir + "/books/a b's $(touch pwned) `touch pwned`\nnext line.txt";
    e2e::writeFile(book, e2e::threePageBook());
    const std::string runs = home.dir + "/runs";
    const std::string script = recorderScript(runs);
    // The tool starts in HOME, where anything the path smuggled in would
    // leave its file.
    const std::string command =
        "cd " + shellQuote(home.dir.c_str()) + " && " + shellQuote(script.c_str()) + " %f %l %c";
    e2e::writeFile(home.config("styles.conf"), "[styles]\nver=1\nnum=1\n[0]\nname=default\nfit=0\n");
    e2e::writeFile(home.config("main.conf"),
                   "[main]\nver=2\n[tool]\n0=&Record\t" + command + "\t" + std::to_string(KEY_F8) + "\n");

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitWindow([](const std::string &t) { return t.find("[UTF-8]") != std::string::npos; });
    ASSERT_NE(w, 0u) << r.stderrText();
    r.focus(w);

    // ツール(&T), then the tool by its access letter, on the first page.
    ASSERT_TRUE(r.tapForMenus(1, XK_t, {XK_Alt_L}));
    r.tap(XK_r);
    ASSERT_TRUE(e2e::waitFor([&] { return recordedRuns(runs).size() == 1; })) << r.stderrText();
    EXPECT_EQ(recordedRuns(runs)[0], (std::vector<std::string> {book, "1", "UTF-8"}));

    // The next page starts at line 6 (7 from one); F8 runs the tool there.
    r.tap(XK_Left);
    r.tap(XK_F8);
    ASSERT_TRUE(e2e::waitFor([&] { return recordedRuns(runs).size() == 2; })) << r.stderrText();
    std::vector<std::vector<std::string>> all = recordedRuns(runs);
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a[1] < b[1]; });
    EXPECT_EQ(all[1], (std::vector<std::string> {book, "7", "UTF-8"}));
    EXPECT_FALSE(pwnedAnywhere(home));
    EXPECT_TRUE(e2e::waitFor([&] { return childStates(r.pid()).empty(); })) << childStates(r.pid());
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

TEST(ToolsRun, FiftyToolsThatEndAtOnceLeaveNoZombie)
{
    NEED_XVFB();
    TempHome home;
    const std::string book = home.dir + "/books/book.txt";
    e2e::writeFile(book, e2e::threePageBook());
    const std::string marks = home.dir + "/marks";
    std::filesystem::create_directories(marks);
    // Each run leaves a file named after its shell and ends.
    const std::string command = ": > " + shellQuote(marks.c_str()) + "/$$";
    e2e::writeFile(home.config("main.conf"),
                   "[main]\nver=2\n[tool]\n0=&Quick\t" + command + "\t" + std::to_string(KEY_F9) + "\n");

    Reader r(server(), home.dir);
    ASSERT_TRUE(r.start({book}));
    XWin w = r.waitWindow([](const std::string &t) { return t.find("[UTF-8]") != std::string::npos; });
    ASSERT_NE(w, 0u) << r.stderrText();
    r.focus(w);
    for (int i = 0; i < 50; i++)
        r.x().tap(XK_F9);
    XSync(r.x().d, False);
    ASSERT_TRUE(e2e::waitFor([&] { return filesIn(marks) == 50; }, 10000)) << filesIn(marks);
    // Every child ended: none is left, not even as a zombie.
    EXPECT_TRUE(e2e::waitFor([&] { return childStates(r.pid()).empty(); })) << childStates(r.pid());
    EXPECT_TRUE(r.settled(w));
    EXPECT_EQ(r.closeAndWait(w), 0) << r.stderrText();
}

} // namespace
