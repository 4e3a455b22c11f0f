#include "toolkit/widgets/label_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/widgets/widget_tree.h"

int widget_draw_text(const Widget *w, PixBuf *pb, int x, int y, const char *text, int64_t len, uint32_t rgb, bool accel)
{
    Font *f = widget_get_font(w);
    if (!f || !text)
        return x;
    if (len < 0)
        len = static_cast<int64_t>(strlen(text));
    return accel ? pixbuf_draw_text_accel(f, pb, x, y, text, len, rgb) : pixbuf_draw_text(f, pb, x, y, text, len, rgb);
}

int widget_text_width(const Widget *w, const char *text, int64_t len, bool accel)
{
    Font *f = widget_get_font(w);
    if (!f || !text)
        return 0;
    if (len < 0)
        len = static_cast<int64_t>(strlen(text));
    return accel ? font_text_width_accel(f, text, len) : font_text_width(f, text, len);
}

void label_text_clear(LabelText *lt) { *lt = LabelText {}; }

void label_text_set(LabelText *lt, Widget *w, const char *text, bool own)
{
    // The new text may be the old owned one.
    std::string old = std::move(lt->owned);
    label_text_clear(lt);
    if (!text)
        text = "";
    if (own) {
        lt->owned = text;
        lt->text = lt->owned.c_str();
    } else
        lt->text = text;
    int n = 1;
    for (const char *p = lt->text; *p; p++)
        n += *p == '\n';
    Font *f = widget_get_font(w);
    int fh = f ? font_get_height(f) : 12;
    int ls = f ? font_get_line_height(f) : fh;
    if (n > 1) {
        lt->lines.reserve(static_cast<size_t>(n));
        int start = 0, len = static_cast<int>(strlen(lt->text));
        for (int pos = 0; pos <= len; pos++)
            if (pos == len || lt->text[pos] == '\n') {
                LabelLine l {start, pos - start, widget_text_width(w, lt->text + start, pos - start)};
                lt->lines.push_back(l);
                lt->width = std::max(lt->width, l.width);
                start = pos + 1;
            }
    } else
        lt->width = widget_text_width(w, lt->text, -1);
    lt->height = fh + (n - 1) * ls;
    if (w->internalFlags & WIDGET_INT_PLACED)
        widget_redraw(w);
}

void label_text_draw(const LabelText *lt, const Widget *w, PixBuf *pb, int x, int y, int avail_w, uint32_t rgb,
                     int align)
{
    if (!lt->text)
        return;
    auto place = [&](int width) {
        if (align & LABEL_ALIGN_RIGHT)
            return x + avail_w - width;
        if (align & LABEL_ALIGN_CENTRE)
            return x + (avail_w - width) / 2;
        return x;
    };
    if (lt->lines.empty()) {
        widget_draw_text(w, pb, place(lt->width), y, lt->text, -1, rgb);
        return;
    }
    Font *f = widget_get_font(w);
    int ls = f ? font_get_line_height(f) : 12;
    for (const LabelLine &l : lt->lines) {
        widget_draw_text(w, pb, place(l.width), y, lt->text + l.offset, l.length, rgb);
        y += ls;
    }
}
