// main.conf: defaults for missing, old and malformed files, the group rules,
// and a write-read round trip through the atomic writer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reader/core/main_conf.h"
#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "tests/core/reader_state_fixture.h"
#include "toolkit/base/ini_reader.h"

namespace {

// The shortcut-capable part of the main menu, enough for these tests; the
// control values and excluded ids must be skipped.
const uint16_t TEST_MENU[] = {1,
                              MENU_SUB_BEGIN,
                              1000,
                              1001,
                              1002,
                              MENU_SEPARATOR,
                              1003,
                              1004,
                              1005,
                              MENU_SUB_END,
                              2,
                              MENU_SUB_BEGIN,
                              1100,
                              1101,
                              1102,
                              1103,
                              1104,
                              1105,
                              1106,
                              1107,
                              1108,
                              MENU_SUB_END,
                              4,
                              MENU_SUB_BEGIN,
                              1200,
                              MENU_SEPARATOR,
                              0x8000 | 1201,
                              0x8000 | 1202,
                              0x8000 | 1203,
                              MENU_SUB_END,
                              5,
                              MENU_SUB_BEGIN,
                              1300,
                              1301,
                              1302,
                              MENU_SUB_END,
                              MENU_END};

class MainConf : public ReaderStateTest {
protected:
    std::string dir;

    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-mainconf-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ReaderStateTest::SetUp();
        ASSERT_TRUE(buildShortcutTable(TEST_MENU));
    }
    void TearDown() override
    {
        ReaderStateTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // A new record with the test menu's shortcut table, as at start-up.
    void restart()
    {
        renewReaderState();
        ASSERT_TRUE(buildShortcutTable(TEST_MENU));
    }
    void writeFile(const std::string &text) { std::ofstream(dir + "/main.conf", std::ios::binary) << text; }
    std::string readFile()
    {
        std::ifstream f(dir + "/main.conf", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    MainConfRead read()
    {
        MainConfRead r;
        readMainConf(dir.c_str(), &r, nullptr);
        return r;
    }
    void expectDefaults(const MainConfRead &r)
    {
        const ReaderState &rs = *readerState;
        for (int32_t v : r.mainWindowState)
            EXPECT_EQ(v, 0);
        EXPECT_EQ(r.styleName, "default");
        EXPECT_TRUE(r.reopenLast);
        EXPECT_EQ(rs.viewFlags, 6);
        const uint8_t buttons[] = {1, 2, 2, 1, 1, 2};
        for (int i = 0; i < READER_BUTTONS; i++)
            EXPECT_EQ(rs.buttonActions[i], buttons[i]) << i;
        EXPECT_EQ(shortcutKeyOf(1100), 0xFF51u);
        EXPECT_EQ(shortcutKeyOf(1000), 0x2004Fu);
        EXPECT_EQ(shortcutKeyOf(1005), 0u);
        for (const Str &s : rs.recentFiles)
            EXPECT_STREQ(s.c_str(), "");
        for (const Str &s : rs.tools)
            EXPECT_STREQ(s.c_str(), "");
    }
};

TEST_F(MainConf, ShortcutTableFollowsTheMenu)
{
    const int32_t expected[] = {1000, 1001, 1002, 1003, 1005, 1100, 1101, 1102, 1103, 1104,
                                1105, 1106, 1107, 1108, 1201, 1202, 1203, 1300, 1301};
    ASSERT_EQ(readerState->shortcutKeyCount, 20);
    for (int i = 0; i < 19; i++)
        EXPECT_EQ(readerState->shortcutKeys[i].command, expected[i]) << i;
    EXPECT_EQ(readerState->shortcutKeys[19].command, 0);
}

// Files that must all read as the defaults.
const char *const DEFAULT_CASES[] = {
    "",                                // empty
    "\x01\x02\xff\xfe junk\n[[[\n=\n", // junk
    "[main]\nver=1\nviewflags=1\nstyle=old\n[recentfile]\n0=/a.txt\tUTF-8\t3\n[tool]\n0=x\n"
    "[button]\n0=0\n[shortcutkey]\n1100=41\n",  // old version loses all
    "[main]\nviewflags=0\n",                    // no version
    "[main]\nver=2\nmainwin=1,2,3\n",           // three numbers
    "[main]\nver=2\nmainwin=1,2,3,4,5,6,7,8\n", // eight numbers
    "[main]\nver=2\nmainwin=1,2,x,4,5,6,7\n",   // not a number
    "[main]\nver=2\nmainwin=10,20,30,40,5",     // half-written last line
};

TEST_F(MainConf, MissingFileGivesDefaults) { expectDefaults(read()); }

TEST_F(MainConf, BadFilesGiveDefaults)
{
    for (const char *text : DEFAULT_CASES) {
        SCOPED_TRACE(testing::Message() << "file: " << text);
        restart();
        writeFile(text);
        expectDefaults(read());
    }
}

// Saved window states are brought inside what a window can be as they are
// read, so that no later arithmetic on them overflows and no window takes
// gigabytes; a state of all zeros still means none.
TEST_F(MainConf, WindowStatesAreClamped)
{
    const struct {
        const char *text;
        int32_t expected[7];
    } cases[] = {
        {"2147483647,0,400,300,0,0,1", {32767, 0, 400, 300, 0, 0, 1}},
        {"0,0,2147483647,2147483647,0,0,0", {0, 0, 8192, 8192, 0, 0, 0}},
        {"-2147483648,-40000,-5,0,40000,-2147483648,-1", {-32767, -32767, 1, 1, 32767, -32767, 7}},
        {"10,20,800,600,10,20,3", {10, 20, 800, 600, 10, 20, 3}},
        {"0,0,0,0,0,0,0", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        writeFile(std::string("[main]\nver=2\nmainwin=") + c.text + "\nbkmwin=" + c.text + "\n");
        MainConfRead r = read();
        for (int i = 0; i < 7; i++) {
            EXPECT_EQ(r.mainWindowState[i], c.expected[i]) << c.text << " value " << i;
            EXPECT_EQ(readerState->bookmarkWindowState[i], c.expected[i]) << c.text << " value " << i;
        }
    }
}

TEST_F(MainConf, ValuesAreRead)
{
    writeFile("[main]\nver=2\nmainwin=-5,10,640,480,-5,10,2\nbkmwin=1,2,3,4,5,6,7\nbkmwin_tab=1\nopendir=/books\n"
              "bkmlocaldir=/bm\nstyle=夜\nviewflags=3\nreopenlast=0\n"
              "[recentfile]\n0=/a.txt\tUTF-8\t3\n2=/c.txt\tauto\t0\n"
              "[button]\n0=2\n9=1\n"
              "[shortcutkey]\n1100=0\n1101=ff51\n9999=41\n"
              "[tool]\n1=grep\n");
    MainConfRead r = read();
    const ReaderState &rs = *readerState;
    const int32_t win[] = {-5, 10, 640, 480, -5, 10, 2};
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(r.mainWindowState[i], win[i]);
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(rs.bookmarkWindowState[i], i + 1);
    EXPECT_EQ(rs.bookmarkTab, 1);
    EXPECT_STREQ(rs.openDir.c_str(), "/books");
    EXPECT_STREQ(rs.localBookmarkDir.c_str(), "/bm");
    EXPECT_EQ(r.styleName, "夜");
    EXPECT_FALSE(r.reopenLast);
    EXPECT_EQ(rs.viewFlags, 3);
    EXPECT_STREQ(rs.recentFiles[0].c_str(), "/a.txt\tUTF-8\t3");
    EXPECT_STREQ(rs.recentFiles[1].c_str(), "");
    EXPECT_STREQ(rs.recentFiles[2].c_str(), "/c.txt\tauto\t0");
    // A present "button" group: missing keys are 0, numbers past 5 ignored.
    const uint8_t buttons[] = {2, 0, 0, 0, 0, 0};
    for (int i = 0; i < READER_BUTTONS; i++)
        EXPECT_EQ(rs.buttonActions[i], buttons[i]) << i;
    // A present "shortcutkey" group: the named commands get its keys (0 is
    // a cleared key), the others, added after it was written, their defaults.
    EXPECT_EQ(shortcutKeyOf(1100), 0u);
    EXPECT_EQ(shortcutKeyOf(1101), 0xFF51u);
    EXPECT_EQ(shortcutKeyOf(1000), 0x2004Fu);
    EXPECT_STREQ(rs.tools[0].c_str(), "");
    EXPECT_STREQ(rs.tools[1].c_str(), "grep");
}

TEST_F(MainConf, CommandsTheShortcutGroupDoesNotNameGetTheirDefaults)
{
    writeFile("[main]\nver=2\n[shortcutkey]\n1000=0\n");
    read();
    EXPECT_EQ(shortcutKeyOf(1000), 0u);
    EXPECT_EQ(shortcutKeyOf(1001), 0x2004Eu);
    EXPECT_EQ(shortcutKeyOf(1100), 0xFF51u);
    EXPECT_EQ(shortcutKeyOf(1300), 0x53u);
}

TEST_F(MainConf, WriteThenReadBack)
{
    ReaderState &rs = *readerState;
    applyDefaultShortcuts();
    setShortcutKey(1100, 0); // a removed key is written as 0
    rs.viewFlags = 5;
    rs.bookmarkTab = 1;
    const uint8_t buttons[] = {0, 1, 2, 0, 1, 2};
    std::memcpy(rs.buttonActions, buttons, sizeof buttons);
    str_set(&rs.recentFiles[0], "/x/本.txt\tShift-JIS\t12");
    str_set(&rs.recentFiles[2], "/y.txt\tUTF-8\t0");
    str_set(&rs.tools[3], "less\t%f");
    str_set(&rs.openDir, "/home/u");
    const int32_t win[] = {-3, 4, 700, 500, -3, 4, 0};
    MainConfWrite w;
    w.mainWindowState = win;
    w.styleName = "big";
    w.reopenLast = false;
    ASSERT_TRUE(writeMainConf(dir.c_str(), w, nullptr));

    const std::string text = readFile();
    EXPECT_NE(text.find("[main]\nver=2\nmainwin=-3,4,700,500,-3,4,0\nbkmwin=0,0,0,0,0,0,0\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("[recentfile]\n0=/x/本.txt\tShift-JIS\t12\n2=/y.txt\tUTF-8\t0\n[button]"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\n1100=0\n"), std::string::npos);
    EXPECT_NE(text.find("\n1005=0\n"), std::string::npos);
    EXPECT_NE(text.find("1101=ff53\n"), std::string::npos);
    EXPECT_NE(text.find("1000=2004f\n"), std::string::npos);

    restart();
    MainConfRead r = read();
    for (int i = 0; i < 7; i++)
        EXPECT_EQ(r.mainWindowState[i], win[i]);
    EXPECT_EQ(r.styleName, "big");
    EXPECT_FALSE(r.reopenLast);
    EXPECT_EQ(readerState->viewFlags, 5);
    EXPECT_EQ(readerState->bookmarkTab, 1);
    for (int i = 0; i < READER_BUTTONS; i++)
        EXPECT_EQ(readerState->buttonActions[i], buttons[i]);
    EXPECT_STREQ(readerState->recentFiles[0].c_str(), "/x/本.txt\tShift-JIS\t12");
    EXPECT_STREQ(readerState->recentFiles[1].c_str(), "");
    EXPECT_STREQ(readerState->recentFiles[2].c_str(), "/y.txt\tUTF-8\t0");
    EXPECT_STREQ(readerState->tools[3].c_str(), "less\t%f");
    EXPECT_STREQ(readerState->openDir.c_str(), "/home/u");
    EXPECT_EQ(shortcutKeyOf(1100), 0u);
    EXPECT_EQ(shortcutKeyOf(1101), 0xFF53u);
}

// What the environment dialog can leave: every key cleared, and a tool
// whose template is 10,000 characters long.
TEST_F(MainConf, ClearedKeysAndALongToolComeBack)
{
    applyDefaultShortcuts();
    clearShortcutKeys();
    const std::string slot = "Long\t" + std::string(10000, 'x') + "%\t65477";
    str_set(&readerState->tools[0], slot.c_str());
    ASSERT_TRUE(writeMainConf(dir.c_str(), MainConfWrite {}, nullptr));
    restart();
    read();
    EXPECT_EQ(shortcutKeyOf(1000), 0u);
    EXPECT_EQ(shortcutKeyOf(1100), 0u);
    EXPECT_EQ(readerState->tools[0].c_str(), slot);
}

std::string recentGroupOf(const std::string &text)
{
    const size_t start = text.find("[recentfile]\n");
    const size_t end = text.find("[button]");
    return start == std::string::npos || end == std::string::npos ? "<none>" : text.substr(start, end - start);
}

// Another instance quit after this one started: what it opened and where it
// stopped stays, after the files this run opened.
TEST_F(MainConf, WritingMergesWhatAnotherInstanceWrote)
{
    writeFile("[main]\nver=2\n[recentfile]\n0=/a.txt\tUTF-8\t3\n1=/b.txt\tUTF-8\t0\n");
    read();
    // The other instance opened /y.txt and moved on in /b.txt.
    writeFile("[main]\nver=2\n[recentfile]\n0=/y.txt\tEUC-JP\t8\n1=/b.txt\tUTF-8\t40\n2=/a.txt\tUTF-8\t3\n");
    // This run opened /x.txt.
    str_array_insert_front(readerState->recentFiles, READER_RECENT_FILES, READER_RECENT_FILES - 1,
                           "/x.txt\tShift-JIS\t5");
    MainConfWrite w;
    ASSERT_TRUE(writeMainConf(dir.c_str(), w, nullptr));
    EXPECT_EQ(recentGroupOf(readFile()), "[recentfile]\n0=/x.txt\tShift-JIS\t5\n1=/y.txt\tEUC-JP\t8\n"
                                         "2=/b.txt\tUTF-8\t40\n3=/a.txt\tUTF-8\t3\n");
    // Written once, the merged list is what this run knows: a second write
    // of the same list changes nothing.
    const std::string once = readFile();
    ASSERT_TRUE(writeMainConf(dir.c_str(), w, nullptr));
    EXPECT_EQ(recentGroupOf(readFile()), recentGroupOf(once));
}

// Several instances quitting at the same moment: each one's newest file is
// in main.conf afterwards.
TEST_F(MainConf, InstancesQuittingTogetherKeepEveryFile)
{
    writeFile("[main]\nver=2\n[recentfile]\n0=/a.txt\tUTF-8\t0\n");
    read();
    constexpr int INSTANCES = 4;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[INSTANCES];
    for (int i = 0; i < INSTANCES; i++) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            close(go[1]);
            char c;
            while (::read(go[0], &c, 1) > 0) { }
            const std::string entry = "/book" + std::to_string(i) + ".txt\tUTF-8\t" + std::to_string(i);
            str_array_insert_front(readerState->recentFiles, READER_RECENT_FILES, READER_RECENT_FILES - 1,
                                   entry.c_str());
            MainConfWrite w;
            _exit(writeMainConf(dir.c_str(), w, nullptr) ? 0 : 1);
        }
    }
    close(go[0]);
    close(go[1]); // all start writing at once
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string recent = recentGroupOf(readFile());
    for (int i = 0; i < INSTANCES; i++)
        EXPECT_NE(recent.find("=/book" + std::to_string(i) + ".txt\tUTF-8\t" + std::to_string(i) + "\n"),
                  std::string::npos)
            << recent;
    EXPECT_NE(recent.find("=/a.txt\tUTF-8\t0\n"), std::string::npos) << recent;
}

// A main.conf made read-only is left as it is: nothing of this run is saved.
TEST_F(MainConf, ReadOnlyFileIsLeftAlone)
{
    writeFile("[main]\nver=2\nviewflags=1\n");
    chmod((dir + "/main.conf").c_str(), 0444);
    readerState->viewFlags = 3;
    MainConfWrite w;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writeMainConf(dir.c_str(), w, nullptr));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
    EXPECT_EQ(readFile(), "[main]\nver=2\nviewflags=1\n");
}

// An entry that would break its line or its fields is never written, so the
// file stays readable whatever the list holds.
TEST_F(MainConf, EntriesThatWouldBreakTheirLineAreNotWritten)
{
    str_set(&readerState->recentFiles[0], "/ok.txt\tUTF-8\t1");
    str_set(&readerState->recentFiles[1], "/new\nline.txt\tUTF-8\t2");
    str_set(&readerState->recentFiles[2], "/tab\there.txt\tUTF-8\t3");
    str_set(&readerState->recentFiles[3], "/cr\r.txt\tUTF-8\t4");
    MainConfWrite w;
    ASSERT_TRUE(writeMainConf(dir.c_str(), w, nullptr));
    EXPECT_EQ(recentGroupOf(readFile()), "[recentfile]\n0=/ok.txt\tUTF-8\t1\n");
}

TEST_F(MainConf, UnwritableDirectoryKeepsTheOldFile)
{
    writeFile("[main]\nver=2\nviewflags=1\n");
    const std::string before = readFile();
    MainConfWrite w;
    EXPECT_FALSE(writeMainConf((dir + "/missing/dir").c_str(), w, nullptr));
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores directory permissions";
    chmod(dir.c_str(), 0555);
    EXPECT_FALSE(writeMainConf(dir.c_str(), w, nullptr));
    chmod(dir.c_str(), 0755);
    EXPECT_EQ(readFile(), before);
}

} // namespace
