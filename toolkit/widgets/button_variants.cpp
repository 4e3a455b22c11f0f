// Button variants over the push button: arrow, bitmap and colour buttons;
// and the colour box that only shows a colour.
#include <algorithm>

#include "toolkit/base/blend.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/button.h"

// Null until it is set; a colour button with COLOUR_BUTTON_DIALOG then ignores clicks and reports
// nothing.
bool (*colour_button_dialog)(Widget *owner, uint32_t *colour);

namespace {

// Translates the widget's state into the flags of pixbuf_draw_button, for the arrow, bitmap and
// colour buttons alike.
uint32_t face_flags(Button *b)
{
    return bit_if(button_drawn_pressed(b), BUTTON_PRESSED) |
           bit_if(b->stateFlags & WIDGET_STATE_FOCUSED, BUTTON_FOCUSED) |
           bit_if(!widget_is_enabled(b), BUTTON_DISABLED) |
           bit_if(b->stateFlags & WIDGET_STATE_DEFAULT_BUTTON, BUTTON_DEFAULT);
}

void arrow_hint(Widget *w)
{
    auto *b = static_cast<Button *>(w);
    // The arrow style is stored eight bits up, so ARROW_BUTTON_FONT_SIZE (0x10) is tested as
    // 0x1000. The button is square either way.
    int s = (b->style & (ARROW_BUTTON_FONT_SIZE << 8)) ? widget_font_height(w) + theme_px(6) : theme_px(19);
    w->hintWidth = w->hintHeight = s;
}

void arrow_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<Button *>(w);
    pixbuf_draw_button(pb, 0, 0, w->width, w->height, face_flags(b));
    // Shifted back down, the ARROW_BUTTON_* bits can be tested directly. Down wins over up and up
    // over left; with none of them set the arrow points right.
    uint32_t style = b->style >> 8;
    int dir = (style & ARROW_BUTTON_DOWN)   ? ARROW_DOWN
              : (style & ARROW_BUTTON_UP)   ? ARROW_UP
              : (style & ARROW_BUTTON_LEFT) ? ARROW_LEFT
                                            : ARROW_RIGHT;
    const int f = theme_picture_factor();
    // The arrow grows with the button: at factor 1 a width of 18 gives size 3, 19 and 20 give 4,
    // and 21 gives 5.
    int size = w->width < 19 * f ? 3 : w->width <= 20 * f ? 4 : 5;
    int d = button_drawn_pressed(b) ? 1 : 0;
    bool wide = dir == ARROW_DOWN || dir == ARROW_UP;
    // An arrow of size 4 pointing down covers 7 by 4 pixels at factor 1. In a button of 19 by 19
    // it starts at 6, 7, and when pressed at 7, 8.
    int aw = (wide ? 2 * size - 1 : size) * f, ah = (wide ? size : 2 * size - 1) * f;
    pixbuf_draw_arrow(pb, (w->width - aw) / 2 + d, (w->height - ah) / 2 + d, dir, size,
                      theme_pixel(widget_is_enabled(w) ? THEME_TEXT : THEME_TEXT_DISABLE));
}

void bitmap_hint(Widget *w)
{
    auto *b = static_cast<BitmapButton *>(w);
    const int f = theme_picture_factor();
    // The image counts at its enlarged size, as bitmap_draw paints it, plus a margin for the face:
    // 16 pixels at factor 2 take 32 before the margin.
    w->hintWidth = b->imageWidth * f + theme_px(8);
    w->hintHeight = b->imageHeight * f + theme_px(8);
}

void bitmap_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<BitmapButton *>(w);
    pixbuf_draw_button(pb, 0, 0, w->width, w->height, face_flags(b));
    // Before bitmap_button_set_image has supplied an image, only the face is drawn.
    if (!b->image)
        return;
    bool enabled = widget_is_enabled(w);
    int d = button_drawn_pressed(b) ? 1 : 0;
    // The picture is drawn enlarged for the interface scale, each of its
    // pixels a square, so that it stays sharp.
    const int f = theme_picture_factor();
    int x = (w->width - b->imageWidth * f) / 2 + d, y = (w->height - b->imageHeight * f) / 2 + d;
    uint32_t face = theme_rgb(THEME_FACE);
    // A disabled button shows black and white mixed with the face colour. Kind 0 does not use
    // these two; it takes the theme's text colours instead.
    uint32_t black = pixbuf_rgb_to_pixel(pb, enabled ? 0x000000 : blend(0x000000, face, 64));
    uint32_t white = pixbuf_rgb_to_pixel(pb, enabled ? 0xffffff : blend(0xffffff, face, 64));
    switch (b->imageKind) {
    case 0:
        pixbuf_draw_bits1_enlarged(pb, x, y, b->image, b->imageWidth, b->imageHeight, PIXEL_NONE,
                                   theme_pixel(enabled ? THEME_TEXT : THEME_TEXT_DISABLE), f);
        break;
    case 1: pixbuf_draw_bits1_enlarged(pb, x, y, b->image, b->imageWidth, b->imageHeight, white, black, f); break;
    // Every kind other than 0 and 1 is read as two bits per pixel. Only the first and last palette
    // entries carry a colour.
    default: {
        const uint32_t palette[4] = {black, PIXEL_NONE, PIXEL_NONE, white};
        pixbuf_draw_bits2_enlarged(pb, x, y, b->image, b->imageWidth, b->imageHeight, palette, f);
        break;
    }
    }
}

void colour_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<ColourButton *>(w);
    pixbuf_draw_button(pb, 0, 0, w->width, w->height, face_flags(b));
    int d = button_drawn_pressed(b) ? 1 : 0;
    if (widget_is_enabled(w)) {
        // The black frame is one pixel wide and the colour fills its inside: at 60 by 25 the frame
        // is 52 by 17 from 4, 4 and the fill 50 by 15 from 5, 5. When disabled, only a grey-state
        // frame appears and the colour is not shown.
        pixbuf_box(pb, 4 + d, 4 + d, w->width - 8, w->height - 8, pixbuf_rgb_to_pixel(pb, 0));
        pixbuf_fill_box(pb, 5 + d, 5 + d, w->width - 10, w->height - 10, pixbuf_rgb_to_pixel(pb, b->colour));
    } else
        pixbuf_box(pb, 4, 4, w->width - 8, w->height - 8, theme_pixel(THEME_FRAME_DISABLE));
}

void colour_hint(Widget *w)
{
    w->hintWidth = theme_px(60);
    w->hintHeight = theme_px(25);
}

void colour_press(Button *bb)
{
    auto *b = static_cast<ColourButton *>(bb);
    if (b->colourStyle & COLOUR_BUTTON_DIALOG) {
        // The dialog works on a copy, so cancelling leaves the button's colour alone, and the
        // early return sends no notification.
        uint32_t c = b->colour;
        if (!colour_button_dialog || !colour_button_dialog(b, &c))
            return;
        colour_button_set(b, c);
    }
    // An accepted dialog notifies even when the colour stayed the same. Without the dialog style a
    // click simply reports the current colour, and what to do with it is up to the receiver.
    widget_notify(b, nullptr, NOTIFY_CHANGED, b->colour, 0);
}

void box_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<ColourBox *>(w);
    uint32_t colour = pixbuf_rgb_to_pixel(pb, b->colour);
    if (!(b->style & COLOUR_BOX_FRAMED)) {
        pixbuf_fill_box(pb, 0, 0, w->width, w->height, colour);
        return;
    }
    // Two one-pixel frames lie inside each other, so the fill starts at 2 and loses 4 in each
    // direction: a box of 20 by 20 shows 16 by 16 of colour.
    pixbuf_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FRAME));
    pixbuf_draw_frame3d(pb, 1, 1, w->width - 2, w->height - 2, theme_pixel(THEME_WHITE),
                        pixbuf_rgb_to_pixel(pb, 0x404040));
    pixbuf_fill_box(pb, 2, 2, w->width - 4, w->height - 4, colour);
}

} // namespace

Button *arrow_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    // The arrow style lives above the push-button style bits.
    uint32_t push =
        BUTTON_STYLE_COMPACT_W | BUTTON_STYLE_COMPACT_H | bit_if(style & ARROW_BUTTON_ON_PRESS, BUTTON_STYLE_ON_PRESS);
    // For example ARROW_BUTTON_DOWN with ARROW_BUTTON_ON_PRESS is 0x21: the push bits become 0x0e
    // and the stored style 0x210e. The on-press bit is translated because acts_at_once looks only
    // at BUTTON_STYLE_ON_PRESS.
    Button *b = button_create<Button>(parent, WIDGET_KIND_ARROW_BUTTON, id, layout_flags, packed_margins,
                                      push | style << 8, nullptr);
    if (!b)
        return nullptr;
    // Set after button_create, whose button_setup installs the push button's own hint and draw
    // functions.
    b->onCalcHint = arrow_hint;
    b->onDraw = arrow_draw;
    return b;
}

BitmapButton *bitmap_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins)
{
    auto *b = button_create<BitmapButton>(parent, BitmapButton::KIND, id, layout_flags, packed_margins, 0, nullptr);
    if (!b)
        return nullptr;
    b->onCalcHint = bitmap_hint;
    b->onDraw = bitmap_draw;
    return b;
}

void bitmap_button_set_image(BitmapButton *b, const uint8_t *image, int kind, int w, int h)
{
    // The pixels are not copied: the caller must keep them valid for as long as the button may
    // draw them.
    b->image = image;
    b->imageKind = kind;
    // Negative sizes become 0, so the hint does not drop below its margin.
    b->imageWidth = std::max(w, 0);
    b->imageHeight = std::max(h, 0);
    widget_hint_changed(b);
    // Asked for separately from the hint, since a new image of the same size must be drawn too.
    widget_redraw(b);
}

ColourButton *colour_button_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                                uint32_t colour)
{
    auto *b = button_create<ColourButton>(parent, ColourButton::KIND, id, layout_flags, packed_margins, 0, "");
    if (!b)
        return nullptr;
    // Kept apart from Button::style, where COLOUR_BUTTON_DIALOG (0x01) would read as
    // BUTTON_STYLE_OWN_TEXT.
    b->colourStyle = style;
    b->colour = colour & 0xffffff;
    b->onCalcHint = colour_hint;
    b->onDraw = colour_draw;
    // Replaces the default hook. A later button_set_press_hook displaces colour_press, and with it
    // the dialog and the colour in the notification.
    b->pressHook = colour_press;
    return b;
}

uint32_t colour_button_get(const ColourButton *b) { return b->colour; }

void colour_button_set(ColourButton *b, uint32_t colour)
{
    // The mask comes before the comparison, so that differing top bits alone do not count as a
    // change. Setting the colour sends no notification.
    colour &= 0xffffff;
    if (colour == b->colour)
        return;
    b->colour = colour;
    widget_redraw(b);
}

ColourBox *colour_box_new(Widget *parent, int hint_w, int hint_h, uint32_t packed_margins, uint32_t style,
                          uint32_t colour)
{
    auto *b = widget_create<ColourBox>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, 0, 0, packed_margins);
    b->style = style;
    b->colour = colour & 0xffffff;
    // No hint function is installed here, so these values serve as the hint directly; they are
    // kept at 1 or more.
    b->hintWidth = std::max(hint_w, 1);
    b->hintHeight = std::max(hint_h, 1);
    b->onDraw = box_draw;
    return b;
}

void colour_box_set(ColourBox *b, uint32_t colour)
{
    b->colour = colour & 0xffffff;
    widget_redraw(b);
}
