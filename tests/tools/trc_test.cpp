/*
 * Writes small text sources into a fresh folder, runs the compiler named by YOMITE_TRC on them
 * through the shell, and judges it by exit status and by the output file. Accepted input is
 * checked further by loading the compiled table with tr_table_load and reading items back by group
 * and id. Rejected input has to give status 1 and leave no output file.
 */
#include "toolkit/base/tr_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class Trc : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so the template has to be a writable array rather
        // than a pointer to a literal.
        char tmpl[] = "/tmp/yomite-trc-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string source(const char *name, const std::string &text) const
    {
        std::string p = dir_ + "/" + name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Runs the compiler; returns its exit status.
    int run(const std::string &args) const
    {
        std::string cmd = std::string(YOMITE_TRC) + " " + args + " 2>" + dir_ + "/errors";
        int status = std::system(cmd.c_str());
        // A compiler killed by a signal gives -1, so a crash can't pass for the status 1 that the
        // rejection tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string out() const { return dir_ + "/out.rtr"; }
    std::string dir_;
};

TEST_F(Trc, CompilesSortedGroupsListsAndEscapes)
{
    // Groups and ids are out of order on purpose (65535 before 4, 2 before 1), and the first line
    // ends in CRLF.
    std::string src = source("xx.txt", "# comment\r\n"
                                       "[65535]\n"
                                       "2 = Cancel\n"
                                       "1 = OK\n"
                                       "\n"
                                       "[4]\n"
                                       "  1205 = one\n"
                                       "       + two\n"
                                       "1305 = a\\nb\\tc\\\\d\\s\n"
                                       "0=\\sLeading\n");
    ASSERT_EQ(run(src + " -o " + out()), 0);
    TrTable *t = tr_table_load(out().c_str());
    ASSERT_TRUE(t);
    // Group 65535 in the source is looked up as -1, the same 16 bits read as signed.
    EXPECT_STREQ(tr_table_group_text(t, -1, 1), "OK");
    EXPECT_STREQ(tr_table_group_text(t, 4, 1305), "a\nb\tc\\d ");
    EXPECT_STREQ(tr_table_group_text(t, 4, 0), " Leading");
    const char *list = tr_table_group_text(t, 4, 1205);
    ASSERT_TRUE(list);
    // Compares 3+1+3+1+1 = 9 bytes: each string with its NUL, then an empty string ending the
    // list. The explicit length keeps the comparison from stopping at the first NUL.
    EXPECT_EQ(std::string(list, 9), std::string("one\0two\0\0", 9));
    tr_table_free(t);
}

struct BadSource {
    const char *name;
    const char *text;
};

class TrcRejects : public Trc, public ::testing::WithParamInterface<BadSource> { };

TEST_P(TrcRejects, FailsWithoutWritingOutput)
{
    std::string src = source("bad.txt", GetParam().text);
    EXPECT_EQ(run(src + " -o " + out()), 1);
    // SetUp makes a new folder for each case, so a file found here could only come from this run.
    EXPECT_FALSE(fs::exists(out()));
}

// The names become test name suffixes, so they must be unique and alphanumeric. 65536 is one past
// the group accepted above.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrcRejects,
    ::testing::Values(BadSource {"Empty", "# nothing\n"}, BadSource {"ItemBeforeGroup", "1 = x\n[0]\n"},
                      BadSource {"DuplicateItem", "[0]\n1 = x\n1 = y\n"},
                      BadSource {"DuplicateGroup", "[0]\n1 = x\n[0]\n2 = y\n"},
                      BadSource {"GroupOutOfRange", "[65536]\n1 = x\n"}, BadSource {"IdNotANumber", "[0]\nx1 = x\n"},
                      BadSource {"NoEquals", "[0]\n1 x\n"}, BadSource {"UnknownEscape", "[0]\n1 = \\q\n"},
                      BadSource {"InvalidUtf8", "[0]\n1 = \xff\n"},
                      BadSource {"ContinuationWithoutItem", "[0]\n+ x\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Trc, CompleteChecksEveryReferenceItem)
{
    std::string ref = source("ref.txt", "[0]\n1 = a\n2 = b\n     + c\n");
    std::string missing = source("missing.txt", "[0]\n1 = A\n");
    // Item 2 is present but has one string where the reference has two, which also counts as
    // incomplete.
    std::string shortList = source("short.txt", "[0]\n1 = A\n2 = B\n");
    std::string full = source("full.txt", "[0]\n1 = A\n2 = B\n  + C\n3 = extra\n");
    EXPECT_EQ(run("--complete " + ref + " " + missing + " -o " + out()), 1);
    EXPECT_EQ(run("--complete " + ref + " " + shortList + " -o " + out()), 1);
    // Has to come before the last run, which succeeds and may create the file. That run also shows
    // that an extra item, 3, is allowed.
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_EQ(run("--complete " + ref + " " + full + " -o " + out()), 0);
}

} // namespace
