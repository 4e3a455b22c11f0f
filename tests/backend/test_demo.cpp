// The demonstration program on a test server: its window shows the themed
// elements, a close request ends it with 0, a bad display with 1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/backend/child_program.h"
#include "tests/backend/xvfb_fixture.h"

namespace {

const std::string DEMO = std::string(YOMITE_STAGE_DIR) + "/bin/ruv-demo";

pid_t spawn_demo(const std::string &display, int err_fd = -1)
{
    return child_spawn(DEMO, {"--display=" + display}, err_fd);
}

int wait_exit(pid_t pid, int timeout_ms) { return child_wait(pid, timeout_ms); }

XWin find_demo_window(XClient &x) { return child_find_window(x, std::string("ruv-demo\0RuvDemo\0", 17)); }

class Demo : public testing::TestWithParam<bool> { };

TEST_P(Demo, ShowsThemedElementsAndEndsOnClose)
{
    const XvfbServer &server = xvfb_shared(GetParam());
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    XClient x(server.display());
    pid_t pid = spawn_demo(server.display());
    ASSERT_GT(pid, 0);
    XWin w = 0;
    bool drawn = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (!w)
            w = find_demo_window(x);
        // the frame of the first button, the focus frame of the default one
        // and the face near the bottom: a window image sent without MIT-SHM
        // arrives in several requests, top first
        if (w && x.pixel(w, 16, 48) == 0x666666 && x.pixel(w, 113, 49) == 0x0d6ee6 && x.pixel(w, 2, 230) == 0xe6e6e6u) {
            drawn = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(drawn);
    if (w) {
        EXPECT_EQ(x.pixel(w, 2, 230), 0xe6e6e6u); // the face colour
        XEvent cm {};
        cm.xclient.type = ClientMessage;
        cm.xclient.window = w;
        cm.xclient.message_type = x.atom("WM_PROTOCOLS");
        cm.xclient.format = 32;
        cm.xclient.data.l[0] = static_cast<long>(x.atom("WM_DELETE_WINDOW"));
        XSendEvent(x.d, w, False, 0, &cm);
        XFlush(x.d);
    }
    EXPECT_EQ(wait_exit(pid, 5000), 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, Demo, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "Shm" : "Plain"; });

TEST(DemoStart, UnopenableDisplayFailsWithOne)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = spawn_demo(":64998", fds[1]);
    close(fds[1]);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(wait_exit(pid, 5000), 1);
    std::string err;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        err.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    EXPECT_EQ(err, "[Error] open display \":64998\"\n");
}

} // namespace
