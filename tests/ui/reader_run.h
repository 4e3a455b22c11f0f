// End-to-end runs of the real yomite program on a private Xvfb with a
// temporary HOME: start it, find its windows, type and click through XTest,
// read titles and pixels back, close it and read what it left on disk.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/backend/x_client.h"
#include "tests/backend/xvfb_fixture.h"
#include "toolkit/base/clock.h"

extern char **environ;

namespace e2e {

inline long long nowMs() { return time_now_ms(); }

// Polls cond every 10 ms until it holds or timeout_ms passed.
inline bool waitFor(const std::function<bool()> &cond, int timeout_ms = 5000)
{
    const long long end = nowMs() + timeout_ms;
    while (nowMs() < end) {
        if (cond())
            return true;
        usleep(10000);
    }
    return cond();
}

inline std::string readFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A temporary directory that holds HOME and the books of a test.
struct TempHome {
    std::string dir;
    TempHome()
    {
        char tmpl[] = "/tmp/yomite-e2e-XXXXXX";
        if (mkdtemp(tmpl))
            dir = tmpl;
    }
    ~TempHome()
    {
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    std::string config(const char *name) const { return dir + "/.config/yomite/" + name; }
};

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    bool operator==(const Image &o) const { return w == o.w && h == o.h && px == o.px; }
    bool operator!=(const Image &o) const { return !(*this == o); }
};

// Windows of the program come and go while the test looks at them (the
// progress popup, dialogs): a request on one that is gone is no failure.
inline int ignoreXError(Display *, XErrorEvent *) { return 0; }

class Reader {
public:
    Reader(const XvfbServer &x, const std::string &home) : x_(x.display()), display_(x.display()), home_(home)
    {
        XSetErrorHandler(ignoreXError);
    }
    ~Reader() { stop(); }

    // Starts yomite with the arguments; false when it cannot be run.
    bool start(const std::vector<std::string> &args, const std::vector<std::string> &extra_env = {})
    {
        std::vector<std::string> argv_s = {YOMITE_STAGE_DIR "/bin/yomite", "--display=" + display_};
        for (const std::string &a : args)
            argv_s.push_back(a);
        std::vector<char *> argv;
        for (std::string &a : argv_s)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env_s = {"HOME=" + home_, "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
        env_s.insert(env_s.end(), extra_env.begin(), extra_env.end());
        for (char **e = environ; *e; e++)
            if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0 || std::strncmp(*e, "UBSAN_OPTIONS=", 14) == 0 ||
                std::strncmp(*e, "LSAN_OPTIONS=", 13) == 0)
                env_s.push_back(*e);
        std::vector<char *> envp;
        for (std::string &e : env_s)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        out_ = home_ + "/stdout.txt";
        err_ = home_ + "/stderr.txt";
        posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0)
            pid_ = -1;
        return pid_ > 0;
    }

    // Waits for the program to end; its exit status, or -1 on timeout or a
    // signal (the program is then killed).
    int wait(int timeout_ms = 10000)
    {
        if (pid_ <= 0)
            return status_;
        int st = 0;
        const long long end = nowMs() + timeout_ms;
        for (;;) {
            pid_t r = waitpid(pid_, &st, WNOHANG);
            if (r == pid_)
                break;
            if (nowMs() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &st, 0);
                pid_ = -1;
                return status_ = -1;
            }
            usleep(10000);
        }
        pid_ = -1;
        return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    bool running()
    {
        if (pid_ <= 0)
            return false;
        int st = 0;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            pid_ = -1;
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            return false;
        }
        return true;
    }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int st;
            waitpid(pid_, &st, 0);
            pid_ = -1;
        }
    }
    pid_t pid() const { return pid_; }
    std::string stdoutText() const { return readFile(out_); }
    std::string stderrText() const { return readFile(err_); }

    XClient &x() { return x_; }

    std::string title(XWin w) { return x_.prop8(w, "_NET_WM_NAME"); }

    // A mapped top-level window of the program whose title satisfies pred:
    // a child of the root, or a client a window manager lists (it has put
    // the window into a frame of its own).
    XWin findWindow(const std::function<bool(const std::string &)> &pred)
    {
        XWin root_ret, parent;
        XWin *children = nullptr;
        unsigned n = 0;
        XSync(x_.d, False);
        if (!XQueryTree(x_.d, DefaultRootWindow(x_.d), &root_ret, &parent, &children, &n))
            return 0;
        std::vector<XWin> candidates(children, children + n);
        if (children)
            XFree(children);
        for (long c : x_.prop32(DefaultRootWindow(x_.d), "_NET_CLIENT_LIST"))
            candidates.push_back(static_cast<XWin>(c));
        for (XWin c : candidates) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(x_.d, c, &a) || a.map_state != IsViewable || a.override_redirect)
                continue;
            if (x_.prop8(c, "WM_CLASS").rfind("yomite", 0) != 0)
                continue;
            std::string t = title(c);
            if (!t.empty() && pred(t))
                return c;
        }
        return 0;
    }
    XWin waitWindow(const std::function<bool(const std::string &)> &pred, int timeout_ms = 8000)
    {
        XWin w = 0;
        waitFor([&] { return (w = findWindow(pred)) != 0 || !running(); }, timeout_ms);
        return w;
    }
    XWin waitTitle(const std::string &t, int timeout_ms = 8000)
    {
        return waitWindow([&](const std::string &s) { return s == t; }, timeout_ms);
    }

    // Mapped override-redirect windows: the open menu popups.
    int popupCount()
    {
        XWin root_ret, parent;
        XWin *children = nullptr;
        unsigned n = 0;
        int count = 0;
        XSync(x_.d, False);
        if (!XQueryTree(x_.d, DefaultRootWindow(x_.d), &root_ret, &parent, &children, &n))
            return 0;
        for (unsigned i = 0; i < n; i++) {
            XWindowAttributes a;
            if (XGetWindowAttributes(x_.d, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
                count++;
        }
        if (children)
            XFree(children);
        return count;
    }
    // Types a key and waits until that many menu popups are open.
    bool tapForMenus(int popups, KeySym ks, std::vector<KeySym> mods = {})
    {
        tap(ks, std::move(mods));
        return waitFor([&] { return popupCount() == popups; });
    }

    void geometry(XWin w, int *width, int *height)
    {
        XWindowAttributes a {};
        XGetWindowAttributes(x_.d, w, &a);
        *width = a.width;
        *height = a.height;
    }

    Image grab(XWin w, int x, int y, int width, int height)
    {
        Image img;
        XImage *xi =
            XGetImage(x_.d, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
        if (!xi)
            return img;
        img.w = width;
        img.h = height;
        for (int j = 0; j < height; j++)
            for (int i = 0; i < width; i++)
                img.px.push_back(static_cast<uint32_t>(XGetPixel(xi, i, j)) & 0xffffff);
        XDestroyImage(xi);
        return img;
    }

    // Waits until the region differs from (or, with same, equals) an image.
    bool waitImage(XWin w, int x, int y, const Image &ref, bool same, Image *out = nullptr, int timeout_ms = 3000)
    {
        Image now;
        bool ok = waitFor(
            [&] {
                now = grab(w, x, y, ref.w, ref.h);
                return same ? now == ref : (now.w == ref.w && now != ref);
            },
            timeout_ms);
        if (out)
            *out = now;
        return ok;
    }

    // Waits until the region shows text (more than two colours) and looks
    // the same twice in a row, and gives it.
    Image settledImage(XWin w, int x, int y, int width, int height)
    {
        Image last;
        waitFor([&] {
            Image now = grab(w, x, y, width, height);
            const bool stable = std::set<uint32_t>(now.px.begin(), now.px.end()).size() > 2 && now == last;
            last = now;
            if (!stable)
                usleep(50000);
            return stable;
        });
        return last;
    }

    void focus(XWin w)
    {
        XSetInputFocus(x_.d, w, RevertToParent, CurrentTime);
        XSync(x_.d, False);
    }
    void tap(KeySym ks, std::vector<KeySym> mods = {})
    {
        x_.tap(ks, std::move(mods));
        XSync(x_.d, False);
        usleep(30000);
    }
    void moveTo(XWin w, int x, int y)
    {
        XWin child;
        int rx = 0, ry = 0;
        XTranslateCoordinates(x_.d, w, DefaultRootWindow(x_.d), x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(x_.d, -1, rx, ry, CurrentTime);
        XSync(x_.d, False);
    }
    void click(XWin w, int x, int y, unsigned button)
    {
        moveTo(w, x, y);
        usleep(20000);
        XTestFakeButtonEvent(x_.d, button, True, CurrentTime);
        XTestFakeButtonEvent(x_.d, button, False, CurrentTime);
        XSync(x_.d, False);
        usleep(30000);
    }
    // Waits until the program has handled everything sent to it so far and
    // put the result on the screen. It answers a window manager's ping while
    // it reads its events and sends the answer after that pass has drawn;
    // the answer to a second ping comes from a later pass, so the drawing
    // of the first has reached the server by then.
    bool settled(XWin w) { return ping(w) && ping(w); }
    bool ping(XWin w)
    {
        const XWin root = DefaultRootWindow(x_.d);
        XSelectInput(x_.d, root, SubstructureNotifyMask);
        const long token = ++pingToken_;
        const Atom ping = x_.atom("_NET_WM_PING");
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = x_.atom("WM_PROTOCOLS");
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(ping);
        ev.xclient.data.l[2] = static_cast<long>(w);
        ev.xclient.data.l[3] = token;
        XSendEvent(x_.d, w, False, NoEventMask, &ev);
        XFlush(x_.d);
        bool answered = false;
        waitFor([&] {
            while (!answered && XPending(x_.d)) {
                XEvent got;
                XNextEvent(x_.d, &got);
                answered = got.type == ClientMessage && got.xclient.window == root &&
                           got.xclient.data.l[0] == static_cast<long>(ping) && got.xclient.data.l[3] == token;
            }
            if (!answered)
                usleep(5000);
            return answered;
        });
        return answered;
    }

    // The close request a window manager sends.
    void close(XWin w)
    {
        XEvent ev {};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = x_.atom("WM_PROTOCOLS");
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = static_cast<long>(x_.atom("WM_DELETE_WINDOW"));
        ev.xclient.data.l[1] = CurrentTime;
        XSendEvent(x_.d, w, False, NoEventMask, &ev);
        XSync(x_.d, False);
    }

    // Closes the window with one request, even while a layout runs, and
    // waits for the program to end; the exit status, or -1 when it never
    // ends.
    int closeAndWait(XWin w, int timeout_ms = 10000)
    {
        close(w);
        return wait(timeout_ms);
    }

private:
    XClient x_;
    long pingToken_ = 0;
    std::string display_;
    std::string home_;
    std::string out_, err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

// The Xvfb server the end-to-end tests share (with MIT-SHM).
inline const XvfbServer &server() { return xvfb_shared(true); }

} // namespace e2e

// Skips a test when no Xvfb can be started.
#define NEED_XVFB()                                                                                                    \
    do {                                                                                                               \
        if (!e2e::server().ok())                                                                                       \
            GTEST_SKIP() << "Xvfb cannot be started: " << e2e::server().error();                                       \
    } while (0)
