// X cursors: named theme cursors, bitmap cursors and 32-bit image cursors.

#include "toolkit/backend/app.h"
#include "toolkit/backend/xbackend.h"

namespace {

// Makes X cursors from a theme name, 1-bit bitmaps or RGBA pixels, and puts the functions into the
// backend's table. Each works on the display of g_xb, so that must be open first. A result of 0
// means no cursor, which cursor_free skips, as it does once g_xb is gone.
void cursor_free(BackendCursor c)
{
    if (c && g_xb)
        XFreeCursor(g_xb->display, c);
}

BackendCursor cursor_load(const char *name) { return XcursorLibraryLoadCursor(g_xb->display, name); }

BackendCursor cursor_from_bits(const uint8_t *desc)
{
    Display *d = g_xb->display;
    unsigned w = desc[0], h = desc[1];
    if (!w || !h)
        return 0;
    // Rows are padded to whole bytes: 17 by 16 pixels take 3 * 16 = 48 bytes, so the mask starts
    // 48 bytes after the picture.
    size_t bytes = (w + 7) / 8 * h;
    const char *src = reinterpret_cast<const char *>(desc + 4);
    Pixmap p = XCreateBitmapFromData(d, g_xb->root, src, w, h);
    Pixmap m = XCreateBitmapFromData(d, g_xb->root, src + bytes, w, h);
    Cursor c = 0;
    if (p && m) {
        XColor fg {}, bg {};
        bg.red = bg.green = bg.blue = 0xffff;
        c = XCreatePixmapCursor(d, p, m, &fg, &bg, desc[2], desc[3]);
    }
    if (p)
        XFreePixmap(d, p);
    if (m)
        XFreePixmap(d, m);
    return c;
}

BackendCursor cursor_from_rgba(int w, int h, int hotx, int hoty, const uint8_t *rgba)
{
    if (w < 1 || h < 1)
        return 0;
    XcursorImage *img = XcursorImageCreate(w, h);
    if (!img)
        return 0;
    img->xhot = static_cast<XcursorDim>(hotx);
    img->yhot = static_cast<XcursorDim>(hoty);
    for (int i = 0; i < w * h; i++) {
        const uint8_t *p = rgba + i * 4;
        // Xcursor wants alpha in the top byte: the bytes 10 20 30 ff (hex) become 0xff102030.
        img->pixels[i] = (XcursorPixel(p[3]) << 24) | (XcursorPixel(p[0]) << 16) | (XcursorPixel(p[1]) << 8) | p[2];
    }
    Cursor c = XcursorImageLoadCursor(g_xb->display, img);
    XcursorImageDestroy(img);
    return c;
}

} // namespace

void xbackend_fill_cursor_ops(BackendOps *ops)
{
    ops->cursor_free = cursor_free;
    ops->cursor_load = cursor_load;
    ops->cursor_from_bits = cursor_from_bits;
    ops->cursor_from_rgba = cursor_from_rgba;
}
