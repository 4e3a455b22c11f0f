/*
 * Checks that the descriptions in a Style become matching resources: fonts from its font strings,
 * an image from its background file. The fixture gives each test a new font system and a temporary
 * directory. The tests create or apply styles and read back sizes, pointers and the description
 * strings. The font tests skip themselves where no main font can be matched.
 */
#include "reader/core/style.h"

#include "toolkit/graphics/font.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/vfont.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class StyleResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FcInit());
        fonts_ = font_system_new();
        ASSERT_TRUE(fonts_);
        char tmpl[] = "/tmp/yomite-stylefonts-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override
    {
        // The font system goes before fontconfig is finalised, since its fonts were found through
        // it. The next test's SetUp initialises fontconfig again.
        font_system_free(fonts_);
        FcFini(); // fontconfig keeps its configuration until then
        fs::remove_all(dir_);
    }

    // A 2 x 1 BMP, 24 bits, bottom-up.
    std::string writeBmp() const
    {
        std::string path = dir_ + "/paper.bmp";
        const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,    0, 40, 0, 0,    0, 2, 0, 0,
                                     0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,    8, 0,  0, 0,    0, 0, 0, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 0xFF, 0, 0,  0, 0xFF, 0, 0, 0};
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bmp), sizeof bmp);
        return path;
    }

    FontSystem *fonts_ = nullptr;
    std::string dir_;
};

TEST_F(StyleResources, FontsFollowTheDescriptions)
{
    Style s;
    styleInitDefault(&s, "s");
    // A negative size counts pixels, so the main font is 20 pixels high and the ruby font 10.
    s.fontmain = "size=-20";
    s.fontruby = "size=-10";
    std::string kenten = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";
    Font *emphasis = font_open_file(fonts_, kenten.c_str(), 0);
    StyleFontEnv env {fonts_, nullptr, emphasis};
    styleCreateFonts(&s, &env);
    if (!s.fontMain)
        GTEST_SKIP() << "no font matched for the page fonts";
    ASSERT_TRUE(s.fontBold && s.fontRuby && s.fontInfo);
    EXPECT_TRUE(vfont_data(s.fontMain));
    EXPECT_TRUE(vfont_data(s.fontRuby));
    EXPECT_EQ(vfont_data(s.fontInfo), nullptr);
    EXPECT_EQ(font_get_pixel_size(s.fontMain), 20);
    if (emphasis) {
        // The emphasis font is resized to half the main font, 20 / 2 = 10, even though the caller
        // opened it.
        EXPECT_EQ(font_get_pixel_size(emphasis), 10);
    }
    int w = 0, h = 0;
    stylePageSize(&s, &w, &h);
    // 32 characters of 20 pixels and 60 of margins make 700; at 12 pixels a character it would be
    // 444.
    EXPECT_EQ(h, 20 * 32 + 60); // the main font's size, not the 12 of no font
    // Each of the 15 lines takes the font's 20 pixels and 16 of space, so the width is 60 + 15 *
    // 36 = 600.
    EXPECT_EQ(w, 60 + 15 * (20 + 16));

    // A font change renews the fonts; a colour change keeps them.
    Style edited;
    styleCopy(&edited, &s);
    edited.coltext = 0x123456;
    Font *before = s.fontMain;
    // The result tells how much was renewed: 1 when the fonts are kept, as the unchanged pointer
    // shows, and 2 below when they are made again.
    EXPECT_EQ(styleApply(&s, &edited, &env), 1);
    EXPECT_EQ(s.fontMain, before);
    edited.fontmain = "size=-30";
    EXPECT_EQ(styleApply(&s, &edited, &env), 2);
    ASSERT_TRUE(s.fontMain);
    EXPECT_EQ(font_get_pixel_size(s.fontMain), 30);
    styleFree(&s);
    EXPECT_EQ(s.fontMain, nullptr);
    // The style borrows the emphasis font, so styleFree leaves it to the test, which must free it
    // before TearDown frees the font system.
    font_free(emphasis);
}

// A size no page can show, in points or pixels, opens at the nearest size
// that can be drawn, and the description says so; sizes inside stay as
// they were written.
TEST_F(StyleResources, FontSizesStayDrawable)
{
    const struct {
        const char *text;
        int pixels;
        bool rewritten;
    } cases[] = {
        {"size=16384", STYLE_FONT_MAX_PIXELS, true},
        {"size=0.0001", STYLE_FONT_MIN_PIXELS, true},
        {"size=-100000", STYLE_FONT_MAX_PIXELS, true},
        {"size=-1", STYLE_FONT_MIN_PIXELS, true},
        {"size=-4", 4, false},
        {"size=-512", 512, false},
        {"size=-20", 20, false},
    };
    StyleFontEnv env {fonts_, nullptr, nullptr};
    for (const auto &c : cases) {
        Style s;
        styleInitDefault(&s, "s");
        // All four descriptions get the same text, so one expected size serves for every font of
        // the style.
        s.fontmain = s.fontruby = s.fontbold = s.fontinfo = c.text;
        styleCreateFonts(&s, &env);
        if (!s.fontMain)
            GTEST_SKIP() << "no font matched for the page fonts";
        for (const Font *f : {s.fontMain, s.fontRuby, s.fontBold, s.fontInfo}) {
            ASSERT_TRUE(f) << c.text;
            EXPECT_EQ(font_get_pixel_size(f), c.pixels) << c.text;
        }
        // A size that was out of range is written back in pixels with a closing semicolon. One
        // inside the range must keep its exact text, so "size=-20" gains no semicolon.
        const std::string expected = c.rewritten ? "size=-" + std::to_string(c.pixels) + ";" : c.text;
        EXPECT_EQ(s.fontmain, expected) << c.text;
        EXPECT_EQ(s.fontinfo, expected) << c.text;
    }
}

TEST_F(StyleResources, BackgroundImage)
{
    Style s;
    styleInitDefault(&s, "s");
    Style edited;
    styleCopy(&edited, &s);
    edited.bkgndfile = writeBmp();
    // Only the background differs, so no font is made and no font environment is needed.
    EXPECT_EQ(styleApply(&s, &edited, nullptr), 1);
    ASSERT_TRUE(s.bkgndImage);
    EXPECT_EQ(s.bkgndImage->width, 2);
    EXPECT_EQ(s.bkgndImage->bytes_per_pixel, 3);
    // A file that cannot be read: no image, the background colour is used.
    edited.bkgndfile = dir_ + "/missing.png";
    // The file name changed, so the result is still 1 although loading fails, and the image of the
    // earlier file must not linger.
    EXPECT_EQ(styleApply(&s, &edited, nullptr), 1);
    EXPECT_EQ(s.bkgndImage, nullptr);
    std::ofstream(dir_ + "/junk.png") << "not an image";
    s.bkgndfile = dir_ + "/junk.png";
    styleLoadBackground(&s);
    EXPECT_EQ(s.bkgndImage, nullptr);
}

} // namespace
