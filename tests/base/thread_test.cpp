/*
 * Exercises the worker thread, mutex, clock and shell-command helpers through their public calls.
 * The worker test and its job share one JobData on the test's stack: the job waits on a flag, so
 * the test decides when it may finish, and a counter shows how often it ran. The process test has
 * only the file system to go by, so it polls for a file that the command creates.
 */
#include "toolkit/base/clock.h"
#include "toolkit/base/process.h"
#include "toolkit/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The fields are atomic because the test and the worker use them at the same time.
struct JobData {
    std::atomic<int> runs {0};
    std::atomic<bool> release {false};
};

void counting_job(WorkerThread *w)
{
    auto *d = static_cast<JobData *>(w->user_data);
    while (!d->release.load())
        usleep(1000);
    d->runs++;
}

} // namespace

TEST(Worker, RunsJobAndJoins)
{
    JobData data;
    WorkerThread *w = worker_new(counting_job, &data);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(worker_join(w)); // never started
    ASSERT_TRUE(worker_start(w));
    EXPECT_TRUE(w->has_thread);
    // release is still false, so the job can't have ended and this start meets a live thread.
    EXPECT_FALSE(worker_start(w)); // still running
    data.release = true;
    EXPECT_TRUE(worker_join(w));
    EXPECT_EQ(data.runs.load(), 1);
    EXPECT_FALSE(w->has_thread);
    // A joined worker can run its job again.
    ASSERT_TRUE(worker_start(w));
    // release stays true, so the second run passes the wait at once.
    EXPECT_TRUE(worker_join(w));
    EXPECT_EQ(data.runs.load(), 2);
    worker_free(w);
    worker_free(nullptr);
}

TEST(Mutex, NullAndLocking)
{
    mutex_lock(nullptr);
    mutex_unlock(nullptr);
    mutex_free(nullptr);
    Mutex *m = mutex_new();
    ASSERT_NE(m, nullptr);
    mutex_lock(m);
    mutex_unlock(m);
    mutex_free(m);
}

TEST(Clock, Arithmetic)
{
    TimeStamp t {2, 700000000};
    // 700000000 + 1500000000 ns is 2200000000 ns: two seconds carry and 200000000 ns remain.
    time_add_ns(&t, 1500000000);
    EXPECT_EQ(t.sec, 4u);
    EXPECT_EQ(t.nsec, 200000000u);
    time_add_ns(&t, 5 * 1000000000ull + 999999999);
    EXPECT_EQ(t.sec, 10u);
    EXPECT_EQ(t.nsec, 199999999u);

    TimeStamp a {5, 100}, b {3, 200}, d {};
    EXPECT_EQ(time_compare(&a, &b), 1);
    EXPECT_EQ(time_compare(&b, &a), -1);
    EXPECT_EQ(time_compare(&a, &a), 0);
    // The nanoseconds borrow a second: 5 s 100 ns less 3 s 200 ns is 1 s 999999900 ns.
    EXPECT_TRUE(time_diff(&a, &b, &d));
    EXPECT_EQ(d.sec, 1u);
    EXPECT_EQ(d.nsec, 999999900u);
    // A negative difference is refused, and the seconds in d stay as they were.
    EXPECT_FALSE(time_diff(&b, &a, &d));
    EXPECT_EQ(d.sec, 1u);

    TimeStamp n1 = time_now(), n2 = time_now();
    EXPECT_LE(time_compare(&n1, &n2), 0);
    EXPECT_LT(n1.nsec, 1000000000u);
}

TEST(Process, ShellCommandRuns)
{
    char tmpl[] = "/tmp/yomite-proc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    std::string done = dir + "/done";
    // The mv runs only if the echo succeeded, so done appears with its text already written.
    std::string cmd = "echo ok > '" + dir + "/out' && mv '" + dir + "/out' '" + done + "'";
    ASSERT_TRUE(run_shell_command(cmd.c_str()));
    // Wait for the child's file with a bounded poll (up to 20 s).
    bool seen = false;
    for (int i = 0; i < 2000 && !seen; i++) {
        seen = std::filesystem::exists(done);
        if (!seen)
            usleep(10000);
    }
    EXPECT_TRUE(seen);
    // A missing program fails inside the child, not here.
    EXPECT_TRUE(run_shell_command("/no/such/program-yomite 2>/dev/null"));
    std::filesystem::remove_all(dir);
}
