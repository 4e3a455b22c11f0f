/*
 * Shows a line of text in a small popup window with a single child that owns and paints the text.
 * The caller keeps the returned window and hands it back as old on the next call, which replaces
 * it.
 */
#include "toolkit/widgets/tooltip.h"

#include <string>

#include "toolkit/backend/app.h"
#include "toolkit/backend/loop.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

constexpr uint32_t WIDGET_KIND_TOOLTIP_TEXT = 0x170;

// The window's one child: it holds and draws the text.
struct TooltipText : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_TOOLTIP_TEXT;
    std::string text;
};

void text_draw(Widget *w, PixBuf *pb)
{
    auto *t = static_cast<TooltipText *>(w);
    pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_TOOLTIP_FRAME));
    pixbuf_fill_box(pb, 1, 1, w->width - 2, w->height - 2, theme_pixel(THEME_TOOLTIP_FACE));
    widget_draw_text(w, pb, theme_px(5), theme_px(4), t->text.c_str(), static_cast<int64_t>(t->text.size()),
                     theme_rgb(THEME_TOOLTIP_TEXT));
}

} // namespace

// The old window is destroyed first, even if nothing new is shown, so the caller must drop that
// pointer, and text must not point into the old tooltip's string.
Window *tooltip_show(Window *old, Widget *owner, int x, int y, const PopupAnchor *anchor, uint32_t placement,
                     const char *text)
{
    if (old)
        widget_destroy(old);
    if (!text || !*text)
        return nullptr;
    Window *win = popup_new(sizeof(Window), POPUP_NO_GRAB | POPUP_NO_DEFAULT_HANDLER);
    if (!win)
        return nullptr;
    window_init_layout(win);
    auto *t = widget_create<TooltipText>(win);
    if (!t) {
        widget_destroy(win);
        return nullptr;
    }
    widget_setup(t, 0, LAYOUT_FILL, 0);
    t->text = text;
    // The extra 10 and 8 are twice the offsets 5 and 4 used in text_draw, giving equal margins.
    int w = widget_text_width(t, text, -1) + theme_px(10), h = widget_font_height(t) + theme_px(8);
    t->onDraw = text_draw;
    win->owner = owner;
    g_app->ops.popup_show(win, x, y, w, h, anchor, placement);
    return win;
}

// The result belongs to the tooltip and is valid only while that lives.
const char *tooltip_text(const Window *tooltip)
{
    if (!tooltip || !tooltip->firstChild)
        return "";
    auto *t = widget_as<TooltipText>(tooltip->firstChild);
    return t ? t->text.c_str() : "";
}
