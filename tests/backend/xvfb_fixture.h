// A private X server for GUI tests: Xvfb on a free display number of a
// range of its own, with or without the MIT-SHM extension. Servers are
// started on first use and stopped when the test program ends.
//
//   const XvfbServer &x = xvfb_shared(true);   // with MIT-SHM
//   if (!x.ok()) GTEST_SKIP() << x.error();
//   ... XOpenDisplay(x.display().c_str()) or "--display=" + x.display() ...
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/base/clock.h"

class XvfbServer {
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    // Start the server; false with error() set when it does not come up
    // within timeout_ms.
    //
    // The display number is picked here, from a range far above the numbers
    // servers started with -displayfd alone probe from 0 upwards: such a
    // probe replaces the socket file of a display that is in use before it
    // finds the display taken, so programs started later could not reach a
    // server of ours. A number another test server holds makes Xvfb exit at
    // once, and the next one is tried.
    bool start(bool shm, int timeout_ms = 10000)
    {
        stop();
        long long deadline = now_ms() + timeout_ms;
        unsigned pick = static_cast<unsigned>(getpid()) * 7919u + static_cast<unsigned>(now_ms());
        while (now_ms() < deadline) {
            int number = DISPLAY_FIRST + static_cast<int>(pick % DISPLAY_COUNT);
            pick = pick * 1103515245u + 12345u;
            int started = try_display(number, shm, deadline);
            if (started > 0)
                return true;
            if (started < 0)
                return false;
        }
        return fail("Xvfb did not report a display");
    }

    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        display_.clear();
    }

    bool ok() const { return pid_ > 0; }
    bool shm() const { return shm_; }
    const std::string &display() const { return display_; }
    const std::string &error() const { return error_; }

private:
    static constexpr int DISPLAY_FIRST = 200, DISPLAY_COUNT = 800;

    // Runs Xvfb on the display: 1 when it reported it ready, 0 when it ended
    // (the display is taken), -1 when it cannot be run or did not answer.
    int try_display(int number, bool shm, long long deadline)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return fail_start("pipe failed");
        std::string display = ":" + std::to_string(number);
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", display,       "-displayfd", fd,    "-screen",
                                         "0",    "1024x768x24", "-nolisten",  "tcp", "-noreset"};
        if (!shm) {
            args.push_back("-extension");
            args.push_back("MIT-SHM");
        }
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // fork and exec rather than posix_spawn, so that the server gets
        // SIGTERM when the test program dies without running its destructors.
        pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            close(fds[0]);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execvp("Xvfb", argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            pid_ = -1;
            return fail_start("cannot run Xvfb");
        }
        std::string num;
        bool ended = false;
        while (num.empty() || num.back() != '\n') {
            long long left = deadline - now_ms();
            pollfd p {fds[0], POLLIN, 0};
            if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0)
                break;
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0) {
                ended = true;
                break;
            }
            num += c;
        }
        close(fds[0]);
        if (num.empty() || num.back() != '\n') {
            int status;
            bool exited = ended && waitpid(pid_, &status, 0) == pid_;
            if (exited && WIFEXITED(status) && WEXITSTATUS(status) == 127) {
                pid_ = -1;
                return fail_start("cannot run Xvfb");
            }
            if (exited)
                pid_ = -1;
            stop();
            return ended ? 0 : fail_start("Xvfb did not report a display");
        }
        display_ = display;
        shm_ = shm;
        return 1;
    }

    static long long now_ms() { return time_now_ms(); }
    int fail_start(const char *what)
    {
        fail(what);
        return -1;
    }
    bool fail(const char *what)
    {
        error_ = what;
        return false;
    }

    pid_t pid_ = -1;
    bool shm_ = false;
    std::string display_;
    std::string error_;
};

// One server per mode for the whole test program.
inline const XvfbServer &xvfb_shared(bool shm)
{
    static XvfbServer servers[2];
    static bool tried[2];
    XvfbServer &s = servers[shm ? 1 : 0];
    if (!tried[shm ? 1 : 0]) {
        tried[shm ? 1 : 0] = true;
        s.start(shm);
    }
    return s;
}
