#include "toolkit/widgets/group_box.h"

#include <algorithm>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label_text.h"

namespace {

// Padding left 8, top 7 plus the title, right 7, bottom 7.
LayoutParams params(const GroupBox *g)
{
    LayoutParams lp {};
    lp.kind = CONTAINER_VBOX;
    lp.spacing = theme_px(g->spacing);
    lp.pad[0] = theme_px(8);
    lp.pad[1] = theme_px(7) + g->titleHeight;
    lp.pad[2] = theme_px(7);
    lp.pad[3] = theme_px(7);
    return lp;
}

void box_hint(Widget *w)
{
    auto *g = static_cast<GroupBox *>(w);
    LayoutParams lp = params(g);
    layout_calc_hint(w, &lp);
    w->hintWidth = std::max(w->hintWidth, g->titleWidth + 10);
}

void box_layout(Widget *w)
{
    LayoutParams lp = params(static_cast<GroupBox *>(w));
    layout_place_children(w, &lp);
}

void box_draw(Widget *w, PixBuf *pb)
{
    auto *g = static_cast<GroupBox *>(w);
    widget_draw_background(w, pb, nullptr);
    int top = g->titleHeight / 2;
    pixbuf_box(pb, 0, top, w->width, w->height - top, theme_pixel(THEME_FRAME_BOX));
    if (g->title.empty())
        return;
    int x = w->width < g->titleWidth + 10 ? (w->width - g->titleWidth) / 2 : 6;
    WidgetRect behind {x - 2, 0, x + g->titleWidth + 1, g->titleHeight - 1};
    widget_draw_background(w, pb, &behind);
    widget_draw_text(w, pb, x, 0, g->title.c_str(), static_cast<int64_t>(g->title.size()),
                     theme_rgb(widget_is_enabled(w) ? THEME_TEXT : THEME_TEXT_DISABLE));
}

} // namespace

GroupBox *group_box_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, const char *title)
{
    auto *g = widget_create<GroupBox>(parent);
    if (!g)
        return nullptr;
    widget_setup(g, id, layout_flags, packed_margins);
    g->typeFlags |= WIDGET_TYPE_CONTAINER;
    g->onCalcHint = box_hint;
    g->onLayout = box_layout;
    g->onDraw = box_draw;
    group_box_set_title(g, title);
    return g;
}

void group_box_set_title(GroupBox *g, const char *title)
{
    g->title = title ? title : "";
    g->titleWidth = widget_text_width(g, g->title.c_str(), static_cast<int64_t>(g->title.size()));
    g->titleHeight = g->title.empty() ? 0 : widget_font_height(g);
    widget_hint_changed(g);
    widget_redraw(g);
}
