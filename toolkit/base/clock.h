// TimeStamp: a reading of the monotonic clock.
#pragma once

#include <cstdint>

struct TimeStamp {
    uint64_t sec;
    uint32_t nsec; // below 1 000 000 000
};

// The monotonic clock (CLOCK_MONOTONIC) now.
TimeStamp time_now();
// The monotonic clock now in nanoseconds and in milliseconds.
int64_t time_now_ns();
int64_t time_now_ms();
// Adds ns nanoseconds, carrying into the seconds.
void time_add_ns(TimeStamp *t, uint64_t ns);
// -1, 0 or 1 by seconds, then nanoseconds.
int time_compare(const TimeStamp *a, const TimeStamp *b);
// Whether a >= b; *out gets a - b (b - a when a is earlier).
bool time_diff(const TimeStamp *a, const TimeStamp *b, TimeStamp *out);
