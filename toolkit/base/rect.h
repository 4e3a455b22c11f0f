// Integer rectangles: Rect by inclusive corners, Box by position and size.
#pragma once

#include <cstdint>

// Inclusive corners; empty when x2 < x1 or y2 < y1. The canonical empty
// rectangle is (0, 0, -1, -1).
struct Rect {
    int32_t x1, y1, x2, y2;
};

// Position and size.
struct Box {
    int32_t x, y, width, height;
};

// The canonical empty rectangle.
constexpr Rect RECT_EMPTY = {0, 0, -1, -1};

// True when x2 < x1 or y2 < y1.
bool rect_is_empty(const Rect *r);
// (x, y, x + width - 1, y + height - 1).
Rect rect_from_box(int32_t x, int32_t y, int32_t width, int32_t height);
// a becomes the smallest rectangle holding a and b; an empty b changes
// nothing, an empty a becomes b.
void rect_union(Rect *a, const Rect *b);
// Cuts r to box; r becomes empty when they do not overlap or either size is
// not positive. Returns whether anything is left.
bool rect_clip_to_box(Rect *r, const Box *box);
// a becomes a intersected with b (empty when they do not overlap). False,
// with a unchanged, when either is empty.
bool rect_intersect(Rect *a, const Rect *b);
// Adds dx to x1 and x2, dy to y1 and y2.
void rect_move(Rect *r, int32_t dx, int32_t dy);
