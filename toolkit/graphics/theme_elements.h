// Themed widget elements drawn into a PixBuf in the theme colours: gradient
// faces, buttons, check boxes and radio buttons, 3D frames, menu marks and
// triangle arrows. Positions are the element's top-left corner; drawing is
// clipped as every PixBuf primitive.
#pragma once

#include <cstdint>

#include "toolkit/graphics/pixbuf.h"

enum : uint32_t {
    BUTTON_PRESSED = 0x01,
    BUTTON_FOCUSED = 0x02,
    BUTTON_DISABLED = 0x04,
    BUTTON_DEFAULT = 0x08,
};

enum : uint32_t {
    CHECKBOX_CHECKED = 0x01,
    CHECKBOX_RADIO = 0x02,
    CHECKBOX_DISABLED = 0x04,
};

enum : int {
    ARROW_DOWN = 0,
    ARROW_UP = 1,
    ARROW_LEFT = 2,
    ARROW_RIGHT = 3,
};

// The check box's designed side; checkbox_size() is its side as drawn at
// the interface scale.
constexpr int CHECKBOX_SIZE = 13;
int checkbox_size();

// Each channel c becomes c - ceil(c * level / 256), level 0 to 32.
uint32_t theme_darken(uint32_t rgb, int level);

void pixbuf_fill_gradient_down(PixBuf *pb, int x, int y, int w, int h, int theme_color);
void pixbuf_fill_gradient_up(PixBuf *pb, int x, int y, int w, int h, int theme_color);
void pixbuf_draw_button(PixBuf *pb, int x, int y, int w, int h, uint32_t flags);
void pixbuf_draw_checkbox(PixBuf *pb, int x, int y, uint32_t flags);
void pixbuf_draw_frame3d(PixBuf *pb, int x, int y, int w, int h, uint32_t light, uint32_t dark);
// PIXEL_NONE draws nothing.
void pixbuf_draw_menu_check(PixBuf *pb, int x, int y, uint32_t pixel);
void pixbuf_draw_menu_dot(PixBuf *pb, int x, int y, uint32_t pixel);
// Size 3, 4 or 5; other sizes and PIXEL_NONE draw nothing. Check boxes,
// menu marks and arrows are pixel pictures drawn enlarged by
// theme_picture_factor().
void pixbuf_draw_arrow(PixBuf *pb, int x, int y, int direction, int size, uint32_t pixel);
