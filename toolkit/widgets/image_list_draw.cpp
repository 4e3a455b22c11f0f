#include "toolkit/widgets/image_list_draw.h"

#include "toolkit/backend/image_list.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_metrics.h"

void image_list_draw(PixBuf *pb, const ImageList *list, int index, int x, int y, bool disabled)
{
    if (!list || !list->pixels || index < 0 || index >= list->cellCount)
        return;
    const int f = theme_picture_factor();
    for (int row = 0; row < list->height; row++) {
        const uint8_t *p = list->pixels + row * list->stride + index * list->cellWidth * 4;
        for (int col = 0; col < list->cellWidth; col++, p += 4) {
            int alpha = p[3];
            if (!alpha)
                continue;
            uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (disabled) {
                uint32_t grey = (p[0] * 77u + p[1] * 150u + p[2] * 29u) >> 8;
                rgb = grey << 16 | grey << 8 | grey;
                alpha /= 2;
            }
            for (int dy = 0; dy < f; dy++)
                for (int dx = 0; dx < f; dx++)
                    pixbuf_blend_pixel(pb, x + col * f + dx, y + row * f + dy, rgb, alpha);
        }
    }
}

int image_list_drawn_width(const ImageList *list) { return list ? list->cellWidth * theme_picture_factor() : 0; }

int image_list_drawn_height(const ImageList *list) { return list ? list->height * theme_picture_factor() : 0; }
