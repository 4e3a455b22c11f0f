/*
 * Drives the global and the local bookmark lists of the shared reader state against real files in
 * a temporary directory. Adding takes its path and line from the current page, so showPage comes
 * before an add that should succeed. Global adds and deletes rewrite their file at once, and
 * globalBookmarksModified stays set when that write fails, so that the save at shutdown tries
 * again. Local bookmarks reach a file through an explicit save. Lines count from 0 in memory and
 * from 1 in files and display texts.
 */
#include "reader/core/bookmarks.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "reader/core/page_list.h"
#include "tests/core/reader_state_fixture.h"
#include "toolkit/base/alloc.h"
#include "toolkit/base/str.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike; tests that care ask fs::exists.
std::string readText(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// code under test opens it. Existing content is truncated.
void writeText(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A configuration directory of its own, a shown page of an open document.
class BookmarksTest : public ReaderStateTest {
protected:
    void SetUp() override
    {
        ReaderStateTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/yomite-bkm-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override
    {
        // currentPage points into this fixture, which is destroyed after the test; clearing it
        // keeps the shared state from holding a dangling pointer.
        rs().currentPage = nullptr;
        ReaderStateTest::TearDown();
        std::error_code ec;
        // The error_code overload does not throw, which also covers a test that has already
        // removed the directory.
        fs::remove_all(dir_, ec);
    }
    // The open document path with its page starting at line.
    void showPage(const char *path, int32_t line)
    {
        rs().document.reset(static_cast<uint8_t *>(mem_alloc_zero(16)));
        str_set(&rs().filePath, path);
        // One Page object is reused for each call, so a bookmark must keep its own copy of the
        // line. The sorting test depends on this when it adds 30, 10 and 20 and reads back three
        // different values.
        page_.line = line;
        rs().currentPage = &page_;
    }
    std::string globalFile() const { return dir_ + "/" + GLOBAL_BOOKMARK_FILE; }
    // The index must lie within the list, since the item is dereferenced unchecked; callers assert
    // the count first.
    std::string globalPath(int i) const
    {
        return static_cast<const GlobalBookmark *>(list_item_at(&readerState->globalBookmarks, i))->path();
    }
    int32_t globalLine(int i) const
    {
        return static_cast<const GlobalBookmark *>(list_item_at(&readerState->globalBookmarks, i))->line;
    }
    LocalBookmark *local(int i) const
    {
        return static_cast<LocalBookmark *>(list_item_at(&readerState->localBookmarks, i));
    }

    std::string dir_;
    Page page_;
};

struct GlobalLineCase {
    const char *file;
    int32_t count;
    int32_t line; // of the first item
    const char *path;
};

// A line is split at its first space; the number before it drops by one on loading, so 12 becomes
// 11. The number is capped at INT32_MAX before that step, which gives INT32_MAX - 1, and 0 stays 0
// instead of becoming -1.
const GlobalLineCase GLOBAL_LINES[] = {
    {"12 /a b/c.txt\n", 1, 11, "/a b/c.txt"},            // the path keeps its spaces
    {"nospace\n3 /x\n", 1, 2, "/x"},                     // a line without a space is skipped
    {"\n\n4 /y\r\n", 1, 3, "/y"},                        // empty lines, CRLF
    {"abc /junk\n", 1, 0, "/junk"},                      // no digits read as 0: the first line
    {"0 /zero\n", 1, 0, "/zero"},                        // 0 names no line: the first one
    {"-5 /neg\n", 1, 0, "/neg"},                         // a sign is no digit
    {"99999999999999 /big\n", 1, INT32_MAX - 1, "/big"}, // stops at the largest line
    {"7 \n", 1, 6, ""},                                  // an empty path is kept
    {"", 0, 0, nullptr},
};

TEST_F(BookmarksTest, GlobalFileLinesAreReadAsTheyStand)
{
    for (const GlobalLineCase &c : GLOBAL_LINES) {
        SCOPED_TRACE(c.file);
        writeText(globalFile(), c.file);
        // Loading replaces the previous list. Without that, the counts would add up from one case
        // to the next.
        loadGlobalBookmarks(dir_.c_str());
        ASSERT_EQ(rs().globalBookmarks.count, c.count);
        // The empty-file case has no first item and a null path, so neither may be looked at.
        if (c.count) {
            EXPECT_EQ(globalLine(0), c.line);
            EXPECT_EQ(globalPath(0), c.path);
        }
        EXPECT_FALSE(rs().globalBookmarksModified);
    }
}

TEST_F(BookmarksTest, MissingGlobalFileGivesAnEmptyListAndIsNotCreatedAtShutdown)
{
    loadGlobalBookmarks(dir_.c_str());
    EXPECT_EQ(rs().globalBookmarks.count, 0);
    // Having nothing to write counts as success, and the unset flag is what keeps the file from
    // being created.
    EXPECT_TRUE(saveGlobalBookmarksIfModified());
    EXPECT_FALSE(fs::exists(globalFile()));
}

TEST_F(BookmarksTest, InvalidUtf8PathIsKeptByteForByteAndShownReplaced)
{
    // 0xFF and 0xFE cannot occur in valid UTF-8. The display text shows U+FFFD (EF BF BD) for each
    // of them, while the stored path keeps the original bytes for writing back.
    const std::string bad = "5 /books/\xff\xfe.txt\n2 /ok/b.txt\n";
    writeText(globalFile(), bad);
    loadGlobalBookmarks(dir_.c_str());
    ASSERT_EQ(rs().globalBookmarks.count, 2);
    const std::string text =
        globalBookmarkText(static_cast<const GlobalBookmark *>(list_item_at(&rs().globalBookmarks, 0)));
    EXPECT_EQ(text, "[L5] \xEF\xBF\xBD\xEF\xBF\xBD.txt | /books");
    // Deleting another item rewrites the file; the odd path survives intact.
    deleteBookmark(&rs().globalBookmarks, list_item_at(&rs().globalBookmarks, 1));
    EXPECT_EQ(readText(globalFile()), "5 /books/\xff\xfe.txt\n");
}

// The limit of BOOKMARK_LIST_MAX holds for adding, not for loading: a longer list from a file is
// kept whole, and cutting it would lose entries at the next write.
TEST_F(BookmarksTest, HundredThousandLinesLoadAndWriteBackButRefuseAnAdd)
{
    std::string big;
    for (int i = 0; i < 100000; i++)
        big += std::to_string(i + 1) + " /books/" + std::to_string(i) + ".txt\n";
    writeText(globalFile(), big);
    loadGlobalBookmarks(dir_.c_str());
    ASSERT_EQ(rs().globalBookmarks.count, 100000);
    EXPECT_EQ(globalLine(99999), 99999);
    showPage("/books/new.txt", 3);
    BookmarkRefusal why;
    EXPECT_EQ(addGlobalBookmark(&why), nullptr);
    EXPECT_EQ(why, BookmarkRefusal::FULL);
    // Set by hand to force a write, because the save does nothing while the flag is clear.
    rs().globalBookmarksModified = 1;
    ASSERT_TRUE(saveGlobalBookmarksIfModified());
    EXPECT_EQ(readText(globalFile()), big);
}

TEST_F(BookmarksTest, AddWritesTheFileAtOnceAndDeleteRewritesIt)
{
    loadGlobalBookmarks(dir_.c_str());
    showPage("/books/a b.txt", 41);
    ASSERT_NE(addGlobalBookmark(), nullptr);
    EXPECT_EQ(readText(globalFile()), "42 /books/a b.txt\n");
    // The successful write has cleared the flag, so a save at shutdown has nothing left to do.
    EXPECT_FALSE(rs().globalBookmarksModified);
    showPage("/other/c.txt", 0);
    ASSERT_NE(addGlobalBookmark(), nullptr);
    EXPECT_EQ(readText(globalFile()), "42 /books/a b.txt\n1 /other/c.txt\n");
    deleteBookmark(&rs().globalBookmarks, rs().globalBookmarks.head);
    EXPECT_EQ(readText(globalFile()), "1 /other/c.txt\n");
    // What was written reads back as the same list.
    loadGlobalBookmarks(dir_.c_str());
    ASSERT_EQ(rs().globalBookmarks.count, 1);
    EXPECT_EQ(globalPath(0), "/other/c.txt");
    EXPECT_EQ(globalLine(0), 0);
}

TEST_F(BookmarksTest, AddIsRefusedWithoutAPageAtTheLimitAndForUnstorablePaths)
{
    loadGlobalBookmarks(dir_.c_str());
    BookmarkRefusal why;
    // No page has been shown yet, so there is no path or line to record.
    EXPECT_EQ(addGlobalBookmark(&why), nullptr);
    EXPECT_EQ(why, BookmarkRefusal::NO_PAGE);
    // The file has one bookmark per line, so a newline inside a path would split its entry in two
    // when read back.
    for (const char *path : {"/books/two\nlines.txt", "/books/tab\there.txt", "/books/cr\r.txt"}) {
        showPage(path, 1);
        EXPECT_EQ(addGlobalBookmark(&why), nullptr) << path;
        EXPECT_EQ(why, BookmarkRefusal::BAD_PATH);
    }
    EXPECT_FALSE(fs::exists(globalFile()));
    std::string full;
    // Starts at 1 to write one line fewer than the limit, leaving room for a single add. The
    // identical lines also show that loading does not merge duplicates.
    for (int i = 1; i < BOOKMARK_LIST_MAX; i++)
        full += "1 /books/a.txt\n";
    writeText(globalFile(), full);
    loadGlobalBookmarks(dir_.c_str());
    showPage("/books/a.txt", 1);
    ASSERT_NE(addGlobalBookmark(), nullptr); // the 200th
    EXPECT_EQ(addGlobalBookmark(&why), nullptr);
    EXPECT_EQ(why, BookmarkRefusal::FULL);
    EXPECT_EQ(rs().globalBookmarks.count, BOOKMARK_LIST_MAX);
}

TEST_F(BookmarksTest, UnwritableDirectoryKeepsTheBookmarkInMemoryWithAWarning)
{
    struct Case {
        const char *name;
        // The lambdas below capture nothing, so they convert to this plain function pointer and
        // receive the directory and file as arguments.
        void (*spoil)(const std::string &dir, const std::string &file);
    };
    const Case cases[] = {
        // A read-only bkm_global.txt is the user's choice to keep it.
        {"read-only file", [](const std::string &, const std::string &f) { chmod(f.c_str(), 0444); }},
        // The directory gone after start-up (a file in its place).
        {"no directory",
         [](const std::string &d, const std::string &) {
             fs::remove_all(d);
             writeText(d, "not a directory");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture directory is rebuilt for each case, because the previous one has removed it
        // or made its file read-only.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeText(globalFile(), "3 /kept.txt\n");
        loadGlobalBookmarks(dir_.c_str());
        c.spoil(dir_, globalFile());
        // In the second case dir_ is itself a plain file, so its own text is what must stay
        // unchanged.
        const std::string before = readText(fs::is_directory(dir_) ? globalFile() : dir_);
        showPage("/books/new.txt", 9);
        testing::internal::CaptureStderr();
        // A failed write does not undo the add: the caller still gets its bookmark, and the list
        // holds two items.
        ASSERT_NE(addGlobalBookmark(), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("[Warning]"), std::string::npos) << err;
        EXPECT_NE(err.find(GLOBAL_BOOKMARK_FILE), std::string::npos) << err;
        EXPECT_EQ(rs().globalBookmarks.count, 2);
        EXPECT_TRUE(rs().globalBookmarksModified); // tried again at shutdown
        EXPECT_EQ(readText(fs::is_directory(dir_) ? globalFile() : dir_), before);
        fs::remove_all(dir_);
    }
}

TEST_F(BookmarksTest, AGlobalFileThatCannotBeReadIsNeverReplaced)
{
    // Too large to read: a sparse file of 2 GiB.
    writeText(globalFile(), "1 /first.txt\n");
    // The size is 2147483648 bytes, one more than INT32_MAX. The int64_t operand keeps the shift
    // from overflowing a 32-bit int.
    fs::resize_file(globalFile(), int64_t(2) << 30);
    testing::internal::CaptureStderr();
    loadGlobalBookmarks(dir_.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[Warning]"), std::string::npos);
    // The list is empty although the file does hold a bookmark. Writing this list out would
    // destroy it, so the add below must stay in memory and the save must report failure.
    EXPECT_EQ(rs().globalBookmarks.count, 0);
    showPage("/books/new.txt", 2);
    testing::internal::CaptureStderr();
    ASSERT_NE(addGlobalBookmark(), nullptr);
    EXPECT_FALSE(saveGlobalBookmarksIfModified());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(GLOBAL_BOOKMARK_FILE), std::string::npos);
    EXPECT_EQ(fs::file_size(globalFile()), uintmax_t(2) << 30);
    // The expected text has 13 bytes; the fourteenth stays zero and ends the string for the
    // comparison.
    char head[14] = {};
    std::ifstream(globalFile(), std::ios::binary).read(head, 13);
    EXPECT_STREQ(head, "1 /first.txt\n");
}

// The path is split at its last slash into name and directory. A file directly under the root and
// a path without any slash both leave the part after the bar empty.
TEST_F(BookmarksTest, DisplayTexts)
{
    loadGlobalBookmarks(dir_.c_str());
    showPage("/home/u/books/a.txt", 0);
    EXPECT_EQ(globalBookmarkText(addGlobalBookmark()), "[L1] a.txt | /home/u/books");
    showPage("/top.txt", 99);
    EXPECT_EQ(globalBookmarkText(addGlobalBookmark()), "[L100] top.txt | ");
    showPage("plain.txt", 4);
    EXPECT_EQ(globalBookmarkText(addGlobalBookmark()), "[L5] plain.txt | ");
    LocalBookmark *b = addLocalBookmark();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(localBookmarkText(b), "L5");
    setLocalBookmarkComment(b, "ここまで");
    EXPECT_EQ(localBookmarkText(b), "L5: ここまで");
    // An empty comment counts as none, so the colon disappears as well.
    setLocalBookmarkComment(b, "");
    EXPECT_EQ(localBookmarkText(b), "L5");
}

TEST_F(BookmarksTest, LocalAddsAreUniqueAndSortedByLine)
{
    for (int32_t line : {30, 10, 20}) {
        showPage("/b.txt", line);
        ASSERT_NE(addLocalBookmark(), nullptr);
    }
    BookmarkRefusal why;
    EXPECT_EQ(addLocalBookmark(&why), nullptr);
    EXPECT_EQ(why, BookmarkRefusal::DUPLICATE);
    ASSERT_EQ(rs().localBookmarks.count, 3);
    EXPECT_EQ(local(0)->line, 10);
    EXPECT_EQ(local(1)->line, 20);
    EXPECT_EQ(local(2)->line, 30);
    // The list argument decides what follows a delete: for the local list, neither the global flag
    // nor the global file is touched.
    deleteBookmark(&rs().localBookmarks, local(1));
    EXPECT_EQ(rs().localBookmarks.count, 2);
    EXPECT_FALSE(rs().globalBookmarksModified);
    EXPECT_FALSE(fs::exists(globalFile()));
}

TEST_F(BookmarksTest, LocalFileRoundTripKeepsCommentsAndFileOrder)
{
    const std::string file = dir_ + "/mine.txt";
    writeText(file, "7\n3 \n12 two words\n\nx junk\n5 line\r\n");
    ASSERT_TRUE(loadLocalBookmarks(file.c_str()));
    ASSERT_EQ(rs().localBookmarks.count, 5);
    EXPECT_EQ(local(0)->line, 6);
    EXPECT_EQ(local(0)->comment, nullptr);
    EXPECT_EQ(local(1)->line, 2);
    EXPECT_EQ(local(1)->comment, nullptr);
    EXPECT_STREQ(local(2)->comment, "two words");
    EXPECT_EQ(local(3)->line, 0);
    EXPECT_STREQ(local(3)->comment, "junk");
    EXPECT_STREQ(local(4)->comment, "line");
    // Line breaks turn into spaces, because a comment has to fit on the single file line of its
    // bookmark.
    setLocalBookmarkComment(local(0), "a\nb\rc");
    EXPECT_STREQ(local(0)->comment, "a b c");
    ASSERT_TRUE(saveLocalBookmarks(file.c_str()));
    EXPECT_EQ(readText(file), "7 a b c\n3\n12 two words\n1 junk\n5 line\n");
    clearLocalBookmarks();
    EXPECT_EQ(rs().localBookmarks.count, 0);
    ASSERT_TRUE(loadLocalBookmarks(file.c_str()));
    EXPECT_EQ(rs().localBookmarks.count, 5);
}

TEST_F(BookmarksTest, LocalFileFailuresLoseNothing)
{
    showPage("/b.txt", 1);
    ASSERT_NE(addLocalBookmark(), nullptr);
    EXPECT_FALSE(loadLocalBookmarks((dir_ + "/missing.txt").c_str()));
    // A failed load still empties the list, so the add that follows on the same page is not a
    // duplicate.
    EXPECT_EQ(rs().localBookmarks.count, 0);
    ASSERT_NE(addLocalBookmark(), nullptr);
    const std::string file = dir_ + "/kept.txt";
    writeText(file, "9 old\n");
    chmod(file.c_str(), 0444);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(saveLocalBookmarks(file.c_str()));
    // Missing parent directories are not created; the save fails and the list in memory stays as
    // it was.
    EXPECT_FALSE(saveLocalBookmarks((dir_ + "/no/such/dir.txt").c_str()));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[Warning]"), std::string::npos);
    EXPECT_EQ(readText(file), "9 old\n");
    EXPECT_EQ(rs().localBookmarks.count, 1);
}

} // namespace
