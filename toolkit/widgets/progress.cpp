#include "toolkit/widgets/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"

namespace {

int scaled(const ProgressBar *b, int64_t span)
{
    return static_cast<int>(std::llround(static_cast<double>(int64_t(b->pos - b->min) * span) / (b->max - b->min)));
}

void progress_hint(Widget *w)
{
    auto *b = static_cast<ProgressBar *>(w);
    w->hintWidth = 6;
    w->hintHeight = ((b->style & (PROGRESS_TEXT | PROGRESS_PERCENT)) ? widget_font_height(w) : theme_px(13)) +
                    ((b->style & PROGRESS_FRAME) ? theme_px(4) : 0);
}

void progress_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<ProgressBar *>(w);
    int x = 0, y = 0, iw = w->width, ih = w->height;
    if (b->style & PROGRESS_FRAME) {
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME));
        x = y = 2;
        iw -= 4;
        ih -= 4;
    }
    widget_draw_background(w, pb, nullptr);
    if (b->style & PROGRESS_FRAME)
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME));
    int filled = std::clamp(scaled(b, iw), 0, std::max(iw, 0));
    pixbuf_fill_box(pb, x, y, filled, ih, theme_pixel(THEME_FACE_SELECT));
    char buf[16];
    const char *text = nullptr;
    if ((b->style & PROGRESS_TEXT) && b->hasText)
        text = b->text.c_str();
    else if (b->style & PROGRESS_PERCENT) {
        progress_percent_text(b, buf);
        text = buf;
    }
    if (!text)
        return;
    int tw = widget_text_width(w, text, -1);
    int tx = x + (iw - tw) / 2, ty = y + (ih - widget_font_height(w)) / 2;
    if (filled > 0 && pixbuf_set_clip(pb, x, y, filled, ih)) {
        widget_draw_text(w, pb, tx, ty, text, -1, theme_rgb(THEME_TEXT_SELECT));
        pixbuf_reset_clip(pb);
    }
    if (filled < iw && pixbuf_set_clip(pb, x + filled, y, iw - filled, ih)) {
        widget_draw_text(w, pb, tx, ty, text, -1, theme_rgb(THEME_TEXT));
        pixbuf_reset_clip(pb);
    }
}

} // namespace

ProgressBar *progress_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *b = widget_create<ProgressBar>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    b->max = 100;
    b->onDraw = progress_draw;
    b->onCalcHint = progress_hint;
    return b;
}

void progress_set_status(ProgressBar *b, int min, int max, int pos)
{
    b->min = min;
    b->max = std::max(max, min + 1);
    b->pos = std::clamp(pos, b->min, b->max);
    widget_redraw(b);
}

bool progress_set_pos(ProgressBar *b, int pos)
{
    pos = std::clamp(pos, b->min, b->max);
    if (pos == b->pos)
        return false;
    b->pos = pos;
    widget_redraw(b);
    return true;
}

void progress_step(ProgressBar *b) { progress_set_pos(b, b->pos + 1); }

void progress_set_text(ProgressBar *b, const char *text)
{
    b->hasText = text != nullptr;
    b->text = text ? text : "";
    widget_redraw(b);
}

void progress_percent_text(const ProgressBar *b, char out[16]) { snprintf(out, 16, "%d%%", scaled(b, 100)); }
