// The break rules and punctuation spaces of a line about to be placed, made
// a part at a time just ahead of the placing, so that a long line's items
// are still in the cache when their columns are filled.
#pragma once

#include <cstddef>

#include "reader/core/layout_context.h"

// Placing the line from its start: its rules and spaces are made from
// nothing, each item from its composed advance and offset when restore is
// set (an earlier placing changed them).
void linePrepareFresh(LayoutContext &ctx, bool restore);

// Makes the rules and spaces of the items before end, and of a part more.
void linePrepareMore(LayoutContext &ctx, size_t end);

// Making the spaces of an item changes the trail of the one before it, so
// whatever reads or changes item k first makes the items before k + 2.
inline void linePrepareTo(LayoutContext &ctx, size_t end)
{
    if (end > ctx.line.preparedTo)
        linePrepareMore(ctx, end);
}
