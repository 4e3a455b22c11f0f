// A FIFO that nobody writes to, and a guard for calls that must not wait for
// a writer. Should a call block in open() or read(), the guard plays the
// writer itself until the call returns, so the test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fifotest {

class Fifo {
public:
    explicit Fifo(std::string path) : path_(std::move(path))
    {
        unlink(path_.c_str());
        made_ = mkfifo(path_.c_str(), 0600) == 0;
    }
    ~Fifo() { unlink(path_.c_str()); }
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;
    bool made() const { return made_; }
    const std::string &path() const { return path_; }
    const char *c_str() const { return path_.c_str(); }

private:
    std::string path_;
    bool made_ = false;
};

// Runs call on a thread. True when it returned by itself; false when it had
// to be released by opening the other end of the FIFO.
inline bool returnsWithoutWriter(const Fifo &fifo, const std::function<void()> &call)
{
    std::packaged_task<void()> task(call);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    bool byItself = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        // Opening both ends wakes an open() that waits for a writer; closing
        // them again ends a read() that waits for data.
        int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0)
            close(fd);
    }
    worker.join();
    return byItself;
}

} // namespace fifotest
