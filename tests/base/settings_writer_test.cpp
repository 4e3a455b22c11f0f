/*
 * Checks that a settings file is replaced as a whole or not at all. Each test works in its own
 * temporary directory: it creates a writer, prints into its stream, then commits or discards, and
 * compares both the file's text and the directory listing. Commit takes the writer over even when
 * it fails, which is why the tests hand it a released pointer. The failure cases bring about a
 * real write or rename error and expect the previous contents to survive.
 */
#include "toolkit/base/settings_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SettingsWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X characters in place, so the template has to be a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/yomite-sw-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char *name) const { return dir_ + "/" + name; }

    // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file exists.
    std::string read(const char *name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line of a test runs.
    void write(const char *name, const std::string &text) const { std::ofstream(path(name)) << text; }

    // Only the named files are in the directory: no temporary file is left.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // Directory iteration has no defined order; sorting lets the result be compared with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

TEST_F(SettingsWriter, CommitReplacesTheFileAndKeepsItsPermissions)
{
    write("a.conf", "old contents\n");
    // Mode 0600 is narrower than what a newly created file usually gets, so finding it again after
    // the commit shows that it was carried over to the replacement.
    chmod(path("a.conf").c_str(), 0600);
    SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
    ASSERT_TRUE(f);
    EXPECT_EQ(settings_file_path(f.get()), path("a.conf"));
    fputs("[new]\n", settings_file_stream(f.get()));
    // Until the commit the old file is untouched.
    EXPECT_EQ(read("a.conf"), "old contents\n");
    EXPECT_TRUE(settings_file_commit(f.release()));
    EXPECT_EQ(read("a.conf"), "[new]\n");
    struct stat st;
    ASSERT_EQ(stat(path("a.conf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
}

TEST_F(SettingsWriter, NewFileAndDirectoryWithTrailingSlash)
{
    std::string withSlash = dir_ + "/";
    SettingsFilePtr f(settings_file_create(withSlash.c_str(), "b.conf"));
    ASSERT_TRUE(f);
    fputs("x=1\n", settings_file_stream(f.get()));
    EXPECT_TRUE(settings_file_commit(f.release()));
    EXPECT_EQ(read("b.conf"), "x=1\n");
}

// The link target is relative to the link's own directory. Renaming the new text over the link
// itself would turn a.conf into a plain file and leave real/a.conf with the old text, so the
// writer has to replace the file behind the link.
TEST_F(SettingsWriter, SymbolicLinkStaysALink)
{
    fs::create_directory(path("real"));
    write("real/a.conf", "old\n");
    fs::create_symlink("real/a.conf", path("a.conf"));
    SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
    ASSERT_TRUE(f);
    fputs("new\n", settings_file_stream(f.get()));
    ASSERT_TRUE(settings_file_commit(f.release()));
    EXPECT_TRUE(fs::is_symlink(path("a.conf")));
    EXPECT_EQ(read("real/a.conf"), "new\n");
}

TEST_F(SettingsWriter, DiscardKeepsTheOldFile)
{
    write("a.conf", "old\n");
    {
        // The inner scope ends the owner's life without a release, which is how an abandoned write
        // reaches its discard.
        SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
        ASSERT_TRUE(f);
        fputs("half written", settings_file_stream(f.get()));
    } // the owner discards
    EXPECT_EQ(read("a.conf"), "old\n");
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
}

TEST_F(SettingsWriter, FailingWriteLeavesThePreviousFileIntact)
{
    write("a.conf", "[styles]\nver=1\n");
    SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
    ASSERT_TRUE(f);
    // Make the writes fail as on a full disk: a file size limit of 1 KiB.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the commit can report.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Just the soft limit is lowered; the unchanged hard limit allows it to be raised again
    // afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string line(100, 'x');
    // The 200 lines are 103 to 105 bytes long, about 20 KiB together, well past the 1024-byte
    // limit.
    for (int i = 0; i < 200; i++)
        fprintf(settings_file_stream(f.get()), "%d=%s\n", i, line.c_str());
    bool committed = settings_file_commit(f.release());
    // The limit applies to the whole process, so it is lifted before the checks run and possibly
    // write their own output.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(read("a.conf"), "[styles]\nver=1\n");
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
}

// A plain file cannot be renamed over a directory, so the write succeeds and the final rename is
// the step that fails.
TEST_F(SettingsWriter, FailingRenameLeavesTheTargetAndNoTemporaryFile)
{
    fs::create_directory(path("a.conf"));
    write("a.conf/keep", "x");
    SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
    ASSERT_TRUE(f);
    fputs("x=1\n", settings_file_stream(f.get()));
    EXPECT_FALSE(settings_file_commit(f.release()));
    EXPECT_TRUE(fs::is_directory(path("a.conf")));
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
}

// A process id that no process has any more.
pid_t endedProcess()
{
    pid_t pid = fork();
    // _exit leaves without running the exit handlers or flushing the stream buffers the child
    // inherited from the test program.
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an ended child remains a zombie and its id still counts as existing;
    // reaping it frees the id.
    waitpid(pid, nullptr, 0);
    return pid;
}

// Temporary files of ours that a killed writer left are removed at the next
// write; those of a writer still at work stay, and so does everything that
// only looks alike.
TEST_F(SettingsWriter, LeftoverTemporaryFilesAreRemovedAtTheNextWrite)
{
    write("a.conf", "old\n");
    // A temporary name is the target's name, ".tmp-", a process id, "-" and a number. The parent
    // of the test stands for a writer still at work.
    const std::string dead = "a.conf.tmp-" + std::to_string(endedProcess()) + "-0";
    const std::string running = "a.conf.tmp-" + std::to_string(getppid()) + "-4";
    const std::string old = "a.conf.tmp-1-7"; // pid 1 runs, but the file is two hours old
    for (const std::string &name : {dead, running, old})
        write(name.c_str(), "partial");
    // Both access and modification time are set back by 7200 seconds. Since pid 1 exists, age is
    // the one reason left to remove that file.
    struct timespec times[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path(old.c_str()).c_str(), times, 0), 0);
    // Each name breaks the pattern in one place: no process id, no second number, another settings
    // file's name, or a letter after the last number.
    const std::vector<std::string> alike = {"a.conf.tmp-x", "a.conf.tmp-12", "b.conf.tmp-1-1", "a.conf.tmp-9-9x"};
    for (const std::string &name : alike)
        write(name.c_str(), "other");
    fs::create_directory(path("a.conf.tmp-2-2")); // not a file

    SettingsFilePtr f(settings_file_create(dir_.c_str(), "a.conf"));
    ASSERT_TRUE(f);
    fputs("new\n", settings_file_stream(f.get()));
    ASSERT_TRUE(settings_file_commit(f.release()));
    EXPECT_EQ(read("a.conf"), "new\n");
    // The dead writer's file and the two-hour-old one are absent from the expected list, which is
    // sorted because entries() returns sorted names.
    std::vector<std::string> want = alike;
    want.push_back("a.conf");
    want.push_back("a.conf.tmp-2-2");
    want.push_back(running);
    std::sort(want.begin(), want.end());
    EXPECT_EQ(entries(), want);
}

// A settings file the user made read-only (no write bit for its owner) is
// kept as it is, even for root; the caller learns that nothing was saved.
TEST_F(SettingsWriter, ReadOnlyFileIsLeftAlone)
{
    write("a.conf", "kept\n");
    chmod(path("a.conf").c_str(), 0444);
    testing::internal::CaptureStderr();
    // Root may write to a file whatever its mode says, so an attempt to open it would not show the
    // user's wish; the permission bits have to be looked at.
    SettingsFile *f = settings_file_create(dir_.c_str(), "a.conf");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(f, nullptr);
    settings_file_discard(f);
    EXPECT_EQ(read("a.conf"), "kept\n");
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
    EXPECT_EQ(err, "[Warning] " + path("a.conf") + " is read-only: the settings of this run are not saved\n");
    // Through a symbolic link the file it points to decides.
    fs::create_symlink("a.conf", path("link.conf"));
    // The mode of a.conf decides both outcomes here: 0444 refuses the writer, and 0644 grants one
    // through the same link.
    EXPECT_EQ(settings_file_create(dir_.c_str(), "link.conf"), nullptr);
    chmod(path("a.conf").c_str(), 0644);
    SettingsFilePtr writable(settings_file_create(dir_.c_str(), "link.conf"));
    EXPECT_TRUE(writable);
}

// A missing directory is not created, an empty file name is refused, and commit and discard accept
// the null that a failed create returns, so callers need no check of their own before them.
TEST_F(SettingsWriter, MissingDirectoryGivesNothing)
{
    std::string missing = path("no/such/dir");
    EXPECT_EQ(settings_file_create(missing.c_str(), "a.conf"), nullptr);
    EXPECT_EQ(settings_file_create(dir_.c_str(), ""), nullptr);
    EXPECT_FALSE(settings_file_commit(nullptr));
    settings_file_discard(nullptr);
    EXPECT_TRUE(entries().empty());
}

} // namespace
