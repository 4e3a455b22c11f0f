// Text size by steps: the step sizes, the page fonts scaled together, and
// the sizes kept in styles.conf without touching the other styles.
#include "reader/core/style_zoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reader/core/style.h"

namespace fs = std::filesystem;

namespace {

TEST(StyleZoom, StepsOfATenthAtLeastOnePixelInsideTheFontRange)
{
    struct {
        int pixels, direction, expected;
    } cases[] = {
        {14, 1, 15}, {20, 1, 22}, {100, 1, 110}, {14, -1, 13},  {22, -1, 20}, {110, -1, 100},
        {4, -1, 4},  {5, -1, 4},  {512, 1, 512}, {500, 1, 512}, {2, 1, 4},    {900, -1, 512},
    };
    for (const auto &c : cases)
        EXPECT_EQ(styleZoomStep(c.pixels, c.direction), c.expected) << c.pixels << " " << c.direction;
}

TEST(StyleZoom, PageFontsGrowTogetherAndKeepTheirFace)
{
    Style s;
    styleInitDefault(&s, "s");
    s.fontmain = "family=IPAexMincho;size=-20";
    s.fontbold = "family=IPAexGothic;size=-20";
    s.fontruby = "family=serif;size=-10";
    // Without opened fonts the main size is taken as 12.
    ASSERT_TRUE(styleZoomPageFonts(&s, 24));
    EXPECT_NE(s.fontmain.find("IPAexMincho"), std::string::npos) << s.fontmain;
    EXPECT_NE(s.fontmain.find("size=-24"), std::string::npos) << s.fontmain;
    EXPECT_NE(s.fontbold.find("IPAexGothic"), std::string::npos) << s.fontbold;
    EXPECT_NE(s.fontbold.find("size=-24"), std::string::npos) << s.fontbold;
    EXPECT_NE(s.fontruby.find("size=-12"), std::string::npos) << s.fontruby;
    EXPECT_EQ(s.fontinfo, "size=9");
    // Beyond the range: the largest size; the same size again changes nothing.
    ASSERT_TRUE(styleZoomPageFonts(&s, 100000));
    EXPECT_NE(s.fontmain.find("size=-512"), std::string::npos) << s.fontmain;
    EXPECT_FALSE(styleZoomPageFonts(&s, 12));
}

class StyleZoomFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/yomite-zoom-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string read() const
    {
        std::ifstream in(dir_ + "/styles.conf", std::ios::binary);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }
    std::string dir_;
};

TEST_F(StyleZoomFile, TheStyleOfTheNameGetsTheSizesTheOthersStay)
{
    Style a, b;
    styleInitDefault(&a, "a");
    styleInitDefault(&b, "b");
    b.chars = 40;
    const Style *both[] = {&a, &b};
    ASSERT_TRUE(stylesWriteAll(dir_.c_str(), both, 2));

    // The current style differs in more than its fonts (the page fit changed
    // its counts): only the fonts are kept.
    Style current;
    styleInitDefault(&current, "b");
    current.chars = 17;
    current.fontmain = "family=serif;size=-30";
    ASSERT_TRUE(styleSavePageFonts(dir_.c_str(), &current));
    Style got;
    ASSERT_TRUE(styleLoad(&got, dir_.c_str(), "b"));
    EXPECT_EQ(got.fontmain, "family=serif;size=-30");
    EXPECT_EQ(got.chars, 40);
    ASSERT_TRUE(styleLoad(&got, dir_.c_str(), "a"));
    EXPECT_EQ(got.fontmain, a.fontmain);

    // A style the file does not hold is added after the others.
    styleInitDefault(&current, "new");
    current.fontmain = "size=-8";
    ASSERT_TRUE(styleSavePageFonts(dir_.c_str(), &current));
    ASSERT_TRUE(styleLoad(&got, dir_.c_str(), "new"));
    EXPECT_EQ(got.fontmain, "size=-8");
    EXPECT_NE(read().find("num=3\n"), std::string::npos);
}

TEST_F(StyleZoomFile, AnUnwritableFolderKeepsTheOldFile)
{
    Style s;
    styleInitDefault(&s, "s");
    EXPECT_FALSE(styleSavePageFonts((dir_ + "/missing/folder").c_str(), &s));
    EXPECT_FALSE(fs::exists(dir_ + "/missing"));
}

} // namespace
