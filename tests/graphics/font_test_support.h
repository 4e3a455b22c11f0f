// Shared pieces of the font tests: the font system, the fonts they use and
// ink measurement in a PixBuf.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_handles.h"
#include "toolkit/graphics/pixbuf.h"

inline std::string test_font(const char *name) { return std::string(YOMITE_TEST_FONT_DIR "/") + name; }

// The file of an installed family, or "" when fontconfig matches another.
inline std::string installed_font(const char *family, const char *file_part)
{
    FontInfoHolder info;
    info->mask = FONTINFO_FAMILY;
    str_set(&info->family, family);
    FcPatternPtr p(font_match(info.get()));
    const char *path;
    int index;
    if (!p || !font_pattern_get_file(p.get(), &path, &index))
        return "";
    std::string s = path;
    if (s.find(file_part) == std::string::npos)
        return "";
    return s;
}

// fontconfig stays initialised for the whole test program and is finalised
// at its end, so that the leak checker sees its memory released.
class FontconfigEnvironment : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};
inline ::testing::Environment *const fontconfig_environment =
    ::testing::AddGlobalTestEnvironment(new FontconfigEnvironment);

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FcInit());
        fs_ = font_system_new();
        ASSERT_NE(fs_, nullptr);
    }
    void TearDown() override { font_system_free(fs_); }

    FontSystem *fs_ = nullptr;
};

struct Ink {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    int count = 0;
    int width() const { return count ? x2 - x1 + 1 : 0; }
    int height() const { return count ? y2 - y1 + 1 : 0; }
};

// Bounding box of the non-black pixels.
inline Ink ink_of(const PixBuf *pb)
{
    Ink ink;
    for (int y = 0; y < static_cast<int>(pb->height); y++)
        for (int x = 0; x < static_cast<int>(pb->width); x++) {
            const uint8_t *a = pixbuf_pixel_address(pb, x, y);
            if (!a || pixbuf_read_rgb(pb, a) == 0)
                continue;
            ink.count++;
            ink.x1 = std::min(ink.x1, x);
            ink.y1 = std::min(ink.y1, y);
            ink.x2 = std::max(ink.x2, x);
            ink.y2 = std::max(ink.y2, y);
        }
    return ink;
}

inline void clear_pixbuf(PixBuf *pb) { pixbuf_fill_box(pb, 0, 0, pb->width, pb->height, 0); }
