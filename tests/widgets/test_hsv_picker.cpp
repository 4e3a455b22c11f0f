// HSV picker: the square and the hue bar as drawn, dragging the markers
// (kept inside), and the colour conversions.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/hsv_picker.h"

namespace {

using HsvPickerTest = GuiTest;

TEST(HsvToRgb, PrimaryAndGreyColours)
{
    struct Case {
        int h, s, v;
        uint32_t rgb;
    } cases[] = {{0, 255, 255, 0xff0000},   {120, 255, 255, 0x00ff00}, {240, 255, 255, 0x0000ff},
                 {60, 255, 255, 0xffff00},  {0, 0, 128, 0x808080},     {359, 255, 0, 0x000000},
                 {720, 255, 255, 0xff0000}, {-120, 255, 255, 0x0000ff}};
    for (const Case &c : cases)
        EXPECT_EQ(hsv_to_rgb(c.h, c.s, c.v), c.rgb) << c.h << " " << c.s << " " << c.v;
}

TEST_F(HsvPickerTest, DraggingTheSquareStaysInsideAndTheHueRepaints)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
    HsvPicker *p = hsv_picker_new(box, 8, 0, 0, 100);
    show(200, 150);
    EXPECT_EQ(p->width, 119);
    // Top right of the square: full saturation and value of the hue.
    ASSERT_TRUE(wait([&] { return screen_pixel(p->absX + 99, p->absY) == 0xff0000; }));
    EXPECT_EQ(screen_pixel(p->absX + 112, p->absY + 50), 0x00ffffu); // hue 180 halfway down the bar
    move(p->absX + 50, p->absY + 50);
    button(1, true);
    ASSERT_TRUE(wait([&] { return p->pressState == 2; }));
    move(p->absX + 300, p->absY - 40); // far outside, to the upper right
    ASSERT_TRUE(wait([&] { return p->markX == 99 && p->markY == 0; }));
    button(1, false);
    ASSERT_TRUE(wait([&] { return p->pressState == 0 && !widget_get_grab(); }));
    EXPECT_EQ(p->colour, 0xff0000u);
    ASSERT_FALSE(notes(HSV_NOTIFY_SQUARE).empty());
    EXPECT_EQ(notes(HSV_NOTIFY_SQUARE).back().param1, 0xff0000);
    got_.clear();
    click(p->absX + 110, p->absY + 33); // hue 118: green
    ASSERT_TRUE(wait([&] { return notes(HSV_NOTIFY_HUE).size() == 1; }));
    EXPECT_EQ(notes(HSV_NOTIFY_HUE)[0].param2, 118);
    ASSERT_TRUE(wait([&] { return screen_pixel(p->absX + 99, p->absY) == hsv_to_rgb(118, 255, 255); }));
    double h, s, v;
    hsv_picker_get_hsv(p, &h, &s, &v);
    EXPECT_EQ(h, 118);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(v, 1.0);
}

TEST_F(HsvPickerTest, SetRgbPlacesTheMarkers)
{
    HsvPicker *p = hsv_picker_new(win_, 8, 0, 0, 101);
    hsv_picker_set_rgb(p, 0x408080); // hue 180, saturation 0.5, value 0.5
    EXPECT_EQ(p->hue, 180);
    EXPECT_EQ(p->markX, 50);
    EXPECT_EQ(p->markY, 50);
    hsv_picker_set_sv(p, 2.0, -1.0); // clamped
    EXPECT_EQ(p->markX, 100);
    EXPECT_EQ(p->markY, 100);
    EXPECT_EQ(p->colour, 0u);
}

} // namespace
