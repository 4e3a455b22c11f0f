// Test helpers for running one of the staged toolkit programs as a child
// process on a test X server: start it, wait for it with a bound, and find
// its top-level window by its class.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/backend/x_client.h"

extern char **environ;

// Starts program with the given arguments (standard error to err_fd when
// that is not -1); the child's pid, or -1.
inline pid_t child_spawn(const std::string &program, std::vector<std::string> args, int err_fd = -1)
{
    std::vector<char *> argv {const_cast<char *>(program.c_str())};
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (err_fd >= 0)
        posix_spawn_file_actions_adddup2(&fa, err_fd, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// The child's exit status if it ended within timeout_ms (255 when it did not
// exit normally), else -1 and the child is left running.
inline int child_wait_quietly(pid_t pid, int timeout_ms)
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

// As child_wait_quietly, but a child still running after timeout_ms is
// killed; -1 then, and also when it did not exit normally.
inline int child_wait(pid_t pid, int timeout_ms)
{
    int status = child_wait_quietly(pid, timeout_ms);
    if (status == 255)
        return -1;
    if (status < 0) {
        int ignored;
        kill(pid, SIGKILL);
        waitpid(pid, &ignored, 0);
    }
    return status;
}

// The first viewable top-level window whose WM_CLASS is exactly wm_class
// (name and class, each ended by a zero byte), or 0.
inline XWin child_find_window(XClient &x, const std::string &wm_class)
{
    XWin root, parent, *children = nullptr;
    unsigned n = 0;
    XWin found = 0;
    if (!XQueryTree(x.d, DefaultRootWindow(x.d), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        XWindowAttributes a;
        if (XGetWindowAttributes(x.d, children[i], &a) && a.map_state == IsViewable &&
            x.prop8(children[i], "WM_CLASS") == wm_class)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}
