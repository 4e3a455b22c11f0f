// yomite-render beside the real yomite in end-to-end runs: its output, the
// pages it draws, and a wait for the window to show one of them.
#pragma once

#include <cstdio>
#include <string>

#include "tests/ui/reader_run.h"
#include "toolkit/graphics/image.h"

namespace e2e {

// What yomite-render prints with args, run with HOME at home.
inline std::string renderTool(const std::string &home, const std::string &args)
{
    const std::string cmd = "HOME='" + home + "' " YOMITE_STAGE_DIR "/bin/yomite-render " + args;
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The page yomite-render draws as "--page number" (from 1) with more
// options, as 0xRRGGBB pixels; empty when it drew none.
inline Image renderedPage(const std::string &home, const std::string &path, int number, const std::string &options = "")
{
    const std::string png = home + "/page.png";
    renderTool(home, options + " --page " + std::to_string(number) + " '" + path + "' '" + png + "'");
    Image img;
    ::Image *image = image_load_file(png.c_str(), 24, 0);
    if (!image)
        return img;
    img.w = image->width;
    img.h = image->height;
    for (int32_t y = 0; y < image->height; y++)
        for (int32_t x = 0; x < image->width; x++) {
            const uint8_t *px = image->pixels + y * image->bytes_per_line + x * 3;
            img.px.push_back(uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]);
        }
    image_free(image);
    return img;
}

// Waits until the page view, below the menu bar (whose height follows the
// font), shows the image.
inline bool showsPage(Reader &r, XWin w, const Image &page)
{
    return waitFor([&] {
        for (int y = 20; y <= 40; y++)
            if (r.grab(w, 0, y, page.w, page.h) == page)
                return true;
        return false;
    });
}

} // namespace e2e
