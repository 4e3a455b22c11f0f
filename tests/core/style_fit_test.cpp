// Fitting a style's page to a view: the counts that fill it exactly, and
// safe counts for views of no size or an enormous one.
#include <gtest/gtest.h>

#include "reader/core/style.h"
#include "reader/core/style_fit.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

struct FitCase {
    const char *name;
    int pages, charspace, linespace;
    int width, height;
};

class StyleFitSizes : public testing::TestWithParam<FitCase> { };

// The counts give a page area inside the view that one more character or
// column would overflow, unless a bound (1 or 200) is reached.
TEST_P(StyleFitSizes, LargestPageThatFits)
{
    const FitCase &c = GetParam();
    Style s;
    s.pages = static_cast<uint8_t>(c.pages);
    s.charspace = c.charspace;
    s.linespace = c.linespace;
    const int px = 19;
    const StyleFit fit = styleFitFor(&s, px, c.width, c.height);
    ASSERT_GE(fit.chars, 1);
    ASSERT_LE(fit.chars, 200);
    ASSERT_GE(fit.lines, 1);
    ASSERT_LE(fit.lines, 200);
    s.chars = fit.chars;
    s.lines = fit.lines;
    int w = 0, h = 0;
    stylePageSizeFor(&s, px, &w, &h);
    if (fit.lines > 1) {
        EXPECT_LE(w, c.width);
    }
    if (fit.chars > 1) {
        EXPECT_LE(h, c.height);
    }
    s.chars++;
    s.lines++;
    stylePageSizeFor(&s, px, &w, &h);
    if (fit.lines < 200) {
        EXPECT_GT(w, c.width);
    }
    if (fit.chars < 200) {
        EXPECT_GT(h, c.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, StyleFitSizes,
    testing::Values(FitCase {"Default", 1, 0, 80, 600, 800}, FitCase {"Spread", 2, 0, 80, 1600, 900},
                    FitCase {"Spaced", 1, 5, 150, 777, 555}, FitCase {"NegativeSpace", 1, -3, 0, 640, 480},
                    FitCase {"Tiny", 1, 0, 80, 50, 50}, FitCase {"Empty", 1, 0, 80, 0, -20},
                    FitCase {"Wide", 1, 0, 80, 30000, 400}, FitCase {"Tall", 2, 0, 80, 400, 30000}),
    [](const testing::TestParamInfo<FitCase> &i) { return std::string(i.param.name); });

TEST(StyleFit, OnlyAFittingStyleChanges)
{
    Style s;
    s.fit = 0;
    s.chars = 7;
    EXPECT_FALSE(styleFitToView(&s, 1000, 1000));
    EXPECT_EQ(s.chars, 7);
    s.fit = 1;
    EXPECT_TRUE(styleFitToView(&s, 1000, 1000));
    EXPECT_NE(s.chars, 7);
    EXPECT_FALSE(styleFitToView(&s, 1000, 1000)); // the same size again: nothing to lay out
    // A charspace that makes a character take no room cannot divide by zero.
    s.charspace = -12;
    styleFitToView(&s, 1000, 1000);
    EXPECT_LE(s.chars, 200);
}

// At twice the interface scale the margins and spaces are twice as wide as
// the font is twice as large: the page is the same page twice the size,
// and a view twice the size holds as many characters.
TEST(StyleFitScale, MarginsAndSpacesGrowWithTheInterface)
{
    Style s;
    s.pages = 2;
    s.charspace = 2;
    s.linespace = 50;
    s.pagespace = 10;
    s.mgleft = 7;
    s.mgtop = 9;
    s.mgright = 11;
    s.mgbottom = 13;
    s.chars = 20;
    s.lines = 8;
    int w1 = 0, h1 = 0;
    stylePageSizeFor(&s, 20, &w1, &h1);
    const StyleFit fit1 = styleFitFor(&s, 20, 900, 700);
    theme_set_scale(2);
    int w2 = 0, h2 = 0;
    stylePageSizeFor(&s, 40, &w2, &h2);
    const StyleFit fit2 = styleFitFor(&s, 40, 1800, 1400);
    theme_set_scale(1);
    EXPECT_EQ(w2, 2 * w1);
    EXPECT_EQ(h2, 2 * h1);
    EXPECT_EQ(fit2.chars, fit1.chars);
    EXPECT_EQ(fit2.lines, fit1.lines);
}

} // namespace
