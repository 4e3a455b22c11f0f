// Tab bar: positions with shared borders, squeezing, keys and clicks.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/tab_bar.h"

namespace {

using TabBarTest = GuiTest;

TEST_F(TabBarTest, NeighboursShareAPixelSqueezedTabsKeepThirteen)
{
    TabBar *plain = tab_bar_new(win_, 1, 0, 0, 0);
    for (int i = 0; i < 3; i++)
        tab_bar_add(plain, "t", 40, 0, i);
    // Each tab starts on the last pixel of the one before, so tabs 40 wide advance by 39: 0, 39,
    // 78.
    EXPECT_EQ(plain->tabs[1].pos, 39);
    EXPECT_EQ(plain->tabs[2].pos, 78);

    TabBar *b = tab_bar_new(win_, 2, 0, 0, TAB_BAR_SQUEEZE);
    b->width = 200;
    // Unsqueezed, ten tabs would need 9 * 39 + 40 = 391 pixels, nearly twice the width of 200.
    for (int i = 0; i < 10; i++)
        tab_bar_add(b, "tab", 40, 0, i);
    const std::vector<Tab> &t = b->tabs;
    for (size_t i = 1; i < t.size(); i++) {
        EXPECT_GE(t[i].pos, t[i - 1].pos + 13) << i;
        EXPECT_LT(t[i].pos, t[i - 1].pos + 39) << i; // they overlap
    }
    EXPECT_LE(t.back().pos + t.back().width, 200);
    b->width = 100; // cannot fit: every tab still shows 13 pixels
    // The width was written directly, without a layout pass, so the tabs must be placed again by
    // hand. Even at the minimum step the tabs reach past 9 * 13 = 117, beyond the width of 100.
    tab_bar_place(b);
    for (size_t i = 1; i < t.size(); i++)
        EXPECT_EQ(t[i].pos, t[i - 1].pos + 13) << i;
}

TEST_F(TabBarTest, KeysAndClicksChangeTheCurrentTab)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(4));
    TabBar *b = tab_bar_new(box, 7, LAYOUT_FILL_W, 0, TAB_BAR_BASE_LINE);
    for (int i = 0; i < 3; i++)
        tab_bar_add(b, "Tab", 50, 0, i);
    show(200, 60);
    widget_set_focus(b);
    settle();
    x_->tap(XK_Right);
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    EXPECT_EQ(notes()[0].param1, 1);
    x_->tap(XK_Up); // horizontal tabs ignore Up
    x_->tap(XK_Left);
    ASSERT_TRUE(wait([&] { return notes().size() == 2; }));
    // Up made no note of its own: the second note is the one from Left, which leads back from tab
    // 1 to tab 0.
    EXPECT_EQ(tab_bar_get_current(b), 0);
    // Tabs 50 wide advance by 49, so the third starts at 98 and the click lands 20 pixels inside
    // it.
    click(b->absX + 2 * 49 + 20, cy(b));
    ASSERT_TRUE(wait([&] { return notes().size() == 3; }));
    EXPECT_EQ(notes()[2].param1, 2);
    EXPECT_EQ(tab_bar_get_current(b), 2);
}

} // namespace
