/*
 * Draws a sample text with two separately opened fonts, one for the horizontal line and one for
 * the vertical column. font_preview_set opens them and requests a redraw; either may be missing,
 * and preview_draw then leaves out its part. The widget owns both fonts and releases them on
 * reopening and on destruction.
 */
#include "toolkit/dialogs/font_preview.h"

#include <algorithm>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/base/unicode.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/graphics/vfont.h"

namespace {

constexpr int HEIGHT = 55, TEXT_LEFT = 8;

// Clears the pointers as well, so that drawing skips the fonts and a later call does not free them
// again.
void close_fonts(FontPreview *p)
{
    font_free(p->horizontal);
    font_free(p->vertical);
    p->horizontal = p->vertical = nullptr;
}

std::vector<uint32_t> code_points(const std::string &text)
{
    // One slot per byte is always enough, since a code point takes at least one byte in UTF-8. "é"
    // gets two slots and is cut to one; a negative result leaves the vector empty.
    std::vector<uint32_t> out(text.size());
    const int64_t n =
        utf8_to_utf32(text.c_str(), static_cast<int64_t>(text.size()), out.data(), static_cast<int64_t>(out.size()));
    out.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return out;
}

// The line across the left part; the column down the right end.
void preview_draw(Widget *w, PixBuf *pb)
{
    auto *p = static_cast<FontPreview *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FACE));
    pixbuf_draw_frame3d(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FACE_DARK),
                        theme_pixel(THEME_FACE_SELECT_LIGHT));
    const uint32_t colour = theme_rgb(THEME_TEXT);
    if (p->horizontal) {
        // Centres the line: height 55 and a font of 21 give y 17. A font taller than the box gives
        // a negative y and starts above its top edge.
        const int y = (w->height - font_get_height(p->horizontal)) / 2;
        pixbuf_draw_text(p->horizontal, pb, theme_px(TEXT_LEFT), y, p->text.c_str(), -1, colour);
    }
    if (p->vertical) {
        const std::vector<uint32_t> cps = code_points(p->text);
        const int size = font_get_pixel_size(p->vertical);
        vfont_draw_chars(p->vertical, pb, w->width - size - theme_px(TEXT_LEFT), theme_px(4), cps.data(),
                         static_cast<int>(cps.size()), colour, 0);
    }
}

void preview_hint(Widget *w)
{
    w->hintWidth = theme_px(100);
    w->hintHeight = theme_px(HEIGHT);
}

} // namespace

FontPreview::~FontPreview() { close_fonts(this); }

FontPreview *font_preview_new(Widget *parent, int id, const char *text)
{
    auto *p = widget_create<FontPreview>(parent);
    if (!p)
        return nullptr;
    widget_setup(p, id, LAYOUT_FILL_W, 0);
    p->text = text ? text : "";
    p->onDraw = preview_draw;
    p->onCalcHint = preview_hint;
    return p;
}

void font_preview_set(FontPreview *p, const FontInfo *info, bool reopen)
{
    FontSystem *fs = app_get_font_system();
    if (reopen) {
        // Must come before the new fonts are assigned, or the old ones would leak.
        close_fonts(p);
        p->horizontal = font_open_info_fallback(fs, info);
        Str text {};
        fontinfo_get_text(info, &text);
        p->vertical = vfont_open(fs, text.c_str(), false);
        str_free(&text);
    }
    // Done after either path, so freshly opened fonts get the options too.
    if (p->horizontal)
        font_apply_render_options(p->horizontal, info);
    if (p->vertical)
        font_apply_render_options(p->vertical, info);
    widget_redraw(p);
}
