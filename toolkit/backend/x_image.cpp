// Window images: X images in shared memory where MIT-SHM is usable, plain
// X images otherwise, lent to a PixBuf as its memory, and copying their
// rectangles to the windows.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/window_image.h"
#include "toolkit/backend/xbackend.h"

namespace {

// Keeps a window's pixels in an XImage whose memory the PixBuf draws into directly, so image_put
// can copy rectangles without converting them. window_image_new hands the PixBuf a WindowImage
// record and the WINDOW_MEMORY hooks, which allocate, replace and free the XImage behind it.
// Shared memory is tried first and plain memory is the fallback. This flag carries a failed attach
// from the temporary error handler back to create_shared.
bool g_attach_failed;

int attach_error(Display *, XErrorEvent *)
{
    g_attach_failed = true;
    return 0;
}

// A shared image's memory and segment record are ours, not Xlib's.
void destroy_shared_image(XImage *xi)
{
    // Both pointers are taken out before XDestroyImage runs. The pixel memory is left alone, so
    // callers must detach it with shmdt themselves.
    void *info = xi->obdata;
    xi->data = nullptr;
    xi->obdata = nullptr;
    XDestroyImage(xi);
    free(info);
}

// The zeroed record holds no image yet, a state release_ximage accepts. It comes from calloc
// because image_release uses free.
WindowImage *image_alloc() { return static_cast<WindowImage *>(calloc(1, sizeof(WindowImage))); }

void release_ximage(WindowImage *wi)
{
    if (!wi->ximage)
        return;
    auto *xi = static_cast<XImage *>(wi->ximage);
    if (wi->shared) {
        auto *info = reinterpret_cast<XShmSegmentInfo *>(xi->obdata);
        XShmDetach(g_xb->display, info);
        // The server must have handled the queued puts and the detach before the memory is
        // unmapped.
        XSync(g_xb->display, False);
        destroy_shared_image(xi);
        // The address comes from the record because the segment info was freed just above.
        shmdt(wi->shmAddr);
    } else
        XDestroyImage(xi); // frees the pixel memory too
    wi->ximage = nullptr;
    wi->shared = false;
}

void image_release(WindowImage *wi)
{
    if (!wi)
        return;
    release_ximage(wi);
    free(wi);
}

// Returns null on any failure after undoing its own steps, and leaves wi unchanged, so
// create_ximage can fall back to a plain image.
XImage *create_shared(WindowImage *wi, int w, int h)
{
    Display *d = g_xb->display;
    // The segment record is the image's obdata.
    auto *info = static_cast<XShmSegmentInfo *>(calloc(1, sizeof(XShmSegmentInfo)));
    if (!info)
        return nullptr;
    XImage *xi = XShmCreateImage(d, g_xb->visual, static_cast<unsigned>(g_xb->depth), ZPixmap, nullptr, info,
                                 static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (!xi) {
        free(info);
        return nullptr;
    }
    info->shmid = shmget(IPC_PRIVATE, size_t(xi->bytes_per_line) * size_t(h), IPC_CREAT | 0777);
    if (info->shmid < 0) {
        destroy_shared_image(xi);
        return nullptr;
    }
    info->shmaddr = static_cast<char *>(shmat(info->shmid, nullptr, 0));
    // shmat reports failure as -1, not as null.
    if (info->shmaddr == reinterpret_cast<char *>(-1)) {
        // A System V segment outlives its process unless it is removed, so this path removes it
        // too.
        shmctl(info->shmid, IPC_RMID, nullptr);
        destroy_shared_image(xi);
        return nullptr;
    }
    info->readOnly = False;
    xi->data = info->shmaddr;
    // Flushes out errors of earlier requests, which would otherwise be taken for a failed attach.
    XSync(d, False);
    g_attach_failed = false;
    auto prev = XSetErrorHandler(attach_error);
    bool ok = XShmAttach(d, info);
    // The attach error comes asynchronously; waiting here makes it arrive while attach_error is
    // still installed.
    XSync(d, False);
    XSetErrorHandler(prev);
    // The segment goes away once both sides have detached.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!ok || g_attach_failed) {
        shmdt(info->shmaddr);
        destroy_shared_image(xi);
        return nullptr;
    }
    wi->shmId = info->shmid;
    wi->shmAddr = info->shmaddr;
    return xi;
}

bool create_ximage(WindowImage *wi, int w, int h)
{
    XBackend *xb = g_xb;
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
    XImage *xi = nullptr;
    wi->shared = false;
    if (xb->caps & XCAP_SHM) {
        xi = create_shared(wi, w, h);
        wi->shared = xi != nullptr;
    }
    if (!xi) {
        xi = XCreateImage(xb->display, xb->visual, static_cast<unsigned>(xb->depth), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
        if (!xi)
            return false;
        // Allocated with the C allocator because XDestroyImage later frees it. Only now is
        // bytes_per_line known, as Xlib worked it out from the width and the 32-bit padding.
        xi->data = static_cast<char *>(calloc(size_t(xi->bytes_per_line), size_t(h)));
        if (!xi->data) {
            XDestroyImage(xi);
            return false;
        }
    }
    wi->ximage = xi;
    wi->allocWidth = w;
    wi->allocHeight = h;
    return true;
}

// Builds the new image completely before releasing the old one, so a failure leaves the buffer
// with its old pixels. The old contents are not copied over.
bool memory_allocate(PixBuf *pb, uint32_t aw, uint32_t ah)
{
    auto *wi = static_cast<WindowImage *>(pb->memory_data);
    WindowImage fresh {};
    if (!create_ximage(&fresh, static_cast<int>(aw), static_cast<int>(ah)))
        return false;
    auto *xi = static_cast<XImage *>(fresh.ximage);
    // Drawing steps by the buffer's bytes_per_pixel, so an image with another pixel size cannot be
    // lent to it.
    if ((xi->bits_per_pixel + 7) / 8 != pb->bytes_per_pixel) {
        release_ximage(&fresh);
        return false;
    }
    release_ximage(wi);
    *wi = fresh;
    // The address and line length can change with each allocation, so pointers into the old pixels
    // must not be kept.
    pb->pixels = reinterpret_cast<uint8_t *>(xi->data);
    pb->bytes_per_line = xi->bytes_per_line;
    return true;
}

void memory_release(PixBuf *pb)
{
    image_release(static_cast<WindowImage *>(pb->memory_data));
    pb->memory_data = nullptr;
    pb->pixels = nullptr;
}

const PixBufMemory WINDOW_MEMORY = {memory_allocate, memory_release};

PixBuf *image_create(int w, int h) { return window_image_new(w, h); }

bool image_resize(PixBuf *pb, int w, int h, int stepw, int steph)
{
    // Sizes are clamped before the cast, since -1 would turn into 4294967295.
    return pixbuf_resize(pb, static_cast<uint32_t>(w < 1 ? 1 : w), static_cast<uint32_t>(h < 1 ? 1 : h),
                         static_cast<uint32_t>(stepw), static_cast<uint32_t>(steph));
}

void image_put(Window *win, int x, int y, int w, int h)
{
    PixBuf *pb = win->image;
    if (!pb || !pb->memory_data || !win->backend->xwin || win->backend->destroyed)
        return;
    auto *wi = static_cast<WindowImage *>(pb->memory_data);
    auto *xi = static_cast<XImage *>(wi->ximage);
    // A rectangle that leaves the allocated area is dropped whole, not clipped: x 90 with w 20 in
    // a 100 wide image draws nothing.
    if (!xi || x < 0 || y < 0 || w < 1 || h < 1 || x + w > wi->allocWidth || y + h > wi->allocHeight)
        return;
    Display *d = g_xb->display;
    auto uw = static_cast<unsigned>(w), uh = static_cast<unsigned>(h);
    // Both calls only queue the copy; no completion event is requested and nothing is flushed
    // here.
    if (wi->shared)
        XShmPutImage(d, win->backend->xwin, g_xb->gc, xi, x, y, x, y, uw, uh, False);
    else
        XPutImage(d, win->backend->xwin, g_xb->gc, xi, x, y, x, y, uw, uh);
}

} // namespace

// Once the buffer exists it owns the record and frees it through memory_release; until then the
// record has to be freed here.
PixBuf *window_image_new(int w, int h)
{
    XBackend *xb = g_xb;
    if (!xb || !xb->display)
        return nullptr;
    WindowImage *wi = image_alloc();
    if (!wi)
        return nullptr;
    PixBuf *pb = pixbuf_new_format(static_cast<uint32_t>(w < 1 ? 1 : w), static_cast<uint32_t>(h < 1 ? 1 : h), 0,
                                   &xb->format, &WINDOW_MEMORY, wi);
    if (!pb) {
        // The record is only handed over once the buffer exists.
        if (wi->ximage)
            release_ximage(wi);
        free(wi);
        return nullptr;
    }
    return pb;
}

bool window_image_is_shared(const PixBuf *pb)
{
    // The hooks' address identifies our buffers, and it is compared before the cast because other
    // buffers may keep something else in memory_data.
    return pb && pb->memory == &WINDOW_MEMORY && pb->memory_data &&
           static_cast<const WindowImage *>(pb->memory_data)->shared;
}

void xbackend_fill_image_ops(BackendOps *ops)
{
    ops->image_alloc = image_alloc;
    ops->image_release = image_release;
    ops->image_create = image_create;
    ops->image_resize = image_resize;
    ops->image_put = image_put;
}
