// Shell commands in child processes: they run, the reader never waits for
// them, and every one that ends is reaped, while children the program
// started by other means are left to their owner.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/base/child_states.h"
#include "toolkit/base/clock.h"
#include "toolkit/base/process.h"

namespace {

bool waitFor(const std::function<bool()> &cond, int timeout_ms = 10000)
{
    const int64_t end = time_now_ms() + timeout_ms;
    while (time_now_ms() < end) {
        if (cond())
            return true;
        usleep(5000);
    }
    return cond();
}

std::string ownChildStates() { return childStates(getpid()); }

bool noZombieChild() { return ownChildStates().find('Z') == std::string::npos; }

class ShellCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-process-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    int filesIn() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir_))
            n++;
        return n;
    }
    std::string dir_;
};

TEST_F(ShellCommand, FiftyThatEndAtOnceLeaveNoZombie)
{
    for (int i = 0; i < 50; i++) {
        const std::string cmd = "echo " + std::to_string(i) + " > '" + dir_ + "/" + std::to_string(i) + "'";
        ASSERT_TRUE(run_shell_command(cmd.c_str()));
    }
    EXPECT_TRUE(waitFor([&] { return filesIn() == 50; }));
    EXPECT_TRUE(waitFor([] { return process_running_count() == 0; })) << process_running_count();
    EXPECT_TRUE(waitFor(noZombieChild)) << ownChildStates();
    EXPECT_EQ(ownChildStates(), "");
}

TEST_F(ShellCommand, NotWaitedFor)
{
    // The command holds until the test lets it go: run_shell_command
    // returned while it still runs.
    const std::string gate = dir_ + "/gate";
    const std::string cmd = "while [ ! -e '" + gate + "' ]; do sleep 0.01; done; : > '" + dir_ + "/done'";
    ASSERT_TRUE(run_shell_command(cmd.c_str()));
    EXPECT_EQ(process_running_count(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/done"));
    std::ofstream(gate).put('x');
    EXPECT_TRUE(waitFor([&] { return std::filesystem::exists(dir_ + "/done"); }));
    EXPECT_TRUE(waitFor([] { return process_running_count() == 0; }));
    EXPECT_TRUE(waitFor(noZombieChild)) << ownChildStates();
}

TEST_F(ShellCommand, MissingProgramOrFailingShellBreaksNothing)
{
    ASSERT_TRUE(run_shell_command("/no/such/program-of-yomite 2>/dev/null"));
    ASSERT_TRUE(run_shell_command("exit 3"));
    ASSERT_TRUE(run_shell_command("kill -9 $$"));
    EXPECT_TRUE(waitFor([] { return process_running_count() == 0; }));
    EXPECT_TRUE(waitFor(noZombieChild)) << ownChildStates();
    EXPECT_FALSE(run_shell_command(nullptr));
}

TEST_F(ShellCommand, OtherChildrenAreLeftToTheirOwner)
{
    const pid_t own = fork();
    ASSERT_GE(own, 0);
    if (own == 0)
        _exit(7);
    // Once it is a zombie, the reaping of commands that end must pass it by.
    ASSERT_TRUE(waitFor([] { return ownChildStates() == "Z"; })) << ownChildStates();
    for (int i = 0; i < 10; i++)
        ASSERT_TRUE(run_shell_command("true"));
    EXPECT_TRUE(waitFor([] { return process_running_count() == 0; }));
    EXPECT_EQ(ownChildStates(), "Z");
    int status = 0;
    ASSERT_EQ(waitpid(own, &status, 0), own);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

} // namespace
