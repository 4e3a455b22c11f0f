// Japanese typed through a real input method server (uim-xim with anthy)
// into a line edit: the server starts after the program, romaji typed as
// keys arrives as kana, and a server killed while composing, or one that
// stops answering, leaves the program typing plain keys.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/line_edit.h"

extern char **environ;

// The X library does not free the record of an input method whose server
// died, nor its copies of an instantiate callback's names on removal.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:_XimOpenIM\nleak:_XimRegisterIMInstantiateCallback\n";
}

namespace {

bool have_uim_xim() { return system("command -v uim-xim >/dev/null 2>&1") == 0; }

class ImeTest : public GuiTest {
protected:
    void SetUp() override
    {
        if (!have_uim_xim())
            GTEST_SKIP() << "uim-xim is not installed";
        saved_ = {env("LC_ALL"), env("XMODIFIERS"), env("HOME")};
        // The server takes clients of Japanese locales only.
        if (!setlocale(LC_ALL, "ja_JP.UTF-8"))
            GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed";
        setenv("LC_ALL", "ja_JP.UTF-8", 1);
        setenv("XMODIFIERS", "@im=uim", 1);
        char tmpl[] = "/tmp/yomite-ime-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home_ = tmpl;
        GuiTest::SetUp();
        // These tests want the server's answers, however slow: anthy's first
        // conversion can take seconds on a loaded machine, past the bound
        // that lets a hung server go. The test of a server that stops
        // answering sets its own.
        xime_watch_set_bound(60000);
    }
    void TearDown() override
    {
        xime_watch_set_bound(0);
        // The program closes its input method while the server still runs.
        GuiTest::TearDown();
        stop_server(SIGTERM);
        restore("LC_ALL", saved_[0]);
        restore("XMODIFIERS", saved_[1]);
        setlocale(LC_ALL, "");
        if (!home_.empty())
            system(("rm -rf '" + home_ + "'").c_str());
    }
    static std::string env(const char *name)
    {
        const char *v = getenv(name);
        return v ? v : "";
    }
    static void restore(const char *name, const std::string &v)
    {
        if (v.empty())
            unsetenv(name);
        else
            setenv(name, v.c_str(), 1);
    }

    // uim-xim on the test display with anthy, its settings in a fresh HOME.
    void start_server()
    {
        std::vector<std::string> envs = {"DISPLAY=" + xvfb_shared(false).display(), "HOME=" + home_,
                                         "LC_ALL=ja_JP.UTF-8", "PATH=" + env("PATH")};
        std::vector<char *> envp;
        for (std::string &e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string prog = "uim-xim", engine = "--engine=anthy-utf8";
        char *argv[] = {prog.data(), engine.data(), nullptr};
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawnp(&server_, "uim-xim", &fa, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&fa);
    }
    void stop_server(int sig)
    {
        if (server_ > 0) {
            kill(server_, sig);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }

    LineEdit *field()
    {
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        LineEdit *e = line_edit_new(box, 5, LAYOUT_FILL_W, 0, 0);
        // Something else to take the focus, without text input.
        other_ = widget_new(box, sizeof(Widget));
        other_->stateFlags |= WIDGET_STATE_TAKE_FOCUS;
        show(240, 60);
        widget_set_focus(e);
        settle();
        return e;
    }
    // The server running before the window, whose context is made at its
    // creation, and the field with the context.
    LineEdit *field_with_server()
    {
        start_server();
        XClient probe(xvfb_shared(false).display());
        Atom selection = XInternAtom(probe.d, "@server=uim", False);
        if (!wait([&] { return XGetSelectionOwner(probe.d, selection) != None; }, 10000)) {
            ADD_FAILURE() << "the server never came up";
            return nullptr;
        }
        LineEdit *e = field();
        if (!wait([] { return g_xb->im != nullptr; }, 5000) || !win_->backend->inputContext) {
            ADD_FAILURE() << "the field got no input context";
            return nullptr;
        }
        return e;
    }
    bool text_is(LineEdit *e, const std::string &want, int ms = 5000)
    {
        return wait([&] { return line_edit_text(e) == want; }, ms);
    }
    void type(const char *keys)
    {
        for (const char *k = keys; *k; k++) {
            char name[2] = {*k, 0};
            x_->tap(XStringToKeysym(name));
        }
    }
    // Shift+space turns anthy's Japanese input on.
    void toggle_input() { x_->tap(XK_space, {XK_Shift_L}); }

    static bool preedit_viewable()
    {
        XWindowAttributes a;
        return XGetWindowAttributes(g_xb->display, g_xb->preedit->backend->xwin, &a) && a.map_state == IsViewable;
    }

    Widget *other_ = nullptr;
    std::vector<std::string> saved_;
    std::string home_;
    pid_t server_ = -1;
};

TEST_F(ImeTest, ServerStartedLaterTurnsRomajiIntoKana)
{
    LineEdit *e = field();
    EXPECT_EQ(g_xb->im, nullptr);
    type("ab");
    ASSERT_TRUE(text_is(e, "ab"));
    start_server();
    ASSERT_TRUE(wait([] { return g_xb->im != nullptr; }, 10000)) << "the input method never came up";
    ASSERT_NE(win_->backend->inputContext, nullptr);
    // The context takes the focus the field already has.
    widget_set_focus(win_);
    widget_set_focus(e);
    settle();
    toggle_input();
    type("nihongo");
    // The text being composed shows at the field's input spot.
    ASSERT_TRUE(wait([] { return g_xb->preedit != nullptr && preedit_viewable(); }));
    int sx = 0, sy = 0, rx = 0, ry = 0;
    e->onImeSpot(e, &sx, &sy);
    XWin child;
    XTranslateCoordinates(x_->d, win_->backend->xwin, DefaultRootWindow(x_->d), e->absX + sx, e->absY + sy, &rx, &ry,
                          &child);
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(x_->d, g_xb->preedit->backend->xwin, &a));
    EXPECT_EQ(a.x, rx);
    EXPECT_EQ(a.y, ry);
    EXPECT_GT(a.width, 20);
    x_->tap(XK_Return);
    ASSERT_TRUE(text_is(e, "abにほんご")) << line_edit_text(e);
    EXPECT_TRUE(wait([] { return !g_xb->preedit || !preedit_viewable(); }));
    // Moving the focus away hides the composition.
    type("ka");
    ASSERT_TRUE(wait([] { return g_xb->preedit != nullptr && preedit_viewable(); }));
    ASSERT_TRUE(widget_set_focus(other_));
    EXPECT_TRUE(wait([] { return g_xb->preedit == nullptr; }));
    widget_set_focus(e);
    settle();
    x_->tap(XK_Escape); // drop what is left of the composition
    drain();
    EXPECT_EQ(line_edit_text(e), "abにほんご");
    // Space converts to kanji; Return commits the conversion.
    type("kanji");
    x_->tap(XK_space);
    x_->tap(XK_Return);
    ASSERT_TRUE(wait([&] {
        std::string t = line_edit_text(e);
        return t.size() > std::string("abにほんご").size() && t.find("かんじ") == std::string::npos;
    })) << line_edit_text(e);
    std::string t = line_edit_text(e);
    bool kanji = false; // U+4E00 to U+9FFF lead with 0xE4 to 0xE9
    for (unsigned char c : t)
        kanji = kanji || (c >= 0xe4 && c <= 0xe9);
    EXPECT_TRUE(kanji) << t;
}

TEST_F(ImeTest, ServerKilledWhileComposingLeavesPlainTyping)
{
    LineEdit *e = field_with_server();
    ASSERT_NE(e, nullptr);
    // A window whose style excludes the input method gets no context.
    Window *plain = window_new(nullptr, 0, WINDOW_STYLE_TITLE | WINDOW_STYLE_NO_IME);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->backend->inputContext, nullptr);
    widget_destroy(plain);
    toggle_input();
    type("ka");
    drain();
    EXPECT_EQ(line_edit_text(e), ""); // still composing
    stop_server(SIGKILL);
    ASSERT_TRUE(wait([] { return g_xb->im == nullptr; }, 5000)) << "the dead input method was not noticed";
    EXPECT_EQ(win_->backend->inputContext, nullptr);
    type("xyz");
    ASSERT_TRUE(text_is(e, "xyz")) << line_edit_text(e);
}

TEST_F(ImeTest, ServerThatStopsAnsweringIsLetGo)
{
    LineEdit *e = field_with_server();
    ASSERT_NE(e, nullptr);
    xime_watch_set_bound(200);
    ASSERT_TRUE(widget_set_focus(other_));
    settle();
    // The server still holds its selection but answers nothing: focusing
    // the field, which waits for its answer, gives up on it, and the keys
    // the context would have sent it are typed directly.
    kill(server_, SIGSTOP);
    widget_set_focus(e);
    settle();
    EXPECT_EQ(g_xb->im, nullptr);
    EXPECT_EQ(win_->backend->inputContext, nullptr);
    type("xyz");
    EXPECT_TRUE(text_is(e, "xyz")) << line_edit_text(e);
    kill(server_, SIGCONT);
}

} // namespace
