#include "toolkit/dialogs/file_icons.h"

#include <cstdint>
#include <vector>

#include "toolkit/backend/image_list.h"

namespace {

constexpr int SIDE = 16, COUNT = 2;
constexpr uint32_t TRANSPARENT = 0x00ff00; // pure green is left out

// One letter a pixel: '.' transparent, 'k' outline, 'w' paper, 'g' lines,
// 'y' folder face, 'o' folder shade.
constexpr const char *PICTURES[COUNT][SIDE] = {
    {"................", "..kkkkkkkk......", "..kwwwwwwkk.....", "..kwwwwwwkwk....", "..kwggggwkkkk...",
     "..kwwwwwwwwwk...", "..kwggggggwwk...", "..kwwwwwwwwwk...", "..kwggggggwwk...", "..kwwwwwwwwwk...",
     "..kwggggggwwk...", "..kwwwwwwwwwk...", "..kwggggwwwwk...", "..kwwwwwwwwwk...", "..kkkkkkkkkkk...",
     "................"},
    {"................", "................", ".kkkkk..........", "kooooook........", "kookkkkkkkkkkk..",
     "kokyyyyyyyyyyyk.", "kokyyyyyyyyyyyk.", "koyyyyyyyyyyyyk.", "kkyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.",
     "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kyyyyyyyyyyyyyk.", "kkkkkkkkkkkkkkk.", "................",
     "................"},
};

uint32_t colour_of(char c)
{
    switch (c) {
    case 'k': return 0x404040;
    case 'w': return 0xffffff;
    case 'g': return 0x8090a0;
    case 'y': return 0xf0c850;
    case 'o': return 0xc89830;
    default: return TRANSPARENT;
    }
}

// The 32 x 16 RGB picture with its green made transparent.
std::vector<uint8_t> make_pixels()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(SIDE * COUNT * SIDE * 4), 0);
    for (int icon = 0; icon < COUNT; icon++)
        for (int y = 0; y < SIDE; y++)
            for (int x = 0; x < SIDE; x++) {
                const uint32_t rgb = colour_of(PICTURES[icon][y][x]);
                uint8_t *p = &rgba[(static_cast<size_t>(y) * SIDE * COUNT + static_cast<size_t>(icon * SIDE + x)) * 4];
                p[0] = static_cast<uint8_t>(rgb >> 16);
                p[1] = static_cast<uint8_t>(rgb >> 8);
                p[2] = static_cast<uint8_t>(rgb);
                p[3] = rgb == TRANSPARENT ? 0 : 255;
            }
    return rgba;
}

} // namespace

const ImageList *file_dialog_icons()
{
    static std::vector<uint8_t> pixels = make_pixels();
    static ImageList list {pixels.data(), SIDE * COUNT, SIDE, SIDE * COUNT * 4, SIDE, COUNT};
    return &list;
}
