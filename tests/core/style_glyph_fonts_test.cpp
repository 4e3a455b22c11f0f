// What styleCreateFonts sets up for drawing glyphs: the emphasis-mark font at
// half the main size and rendered like it, synthetic bold only where the bold
// font is the main face itself.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>

#include "reader/core/style.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/vfont.h"

namespace {

// One row of the table: the two font descriptions to open, then the mark size in pixels and
// whether the bold font has to be emboldened artificially.
struct FontCase {
    const char *name;
    const char *fontmain;
    const char *fontbold;
    int emphasis_size;
    bool synthetic_bold;
};

// GoogleTest finds this overload by the argument's type and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const FontCase &c, std::ostream *os) { *os << c.name; }

class StyleGlyphFonts : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FcInit());
        fonts_ = font_system_new();
        const std::string kenten = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";
        // Opened anew for every case, because styleCreateFonts changes the size and rendering of
        // this font and one case must not inherit them from another.
        emphasis_ = font_open_file(fonts_, kenten.c_str(), 0);
        ASSERT_NE(emphasis_, nullptr) << kenten;
    }
    void TearDown() override
    {
        font_free(emphasis_);
        font_system_free(fonts_);
        FcFini();
    }

    FontSystem *fonts_ = nullptr;
    Font *emphasis_ = nullptr;
};

TEST_P(StyleGlyphFonts, EmphasisSizeRenderingAndBold)
{
    const FontCase &c = GetParam();
    Style s;
    styleInitDefault(&s, "s");
    s.fontmain = c.fontmain;
    s.fontbold = c.fontbold;
    // The ruby size of 7 is half of none of the main sizes, so a mark size taken from the ruby
    // font by mistake would show.
    s.fontruby = "size=-7";
    StyleFontEnv env {fonts_, nullptr, emphasis_};
    styleCreateFonts(&s, &env);
    ASSERT_TRUE(s.fontMain && s.fontBold);
    // Without a separate bold face installed, the match may fall back to the main face and the
    // case proves nothing. The style is freed first because the skip returns at once.
    if (!c.synthetic_bold && vfont_same_face(s.fontMain, s.fontBold)) {
        styleFree(&s);
        GTEST_SKIP() << "no separate bold face installed for " << c.fontbold;
    }
    EXPECT_EQ(font_get_pixel_size(emphasis_), c.emphasis_size);
    // The mark font was opened LCD-filtered; it now renders as the text does.
    EXPECT_EQ(emphasis_->render_mode, s.fontMain->render_mode);
    // Only the subpixel order bit is compared; the other drawing flags may differ.
    EXPECT_EQ(emphasis_->draw_flags & FONTDRAW_BGR, s.fontMain->draw_flags & FONTDRAW_BGR);
    EXPECT_EQ(vfont_data(s.fontBold)->synthetic_bold, c.synthetic_bold);
    EXPECT_FALSE(vfont_data(s.fontMain)->synthetic_bold);
    styleFree(&s);
}

// Half of 21 rounds up to 11. In the second case the mark size is 8, from the main font's 16 and
// not the bold font's 18, and the bold stays synthetic because a different size is still the same
// face.
INSTANTIATE_TEST_SUITE_P(Cases, StyleGlyphFonts,
                         ::testing::Values(FontCase {"DefaultBoldIsTheMainFace", "size=-21", "size=-21", 11, true},
                                           FontCase {"BoldAtAnotherSize", "size=-16", "size=-18", 8, true},
                                           FontCase {"SeparateBoldFace", "family=Noto Sans CJK JP;size=-16",
                                                     "family=Noto Sans CJK JP;style=Bold;size=-16", 8, false}),
                         [](const auto &info) { return info.param.name; });

} // namespace
