// Starting child processes.
#pragma once

// Runs command (UTF-8, converted to the locale's character set) through
// "/bin/sh" "-c" in a child process that is not waited for; the child exits
// with status -1 when the shell cannot be executed. Returns whether the fork
// succeeded.
bool run_shell_command(const char *command);
