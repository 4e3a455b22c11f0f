/*
 * Computes on rectangles with inclusive corners, widening to 64 bits and clamping where a sum
 * could leave the int32 range. The clip and intersect functions turn a result that holds nothing
 * into RECT_EMPTY.
 */
#include "toolkit/base/rect.h"

#include <algorithm>

namespace {

int32_t clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

bool rect_is_empty(const Rect *r) { return r->x2 < r->x1 || r->y2 < r->y1; }

Rect rect_from_box(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The - 1 makes the corner inclusive: x = 10 with width 5 gives x2 = 14, and width 0 gives x2
    // = 9, which is empty.
    return Rect {x, y, clamp32(int64_t {x} + width - 1), clamp32(int64_t {y} + height - 1)};
}

void rect_union(Rect *a, const Rect *b)
{
    // Empty corners must not reach the min and max below: (0, 0, -1, -1) would stretch (5, 5, 9,
    // 9) to (0, 0, 9, 9).
    if (rect_is_empty(b))
        return;
    if (rect_is_empty(a)) {
        *a = *b;
        return;
    }
    a->x1 = std::min(a->x1, b->x1);
    a->y1 = std::min(a->y1, b->y1);
    a->x2 = std::max(a->x2, b->x2);
    a->y2 = std::max(a->y2, b->y2);
}

bool rect_clip_to_box(Rect *r, const Box *box)
{
    if (rect_is_empty(r) || box->width <= 0 || box->height <= 0) {
        *r = RECT_EMPTY;
        return false;
    }
    Rect b = rect_from_box(box->x, box->y, box->width, box->height);
    Rect out {std::max(r->x1, b.x1), std::max(r->y1, b.y1), std::min(r->x2, b.x2), std::min(r->y2, b.y2)};
    if (rect_is_empty(&out)) {
        *r = RECT_EMPTY;
        return false;
    }
    *r = out;
    return true;
}

bool rect_intersect(Rect *a, const Rect *b)
{
    if (rect_is_empty(a) || rect_is_empty(b))
        return false;
    Rect out {std::max(a->x1, b->x1), std::max(a->y1, b->y1), std::min(a->x2, b->x2), std::min(a->y2, b->y2)};
    if (rect_is_empty(&out)) {
        *a = RECT_EMPTY;
        return false;
    }
    *a = out;
    return true;
}

void rect_move(Rect *r, int32_t dx, int32_t dy)
{
    // Each corner clamps by itself, so a rectangle pushed against the int32 limit shrinks instead
    // of wrapping.
    r->x1 = clamp32(int64_t {r->x1} + dx);
    r->x2 = clamp32(int64_t {r->x2} + dx);
    r->y1 = clamp32(int64_t {r->y1} + dy);
    r->y2 = clamp32(int64_t {r->y2} + dy);
}
