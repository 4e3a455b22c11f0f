// Theme colours and the themed elements drawn into off-screen buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <string>
#include <vector>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

// Checks theme colours, the drawing of buttons, boxes, marks and arrows, and the scaling of
// interface sizes. Elements are painted into a small off-screen buffer and read back pixel by
// pixel, or as rows of text that show the shape. Theme colours and the interface scale are global
// state: making a Buf resets the colours, so a test must change a colour after making its buffer.
// ScopedScale sets the scale and puts it back to 1, which later tests count on.
struct Buf {
    PixBuf *pb;
    // The buffer is filled with a colour the tests can recognise, so a pixel that still has it was
    // not painted.
    Buf(int w, int h, uint32_t fill = 0x123456) : pb(pixbuf_new(static_cast<uint32_t>(w), static_cast<uint32_t>(h), 0))
    {
        theme_reset();
        pixbuf_fill_box(pb, 0, 0, w, h, fill);
    }
    ~Buf() { pixbuf_free(pb); }
    uint32_t at(int x, int y) const { return pixbuf_read_rgb(pb, pixbuf_pixel_address(pb, x, y)); }
    // Rows of the region with '#' where the pixel has the colour.
    std::vector<std::string> shape(int x, int y, int w, int h, uint32_t rgb) const
    {
        // A dot stands for any other colour, not just the background, so a picture in two colours
        // takes one call for each.
        std::vector<std::string> rows;
        for (int r = 0; r < h; r++) {
            std::string s;
            for (int c = 0; c < w; c++)
                s += at(x + c, y + r) == rgb ? '#' : '.';
            rows.push_back(s);
        }
        return rows;
    }
};

TEST(ThemeColors, DefaultsAndStores)
{
    theme_reset();
    EXPECT_EQ(theme_rgb(THEME_WHITE), 0xffffffu);
    EXPECT_STREQ(theme_color_name(THEME_WHITE), nullptr);
    EXPECT_STREQ(theme_color_name(THEME_MENU_TEXT_SHORTCUT), "menu_text_shortcut");
    EXPECT_EQ(theme_rgb(THEME_TOOLTIP_TEXT), 0xffffffu);
    // The top byte, 0x7f, is dropped; only the 24 colour bits are stored.
    theme_set_rgb(THEME_FACE, 0x7f123456);
    EXPECT_EQ(theme_rgb(THEME_FACE), 0x123456u);
    // This converter swaps red and blue, so 0x123456 becomes 0x563412 in theme_pixel.
    theme_convert_with([](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(b) << 16 | uint32_t(g) << 8 | r; });
    EXPECT_EQ(theme_pixel(THEME_FACE), 0x563412u);
    theme_reset();
    EXPECT_EQ(theme_rgb(THEME_FACE), 0xe6e6e6u);
    // Indices on either side of the valid range read as black instead of reaching outside the
    // table.
    EXPECT_EQ(theme_rgb(-1), 0u);
    EXPECT_EQ(theme_rgb(THEME_COUNT), 0u);
}

TEST(ThemeElements, Darken)
{
    // Each channel is darkened by itself: 255 loses the full 32, while 1, 2 and 3 below lose 1
    // each.
    EXPECT_EQ(theme_darken(0xffffff, 32), 0xdfdfdfu); // 255 - 32
    EXPECT_EQ(theme_darken(0x010203, 32), 0x000102u); // the ceiling takes at least 1
    EXPECT_EQ(theme_darken(0x808080, 0), 0x808080u);
}

TEST(ThemeElements, GradientRows)
{
    Buf b(4, 8);
    // This must follow the construction of b, which resets the theme.
    theme_set_rgb(THEME_BUTTON_FACE, 0xffffff);
    pixbuf_fill_gradient_down(b.pb, 0, 0, 4, 8, THEME_BUTTON_FACE);
    // n = 4: the top four rows flat, then levels 8, 16, 24, 32.
    const uint32_t expect[8] = {0xffffff,
                                0xffffff,
                                0xffffff,
                                0xffffff,
                                theme_darken(0xffffff, 8),
                                theme_darken(0xffffff, 16),
                                theme_darken(0xffffff, 24),
                                0xdfdfdf};
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(b.at(3, r), expect[r]) << r;
    // The same levels upside down: row 0 is now the darkest and the lower four rows are flat.
    pixbuf_fill_gradient_up(b.pb, 0, 0, 4, 8, THEME_BUTTON_FACE);
    for (int r = 0; r < 8; r++)
        EXPECT_EQ(b.at(0, r), expect[7 - r]) << r;
}

TEST(ThemeElements, ButtonFacesAndFrames)
{
    {
        Buf b(10, 1);
        pixbuf_draw_button(b.pb, 0, 0, 10, 1, 0);
        EXPECT_EQ(b.at(5, 0), theme_rgb(THEME_FRAME)); // one row: the frame covers it
    }
    {
        // Height 3: n = 1, the middle row is flat, the bottom row inside the frame is darkened by 32.
        Buf b(10, 5);
        pixbuf_fill_gradient_down(b.pb, 0, 0, 10, 3, THEME_BUTTON_FACE);
        EXPECT_EQ(b.at(5, 0), 0xe0e0e0u);
        EXPECT_EQ(b.at(5, 1), 0xe0e0e0u);
        EXPECT_EQ(b.at(5, 2), theme_darken(0xe0e0e0, 32));
        // The row just below the 3-row area keeps the background, so the fill does not run over.
        EXPECT_EQ(b.at(5, 3), 0x123456u);
    }
    Buf b(20, 12);
    pixbuf_draw_button(b.pb, 0, 0, 20, 12, BUTTON_FOCUSED | BUTTON_DEFAULT);
    EXPECT_EQ(b.at(0, 0), theme_rgb(THEME_FRAME));
    EXPECT_EQ(b.at(1, 1), theme_rgb(THEME_FRAME_FOCUS));
    // Row 3 lies in the flat upper half of the gradient, so it shows the face colour without
    // darkening.
    EXPECT_EQ(b.at(5, 3), theme_rgb(THEME_BUTTON_FACE_DEFAULT));
    pixbuf_draw_button(b.pb, 0, 0, 20, 12, BUTTON_FOCUSED | BUTTON_DISABLED);
    EXPECT_EQ(b.at(0, 0), theme_rgb(THEME_FRAME_DISABLE));
    EXPECT_EQ(b.at(1, 1), theme_rgb(THEME_FACE_DISABLE)); // no focus frame when disabled
    pixbuf_draw_button(b.pb, 0, 0, 20, 12, BUTTON_PRESSED);
    // A pressed button is shaded from the top. Over 12 rows n is 6: row 0 would have the full 32
    // but is under the frame, and row 1 has 32 * 5 / 6 = 26. Row 10 is in the flat half.
    EXPECT_EQ(b.at(5, 1), theme_darken(theme_rgb(THEME_BUTTON_FACE_PRESS), 32 * 5 / 6));
    EXPECT_EQ(b.at(5, 10), theme_rgb(THEME_BUTTON_FACE_PRESS));
}

TEST(ThemeElements, Frame3d)
{
    Buf b(6, 5);
    // The first colour takes the top and left edges, the second the bottom and right. The top
    // right and bottom left corners belong to the first colour.
    pixbuf_draw_frame3d(b.pb, 0, 0, 6, 5, 0xffffff, 0x000000);
    EXPECT_EQ(b.shape(0, 0, 6, 5, 0xffffff),
              (std::vector<std::string> {"######", "#.....", "#.....", "#.....", "#....."}));
    EXPECT_EQ(b.shape(0, 0, 6, 5, 0x000000),
              (std::vector<std::string> {"......", ".....#", ".....#", ".....#", ".#####"}));
}

TEST(ThemeElements, CheckBoxMark)
{
    Buf b(13, 13);
    pixbuf_draw_checkbox(b.pb, 0, 0, CHECKBOX_CHECKED);
    EXPECT_EQ(b.at(0, 0), theme_rgb(THEME_FRAME));
    EXPECT_EQ(b.at(1, 1), theme_rgb(THEME_FACE_TEXTBOX));
    // The region starts at (2, 2), inside the frame, so the last column here is x = 11 of the
    // 13-pixel box.
    EXPECT_EQ(b.shape(2, 2, 10, 9, theme_rgb(THEME_TEXT)),
              (std::vector<std::string> {".........#", "........##", ".......###", "##....####", "###..####.",
                                         "########..", ".######...", "..####....", "...##....."}));
    pixbuf_draw_checkbox(b.pb, 0, 0, CHECKBOX_DISABLED);
    EXPECT_EQ(b.at(6, 6), theme_rgb(THEME_FACE_DISABLE));
}

TEST(ThemeElements, RadioKeepsCornersAndDrawsDot)
{
    // A green background makes the untouched corners outside the circle easy to tell from the
    // theme's colours.
    Buf b(13, 13, 0x00ff00);
    pixbuf_draw_checkbox(b.pb, 0, 0, CHECKBOX_RADIO | CHECKBOX_CHECKED);
    EXPECT_EQ(b.at(0, 0), 0x00ff00u); // outside the circle: unchanged
    EXPECT_EQ(b.at(1, 0), 0x00ff00u);
    EXPECT_EQ(b.at(2, 0), theme_rgb(THEME_FRAME));
    EXPECT_EQ(b.at(0, 6), theme_rgb(THEME_FRAME));
    EXPECT_EQ(b.at(2, 2), theme_rgb(THEME_FACE_TEXTBOX));
    std::vector<std::string> dot = b.shape(0, 0, 13, 13, theme_rgb(THEME_TEXT));
    // The dot is centred on column 6: five pixels wide in row 3 (columns 4 to 8), seven in row 6
    // (columns 3 to 9), and absent from row 2.
    EXPECT_EQ(dot[3], "....#####....");
    EXPECT_EQ(dot[6], "...#######...");
    EXPECT_EQ(dot[2], ".............");
}

TEST(ThemeElements, MenuMarks)
{
    Buf b(8, 7);
    pixbuf_draw_menu_check(b.pb, 0, 0, 0xff0000);
    EXPECT_EQ(b.shape(0, 0, 8, 7, 0xff0000), (std::vector<std::string> {".......#", "......##", ".....##.", "#...##..",
                                                                        "##.##...", ".###....", "..#....."}));
    Buf d(5, 5);
    pixbuf_draw_menu_dot(d.pb, 0, 0, PIXEL_NONE);
    // PIXEL_NONE as the colour paints nothing, so the centre keeps the background.
    EXPECT_EQ(d.at(2, 2), 0x123456u);
    pixbuf_draw_menu_dot(d.pb, 0, 0, 0xff0000);
    EXPECT_EQ(d.shape(0, 0, 5, 5, 0xff0000), (std::vector<std::string> {".###.", "#####", "#####", "#####", ".###."}));
}

struct ArrowCase {
    const char *name;
    int direction, size;
    std::vector<std::string> shape; // 9 x 9 region
};

class Arrows : public testing::TestWithParam<ArrowCase> { };

TEST_P(Arrows, Shape)
{
    const ArrowCase &c = GetParam();
    Buf b(9, 9);
    pixbuf_draw_arrow(b.pb, 0, 0, c.direction, c.size, 0xffffff);
    std::vector<std::string> got = b.shape(0, 0, 9, 9, 0xffffff);
    std::vector<std::string> want = c.shape;
    // The cases list only the rows that have ink; the rest of the 9 rows must be blank.
    while (want.size() < 9)
        want.push_back(".........");
    EXPECT_EQ(got, want);
}

// A size n arrow is n pixels from base to tip and 2n - 1 across the base, so size 5 just fits the
// 9-pixel region. Sizes 2 and 6 paint nothing at all.
const ArrowCase ARROW_CASES[] = {
    {"Down3", ARROW_DOWN, 3, {"#####....", ".###.....", "..#......"}},
    {"Up3", ARROW_UP, 3, {"..#......", ".###.....", "#####...."}},
    {"Left3", ARROW_LEFT, 3, {"..#......", ".##......", "###......", ".##......", "..#......"}},
    {"Right4",
     ARROW_RIGHT,
     4,
     {"#........", "##.......", "###......", "####.....", "###......", "##.......", "#........"}},
    {"Down5", ARROW_DOWN, 5, {"#########", ".#######.", "..#####..", "...###...", "....#...."}},
    {"Size6DrawsNothing", ARROW_DOWN, 6, {}},
    {"Size2DrawsNothing", ARROW_UP, 2, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, Arrows, testing::ValuesIn(ARROW_CASES),
                         [](const testing::TestParamInfo<ArrowCase> &i) { return std::string(i.param.name); });

// Puts the interface scale back to 1 at the end of a test.
struct ScopedScale {
    explicit ScopedScale(double scale) { theme_set_scale(scale); }
    // The earlier scale is not remembered, so nested scopes would leave 1 behind, not the outer
    // value.
    ~ScopedScale() { theme_set_scale(1.0); }
};

struct DpiCase {
    double dpi, scale;
};

TEST(ThemeMetrics, ScaleFromTheScreenResolutionIsClamped)
{
    // The scale is the resolution divided by 96, so 144 gives 1.5. Zero, negative and NaN
    // resolutions give 1, and 10000 stops at 4.
    const DpiCase cases[] = {{96, 1}, {144, 1.5}, {192, 2}, {384, 4}, {0, 1}, {-20, 1}, {10000, 4}, {NAN, 1}};
    for (const DpiCase &c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_DOUBLE_EQ(theme_scale_for_dpi(c.dpi), c.scale);
        ScopedScale s(theme_scale_for_dpi(c.dpi));
        EXPECT_DOUBLE_EQ(theme_scale(), c.scale);
    }
    // theme_set_scale has a limit of its own, apart from the one in theme_scale_for_dpi.
    ScopedScale huge(1e9);
    EXPECT_DOUBLE_EQ(theme_scale(), THEME_SCALE_MAX);
}

TEST(ThemeMetrics, SizesFollowTheScale)
{
    EXPECT_EQ(theme_px(15), 15);
    EXPECT_EQ(theme_font_dpi(), 96u);
    EXPECT_EQ(theme_picture_factor(), 1);
    {
        ScopedScale s(2);
        EXPECT_EQ(theme_px(15), 30);
        EXPECT_EQ(theme_px(0), 0);
        EXPECT_EQ(theme_font_dpi(), 192u);
        EXPECT_EQ(theme_picture_factor(), 2);
        EXPECT_EQ(theme_scale_margins(0x01020304), 0x02040608u);
        // 0xC8 is 200; doubled it would be 400, so it stops at 0xFF and does not carry into a
        // neighbouring side.
        EXPECT_EQ(theme_scale_margins(0xC8000001), 0xFF000002u); // a side stays within its byte
    }
    {
        ScopedScale s(1.25);
        // 1.25 rounds down to 1, but a negative size keeps its sign: -4 becomes -5.
        EXPECT_EQ(theme_px(1), 1);
        EXPECT_EQ(theme_px(8), 10);
        EXPECT_EQ(theme_px(-4), -5);
        EXPECT_EQ(theme_picture_factor(), 1);
        EXPECT_EQ(theme_font_dpi(), 120u);
    }
    ScopedScale s(1.5);
    // The picture factor is a whole number: 1.25 gave 1, while 1.5 gives 2.
    EXPECT_EQ(theme_picture_factor(), 2);
    // 3 * 1.5 = 4.5 rounds up to 5.
    EXPECT_EQ(theme_px(3), 5);
}

// Every pixel picture drawn at twice the size is the picture at 1 with each
// pixel a 2 x 2 square: sharp, nothing blended.
TEST(ThemeMetrics, PixelPicturesGrowSquareBySquare)
{
    struct Picture {
        const char *name;
        int w, h;
        // The function takes no scale: drawing reads the current one, so the same call makes both
        // the small and the large picture.
        std::function<void(PixBuf *)> draw;
    };
    const Picture pictures[] = {
        {"check box", 13, 13, [](PixBuf *pb) { pixbuf_draw_checkbox(pb, 0, 0, CHECKBOX_CHECKED); }},
        {"radio", 13, 13, [](PixBuf *pb) { pixbuf_draw_checkbox(pb, 0, 0, CHECKBOX_RADIO | CHECKBOX_CHECKED); }},
        {"menu check", 8, 7, [](PixBuf *pb) { pixbuf_draw_menu_check(pb, 0, 0, 0xff0000); }},
        {"menu dot", 5, 5, [](PixBuf *pb) { pixbuf_draw_menu_dot(pb, 0, 0, 0xff0000); }},
        {"arrow", 4, 7, [](PixBuf *pb) { pixbuf_draw_arrow(pb, 0, 0, ARROW_RIGHT, 4, 0xffffff); }},
        {"bits", 9, 2,
         [](PixBuf *pb) {
             static const uint8_t bits[] = {0x55, 0x01, 0xAA, 0x00};
             // Unlike the other pictures, this one is told its enlargement, so the factor is read
             // at the time of the call.
             pixbuf_draw_bits1_enlarged(pb, 0, 0, bits, 9, 2, PIXEL_NONE, 0x0000ff, theme_picture_factor());
         }},
    };
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.name);
        // The margin of two pixels, four at double size, lets the comparison catch paint outside
        // the picture.
        Buf small(p.w + 2, p.h + 2);
        p.draw(small.pb);
        // The small picture must be drawn before this line, while the scale is still 1.
        ScopedScale s(2);
        Buf big(2 * p.w + 4, 2 * p.h + 4);
        p.draw(big.pb);
        EXPECT_EQ(checkbox_size(), 26);
        for (int y = 0; y < 2 * p.h + 4; y++)
            for (int x = 0; x < 2 * p.w + 4; x++)
                ASSERT_EQ(big.at(x, y), small.at(x / 2, y / 2)) << x << "," << y;
    }
}

} // namespace
