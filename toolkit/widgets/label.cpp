#include "toolkit/widgets/label.h"

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

void label_hint(Widget *w)
{
    auto *l = static_cast<Label *>(w);
    const bool framed = l->style & LABEL_FRAME;
    w->hintWidth = l->text.width + (framed ? theme_px(6) : 0);
    w->hintHeight = l->text.height + (framed ? theme_px(4) : 0);
}

void label_draw(Widget *w, PixBuf *pb)
{
    auto *l = static_cast<Label *>(w);
    widget_draw_background(w, pb, nullptr);
    const bool framed = l->style & LABEL_FRAME;
    const int x = framed ? 3 : 0;
    const int avail = framed ? w->width - 6 : w->width;
    const int height = framed ? w->height - 4 : w->height;
    int y = 0;
    if (l->style & LABEL_VCENTRE)
        y = (height - l->text.height) / 2;
    else if (l->style & LABEL_BOTTOM)
        y = height - l->text.height;
    if (framed)
        y += 2;
    const int align = (l->style & LABEL_RIGHT) ? LABEL_ALIGN_RIGHT : (l->style & LABEL_CENTRE) ? LABEL_ALIGN_CENTRE : 0;
    label_text_draw(&l->text, w, pb, x, y, avail, theme_rgb(THEME_TEXT), align);
    if (framed)
        pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME_BOX));
}

} // namespace

Label *label_new(Widget *parent, uint32_t layout_flags, uint32_t packed_margins, uint32_t style, const char *text)
{
    auto *l = widget_create<Label>(parent);
    if (!l)
        return nullptr;
    widget_setup(l, 0, layout_flags, packed_margins);
    l->style = style;
    l->onDraw = label_draw;
    l->onCalcHint = label_hint;
    label_text_set(&l->text, l, text, style & LABEL_OWN_TEXT);
    widget_hint_changed(l);
    return l;
}

void label_set_text(Label *label, const char *text)
{
    if (!label)
        return;
    label_text_set(&label->text, label, text, label->style & LABEL_OWN_TEXT);
    widget_hint_changed(label);
    if (label->internalFlags & WIDGET_INT_PLACED)
        widget_relayout(label->parent ? label->parent : label);
}
