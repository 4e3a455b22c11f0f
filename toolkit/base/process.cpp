#include "toolkit/base/process.h"

#include "toolkit/base/local_path.h"

#include <unistd.h>

bool run_shell_command(const char *command)
{
    // The conversion is done before fork: the child only calls exec and _exit.
    LocalPath local(command);
    if (!local.get())
        return false;
    pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", local.get(), static_cast<char *>(nullptr));
        _exit(-1);
    }
    return true;
}
