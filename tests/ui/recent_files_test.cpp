// Recent files: entry order, moving and dropping entries, parsing and the
// menu texts, the line of the current page; the neighbour files of a book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/ui/neighbour_file.h"
#include "reader/ui/recent_files.h"
#include "tests/core/reader_state_fixture.h"

namespace {

class Recent : public ReaderStateTest {
protected:
    std::string slot(int i) { return readerState->recentFiles[i].c_str(); }
};

TEST_F(Recent, NewestFirstWithoutDuplicates)
{
    for (int i = 0; i < 10; i++)
        addRecentFile(("/b/" + std::to_string(i) + ".txt").c_str(), 2, i);
    EXPECT_EQ(recentFileCount(), 10);
    EXPECT_EQ(slot(0), "/b/9.txt\tUTF-8\t9");
    EXPECT_EQ(slot(5), "/b/4.txt\tUTF-8\t4");
    // A file already in slot 5 moves to the front; 0-4 shift, 6-9 stay.
    addRecentFile("/b/4.txt", 0, 40);
    EXPECT_EQ(slot(0), "/b/4.txt\tShift-JIS\t40");
    EXPECT_EQ(slot(1), "/b/9.txt\tUTF-8\t9");
    EXPECT_EQ(slot(5), "/b/5.txt\tUTF-8\t5");
    EXPECT_EQ(slot(6), "/b/3.txt\tUTF-8\t3");
    EXPECT_EQ(slot(9), "/b/0.txt\tUTF-8\t0");
    // An eleventh distinct file drops the oldest.
    addRecentFile("/b/new.txt", -1, 0);
    EXPECT_EQ(slot(0), "/b/new.txt\tauto\t0");
    EXPECT_EQ(slot(9), "/b/1.txt\tUTF-8\t1");
    // A path that only starts like another one is another file.
    addRecentFile("/b/new.txt.bak", 2, 0);
    EXPECT_EQ(slot(1), "/b/new.txt\tauto\t0");
}

struct ParseCase {
    const char *entry;
    const char *path;
    int encoding;
    int line;
    const char *menu;
};

const ParseCase PARSE_CASES[] = {
    {"/a/本.txt\tEUC-JP\t41", "/a/本.txt", 1, 41, "/a/本.txt [EUC-JP] 42"},
    {"/a/b.txt\tUTF-16BE\t0", "/a/b.txt", 4, 0, "/a/b.txt [UTF-16BE] 1"},
    {"/a/c.txt\tauto\t7", "/a/c.txt", -1, 7, "/a/c.txt [auto] 8"},
    {"/a/d.txt\tLatin-1\t7", "/a/d.txt", -1, 7, "/a/d.txt [auto] 8"},
    {"/a/e.txt\tShift-JIS", "/a/e.txt", 0, 0, "/a/e.txt [Shift-JIS] 1"},
    {"/a/f.txt", "/a/f.txt", -1, 0, "/a/f.txt [auto] 1"},
};

TEST_F(Recent, ParseAndMenuText)
{
    for (const ParseCase &c : PARSE_CASES) {
        SCOPED_TRACE(c.entry);
        str_set(&readerState->recentFiles[3], c.entry);
        RecentFile f;
        ASSERT_TRUE(parseRecentFile(3, &f));
        EXPECT_EQ(f.path, c.path);
        EXPECT_EQ(f.encoding, c.encoding);
        EXPECT_EQ(f.line, c.line);
        EXPECT_EQ(recentMenuText(3), c.menu);
    }
    RecentFile f;
    EXPECT_FALSE(parseRecentFile(0, &f)); // empty slot
    EXPECT_FALSE(parseRecentFile(10, &f));
    EXPECT_EQ(recentMenuText(0), "");
}

TEST_F(Recent, LineOfTheCurrentPage)
{
    ReaderState &rs = *readerState;
    addRecentFile("/a.txt", 2, 0);
    str_set(&rs.filePath, "/a.txt");
    PageList list;
    list.pages.resize(3);
    for (int i = 0; i < 3; i++) {
        list.pages[i].index = i;
        list.pages[i].line = i * 20;
    }
    list.pageCount = 3;
    rs.currentPage = &list.pages[2];
    updateRecentLine(); // no document: nothing
    EXPECT_EQ(slot(0), "/a.txt\tUTF-8\t0");
    rs.document.reset(static_cast<uint8_t *>(mem_alloc(1)));
    updateRecentLine();
    EXPECT_EQ(slot(0), "/a.txt\tUTF-8\t40");
    // The open document has no entry (its path could not be stored): the
    // entry of the one before keeps its line.
    str_set(&rs.filePath, "/b\nc.txt");
    rs.currentPage = &list.pages[1];
    updateRecentLine();
    EXPECT_EQ(slot(0), "/a.txt\tUTF-8\t40");
    rs.currentPage = nullptr;
}

// A path with a tab or a line break would break its entry's fields or its
// line in main.conf: it is not stored, and the user is told once.
TEST_F(Recent, PathsThatWouldBreakTheEntryAreNotStored)
{
    addRecentFile("/ok.txt", 2, 3);
    testing::internal::CaptureStderr();
    for (const char *bad : {"/a\tb.txt", "/new\nline.txt", "/cr\r.txt"})
        addRecentFile(bad, 2, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(recentFileCount(), 1);
    EXPECT_EQ(slot(0), "/ok.txt\tUTF-8\t3");
    EXPECT_EQ(err, "[Warning] a file whose path holds a tab or a line break is not kept in the recent files\n");
}

class Neighbours : public testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-neighbours-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        for (const char *n : {"a10.txt", "a2.txt", "b.txt", ".hidden", "data.bin"})
            std::ofstream(dir + "/" + n) << "x";
        std::filesystem::create_directory(dir + "/a5.dir");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string of(const char *name, bool next)
    {
        std::string out;
        return neighbourFile((dir + "/" + name).c_str(), next, &out) ? out.substr(dir.size() + 1) : "<none>";
    }
};

TEST_F(Neighbours, NaturalOrderFilesOnly)
{
    // .hidden, a2.txt, a10.txt, b.txt, data.bin; the directory is skipped.
    EXPECT_EQ(of("a2.txt", true), "a10.txt");
    EXPECT_EQ(of("a10.txt", false), "a2.txt");
    EXPECT_EQ(of("a10.txt", true), "b.txt");
    EXPECT_EQ(of("a2.txt", false), ".hidden");
    EXPECT_EQ(of(".hidden", false), "<none>");
    EXPECT_EQ(of("data.bin", true), "<none>");
    EXPECT_EQ(of("gone.txt", true), "<none>");
    std::string out;
    EXPECT_FALSE(neighbourFile("no-directory.txt", true, &out));
    EXPECT_FALSE(neighbourFile("/nonexistent-dir/a.txt", true, &out));
}

} // namespace
