// yomite-icon: draws the program's icon and writes it as a PNG file with
// alpha, and the same PNG bytes as a C++ array that the program carries for
// its window icon.
//
//   yomite-icon OUT.png OUT.cpp
#include <cstdio>

#include "toolkit/graphics/image.h"
#include "tools/yomite-icon/icon_draw.h"
#include "tools/yomite-icon/png_source.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: yomite-icon OUT.png OUT.cpp\n");
        return 1;
    }
    static uint8_t rgba[ICON_SIZE * ICON_SIZE * 4];
    drawIcon(rgba);
    Image img {rgba, ICON_SIZE, ICON_SIZE, 4, ICON_SIZE * 4};
    if (!write_png_and_source(&img, argv[1], argv[2], "yomite-icon", "reader/ui/window_icon.h", "WINDOW_ICON_PNG"))
        return 1;
    return 0;
}
