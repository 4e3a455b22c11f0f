// The processes whose parent is a given process, read from /proc, for tests
// that check that finished children are reaped.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <cstdio>
#include <fstream>
#include <string>

// The state letter of each child of parent ("Z" for a zombie), from
// /proc/<pid>/stat ("pid (comm) S ppid ..."; comm may hold spaces and
// parentheses, so the fields are read after the last one).
inline std::string childStates(pid_t parent)
{
    std::string states;
    DIR *proc = opendir("/proc");
    if (!proc)
        return states;
    while (dirent *e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9')
            continue;
        std::ifstream f(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        std::getline(f, stat);
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 && ppid == parent)
            states += state;
    }
    closedir(proc);
    return states;
}
