// Window images: X images in shared memory where MIT-SHM is usable, plain
// X images otherwise, and copying their rectangles to the windows.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/xbackend.h"

namespace {

void store32(uint8_t *a, uint32_t v) { memcpy(a, &v, 4); }
void invert32(uint8_t *a, uint32_t)
{
    uint32_t v;
    memcpy(&v, a, 4);
    v = ~v;
    memcpy(a, &v, 4);
}
uint32_t read32(const uint8_t *a)
{
    uint32_t v;
    memcpy(&v, a, 4);
    return v;
}
void store24(uint8_t *a, uint32_t v)
{
    a[0] = static_cast<uint8_t>(v);
    a[1] = static_cast<uint8_t>(v >> 8);
    a[2] = static_cast<uint8_t>(v >> 16);
}
void invert24(uint8_t *a, uint32_t)
{
    a[0] = static_cast<uint8_t>(~a[0]);
    a[1] = static_cast<uint8_t>(~a[1]);
    a[2] = static_cast<uint8_t>(~a[2]);
}
uint32_t read24(const uint8_t *a) { return uint32_t(a[0]) | (uint32_t(a[1]) << 8) | (uint32_t(a[2]) << 16); }
void store16(uint8_t *a, uint32_t v)
{
    uint16_t s = static_cast<uint16_t>(v);
    memcpy(a, &s, 2);
}
void invert16(uint8_t *a, uint32_t)
{
    uint16_t s;
    memcpy(&s, a, 2);
    s = static_cast<uint16_t>(~s);
    memcpy(a, &s, 2);
}
uint32_t read16(const uint8_t *a)
{
    uint16_t s;
    memcpy(&s, a, 2);
    return s;
}

bool g_attach_failed;
int (*g_prev_handler)(Display *, XErrorEvent *);

int attach_error(Display *, XErrorEvent *)
{
    g_attach_failed = true;
    return 0;
}

WindowImage *image_alloc() { return static_cast<WindowImage *>(calloc(1, sizeof(WindowImage))); }

void release_ximage(WindowImage *wi)
{
    if (!wi->ximage)
        return;
    auto *xi = static_cast<XImage *>(wi->ximage);
    if (wi->shared) {
        XShmDetach(g_xb->display, reinterpret_cast<XShmSegmentInfo *>(xi->obdata));
        XSync(g_xb->display, False);
        xi->data = nullptr;
        XDestroyImage(xi);
        shmdt(wi->shmAddr);
    } else
        XDestroyImage(xi); // frees the pixel memory too
    wi->ximage = nullptr;
    wi->pixels = nullptr;
    wi->shared = false;
}

void image_release(WindowImage *wi)
{
    if (!wi)
        return;
    release_ximage(wi);
    free(wi);
}

XImage *create_shared(WindowImage *wi, int w, int h)
{
    Display *d = g_xb->display;
    // Xlib frees the segment record with the image (it is the image's obdata).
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
        XDestroyImage(xi);
        return nullptr;
    }
    info->shmaddr = static_cast<char *>(shmat(info->shmid, nullptr, 0));
    if (info->shmaddr == reinterpret_cast<char *>(-1)) {
        shmctl(info->shmid, IPC_RMID, nullptr);
        XDestroyImage(xi);
        return nullptr;
    }
    info->readOnly = False;
    xi->data = info->shmaddr;
    XSync(d, False);
    g_attach_failed = false;
    g_prev_handler = XSetErrorHandler(attach_error);
    bool ok = XShmAttach(d, info);
    XSync(d, False);
    XSetErrorHandler(g_prev_handler);
    // The segment goes away once both sides have detached.
    shmctl(info->shmid, IPC_RMID, nullptr);
    if (!ok || g_attach_failed) {
        shmdt(info->shmaddr);
        xi->data = nullptr;
        XDestroyImage(xi);
        return nullptr;
    }
    wi->shmId = info->shmid;
    wi->shmAddr = info->shmaddr;
    return xi;
}

bool image_create(WindowImage *wi, int w, int h)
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
        xi->data = static_cast<char *>(calloc(size_t(xi->bytes_per_line), size_t(h)));
        if (!xi->data) {
            XDestroyImage(xi);
            return false;
        }
    }
    wi->ximage = xi;
    wi->pixels = reinterpret_cast<uint8_t *>(xi->data);
    wi->width = wi->allocWidth = w;
    wi->height = wi->allocHeight = h;
    wi->bytesPerPixel = (xi->bits_per_pixel + 7) / 8;
    wi->bytesPerLine = xi->bytes_per_line;
    BackendOps &ops = g_app->ops;
    if (!ops.pixel_store) {
        if (wi->bytesPerPixel == 4) {
            ops.pixel_store = store32;
            ops.pixel_invert = invert32;
            ops.pixel_read = read32;
        } else if (wi->bytesPerPixel == 3) {
            ops.pixel_store = store24;
            ops.pixel_invert = invert24;
            ops.pixel_read = read24;
        } else {
            ops.pixel_store = store16;
            ops.pixel_invert = invert16;
            ops.pixel_read = read16;
        }
    }
    return true;
}

bool image_resize(WindowImage *wi, int w, int h, int allocw, int alloch)
{
    if (allocw != wi->allocWidth || alloch != wi->allocHeight || !wi->ximage) {
        release_ximage(wi);
        if (!image_create(wi, allocw, alloch))
            return false;
    }
    wi->width = w < 1 ? 1 : w;
    wi->height = h < 1 ? 1 : h;
    return true;
}

void image_put(Window *win, int x, int y, int w, int h)
{
    WindowImage *wi = win->screenImage;
    if (!wi || !wi->ximage || !win->backend->xwin || win->backend->destroyed)
        return;
    auto *xi = static_cast<XImage *>(wi->ximage);
    if (x < 0 || y < 0 || x + w > wi->allocWidth || y + h > wi->allocHeight || w < 1 || h < 1)
        return;
    Display *d = g_xb->display;
    auto uw = static_cast<unsigned>(w), uh = static_cast<unsigned>(h);
    if (wi->shared)
        XShmPutImage(d, win->backend->xwin, g_xb->gc, xi, x, y, x, y, uw, uh, False);
    else
        XPutImage(d, win->backend->xwin, g_xb->gc, xi, x, y, x, y, uw, uh);
}

} // namespace

void xbackend_fill_image_ops(BackendOps *ops)
{
    ops->image_alloc = image_alloc;
    ops->image_release = image_release;
    ops->image_create = image_create;
    ops->image_resize = image_resize;
    ops->image_put = image_put;
}
