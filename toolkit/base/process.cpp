#include "toolkit/base/process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

#include "toolkit/base/local_path.h"

namespace {

// The children still to be reaped: 0 marks a free slot, SLOT_CLAIMED one
// taken by a command being started. Both the signal handler (on whichever
// thread the signal lands) and the starting threads scan the table, so each
// slot is a lock-free atomic: a starting thread claims a free slot and sets
// its child there, and whoever reaps the child frees the slot.
std::atomic<pid_t> g_children[PROCESS_MAX_RUNNING];
static_assert(std::atomic<pid_t>::is_always_lock_free);
constexpr pid_t SLOT_CLAIMED = -1;

struct sigaction g_previous { };
std::once_flag g_installed;

// Reaps the child of one slot if it has ended. Async-signal-safe.
void reap_slot(std::atomic<pid_t> &slot)
{
    pid_t pid = slot.load();
    if (pid <= 0)
        return;
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // ECHILD: reaped already (by a racing pass, or by the system when
    // children are ignored).
    if (r == pid || (r < 0 && errno == ECHILD))
        slot.compare_exchange_strong(pid, 0);
}

void reap_finished()
{
    for (std::atomic<pid_t> &slot : g_children)
        reap_slot(slot);
}

void on_child_signal(int sig, siginfo_t *info, void *context)
{
    const int saved_errno = errno;
    reap_finished();
    errno = saved_errno;
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction)
            g_previous.sa_sigaction(sig, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(sig);
    }
}

void install_handler()
{
    struct sigaction old { };
    if (sigaction(SIGCHLD, nullptr, &old) != 0)
        return;
    // Ignored children are reaped by the system; the passes below then
    // only free the slots.
    if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN)
        return;
    g_previous = old;
    struct sigaction sa { };
    sa.sa_sigaction = on_child_signal;
    sigemptyset(&sa.sa_mask);
    // SA_RESTART keeps blocking reads elsewhere in the program from failing
    // with EINTR; the event loop's poll retries by itself.
    sa.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, nullptr);
}

std::atomic<pid_t> *claim_slot()
{
    for (std::atomic<pid_t> &slot : g_children) {
        pid_t expected = 0;
        if (slot.compare_exchange_strong(expected, SLOT_CLAIMED))
            return &slot;
    }
    return nullptr;
}

} // namespace

bool run_shell_command(const char *command)
{
    std::call_once(g_installed, install_handler);
    // Children that ended before the handler existed, or while it was not
    // active, are collected here.
    reap_finished();
    // The conversion is done before fork: the child only calls exec and _exit.
    LocalPath local(command);
    if (!local.get())
        return false;
    std::atomic<pid_t> *slot = claim_slot();
    if (!slot)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        slot->store(0);
        return false;
    }
    if (pid == 0) {
        // The program may block signals in some threads; the shell starts
        // with none blocked.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execl("/bin/sh", "sh", "-c", local.get(), static_cast<char *>(nullptr));
        _exit(-1);
    }
    slot->store(pid);
    // The child may have ended before its slot was set, its signal finding
    // nothing to reap: look once more now that it is recorded.
    reap_slot(*slot);
    return true;
}

int process_running_count()
{
    int n = 0;
    for (const std::atomic<pid_t> &slot : g_children)
        if (slot.load() > 0)
            n++;
    return n;
}
