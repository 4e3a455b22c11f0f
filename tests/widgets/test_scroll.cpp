// Scroll bar status, thumb geometry and a pointer drag.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/scroll.h"

namespace {

using ScrollTest = GuiTest;

TEST_F(ScrollTest, StatusClampsAndThumbGeometry)
{
    ScrollBar *b = scroll_bar_new(win_, 3, LAYOUT_FILL_W, 0, 0);
    window_resize(win_, 200, 15);
    // The thumb numbers below all assume a bar 200 pixels long.
    ASSERT_EQ(b->width, 200);
    // In proportion the thumb would be 200 * 1 / 10000 pixels, less than one, so the minimum
    // length decides.
    scroll_bar_set_status(b, 0, 10000, 1);
    int start, len;
    ASSERT_TRUE(scroll_bar_thumb(b, &start, &len));
    EXPECT_EQ(len, 8); // never shorter than 8
    EXPECT_TRUE(scroll_bar_to_end(b));
    // The last position is max - page, here 10000 - 1.
    EXPECT_EQ(scroll_bar_get_pos(b), 9999);
    ASSERT_TRUE(scroll_bar_thumb(b, &start, &len));
    // At the end the thumb touches the far edge: 200 - 8 = 192.
    EXPECT_EQ(start, 192);
    // A page of 5000 lowers the last position to 10000 - 5000 = 5000, so 9999 is pulled back.
    // Setting the same page again changes nothing and gives 0.
    EXPECT_EQ(scroll_bar_set_page(b, 5000), 2); // the position had to move
    EXPECT_EQ(scroll_bar_get_pos(b), 5000);
    EXPECT_EQ(scroll_bar_set_page(b, 5000), 0);
    scroll_bar_set_status(b, 0, 100, 100); // page = range: no thumb
    EXPECT_FALSE(scroll_bar_thumb(b, &start, &len));
    // An empty range is widened to 5..6, and a page of 0 is raised to 1.
    scroll_bar_set_status(b, 5, 5, 0);
    EXPECT_EQ(b->max, 6);
    EXPECT_EQ(b->page, 1);
}

TEST_F(ScrollTest, DragReportsStartAndEnd)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(5));
    ScrollBar *b = scroll_bar_new(box, 3, LAYOUT_FILL_W, 0, 0);
    scroll_bar_set_status(b, 0, 200, 100);
    show(210, 25); // bar 200 wide, thumb 100, range 100
    // The thumb covers the first 100 pixels at position 0, so a press at 50 grabs it.
    move(b->absX + 50, cy(b));
    button(1, true);
    ASSERT_TRUE(wait([&] { return b->dragging; }));
    // The thumb has 200 - 100 = 100 free pixels for 100 positions, so moving the pointer by 100
    // pixels moves the position from 0 to 100.
    move(b->absX + 150, cy(b));
    ASSERT_TRUE(wait([&] { return scroll_bar_get_pos(b) == 100; }));
    button(1, false);
    ASSERT_TRUE(wait([&] { return !b->dragging && !notes().empty() && (notes().back().param2 & SCROLL_DRAG_END); }));
    auto n = notes();
    EXPECT_EQ(n.front().param2, SCROLL_DRAG_START);
    EXPECT_EQ(n.back().param1, 100);
    // The move may be reported in any of the notes, so all of them are searched for the flag.
    bool changed = false;
    for (const Received &r : n)
        changed |= (r.param2 & SCROLL_CHANGED) != 0;
    EXPECT_TRUE(changed);
}

} // namespace

namespace {

// A window size and the bars expected for content that needs 300 by 200 pixels.
struct BarsCase {
    int w, h;
    bool hShown, vShown;
};

class ScrollAreaBars : public GuiTest, public testing::WithParamInterface<BarsCase> { };

TEST_P(ScrollAreaBars, ShowWhenContentDoesNotFit)
{
    const BarsCase &c = GetParam();
    ScrollArea *a = scroll_area_new(win_, 0, SCROLL_AREA_H | SCROLL_AREA_V | SCROLL_AREA_NOTIFY_BARS);
    a->layoutFlags |= LAYOUT_FILL;
    Widget *content = widget_new(a, sizeof(Widget));
    scroll_area_set_content(a, content);
    scroll_area_set_h_status(a, 0, 300, 0);
    scroll_area_set_v_status(a, 0, 200, 0);
    window_resize(win_, c.w, c.h);
    EXPECT_EQ(bool(a->hbar->stateFlags & WIDGET_STATE_VISIBLE), c.hShown);
    EXPECT_EQ(bool(a->vbar->stateFlags & WIDGET_STATE_VISIBLE), c.vShown);
    // Each visible bar takes 15 pixels from the other direction, and the content gets exactly what
    // is left.
    int cw = c.w - (c.vShown ? 15 : 0), ch = c.h - (c.hShown ? 15 : 0);
    EXPECT_EQ(content->width, cw);
    EXPECT_EQ(content->height, ch);
    if (c.hShown) {
        EXPECT_EQ(a->hbar->y, ch);
        EXPECT_EQ(a->hbar->width, cw);
        EXPECT_EQ(a->hbar->page, std::min(cw, 300));
    }
    if (c.vShown) {
        EXPECT_EQ(a->vbar->x, cw);
        EXPECT_EQ(a->vbar->height, ch);
    }
}

// 250 by 210 is the case where one bar forces the other: the height alone would fit, but the
// horizontal bar leaves 210 - 15 = 195, less than the 200 needed. In 400 by 150 the vertical bar
// leaves 385, still enough for 300, so no second bar appears.
INSTANTIATE_TEST_SUITE_P(Sizes, ScrollAreaBars,
                         testing::Values(BarsCase {400, 300, false, false}, BarsCase {250, 300, true, false},
                                         BarsCase {250, 210, true, true}, BarsCase {310, 210, false, false},
                                         BarsCase {400, 150, false, true}));

} // namespace
