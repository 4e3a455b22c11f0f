// Items of a composed line merged in place (automatic groups, folded split
// notes): what points at items by index follows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct ComposedLine;

// The items from `from` on moved up: map holds the new index of each of
// them. Ruby bases, the open group and the first split-note item follow.
void lineFollowMoves(ComposedLine &line, size_t from, const std::vector<int32_t> &map);
