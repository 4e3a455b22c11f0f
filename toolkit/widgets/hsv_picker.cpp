#include "toolkit/widgets/hsv_picker.h"

#include <algorithm>
#include <cmath>

#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/pixbuf.h"

namespace {

const int BAR_X = 6, BAR_W = 13; // the hue bar from S + 6 to S + 18

int last(const HsvPicker *p) { return std::max(p->side - 1, 1); }

uint32_t hsv_fractions_to_rgb(double h, double s, double v)
{
    h = std::fmod(std::max(h, 0.0), 360.0) / 60.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    auto c = [](double x) { return static_cast<uint32_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

void update_colour(HsvPicker *p)
{
    double s = double(p->markX) / last(p), v = 1.0 - double(p->markY) / last(p);
    p->colour = hsv_fractions_to_rgb(p->hue, s, v);
}

void render(HsvPicker *p, const PixelFormat *format)
{
    int S = p->side;
    if (!p->image || p->image->format.bytes_per_pixel != format->bytes_per_pixel) {
        p->image.reset(
            pixbuf_new_format(static_cast<uint32_t>(S + BAR_X + BAR_W), static_cast<uint32_t>(S), 0, format));
        if (!p->image)
            return;
    }
    PixBuf *pb = p->image.get();
    for (int y = 0; y < S; y++) {
        int val = 255 - 255 * y / last(p);
        for (int x = 0; x < S; x++)
            pixbuf_set_pixel(pb, x, y, pixbuf_rgb_to_pixel(pb, hsv_to_rgb(p->hue, 255 * x / last(p), val)));
        pixbuf_hline(pb, S, y, BAR_X, pixbuf_rgb_to_pixel(pb, 0xffffff));
        pixbuf_hline(pb, S + BAR_X, y, BAR_W, pixbuf_rgb_to_pixel(pb, hsv_to_rgb(y * 360 / S, 255, 255)));
    }
    p->imageStale = false;
}

void picker_hint(Widget *w)
{
    auto *p = static_cast<HsvPicker *>(w);
    w->hintWidth = p->side + BAR_X + BAR_W;
    w->hintHeight = p->side;
}

void picker_draw(Widget *w, PixBuf *pb)
{
    auto *p = static_cast<HsvPicker *>(w);
    widget_draw_background(w, pb, nullptr);
    if (p->imageStale || !p->image)
        render(p, &pb->format);
    if (!p->image)
        return;
    pixbuf_blt(pb, 0, 0, p->image.get(), 0, 0, -1, -1);
    // Markers by inversion, so that they show on every colour.
    pixbuf_set_xor_mode(pb);
    uint32_t white = pixbuf_rgb_to_pixel(pb, 0xffffff);
    pixbuf_box_once(pb, p->markX - 4, p->markY - 4, 9, 9, white);
    pixbuf_hline(pb, p->side + BAR_X, p->hueY, BAR_W, white);
    pixbuf_set_normal_mode(pb);
}

void move_square(HsvPicker *p, int x, int y)
{
    x = std::clamp(x, 0, p->side - 1);
    y = std::clamp(y, 0, p->side - 1);
    if (x == p->markX && y == p->markY)
        return;
    p->markX = x;
    p->markY = y;
    update_colour(p);
    widget_redraw(p);
    widget_notify(p, nullptr, HSV_NOTIFY_SQUARE, p->colour, 0);
}

void move_hue(HsvPicker *p, int y)
{
    y = std::clamp(y, 0, p->side - 1);
    int hue = y * 360 / p->side;
    if (y == p->hueY && hue == p->hue)
        return;
    p->hueY = y;
    p->hue = hue;
    p->imageStale = true;
    update_colour(p);
    widget_redraw(p);
    widget_notify(p, nullptr, HSV_NOTIFY_HUE, p->colour, hue);
}

void end_drag(HsvPicker *p)
{
    p->pressState = 0;
    if (widget_get_grab() == p)
        widget_ungrab_pointer();
}

int picker_event(Widget *w, Event *ev)
{
    auto *p = static_cast<HsvPicker *>(w);
    if (ev->type == EVENT_FOCUS) {
        if (static_cast<EventFocus *>(ev)->lost && p->pressState)
            end_drag(p);
        return 1;
    }
    if (ev->type != EVENT_POINTER)
        return 0;
    auto *e = static_cast<EventPointer *>(ev);
    if (pointer_is_press(e, MOUSE_BUTTON_LEFT) && !p->pressState) {
        if (e->x < p->side)
            p->pressState = 2;
        else if (e->x >= p->side + BAR_X)
            p->pressState = 1;
        else
            return 1;
        widget_grab_pointer(w);
    } else if (pointer_is_release(e, MOUSE_BUTTON_LEFT) && p->pressState) {
        end_drag(p);
        return 1;
    } else if (e->action != PointerAction::MOTION || !p->pressState)
        return 0;
    if (p->pressState == 2)
        move_square(p, e->x, e->y);
    else
        move_hue(p, e->y);
    return 1;
}

} // namespace

void PixBufDeleter::operator()(PixBuf *pb) const { pixbuf_free(pb); }

uint32_t hsv_to_rgb(int hue, int sat, int val)
{
    hue = ((hue % 360) + 360) % 360;
    sat = std::clamp(sat, 0, 255);
    val = std::clamp(val, 0, 255);
    auto rgb = [](int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); };
    if (sat == 0)
        return rgb(val, val, val);
    int region = hue / 60, rem = (hue % 60) * 255 / 60;
    int p = val * (255 - sat) / 255;
    int q = val * (255 - sat * rem / 255) / 255;
    int t = val * (255 - sat * (255 - rem) / 255) / 255;
    switch (region) {
    case 0: return rgb(val, t, p);
    case 1: return rgb(q, val, p);
    case 2: return rgb(p, val, t);
    case 3: return rgb(p, q, val);
    case 4: return rgb(t, p, val);
    default: return rgb(val, p, q);
    }
}

HsvPicker *hsv_picker_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, int side)
{
    auto *p = widget_create<HsvPicker>(parent);
    if (!p)
        return nullptr;
    widget_setup(p, id, layout_flags, packed_margins);
    p->side = std::clamp(side, 8, 1024);
    p->eventMask |= EVENT_MASK_POINTER;
    p->onEvent = picker_event;
    p->onDraw = picker_draw;
    p->onCalcHint = picker_hint;
    hsv_picker_set_rgb(p, 0xff0000);
    return p;
}

void hsv_picker_set_rgb(HsvPicker *p, uint32_t rgb)
{
    double r = (rgb >> 16 & 0xff) / 255.0, g = (rgb >> 8 & 0xff) / 255.0, b = (rgb & 0xff) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 0) {
        if (mx == r)
            h = 60 * std::fmod((g - b) / d + 6, 6.0);
        else if (mx == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    p->hue = static_cast<int>(std::lround(h)) % 360;
    p->hueY = std::clamp(p->hue * p->side / 360, 0, p->side - 1);
    p->markX = static_cast<int>(std::lround((mx > 0 ? d / mx : 0) * last(p)));
    p->markY = static_cast<int>(std::lround((1 - mx) * last(p)));
    p->imageStale = true;
    p->colour = rgb & 0xffffff;
    widget_redraw(p);
}

void hsv_picker_set_hue(HsvPicker *p, int hue)
{
    p->hue = ((hue % 360) + 360) % 360;
    p->hueY = std::clamp(p->hue * p->side / 360, 0, p->side - 1);
    p->imageStale = true;
    update_colour(p);
    widget_redraw(p);
}

void hsv_picker_set_sv(HsvPicker *p, double s, double v)
{
    p->markX = static_cast<int>(std::lround(std::clamp(s, 0.0, 1.0) * last(p)));
    p->markY = static_cast<int>(std::lround((1 - std::clamp(v, 0.0, 1.0)) * last(p)));
    update_colour(p);
    widget_redraw(p);
}

void hsv_picker_get_hsv(const HsvPicker *p, double *h, double *s, double *v)
{
    *h = p->hue;
    *s = double(p->markX) / last(p);
    *v = 1.0 - double(p->markY) / last(p);
}
