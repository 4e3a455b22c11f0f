// Drawing one icon of an icon strip into a PixBuf.
#pragma once

struct ImageList;
struct PixBuf;

// Blend icon index of the strip at (x, y); disabled icons are drawn faded
// and grey. Nothing for an index outside the strip.
// Icons are pixel pictures: each pixel is drawn as a square of
// theme_picture_factor() pixels, so they grow with the interface and stay
// sharp; the two helpers give an icon's size as drawn.
void image_list_draw(PixBuf *pb, const ImageList *list, int index, int x, int y, bool disabled);
int image_list_drawn_width(const ImageList *list);
int image_list_drawn_height(const ImageList *list);
