// Drawing one icon of an icon strip into a PixBuf.
#pragma once

struct ImageList;
struct PixBuf;

// Blend icon index of the strip at (x, y); disabled icons are drawn faded
// and grey. Nothing for an index outside the strip.
void image_list_draw(PixBuf *pb, const ImageList *list, int index, int x, int y, bool disabled);
