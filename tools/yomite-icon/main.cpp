// yomite-icon: writes the program's 48x48 window icon as a PNG file, for the
// desktop entry.
#include <cstdio>

#include "reader/ui/window_icon.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/png_write.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yomite-icon OUT.png\n");
        return 1;
    }
    static uint8_t rgba[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE * 4];
    drawWindowIcon(rgba);
    Image img{rgba, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, 4, WINDOW_ICON_SIZE * 4};
    if (image_write_png(&img, argv[1]) != 0) {
        std::fprintf(stderr, "yomite-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
