// A temporary directory tree for the file dialog tests, removed with its
// contents (permissions restored first) when the holder goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

// Makes a uniquely named directory, fills it on request through paths relative to its root, and
// deletes it on destruction. An empty root means creation failed.
struct TempTree {
    std::string root;

    TempTree()
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/yomite-dialog-XXXXXX";
        if (const char *made = mkdtemp(tmpl))
            root = made;
    }
    ~TempTree()
    {
        if (root.empty())
            return;
        std::error_code ec;
        // Each directory gets its permissions back before the iterator steps into it. Links are
        // left out, as chmod would change their target.
        for (auto it = std::filesystem::recursive_directory_iterator(
                 root, std::filesystem::directory_options::skip_permission_denied, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0755);
        chmod(root.c_str(), 0755);
        std::filesystem::remove_all(root, ec);
    }
    // A copy would delete the same tree twice.
    TempTree(const TempTree &) = delete;
    TempTree &operator=(const TempTree &) = delete;

    std::string path(const std::string &rel) const { return root + "/" + rel; }
    void file(const std::string &rel, size_t size, time_t mtime = 0) const
    {
        // The temporary stream closes at the end of this statement, so the time set below is not
        // overwritten.
        std::ofstream(path(rel), std::ios::binary) << std::string(size, 'x');
        if (mtime) {
            const struct utimbuf times {
                mtime, mtime
            };
            utime(path(rel).c_str(), &times);
        }
    }
    void dir(const std::string &rel) const { mkdir(path(rel).c_str(), 0755); }
    void link(const std::string &target, const std::string &rel) const
    {
        if (symlink(target.c_str(), path(rel).c_str()) != 0)
            std::abort();
    }
};
