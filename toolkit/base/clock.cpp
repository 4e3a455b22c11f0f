/*
 * Reads the monotonic clock and does arithmetic on its stamps, relying on nsec staying below one
 * second.
 */
#include "toolkit/base/clock.h"

#include <ctime>

namespace {

constexpr uint32_t NS_PER_SEC = 1000000000u;

} // namespace

TimeStamp time_now()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return TimeStamp {static_cast<uint64_t>(ts.tv_sec), static_cast<uint32_t>(ts.tv_nsec)};
}

int64_t time_now_ns()
{
    TimeStamp t = time_now();
    return static_cast<int64_t>(t.sec) * NS_PER_SEC + t.nsec;
}

int64_t time_now_ms() { return time_now_ns() / 1000000; }

void time_add_ns(TimeStamp *t, uint64_t ns)
{
    // Reducing ns first keeps the sum under two seconds: 0.9 s plus 1200000000 ns gives total
    // 1100000000, so sec grows by 1 + 1 and nsec becomes 100000000.
    uint64_t total = t->nsec + ns % NS_PER_SEC;
    t->sec += ns / NS_PER_SEC + total / NS_PER_SEC;
    t->nsec = static_cast<uint32_t>(total % NS_PER_SEC);
}

int time_compare(const TimeStamp *a, const TimeStamp *b)
{
    if (a->sec != b->sec)
        return a->sec < b->sec ? -1 : 1;
    if (a->nsec != b->nsec)
        return a->nsec < b->nsec ? -1 : 1;
    return 0;
}

bool time_diff(const TimeStamp *a, const TimeStamp *b, TimeStamp *out)
{
    bool later = time_compare(a, b) >= 0;
    const TimeStamp *hi = later ? a : b, *lo = later ? b : a;
    if (hi->nsec >= lo->nsec) {
        out->sec = hi->sec - lo->sec;
        out->nsec = hi->nsec - lo->nsec;
    } else {
        // Borrows one second, which hi must have to spare since it is not earlier: 5.1 s minus 3.9
        // s gives 1 s and 200000000 ns.
        out->sec = hi->sec - lo->sec - 1;
        out->nsec = hi->nsec + NS_PER_SEC - lo->nsec;
    }
    return later;
}
