// style-icons: draws the six 16x16 tool bar icons of the style dialog side
// by side into one 96x16 black-on-white picture, and writes it as a PNG file
// and as a C++ array of the same PNG bytes for the program.
//
//   style-icons OUT.png OUT.cpp
#include <cstdio>

#include "tools/yomite-icon/png_source.h"

namespace {

constexpr int CELL = 16;
constexpr int COUNT = 6;

// One picture per cell, left to right; '#' is black, anything else white.
const char *const ICONS[COUNT * CELL] = {
    // 0: add (a sheet with a plus)
    "                ",
    "  ########      ",
    "  #      ##     ",
    "  #      # #    ",
    "  #      ####   ",
    "  #         #   ",
    "  #         #   ",
    "  #         #   ",
    "  #       # #   ",
    "  #       # #   ",
    "  #     #####   ",
    "  #       #     ",
    "  #       #     ",
    "  #######       ",
    "                ",
    "                ",
    // 1: delete (a cross)
    "                ",
    "                ",
    "  ##        ##  ",
    "   ##      ##   ",
    "    ##    ##    ",
    "     ##  ##     ",
    "      ####      ",
    "       ##       ",
    "      ####      ",
    "     ##  ##     ",
    "    ##    ##    ",
    "   ##      ##   ",
    "  ##        ##  ",
    "                ",
    "                ",
    "                ",
    // 2: copy (two sheets)
    "                ",
    " #######        ",
    " #     #        ",
    " #     #        ",
    " #   ########   ",
    " #   #      #   ",
    " #   #      #   ",
    " #   #      #   ",
    " #   #      #   ",
    " #####      #   ",
    "     #      #   ",
    "     #      #   ",
    "     #      #   ",
    "     ########   ",
    "                ",
    "                ",
    // 3: rename (a text cursor after a letter)
    "                ",
    "                ",
    "           ###  ",
    "            #   ",
    "    ##      #   ",
    "   #  #     #   ",
    "  #    #    #   ",
    "  #    #    #   ",
    "  ######    #   ",
    "  #    #    #   ",
    "  #    #    #   ",
    "  #    #    #   ",
    "            #   ",
    "           ###  ",
    "                ",
    "                ",
    // 4: move down (an arrow down)
    "                ",
    "                ",
    "      ####      ",
    "      #  #      ",
    "      #  #      ",
    "      #  #      ",
    "      #  #      ",
    "  #####  #####  ",
    "   #        #   ",
    "    #      #    ",
    "     #    #     ",
    "      #  #      ",
    "       ##       ",
    "                ",
    "                ",
    "                ",
    // 5: move up (an arrow up)
    "                ",
    "                ",
    "                ",
    "       ##       ",
    "      #  #      ",
    "     #    #     ",
    "    #      #    ",
    "   #        #   ",
    "  #####  #####  ",
    "      #  #      ",
    "      #  #      ",
    "      #  #      ",
    "      #  #      ",
    "      ####      ",
    "                ",
    "                ",
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: style-icons OUT.png OUT.cpp\n");
        return 1;
    }
    if (!write_icon_strip(ICONS, CELL, COUNT, argv[1], argv[2], "style-icons", "reader/ui/style_icons.h",
                          "STYLE_ICONS_PNG"))
        return 1;
    return 0;
}
