// yomite-icon: draws the program's icon and writes it as a PNG file with
// alpha, and the same PNG bytes as a C++ array that the program carries for
// its window icon; with a theme directory also the icon theme's files:
// THEMEDIR/NxN/apps/yomite.png for every fixed size and
// THEMEDIR/scalable/apps/yomite.svg.
//
//   yomite-icon OUT.png OUT.cpp [THEMEDIR]
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/graphics/image.h"
#include "toolkit/graphics/png_write.h"
#include "tools/yomite-icon/icon_draw.h"
#include "tools/yomite-icon/png_source.h"

namespace {

bool writePng(int size, const std::string &path)
{
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    drawIcon(size, rgba.data());
    Image img {rgba.data(), size, size, 4, size * 4};
    return image_write_png(&img, path.c_str()) == 0;
}

bool writeText(const std::string &path, const std::string &text)
{
    FILE *f = std::fopen(path.c_str(), "w");
    if (!f)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

// The fixed sizes and the scalable icon under themeDir; the failing path,
// or empty when all were written.
std::string writeTheme(const std::string &themeDir)
{
    std::error_code ec;
    for (int i = 0; i < ICON_THEME_SIZE_COUNT; i++) {
        const int size = ICON_THEME_SIZES[i];
        const std::string dir = themeDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::filesystem::create_directories(dir, ec);
        if (!writePng(size, dir + "/yomite.png"))
            return dir + "/yomite.png";
    }
    const std::string dir = themeDir + "/scalable/apps";
    std::filesystem::create_directories(dir, ec);
    return writeText(dir + "/yomite.svg", iconSvg()) ? std::string() : dir + "/yomite.svg";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: yomite-icon OUT.png OUT.cpp [THEMEDIR]\n");
        return 1;
    }
    std::vector<uint8_t> rgba(ICON_SIZE * ICON_SIZE * 4);
    drawIcon(ICON_SIZE, rgba.data());
    Image img {rgba.data(), ICON_SIZE, ICON_SIZE, 4, ICON_SIZE * 4};
    if (!write_png_and_source(&img, argv[1], argv[2], "yomite-icon", "reader/ui/window_icon.h", "WINDOW_ICON_PNG"))
        return 1;
    if (argc == 4) {
        const std::string failed = writeTheme(argv[3]);
        if (!failed.empty()) {
            std::fprintf(stderr, "yomite-icon: cannot write %s\n", failed.c_str());
            return 1;
        }
    }
    return 0;
}
