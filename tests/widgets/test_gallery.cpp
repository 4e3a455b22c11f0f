// The gallery program on the test server: its window comes up with the menu
// bar drawn, and Ctrl+Q (its accelerator) ends it with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "tests/backend/x_client.h"
#include "tests/backend/xvfb_fixture.h"
#include "toolkit/graphics/theme_colors.h"

extern char **environ;

namespace {

const std::string GALLERY = std::string(YOMITE_STAGE_DIR) + "/bin/ruv-gallery";

int wait_exit(pid_t pid, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The exit status if the child ended within timeout_ms, else -1 (left running).
int wait_exit_quietly(pid_t pid, int timeout_ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int status;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

XWin find_window(XClient &x)
{
    XWin root, parent, *children = nullptr;
    unsigned n = 0;
    XWin found = 0;
    if (!XQueryTree(x.d, DefaultRootWindow(x.d), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(x.d, children[i], &a) && a.map_state == IsViewable &&
            x.prop8(children[i], "WM_CLASS") == std::string("ruv-gallery\0RuvGallery\0", 23))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

TEST(Gallery, ShowsWidgetsAndQuitsOnCtrlQ)
{
    const XvfbServer &server = xvfb_shared(false);
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    XClient x(server.display());
    std::string opt = "--display=" + server.display();
    char *argv[] = {const_cast<char *>(GALLERY.c_str()), opt.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, GALLERY.c_str(), nullptr, nullptr, argv, environ), 0);
    XWin w = 0;
    bool drawn = false;
    uint32_t menu_face = theme_default_rgb(THEME_MENU_FACE);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!drawn && std::chrono::steady_clock::now() < end) {
        if (!w)
            w = find_window(x);
        if (w && x.pixel(w, 300, 3) == menu_face)
            drawn = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(drawn);
    int status = -1;
    if (w) {
        XSetInputFocus(x.d, w, RevertToParent, CurrentTime);
        XSync(x.d, False);
        // Until the window has taken the focus a key may go astray: repeat.
        for (int i = 0; i < 50 && status < 0; i++) {
            x.tap(XK_q, {XK_Control_L});
            status = wait_exit_quietly(pid, 100);
        }
    }
    if (status < 0)
        status = wait_exit(pid, 100);
    EXPECT_EQ(status, 0);
}

} // namespace
