#include "toolkit/base/alloc.h"
#include "toolkit/base/dir.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "tests/base/fifo_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

class FileTest : public testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-base-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string write(const std::string &name, const std::string &bytes)
    {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

} // namespace

TEST_F(FileTest, ReadAllCodes)
{
    std::string empty = write("empty", "");
    std::string data = write("data", "abc");
    struct Case {
        std::string path;
        int flags;
        int code;
        std::string bytes;
    } cases[] = {
        {data, 0, RESULT_OK, "abc"},
        {data, FILE_READ_TERMINATE, RESULT_OK, std::string("abc\0", 4)},
        {empty, FILE_READ_ALLOW_EMPTY, RESULT_OK, std::string(1, '\0')},
        {empty, FILE_READ_TERMINATE | FILE_READ_ALLOW_EMPTY, RESULT_OK, std::string(1, '\0')},
        {empty, 0, RESULT_EMPTY, ""},
        {empty, FILE_READ_TERMINATE, RESULT_EMPTY, ""},
        {dir + "/missing", 0, RESULT_CANNOT_OPEN, ""},
        {dir, 0, RESULT_CANNOT_OPEN, ""},
    };
    for (const Case &c : cases) {
        uint8_t *buf = nullptr;
        int64_t size = -1;
        int code = file_read_all(c.path.c_str(), c.flags, &buf, &size);
        EXPECT_EQ(code, c.code) << c.path;
        if (c.code == RESULT_OK) {
            ASSERT_NE(buf, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char *>(buf), static_cast<size_t>(size)), c.bytes);
        } else {
            EXPECT_EQ(buf, nullptr);
        }
        mem_free(buf);
    }
}

// Only regular files are read. Whatever else sits at a path (a FIFO nobody
// writes to, a directory, a device) fails at once as "cannot open" with its
// reason, through every way of opening a file, and never waits.
TEST_F(FileTest, OnlyRegularFilesAreOpened)
{
    fifotest::Fifo fifo(dir + "/fifo");
    ASSERT_TRUE(fifo.made());
    std::string sub = dir + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    std::string regular = write("regular", "abc");
    struct Case {
        std::string path;
        FileOpenFailure why;
    } cases[] = {
        {fifo.path(), FILE_OPEN_NOT_REGULAR},      {sub, FILE_OPEN_DIRECTORY},
        {"/dev/null", FILE_OPEN_NOT_REGULAR},      {dir + "/missing", FILE_OPEN_NOT_FOUND},
        {regular + "/below", FILE_OPEN_NOT_FOUND}, {regular, FILE_OPEN_OK},
    };
    for (const Case &c : cases) {
        const char *path = c.path.c_str();
        const bool ok = c.why == FILE_OPEN_OK;
        EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] {
            uint8_t *buf = nullptr;
            int64_t size = 0;
            FileOpenFailure why = FILE_OPEN_OTHER;
            EXPECT_EQ(file_read_all(path, 0, &buf, &size, &why), ok ? RESULT_OK : RESULT_CANNOT_OPEN) << path;
            EXPECT_EQ(why, c.why) << path;
            mem_free(buf);
            char head[2];
            EXPECT_EQ(file_read_head(path, head, 2), ok ? RESULT_OK : RESULT_CANNOT_OPEN) << path;
            TextLines lines;
            EXPECT_EQ(text_lines_open(&lines, path), ok ? RESULT_OK : RESULT_CANNOT_OPEN) << path;
            text_lines_free(&lines);
            FILE *f = file_open(path, "rb");
            EXPECT_EQ(f != nullptr, ok) << path;
            if (f)
                std::fclose(f);
        })) << path;
    }
    // Listing a FIFO as a directory fails at once too.
    EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] { EXPECT_EQ(dir_open(fifo.c_str()), nullptr); }));
}

TEST_F(FileTest, UnreadableFileIsDenied)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    std::string path = write("secret", "abc");
    chmod(path.c_str(), 0);
    uint8_t *buf = nullptr;
    int64_t size = 0;
    FileOpenFailure why = FILE_OPEN_OK;
    EXPECT_EQ(file_read_all(path.c_str(), 0, &buf, &size, &why), RESULT_CANNOT_OPEN);
    EXPECT_EQ(why, FILE_OPEN_DENIED);
}

TEST_F(FileTest, WritingModesStillCreateFiles)
{
    std::string path = dir + "/new";
    FILE *f = file_open(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(file_is_regular(path.c_str()));
}

// A file read in pieces: any piece at any offset, the same refusals as a
// whole read, and a file that shrinks after it was opened gives a short
// read rather than bytes it no longer has.
TEST_F(FileTest, Pieces)
{
    const std::string data = write("data", "0123456789");
    FilePieces file;
    ASSERT_EQ(file_pieces_open(&file, data.c_str()), RESULT_OK);
    EXPECT_EQ(file.size, 10);
    char buf[10] = {};
    ASSERT_EQ(file_pieces_read(file, 3, buf, 4), RESULT_OK);
    EXPECT_EQ(std::string(buf, 4), "3456");
    ASSERT_EQ(file_pieces_read(file, 0, buf, 10), RESULT_OK);
    EXPECT_EQ(std::string(buf, 10), "0123456789");
    EXPECT_EQ(file_pieces_read(file, 8, buf, 3), RESULT_TOO_SHORT);
    EXPECT_EQ(file_pieces_read(file, -1, buf, 1), RESULT_READ_ERROR);
    std::filesystem::resize_file(data, 5);
    EXPECT_EQ(file_pieces_read(file, 3, buf, 4), RESULT_TOO_SHORT);

    const std::string empty = write("empty", "");
    const struct {
        std::string path;
        int code;
        FileOpenFailure why;
    } refusals[] = {
        {empty, RESULT_EMPTY, FILE_OPEN_OK},
        {dir + "/missing", RESULT_CANNOT_OPEN, FILE_OPEN_NOT_FOUND},
        {dir, RESULT_CANNOT_OPEN, FILE_OPEN_DIRECTORY},
    };
    for (const auto &r : refusals) {
        FilePieces refused;
        FileOpenFailure why = FILE_OPEN_OTHER;
        EXPECT_EQ(file_pieces_open(&refused, r.path.c_str(), &why), r.code) << r.path;
        EXPECT_EQ(why, r.why) << r.path;
        EXPECT_EQ(refused.fd, -1) << r.path;
    }
}

TEST_F(FileTest, ReadHead)
{
    std::string path = write("head", "RUVTR...");
    char buf[8] = {};
    EXPECT_EQ(file_read_head(path.c_str(), buf, 5), RESULT_OK);
    EXPECT_EQ(std::string(buf, 5), "RUVTR");
    EXPECT_EQ(file_read_head(path.c_str(), buf, 9), RESULT_TOO_SHORT);
    EXPECT_EQ(file_read_head((dir + "/none").c_str(), buf, 1), RESULT_CANNOT_OPEN);
}

TEST_F(FileTest, TextLines)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\n\r\nb", {"a", "b"}}, {"x\ny\rz\r\n", {"x", "y", "z"}}, {"\n\n", {}}, {"", {}}, {"only", {"only"}},
    };
    for (const Case &c : cases) {
        std::string path = write("lines", c.bytes);
        TextLines t;
        ASSERT_EQ(text_lines_open(&t, path.c_str()), RESULT_OK);
        std::vector<std::string> got;
        while (char *line = text_lines_next(&t))
            got.emplace_back(line);
        EXPECT_EQ(got, c.lines);
        text_lines_free(&t);
    }
    TextLines t;
    EXPECT_EQ(text_lines_open(&t, (dir + "/none").c_str()), RESULT_CANNOT_OPEN);
    EXPECT_EQ(text_lines_next(&t), nullptr);
}

TEST_F(FileTest, InfoAndKinds)
{
    std::string path = write("f", "12345");
    chmod(path.c_str(), 0640);
    FileInfo info {};
    ASSERT_TRUE(file_info(path.c_str(), &info));
    EXPECT_EQ(info.size, 5);
    EXPECT_EQ(info.mode, 0640u);
    EXPECT_EQ(info.type, FILE_TYPE_REGULAR);
    EXPECT_GT(info.mtime, 0);
    EXPECT_TRUE(file_is_regular(path.c_str()));
    EXPECT_FALSE(file_is_directory(path.c_str()));
    EXPECT_TRUE(file_is_directory(dir.c_str()));
    EXPECT_FALSE(file_is_regular((dir + "/none").c_str()));
    EXPECT_FALSE(file_info((dir + "/none").c_str(), &info));
}

TEST_F(FileTest, CreatePath)
{
    std::string a = dir + "/a";
    ASSERT_EQ(mkdir(a.c_str(), 0755), 0);
    std::string abc = a + "/b/c";
    EXPECT_EQ(dir_create_path(abc.c_str(), -1), RESULT_OK);
    EXPECT_TRUE(file_is_directory(abc.c_str()));
    EXPECT_EQ(dir_create_path(abc.c_str(), -1), RESULT_EXISTS);
    EXPECT_EQ(dir_create_path((dir + "/x/y/").c_str(), 0700), RESULT_OK);
    FileInfo info {};
    ASSERT_TRUE(file_info((dir + "/x/y").c_str(), &info));
    EXPECT_EQ(info.mode & 0700u, 0700u);
    std::string file = write("plain", "x");
    EXPECT_EQ(dir_create_path((file + "/sub").c_str(), -1), RESULT_FAILED);
}

namespace {

int files_only(const char *, const FileInfo *info, void *data)
{
    ++*static_cast<int *>(data);
    return (info->type & FILE_TYPE_DIRECTORY) ? 0 : 1;
}

int stop_at_once(const char *, const FileInfo *, void *) { return -1; }

} // namespace

TEST_F(FileTest, ListAndReader)
{
    write("file10.txt", "");
    write("file2.txt", "");
    write(".hidden", "");
    mkdir((dir + "/sub").c_str(), 0755);
    List list {};
    int calls = 0;
    ASSERT_TRUE(dir_list(&list, dir.c_str(), files_only, &calls));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(list.count, 3);
    dir_list_sort(&list);
    std::vector<std::string> names;
    for (ListItem *it = list.head; it; it = it->next)
        names.emplace_back(static_cast<DirListItem *>(it)->name.c_str());
    EXPECT_EQ(names, (std::vector<std::string> {".hidden", "file2.txt", "file10.txt"}));
    DirListItem *found = dir_list_find(&list, "file2.txt");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->info.type, FILE_TYPE_REGULAR);
    EXPECT_EQ(dir_list_find(&list, "FILE2.TXT"), nullptr);
    EXPECT_EQ(dir_list_find(&list, "sub"), nullptr);
    ASSERT_TRUE(dir_list(&list, dir.c_str(), stop_at_once, nullptr));
    EXPECT_EQ(list.count, 0);
    ASSERT_TRUE(dir_list(&list, dir.c_str(), nullptr, nullptr));
    EXPECT_EQ(list.count, 4);
    EXPECT_FALSE(dir_list(&list, (dir + "/none").c_str(), nullptr, nullptr));
    EXPECT_EQ(list.count, 0);
    list_clear(&list);

    DirReader *r = dir_open(dir.c_str());
    ASSERT_NE(r, nullptr);
    int dots = 0, hidden = 0, entries = 0;
    while (dir_next(r)) {
        entries++;
        dots += dir_entry_is_dot(r);
        hidden += dir_entry_is_hidden(r);
        FileInfo info;
        EXPECT_TRUE(dir_entry_info(r, &info)) << dir_entry_name(r);
    }
    EXPECT_EQ(entries, 6);
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(hidden, 3);
    dir_close(r);
    dir_close(nullptr);
    EXPECT_EQ(dir_open((dir + "/none").c_str()), nullptr);
}

TEST_F(FileTest, StreamReaders)
{
    std::string path = write("bin", std::string("RUVTR\x01\x02\x03\x04\x05\x06\x07\x08\x09", 14));
    FILE *f = file_open(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(file_read_magic(f, "RUVTR"), 0);
    uint8_t b = 0;
    uint32_t v = 0;
    EXPECT_EQ(file_read_u8(f, &b), 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(file_read_u32_le(f, &v), 0);
    EXPECT_EQ(v, 0x05040302u);
    EXPECT_EQ(file_read_u32_be(f, &v), 0);
    EXPECT_EQ(v, 0x06070809u);
    EXPECT_EQ(file_read_u8(f, &b), 1);
    EXPECT_EQ(file_read_magic(f, ""), 1);
    std::rewind(f);
    EXPECT_EQ(file_read_magic(f, "RUVTX"), 1);
    std::fclose(f);
    EXPECT_EQ(file_open((dir + "/none").c_str(), "rb"), nullptr);
}

TEST(ProgramPath, PointsAtTestProgram)
{
    Str s {};
    ASSERT_TRUE(program_path(&s));
    EXPECT_EQ(s.buf[0], '/');
    EXPECT_TRUE(file_is_regular(s.c_str()));
    str_free(&s);
}
