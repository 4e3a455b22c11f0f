// Columns that hold larger characters: how much wider than the main font's
// size a column has to be, and where a cell stands across such a column.
#pragma once

#include <cstddef>
#include <cstdint>

struct CharItem;
struct LayoutContext;

// The widest cell of items [first, end) less the main font's size; 0 for a
// column of ordinary cells.
int32_t wideColumnExtra(const LayoutContext &ctx, size_t first, size_t end);
// How far left of the column's plain left edge the item's cell begins in a
// column extra pixels wider: wide cells fill it, the others stand in its
// middle.
int32_t centredIn(const LayoutContext &ctx, const CharItem &item, int32_t extra);
