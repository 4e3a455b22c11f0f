// Bringing wide intermediate results back into int: geometry that comes from
// settings files or from other X clients is summed in 64 bits and clamped on
// the way out, so that no value, however absurd, overflows.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int int_clamp(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }
