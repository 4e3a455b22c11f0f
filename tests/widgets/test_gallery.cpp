// The gallery program on the test server: its window comes up with the menu
// bar drawn, and Ctrl+Q (its accelerator) ends it with 0.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/backend/child_program.h"
#include "tests/backend/xvfb_fixture.h"
#include "toolkit/graphics/theme_colors.h"

namespace {

const std::string GALLERY = std::string(YOMITE_STAGE_DIR) + "/bin/ruv-gallery";

TEST(Gallery, ShowsWidgetsAndQuitsOnCtrlQ)
{
    const XvfbServer &server = xvfb_shared(false);
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    XClient x(server.display());
    pid_t pid = child_spawn(GALLERY, {"--display=" + server.display()});
    ASSERT_GT(pid, 0);
    XWin w = 0;
    bool drawn = false;
    uint32_t menu_face = theme_default_rgb(THEME_MENU_FACE);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!drawn && std::chrono::steady_clock::now() < end) {
        if (!w)
            w = child_find_window(x, std::string("ruv-gallery\0RuvGallery\0", 23));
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
            status = child_wait_quietly(pid, 100);
        }
    }
    if (status < 0)
        status = child_wait(pid, 100);
    EXPECT_EQ(status, 0);
}

} // namespace
