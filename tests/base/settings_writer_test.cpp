#include "toolkit/base/settings_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class SettingsWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-sw-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const char *name) const { return dir_ + "/" + name; }

    std::string read(const char *name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }

    void write(const char *name, const std::string &text) const { std::ofstream(path(name)) << text; }

    // Only the named files are in the directory: no temporary file is left.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

TEST_F(SettingsWriter, CommitReplacesTheFileAndKeepsItsPermissions)
{
    write("a.conf", "old contents\n");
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
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string line(100, 'x');
    for (int i = 0; i < 200; i++)
        fprintf(settings_file_stream(f.get()), "%d=%s\n", i, line.c_str());
    bool committed = settings_file_commit(f.release());
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(read("a.conf"), "[styles]\nver=1\n");
    EXPECT_EQ(entries(), std::vector<std::string> {"a.conf"});
}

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
