// Reading a directory for the file dialog: hidden files, patterns, links
// that loop or dangle, names that are not UTF-8, an unreadable directory (as
// an unprivileged user), sizes, dates and the sort order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/dialogs/temp_tree.h"
#include "toolkit/dialogs/file_listing.h"

namespace {

// The readable names in the order of the entries, for comparing a whole listing at once.
std::vector<std::string> displays(const std::vector<FileEntry> &entries)
{
    std::vector<std::string> out;
    for (const FileEntry &e : entries)
        out.push_back(e.display);
    return out;
}

// Points into the vector, so the result is good only until the entries are read or sorted again.
// Null when no entry has that name.
const FileEntry *find(const std::vector<FileEntry> &entries, const std::string &display)
{
    for (const FileEntry &e : entries)
        if (e.display == display)
            return &e;
    return nullptr;
}

// A tree with awkward entries. The sizes and dates of the three visible, dated files put them in
// different orders, so each sort column can be told apart.
class FileListingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tree.root.empty());
        tree.file("日本語の本.txt", 1536, 1000000000);
        tree.file("with space.txt", 10, 1100000000);
        tree.file("notes.md", 2000000, 900000000);
        tree.file(".hidden.txt", 1);
        tree.dir("sub");
        tree.dir("Another dir");
        // The target comes first, then the name of the link.
        tree.link("loop", "loop");               // a link to itself
        tree.link("nowhere/at/all", "dangling"); // a link to nothing
        tree.link(".", "self");                  // a directory link back to itself
        tree.file("bad\xff\xfe.txt", 3);         // not UTF-8
    }
    TempTree tree;
};

TEST_F(FileListingTest, ListsEverythingReadablyAndSkipsHiddenFiles)
{
    std::vector<FileEntry> entries;
    std::string error;
    ASSERT_TRUE(file_listing_read(tree.root, {}, &entries, &error)) << error;
    // The read promises no order, so the entries are sorted before they are compared.
    file_listing_sort(&entries, FILE_SORT_NAME, false);
    // "self" stands among the directories because the link is followed. "loop" and "dangling" lead
    // nowhere, yet are listed with the files instead of being dropped.
    EXPECT_EQ(displays(entries),
              (std::vector<std::string> {"..", "Another dir", "self", "sub", "bad\\xFF\\xFE.txt", "dangling", "loop",
                                         "notes.md", "with space.txt", "日本語の本.txt"}));
    const FileEntry *bad = find(entries, "bad\\xFF\\xFE.txt");
    ASSERT_NE(bad, nullptr);
    EXPECT_FALSE(bad->nameValid);
    // Only the display text is escaped. The name keeps the raw bytes, which are needed to open the
    // file.
    EXPECT_EQ(bad->name, "bad\xff\xfe.txt");
    // A size of -1 means unknown, and file_size_text turns it into an empty text.
    EXPECT_EQ(find(entries, "loop")->size, -1);
    EXPECT_EQ(find(entries, "dangling")->size, -1);
    EXPECT_EQ(find(entries, "self")->kind, FILE_ENTRY_DIRECTORY);
    EXPECT_EQ(find(entries, "日本語の本.txt")->size, 1536);
    EXPECT_TRUE(find(entries, "日本語の本.txt")->nameValid);
}

TEST_F(FileListingTest, HiddenFilesPatternsAndDirectoriesOnly)
{
    std::vector<FileEntry> entries;
    ListingOptions o;
    o.showHidden = true;
    // Upper case on purpose: the pattern has to match .txt names as well. Patterns apply to files
    // only, so directories and ".." stay while notes.md and the two broken links go.
    o.patterns = {"*.TXT"};
    ASSERT_TRUE(file_listing_read(tree.root, o, &entries, nullptr));
    file_listing_sort(&entries, FILE_SORT_NAME, false);
    EXPECT_EQ(displays(entries), (std::vector<std::string> {"..", "Another dir", "self", "sub", ".hidden.txt",
                                                            "bad\\xFF\\xFE.txt", "with space.txt", "日本語の本.txt"}));
    // Clears the patterns and the hidden flag again. The next read replaces the old entries
    // instead of adding to them.
    o = {};
    o.directoriesOnly = true;
    ASSERT_TRUE(file_listing_read(tree.root, o, &entries, nullptr));
    file_listing_sort(&entries, FILE_SORT_NAME, false);
    EXPECT_EQ(displays(entries), (std::vector<std::string> {"..", "Another dir", "self", "sub"}));
}

TEST_F(FileListingTest, SortsDirectoriesFirstThenByTheColumn)
{
    std::vector<FileEntry> entries;
    ListingOptions o;
    o.patterns = {"*.txt", "*.md"};
    ASSERT_TRUE(file_listing_read(tree.root, o, &entries, nullptr));
    // Descending by size: 2000000, 1536, 10, 3. The directories on top keep their ascending name
    // order.
    file_listing_sort(&entries, FILE_SORT_SIZE, true);
    EXPECT_EQ(displays(entries), (std::vector<std::string> {"..", "Another dir", "self", "sub", "notes.md",
                                                            "日本語の本.txt", "with space.txt", "bad\\xFF\\xFE.txt"}));
    file_listing_sort(&entries, FILE_SORT_DATE, false);
    // Indexes 0 to 3 are ".." and the three directories, so the files start at 4.
    EXPECT_EQ(entries[4].display, "notes.md");
    EXPECT_EQ(entries[5].display, "日本語の本.txt");
    EXPECT_EQ(entries[6].display, "with space.txt");
    file_listing_sort(&entries, FILE_SORT_NAME, true);
    // Descending by name turns the directories and the files round within their groups, but ".."
    // stays first.
    EXPECT_EQ(entries[0].display, "..");
    EXPECT_EQ(entries[1].display, "sub");
    EXPECT_EQ(entries.back().display, "bad\\xFF\\xFE.txt");
}

TEST(FileListing, RootHasNoParentRow)
{
    std::vector<FileEntry> entries;
    ASSERT_TRUE(file_listing_read("/", {}, &entries, nullptr));
    for (const FileEntry &e : entries)
        EXPECT_NE(e.kind, FILE_ENTRY_PARENT);
}

TEST(FileListing, MissingDirectoryIsAnError)
{
    // Starts with one entry to show that a failed read empties the vector and leaves no old rows
    // behind.
    std::vector<FileEntry> entries {FileEntry {}};
    std::string error;
    EXPECT_FALSE(file_listing_read("/nonexistent/yomite-dir", {}, &entries, &error));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(error.empty());
}

// Run by the test below as the unprivileged user: the directory named in
// the environment must be refused with an error, not listed.
TEST(FileListingAsUser, UnreadableDirectoryIsRefused)
{
    const char *dir = getenv("YOMITE_UNREADABLE_DIR");
    if (!dir)
        GTEST_SKIP() << "run by FileListing.UnreadableDirectoryAsAnotherUser";
    std::vector<FileEntry> entries;
    std::string error;
    EXPECT_FALSE(file_listing_read(dir, {}, &entries, &error));
    // The first letter is left out so that both "Permission" and "permission" match.
    EXPECT_NE(error.find("ermission"), std::string::npos) << error;
}

TEST(FileListing, UnreadableDirectoryAsAnotherUser)
{
    // Root can read a directory whatever its mode, so the refusal has to be seen by another user,
    // and only root can switch to one.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to switch to the user nobody";
    if (system("command -v setpriv >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "setpriv is not installed";
    TempTree tree;
    ASSERT_FALSE(tree.root.empty());
    // The other user must be able to pass through the root of the tree, so that the refusal comes
    // from "closed" itself.
    chmod(tree.root.c_str(), 0755);
    tree.dir("closed");
    tree.file("closed/secret.txt", 5);
    chmod(tree.path("closed").c_str(), 0700);
    // readlink writes no terminating zero. The zeroed buffer and the size less one supply it.
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Starts this same test program again as nobody, with the filter picking only the test above.
    // The variable tells that test which directory to try.
    const std::string cmd = "YOMITE_UNREADABLE_DIR='" + tree.path("closed") +
                            "' setpriv --reuid=nobody --regid=nogroup --clear-groups '" + self +
                            "' --gtest_filter=FileListingAsUser.* >/dev/null 2>&1";
    const int status = system(cmd.c_str());
    // The exit status means something only if the command ended normally and was not killed by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct SizeCase {
    int64_t size;
    const char *text;
};

TEST(FileSizeText, BytesAndTruncatedTenths)
{
    // Tenths are cut off, not rounded: 1048575 / 1024 is 1023.999 and gives 1023.9, where rounding
    // would show 1024.0 KiB. GiB is the largest unit here, so 9999 GiB stays as it is; the cast
    // keeps that shift in 64 bits.
    const SizeCase cases[] = {
        {-1, ""},
        {0, "0 byte"},
        {1023, "1023 byte"},
        {1024, "1.0 KiB"},
        {1536, "1.5 KiB"},
        {1048575, "1023.9 KiB"},
        {1048576, "1.0 MiB"},
        {0x3FFFFFFF, "1023.9 MiB"},
        {0x40000000, "1.0 GiB"},
        {int64_t(9999) << 30, "9999.0 GiB"},
    };
    for (const SizeCase &c : cases)
        EXPECT_EQ(file_size_text(c.size), c.text) << c.size;
}

TEST(FileDateText, LocalTimeToTheMinute)
{
    // The text is in local time, so the zone is fixed and tzset makes the C library take it up.
    // The time is 01:46:40 in UTC, and the seconds are dropped, not rounded up to 01:47.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(file_date_text(1000000000), "2001/09/09 01:46");
}

} // namespace
