// bookmark-icons: draws the seven 15x15 tool bar icons of the bookmark
// window side by side into one 105x15 black-on-white picture, and writes it
// as a PNG file and as a C++ array of the same PNG bytes for the program.
//
//   bookmark-icons OUT.png OUT.cpp
#include <cstdint>
#include <cstdio>

#include "tools/yomite-icon/png_source.h"

namespace {

constexpr int CELL = 15;
constexpr int COUNT = 7;

// One picture per cell, left to right; '#' is black, anything else white.
const char *const ICONS[COUNT * CELL] = {
    // 0: add the current page (a bookmark ribbon with a plus)
    "               ",
    "  #######      ",
    "  #     #      ",
    "  #     #      ",
    "  #     #      ",
    "  #     #   #  ",
    "  #     #   #  ",
    "  #     # #####",
    "  #     #   #  ",
    "  #  #  #   #  ",
    "  # # # #      ",
    "  ##   ##      ",
    "  #     #      ",
    "               ",
    "               ",
    // 1: delete (a cross)
    "               ",
    "               ",
    "  ##       ##  ",
    "   ##     ##   ",
    "    ##   ##    ",
    "     ## ##     ",
    "      ###      ",
    "      ###      ",
    "     ## ##     ",
    "    ##   ##    ",
    "   ##     ##   ",
    "  ##       ##  ",
    "               ",
    "               ",
    "               ",
    // 2: edit the comment (a pencil)
    "               ",
    "          ##   ",
    "         #  #  ",
    "        #  ##  ",
    "       #  # #  ",
    "      #  #  #  ",
    "     #  #  #   ",
    "    #  #  #    ",
    "   #  #  #     ",
    "   ## # #      ",
    "   #  ##       ",
    "   ####        ",
    "               ",
    " ############# ",
    "               ",
    // 3: open / go (an arrow to the right)
    "               ",
    "               ",
    "        #      ",
    "        ##     ",
    "        # #    ",
    " ########  #   ",
    " #          #  ",
    " #           # ",
    " #          #  ",
    " ########  #   ",
    "        # #    ",
    "        ##     ",
    "        #      ",
    "               ",
    "               ",
    // 4: load a file (an open folder)
    "               ",
    "               ",
    " ####          ",
    " #   #         ",
    " #    ######   ",
    " #         #   ",
    " #   ##########",
    " #  #         #",
    " #  #        # ",
    " # #         # ",
    " # #        #  ",
    " ##         #  ",
    " ###########   ",
    "               ",
    "               ",
    // 5: save (a floppy disk)
    "               ",
    " ############# ",
    " # #       # # ",
    " # #       # # ",
    " # #       # # ",
    " # ######### # ",
    " #           # ",
    " #           # ",
    " #  #######  # ",
    " #  #   # #  # ",
    " #  #   # #  # ",
    " #  #   # #  # ",
    " ############# ",
    "               ",
    "               ",
    // 6: clear all (a waste bin)
    "               ",
    "     #####     ",
    " ############# ",
    "               ",
    "  ###########  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  #  #   #  #  ",
    "  ###########  ",
    "               ",
    "               ",
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bookmark-icons OUT.png OUT.cpp\n");
        return 1;
    }
    if (!write_icon_strip(ICONS, CELL, COUNT, argv[1], argv[2], "bookmark-icons", "reader/ui/bookmark_icons.h",
                          "BOOKMARK_ICONS_PNG"))
        return 1;
    return 0;
}
