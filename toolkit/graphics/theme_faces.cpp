// Gradient faces, buttons and 3D frames.
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"

namespace {

uint32_t pixel_of(PixBuf *pb, uint32_t rgb) { return pixbuf_rgb_to_pixel(pb, rgb); }

uint32_t theme_px(PixBuf *pb, int index) { return pixel_of(pb, theme_rgb(index)); }

} // namespace

uint32_t theme_darken(uint32_t rgb, int level)
{
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        uint32_t c = (rgb >> shift) & 0xff;
        // Adding 255 before the division rounds the loss up. At level 32 a channel of 255 loses
        // 8415 / 256 = 32 and becomes 223, and a channel of 1 becomes 0; at level 0 nothing is
        // lost.
        c -= (c * static_cast<uint32_t>(level) + 255) / 256;
        out |= c << shift;
    }
    return out;
}

void pixbuf_fill_gradient_down(PixBuf *pb, int x, int y, int w, int h, int theme_color)
{
    if (w < 1 || h < 1)
        return;
    uint32_t c = theme_rgb(theme_color);
    // Only the lower half, rounded down, is shaded. With h = 5, n is 2: three flat rows, then rows
    // at levels 16 and 32. With h = 1, n is 0 and the loop's division is never reached.
    int n = h / 2;
    pixbuf_fill_box(pb, x, y, w, h - n, pixel_of(pb, c));
    for (int i = 0; i < n; i++)
        pixbuf_hline(pb, x, y + h - n + i, w, pixel_of(pb, theme_darken(c, 32 * (i + 1) / n)));
}

void pixbuf_fill_gradient_up(PixBuf *pb, int x, int y, int w, int h, int theme_color)
{
    if (w < 1 || h < 1)
        return;
    uint32_t c = theme_rgb(theme_color);
    int n = h / 2;
    pixbuf_fill_box(pb, x, y + n, w, h - n, pixel_of(pb, c));
    // The ramp runs the other way: for h = 5 the top rows have levels 32 and 16, above three flat
    // ones.
    for (int i = 0; i < n; i++)
        pixbuf_hline(pb, x, y + i, w, pixel_of(pb, theme_darken(c, 32 * (n - i) / n)));
}

void pixbuf_draw_button(PixBuf *pb, int x, int y, int w, int h, uint32_t flags)
{
    bool disabled = flags & BUTTON_DISABLED;
    // Disabled is tested first, so it overrides the pressed and default looks and also suppresses
    // the focus frame below.
    if (disabled)
        pixbuf_fill_gradient_down(pb, x, y, w, h, THEME_FACE_DISABLE);
    else if (flags & BUTTON_PRESSED)
        pixbuf_fill_gradient_up(pb, x, y, w, h, THEME_BUTTON_FACE_PRESS);
    else
        pixbuf_fill_gradient_down(pb, x, y, w, h,
                                  (flags & BUTTON_DEFAULT) ? THEME_BUTTON_FACE_DEFAULT : THEME_BUTTON_FACE);
    pixbuf_box(pb, x, y, w, h, theme_px(pb, disabled ? THEME_FRAME_DISABLE : THEME_FRAME));
    if ((flags & BUTTON_FOCUSED) && !disabled)
        pixbuf_box(pb, x + 1, y + 1, w - 2, h - 2, theme_px(pb, THEME_FRAME_FOCUS));
}

void pixbuf_draw_frame3d(PixBuf *pb, int x, int y, int w, int h, uint32_t light, uint32_t dark)
{
    pixbuf_hline(pb, x, y, w, light);
    // The edges share no corner: light takes the top right and bottom left, dark the bottom right.
    pixbuf_vline(pb, x, y + 1, h - 1, light);
    pixbuf_hline(pb, x + 1, y + h - 1, w - 1, dark);
    pixbuf_vline(pb, x + w - 1, y + 1, h - 2, dark);
}
