// The table of line-breaking classes of every BMP code point under a set of
// line-start, line-end, hanging and inseparable characters and replacement
// sources. Building it takes longer than laying out a page, so the tables
// are shared by every context made with the same sets.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct CharClassSets {
    std::vector<uint32_t> nohead, nobottom, hanging, nosep; // sorted
    std::vector<std::pair<uint32_t, uint32_t>> replace;     // sorted by source
    bool operator==(const CharClassSets &) const = default;
};

// 0x10000 bytes of CHAR_* bits, one per BMP code point.
using CharClassTable = std::vector<uint8_t>;

// The table of the sets, built on first use and kept for later contexts
// (the last few sets asked for are kept). Safe from any thread.
std::shared_ptr<const CharClassTable> charClassTable(const CharClassSets &sets);
