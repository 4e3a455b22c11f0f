// Starting child processes.
#pragma once

// Runs command (UTF-8, converted to the locale's character set) through
// "/bin/sh" "-c" in a child process that is not waited for; the child exits
// with status -1 when the shell cannot be executed. Returns whether the
// child was started.
//
// Children started here are reaped once they end, by a SIGCHLD handler
// installed with the first command (chained to a handler installed before
// it), so none stays a zombie. Only these children are reaped: other
// children of the program are left to whoever started them. At most
// PROCESS_MAX_RUNNING such children run at a time; beyond that nothing is
// started and the result is false.
bool run_shell_command(const char *command);

constexpr int PROCESS_MAX_RUNNING = 256;

// How many children started by run_shell_command have not been reaped yet.
int process_running_count();
