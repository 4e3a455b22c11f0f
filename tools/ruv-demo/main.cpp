// ruv-demo: opens a window and draws text and the themed elements with the
// toolkit. Escape or closing the window ends it.
#include <cstdio>
#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"

namespace {

// Opened in main once the app is open and freed before app_end; while it is null, text uses the
// default font.
Font *g_cjk;

// Takes an RGB colour, unlike the box and frame calls, which need a pixel value from px. The
// length passed on is in bytes, not characters, which matters for the Japanese sample.
void text(PixBuf *pb, int x, int y, const char *s, uint32_t rgb, Font *font = nullptr)
{
    Font *f = font ? font : app_get_default_font();
    if (!f)
        return;
    pixbuf_draw_text(f, pb, x, y, s, static_cast<int64_t>(strlen(s)), rgb);
}

uint32_t px(PixBuf *pb, int theme) { return pixbuf_rgb_to_pixel(pb, theme_rgb(theme)); }

// Positions are fixed and meant for the 400x236 window made in main. The background is filled
// first, since all else is drawn over it.
void draw(Widget *w, PixBuf *pb)
{
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, px(pb, THEME_FACE));
    text(pb, 16, 12, "ruv toolkit demo", theme_rgb(THEME_TEXT));
    text(pb, 180, 12, "縦書きリーダー yomite", theme_rgb(THEME_TEXT), g_cjk);

    const uint32_t button_flags[4] = {0, BUTTON_DEFAULT | BUTTON_FOCUSED, BUTTON_PRESSED, BUTTON_DISABLED};
    const char *labels[4] = {"Button", "Default", "Pressed", "Disabled"};
    // Flags and labels pair up by index. The buttons start at 16, 112, 208 and 304, so the last
    // one ends at 392, inside the window.
    for (int i = 0; i < 4; i++) {
        int x = 16 + i * 96;
        pixbuf_draw_button(pb, x, 48, 88, 28, button_flags[i]);
        text(pb, x + 12, 54, labels[i], theme_rgb(button_flags[i] & BUTTON_DISABLED ? THEME_TEXT_DISABLE : THEME_TEXT));
    }

    const uint32_t box_flags[6] = {0,
                                   CHECKBOX_CHECKED,
                                   CHECKBOX_CHECKED | CHECKBOX_DISABLED,
                                   CHECKBOX_RADIO,
                                   CHECKBOX_RADIO | CHECKBOX_CHECKED,
                                   CHECKBOX_RADIO | CHECKBOX_CHECKED | CHECKBOX_DISABLED};
    for (int i = 0; i < 6; i++)
        pixbuf_draw_checkbox(pb, 16 + i * 28, 92, box_flags[i]);

    // Four directions in three sizes each: direction 2 with size 4 is drawn at 200 + 80 + 12 =
    // 292.
    for (int d = 0; d < 4; d++)
        for (int s = 3; s <= 5; s++)
            pixbuf_draw_arrow(pb, 200 + d * 40 + (s - 3) * 12, 92, d, s, px(pb, THEME_TEXT));

    pixbuf_draw_frame3d(pb, 16, 124, 160, 40, px(pb, THEME_WHITE), px(pb, THEME_FRAME));
    text(pb, 28, 134, "frame", theme_rgb(THEME_TEXT));

    pixbuf_fill_box(pb, 200, 124, 180, 60, px(pb, THEME_MENU_FACE));
    pixbuf_fill_box(pb, 200, 146, 180, 18, px(pb, THEME_MENU_SELECT));
    pixbuf_draw_menu_check(pb, 206, 130, px(pb, THEME_MENU_TEXT));
    text(pb, 222, 126, "Checked item", theme_rgb(THEME_MENU_TEXT));
    pixbuf_draw_menu_dot(pb, 208, 152, px(pb, THEME_MENU_TEXT));
    text(pb, 222, 147, "Radio item", theme_rgb(THEME_MENU_TEXT));
    text(pb, 222, 166, "Disabled", theme_rgb(THEME_MENU_TEXT_DISABLE));

    // The gradients take the theme colour's index itself, not a pixel value.
    pixbuf_fill_gradient_down(pb, 16, 196, 160, 24, THEME_SCROLLBAR_FACE);
    pixbuf_fill_gradient_up(pb, 200, 196, 180, 24, THEME_FACE_SELECT);
}

int on_event(Widget *w, Event *ev)
{
    // The type is tested before the cast, as only a key event has a key field. Escape ends here;
    // other events go on to the default handler.
    if (ev->type == EVENT_KEY_PRESS && static_cast<EventKey *>(ev)->key == KEYSYM_ESCAPE) {
        loop_quit();
        return 1;
    }
    // The background depends on the window size, so a configure event asks for a redraw and is
    // still passed on.
    if (ev->type == EVENT_CONFIGURE)
        widget_redraw(w);
    return widget_default_event(w, ev);
}

} // namespace

int main(int argc, char **argv)
{
    int first = 0;
    if (app_init(argc, argv, &first) != 0)
        return 1;
    app_set_wm_names("ruv-demo", "RuvDemo");
    app_set_data_dir("../share/yomite");
    app_set_config_dir(".config/yomite");
    if (app_open() != 0)
        return 1;
    // The font system is used only after app_open has succeeded.
    g_cjk = font_open_text(app_get_font_system(), "family=Noto Sans CJK JP;size=10");
    Window *win = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    if (!win) {
        app_end();
        return 1;
    }
    window_set_title(win, "ruv demo");
    win->onDraw = draw;
    win->onEvent = on_event;
    // Adds key events to the window's mask, which on_event needs to see Escape.
    win->eventMask |= EVENT_MASK_KEY;
    window_resize(win, 400, 236);
    window_show(win, true);
    app_run();
    font_free(g_cjk);
    app_end();
    return 0;
}
