// PixBuf life cycle, drawing mode, origin, clipping and direct pixel access.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "toolkit/graphics/pixbuf.h"

namespace {

// Heap memory for alloc_w x alloc_h pixels; false (buffer unchanged) when
// the size does not fit or memory runs out.
bool heap_allocate(PixBuf *pb, uint32_t alloc_w, uint32_t alloc_h)
{
    // The product is formed in 64 bits and capped because bytes_per_line is a signed 32-bit field.
    // At 4 bytes per pixel the widest row is 536870911 pixels.
    uint64_t line = static_cast<uint64_t>(alloc_w) * static_cast<uint64_t>(pb->bytes_per_pixel);
    if (line > INT32_MAX)
        return false;
    // This cannot wrap: line is below 2^31 and alloc_h below 2^32.
    uint64_t total = line * alloc_h;
    if (total > SIZE_MAX)
        return false;
    // The zeroed block is obtained before the old one is freed, so a failure leaves the buffer
    // usable. Old pixels are not copied across.
    auto *mem = static_cast<uint8_t *>(std::calloc(static_cast<size_t>(total), 1));
    if (!mem)
        return false;
    std::free(pb->pixels);
    pb->pixels = mem;
    pb->bytes_per_line = static_cast<int32_t>(line);
    return true;
}

bool allocate(PixBuf *pb, uint32_t alloc_w, uint32_t alloc_h)
{
    // A provider sets pixels and bytes_per_line itself, so the two fields are not touched here.
    if (pb->memory)
        return pb->memory->allocate(pb, alloc_w, alloc_h);
    return heap_allocate(pb, alloc_w, alloc_h);
}

bool round_up(uint32_t v, uint32_t step, uint32_t *out)
{
    if (step < 1) {
        *out = v;
        return true;
    }
    // Rounds up in 64 bits so that the addition cannot wrap: v = 100 with step 64 gives 163 / 64 *
    // 64 = 128.
    uint64_t r = (static_cast<uint64_t>(v) + step - 1) / step * step;
    if (r > UINT32_MAX)
        return false;
    *out = static_cast<uint32_t>(r);
    return true;
}

Rect whole(const PixBuf *pb)
{
    // Corners are inclusive: a 640 x 480 buffer gives 0, 0, 639, 479.
    return Rect {0, 0, static_cast<int32_t>(pb->width) - 1, static_cast<int32_t>(pb->height) - 1};
}

// The box x, y, w, h (64-bit corners) cut to bound; false when empty.
bool cut(int64_t x1, int64_t y1, int64_t x2, int64_t y2, const Rect &bound, Rect *out)
{
    x1 = std::max<int64_t>(x1, bound.x1);
    y1 = std::max<int64_t>(y1, bound.y1);
    x2 = std::min<int64_t>(x2, bound.x2);
    y2 = std::min<int64_t>(y2, bound.y2);
    // With inclusive corners x1 == x2 is still one pixel wide, so only a smaller x2 or y2 means
    // empty. Past this test all four values lie within bound, which makes the narrowing to 32 bits
    // lossless.
    if (x2 < x1 || y2 < y1)
        return false;
    *out =
        Rect {static_cast<int32_t>(x1), static_cast<int32_t>(y1), static_cast<int32_t>(x2), static_cast<int32_t>(y2)};
    return true;
}

} // namespace

PixBuf *pixbuf_new(uint32_t w, uint32_t h, uint8_t kind)
{
    PixelFormat format = pixel_format_rgb32();
    return pixbuf_new_format(w, h, kind, &format);
}

PixBuf *pixbuf_new_format(uint32_t w, uint32_t h, uint8_t kind, const PixelFormat *format, const PixBufMemory *memory,
                          void *memory_data)
{
    // The format is rebuilt from its depth, sizes, masks and byte order, so shifts and bit counts
    // in the caller's struct are not relied on.
    PixelFormat check {};
    if (!format || !pixel_format_init(&check, format->depth, format->bytes_per_pixel, format->red_mask,
                                      format->green_mask, format->blue_mask, format->byte_order))
        return nullptr;
    // Value initialisation matters: heap_allocate frees pb->pixels, which must be null on the
    // first call, and origin and flags start at 0.
    auto *pb = new (std::nothrow) PixBuf {};
    if (!pb)
        return nullptr;
    pb->format = check;
    pb->bytes_per_pixel = check.bytes_per_pixel;
    pixel_format_functions(&check, &pb->store_fn, &pb->invert_fn, &pb->read_fn);
    pb->put = pb->store_fn;
    pb->kind = kind;
    pb->memory = memory;
    pb->memory_data = memory_data;
    pb->clip = RECT_EMPTY;
    pb->base_clip = RECT_EMPTY;
    pb->width = std::max<uint32_t>(w, 1);
    pb->height = std::max<uint32_t>(h, 1);
    // Format, bytes_per_pixel, kind and the provider fields must be set before this call, since
    // the allocator is handed the buffer and reads what it needs from it.
    if (!allocate(pb, pb->width, pb->height)) {
        delete pb;
        return nullptr;
    }
    pb->alloc_width = pb->width;
    pb->alloc_height = pb->height;
    return pb;
}

void pixbuf_free(PixBuf *pb)
{
    if (!pb)
        return;
    // The memory goes back the way it came, and before the delete, because release still needs the
    // buffer.
    if (pb->memory)
        pb->memory->release(pb);
    else
        std::free(pb->pixels);
    delete pb;
}

bool pixbuf_resize(PixBuf *pb, uint32_t w, uint32_t h, uint32_t step_w, uint32_t step_h)
{
    w = std::max<uint32_t>(w, 1);
    h = std::max<uint32_t>(h, 1);
    uint32_t aw, ah;
    // Both sizes are worked out before any field changes, so an overflow leaves the buffer as it
    // was.
    if (!round_up(w, step_w, &aw) || !round_up(h, step_h, &ah))
        return false;
    // The allocated sizes are compared, not the visible ones. With a step of 64, going from width
    // 100 to 120 stays at 128 and keeps the memory and its pixels; going to 130 needs 192 and
    // starts with new memory.
    if (aw != pb->alloc_width || ah != pb->alloc_height) {
        if (!allocate(pb, aw, ah))
            return false;
        pb->alloc_width = aw;
        pb->alloc_height = ah;
    }
    pb->width = w;
    pb->height = h;
    // The old clip rectangles may reach beyond the new size, so both clips are dropped. Origin and
    // drawing mode stay.
    pb->flags = 0;
    return true;
}

void pixbuf_set_origin(PixBuf *pb, int32_t x, int32_t y, PixBufPoint *previous)
{
    if (previous)
        *previous = PixBufPoint {pb->origin_x, pb->origin_y};
    pb->origin_x = x;
    pb->origin_y = y;
}

// Swapping the function behind put lets pixbuf_put_run and the bit-image drawing follow the mode
// without testing it.
void pixbuf_set_xor_mode(PixBuf *pb) { pb->put = pb->invert_fn; }

void pixbuf_set_normal_mode(PixBuf *pb) { pb->put = pb->store_fn; }

bool pixbuf_set_base_clip(PixBuf *pb, const Rect *rect)
{
    // Clearing the flags is enough: clip and base_clip are read only when their flag is set.
    if (!rect) {
        pb->flags = 0;
        return true;
    }
    Rect r;
    // The origin is not added here, unlike in pixbuf_set_clip.
    if (!cut(rect->x1, rect->y1, rect->x2, rect->y2, whole(pb), &r))
        return false;
    pb->clip = r;
    pb->base_clip = r;
    // A plain assignment, so an earlier PIXBUF_CLIPEMPTY is cleared too.
    pb->flags = PIXBUF_CLIP | PIXBUF_BASECLIP;
    return true;
}

bool pixbuf_set_clip(PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The bound is the base clip, not the current clip, so successive calls replace each other
    // instead of narrowing further.
    Rect bound = (pb->flags & PIXBUF_BASECLIP) ? pb->base_clip : whole(pb);
    int64_t x1 = static_cast<int64_t>(x) + pb->origin_x;
    int64_t y1 = static_cast<int64_t>(y) + pb->origin_y;
    Rect r;
    // The far corner is inclusive, hence the - 1: x1 = 10 with w = 5 covers 10 to 14. The sums are
    // 64-bit, so extreme coordinates do not overflow before the cut.
    if (w > 0 && h > 0 && cut(x1, y1, x1 + w - 1, y1 + h - 1, bound, &r)) {
        pb->clip = r;
        pb->flags = (pb->flags & ~PIXBUF_CLIPEMPTY) | PIXBUF_CLIP;
        return true;
    }
    pb->clip = RECT_EMPTY;
    // PIXBUF_BASECLIP is kept, so pixbuf_reset_clip can still return to the base clip.
    pb->flags |= PIXBUF_CLIP | PIXBUF_CLIPEMPTY;
    return false;
}

bool pixbuf_set_clip_box(PixBuf *pb, const Box *box)
{
    return pixbuf_set_clip(pb, box->x, box->y, box->width, box->height);
}

void pixbuf_reset_clip(PixBuf *pb)
{
    if (pb->flags & PIXBUF_BASECLIP) {
        pb->clip = pb->base_clip;
        pb->flags = PIXBUF_CLIP | PIXBUF_BASECLIP;
    } else {
        pb->flags = 0;
    }
}

bool pixbuf_visible_rect(const PixBuf *pb, int32_t x, int32_t y, int32_t w, int32_t h, Rect *visible)
{
    // PIXBUF_CLIPEMPTY has to be tested separately, as an empty clip is a state of its own and is
    // not derived from the rectangle.
    if (!pb->pixels || (pb->flags & PIXBUF_CLIPEMPTY) || w < 1 || h < 1)
        return false;
    Rect bound = (pb->flags & PIXBUF_CLIP) ? pb->clip : whole(pb);
    int64_t x1 = static_cast<int64_t>(x) + pb->origin_x;
    int64_t y1 = static_cast<int64_t>(y) + pb->origin_y;
    return cut(x1, y1, x1 + w - 1, y1 + h - 1, bound, visible);
}

uint32_t pixbuf_rgb_to_pixel(const PixBuf *pb, uint32_t rgb) { return pixel_format_rgb_to_pixel(&pb->format, rgb); }

uint32_t pixbuf_pixel_to_rgb(const PixBuf *pb, uint32_t pixel) { return pixel_format_pixel_to_rgb(&pb->format, pixel); }

uint8_t *pixbuf_pixel_address(const PixBuf *pb, int32_t x, int32_t y)
{
    int64_t px = static_cast<int64_t>(x) + pb->origin_x;
    int64_t py = static_cast<int64_t>(y) + pb->origin_y;
    // Tested against the visible size, so the spare pixels that a resize step allocates are not
    // reachable here.
    if (!pb->pixels || px < 0 || py < 0 || px >= pb->width || py >= pb->height)
        return nullptr;
    // Rows are bytes_per_line apart, which may exceed width * bytes_per_pixel. With 512 bytes per
    // line and 4 per pixel, buffer position (3, 2) is at 2 * 512 + 3 * 4 = 1036.
    return pb->pixels + py * pb->bytes_per_line + px * pb->bytes_per_pixel;
}

uint32_t pixbuf_read_pixel(const PixBuf *pb, const uint8_t *address) { return pb->read_fn(address); }

uint32_t pixbuf_read_rgb(const PixBuf *pb, const uint8_t *address)
{
    return pixel_format_pixel_to_rgb(&pb->format, pb->read_fn(address));
}

void pixbuf_put_run(PixBuf *pb, uint8_t *address, int32_t n, uint32_t pixel)
{
    // No bounds are checked: the caller must make sure that all n pixels lie in one row of the
    // buffer. Going through put makes the run obey XOR mode.
    for (int32_t i = 0; i < n; i++, address += pb->bytes_per_pixel)
        pb->put(address, pixel);
}
