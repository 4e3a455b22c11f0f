// Widgets driven by real input on Xvfb: focus moving with Tab, button and
// check-button clicks, radio groups, a slider dragged, moved by keys and the
// wheel.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/slider.h"

namespace {

class ButtonsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Container *box = vbox_new(win_, 4, LAYOUT_FILL, margins_all(6));
        b1_ = button_new(box, 1, 0, 0, 0, "One");
        b2_ = button_new(box, 2, 0, 0, 0, "Two");
        check_ = check_new(box, 3, 0, 0, 0, "Check", false);
        r1_ = check_new(box, 4, 0, 0, CHECK_STYLE_RADIO | CHECK_STYLE_GROUP_START, "A", true);
        r2_ = check_new(box, 5, 0, 0, CHECK_STYLE_RADIO, "B", false);
        r3_ = check_new(box, 6, 0, 0, CHECK_STYLE_RADIO | CHECK_STYLE_GROUP_START, "C", true);
        show(200, 0);
    }
    Widget *focus() const { return win_->focusWidget; }
    Button *b1_, *b2_;
    CheckButton *check_, *r1_, *r2_, *r3_;
};

TEST_F(ButtonsTest, TabMovesFocusThroughFocusableWidgets)
{
    ASSERT_EQ(focus(), b1_); // the first focusable widget on activation
    Widget *order[] = {b2_, check_, r1_, r2_, r3_, b1_};
    for (Widget *next : order) {
        x_->tap(XK_Tab);
        ASSERT_TRUE(wait([&] { return focus() == next; })) << "focus stays at id " << (focus() ? focus()->id : -1);
    }
    // Space presses the focused button; the notification reaches the window.
    x_->tap(XK_space);
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    EXPECT_EQ(notes()[0].senderId, 1);
}

TEST_F(ButtonsTest, ClickNotifiesOnReleaseEvenOutsideAndDrawsPressed)
{
    move(cx(b2_), cy(b2_));
    button(1, true);
    ASSERT_TRUE(wait([&] { return button_drawn_pressed(b2_); }));
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(focus(), b2_);
    move(b2_->absX + b2_->width + 40, cy(b2_)); // leaving does not cancel
    settle();
    button(1, false);
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    EXPECT_EQ(notes()[0].senderId, 2);
    EXPECT_EQ(notes()[0].notifyType, NOTIFY_CHANGED);
    EXPECT_FALSE(button_drawn_pressed(b2_));
}

TEST_F(ButtonsTest, CheckAndRadioGroupsReportNewState)
{
    click(cx(check_), cy(check_));
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    EXPECT_EQ(notes()[0].param1, 1);
    EXPECT_TRUE(check_is_checked(check_));
    // Radio B of the first group: A is unchecked, C (second group) stays.
    click(cx(r2_), cy(r2_));
    ASSERT_TRUE(wait([&] { return notes().size() == 2; }));
    EXPECT_EQ(notes()[1].senderId, 5);
    EXPECT_EQ(notes()[1].param1, 1);
    EXPECT_FALSE(check_is_checked(r1_));
    EXPECT_TRUE(check_is_checked(r2_));
    EXPECT_TRUE(check_is_checked(r3_));
    // Clicking the checked radio button again sends nothing: the click on
    // the check box after it is the next notification. Both clicks are read
    // in one pass, before the first press grabs the pointer, so the second
    // one finds the check box under the pointer.
    click(cx(r2_), cy(r2_));
    click(cx(check_), cy(check_));
    x_->sync(g_xb->display);
    ASSERT_TRUE(wait([&] { return notes().size() >= 3; }));
    EXPECT_EQ(notes().size(), 3u);
    EXPECT_EQ(notes()[2].senderId, 3);
    EXPECT_TRUE(check_is_checked(r2_));
}

TEST_F(ButtonsTest, FocusLossCancelsAButtonPressButEndsACheckPress)
{
    // Space held on the first button, then Tab: the press is cancelled.
    ASSERT_EQ(focus(), b1_);
    x_->key(XK_space, true);
    ASSERT_TRUE(wait([&] { return button_drawn_pressed(b1_); }));
    x_->tap(XK_Tab);
    ASSERT_TRUE(wait([&] { return focus() == b2_; }));
    EXPECT_FALSE(button_drawn_pressed(b1_));
    x_->key(XK_space, false);
    // Space held on the check box toggles it; moving on reports the change.
    x_->tap(XK_Tab);
    ASSERT_TRUE(wait([&] { return focus() == check_; }));
    x_->key(XK_space, true);
    ASSERT_TRUE(wait([&] { return check_is_checked(check_); }));
    x_->tap(XK_Tab);
    ASSERT_TRUE(wait([&] { return notes().size() == 1; }));
    EXPECT_EQ(notes()[0].senderId, 3);
    EXPECT_EQ(notes()[0].param1, 1);
    x_->key(XK_space, false);
}

TEST_F(ButtonsTest, ColourButtonWithoutDialogNotifiesItsColourOnEveryClick)
{
    ColourButton *c = colour_button_new(b1_->parent, 8, 0, 0, 0, 0x12345678);
    EXPECT_EQ(colour_button_get(c), 0x345678u);
    widget_hint_changed(c);
    widget_grow_to_hint(win_); // the window grows to hold the new button
    widget_relayout(win_);
    ASSERT_LE(c->absY + c->height, win_->height);
    settle();
    for (int i = 1; i <= 2; i++) {
        click(cx(c), cy(c));
        ASSERT_TRUE(wait([&] { return static_cast<int>(notes().size()) == i; }));
        EXPECT_EQ(notes().back().param1, 0x345678);
    }
    EXPECT_EQ(c->hintWidth, 60);
}

TEST_F(ButtonsTest, HintsFollowTextWidth)
{
    app_recalc_hints();
    int tw = b1_->label.width;
    EXPECT_EQ(b1_->hintWidth, tw > 53 ? tw + 10 : 64 + tw % 2);
    EXPECT_GE(b1_->hintHeight, 22);
}

class SliderTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Container *box = vbox_new(win_, 4, LAYOUT_FILL, margins_all(10));
        slider_ = slider_new(box, 9, LAYOUT_FILL_W, 0, 0);
        slider_set_status(slider_, 0, 100, 50);
        show(231, 0); // slider 211 wide: d = 200, one step per 2 pixels
    }
    std::vector<std::pair<int64_t, int64_t>> changes() const
    {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const Received &r : notes(NOTIFY_CHANGED))
            out.push_back({r.param1, r.param2});
        return out;
    }
    // Window x of a slider position.
    int at(int pos) const { return slider_->absX + 5 + pos * 2; }
    Slider *slider_;
};

TEST_F(SliderTest, DragReportsStartMovesAndEnd)
{
    ASSERT_EQ(slider_->width, 211);
    move(at(40), cy(slider_));
    button(1, true);
    ASSERT_TRUE(wait([&] { return slider_->dragging && slider_get_pos(slider_) == 40; }));
    move(at(70), cy(slider_));
    ASSERT_TRUE(wait([&] { return slider_get_pos(slider_) == 70; }));
    move(at(100) + 30, cy(slider_)); // beyond the end clamps
    ASSERT_TRUE(wait([&] { return slider_get_pos(slider_) == 100; }));
    button(1, false);
    ASSERT_TRUE(wait([&] { return !changes().empty() && (changes().back().second & SLIDER_DRAG_END); }));
    auto c = changes();
    EXPECT_EQ(c.front(), (std::pair<int64_t, int64_t> {40, SLIDER_DRAG_START | SLIDER_CHANGED}));
    EXPECT_EQ(c.back(), (std::pair<int64_t, int64_t> {100, SLIDER_DRAG_END | SLIDER_CHANGED}));
    for (size_t i = 1; i + 1 < c.size(); i++)
        EXPECT_EQ(c[i].second, SLIDER_DRAG_MOVE | SLIDER_CHANGED);
    EXPECT_EQ(win_->focusWidget, slider_);
}

TEST_F(SliderTest, KeysAndWheelMoveItHorizontalIgnoresUpDown)
{
    widget_set_focus(slider_);
    settle();
    struct Step {
        KeySym key;
        int expect;
    } steps[] = {{XK_Right, 51}, {XK_Left, 50}, {XK_Up, 50}, {XK_Down, 50}, {XK_End, 100}, {XK_Home, 0}};
    // A key that moves the slider is waited for by its report; one that
    // does not is known to have been handled when the next report arrives,
    // and must not have moved it or reported before that.
    size_t reports = 0;
    int pos = slider_get_pos(slider_);
    for (const Step &s : steps) {
        x_->tap(s.key);
        if (s.expect == pos)
            continue;
        pos = s.expect;
        ASSERT_TRUE(wait([&] { return changes().size() > reports; })) << XKeysymToString(s.key);
        EXPECT_EQ(changes().size(), reports + 1) << XKeysymToString(s.key);
        EXPECT_EQ(changes().back().first, s.expect) << XKeysymToString(s.key);
        EXPECT_EQ(slider_get_pos(slider_), s.expect) << XKeysymToString(s.key);
        reports = changes().size();
    }
    auto c = changes();
    ASSERT_EQ(c.size(), 4u); // Up and Down report nothing
    EXPECT_EQ(c[0], (std::pair<int64_t, int64_t> {51, 0x03}));
    EXPECT_EQ(c[3], (std::pair<int64_t, int64_t> {0, 0x03}));
    got_.clear();
    move(cx(slider_), cy(slider_));
    settle();
    button(4, true); // wheel up: horizontal sliders negate the vertical step
    button(4, false);
    ASSERT_TRUE(wait([&] { return changes().size() == 1; }));
    EXPECT_EQ(changes()[0], (std::pair<int64_t, int64_t> {1, 0x21}));
    button(5, true);
    button(5, false);
    ASSERT_TRUE(wait([&] { return changes().size() == 2; }));
    EXPECT_EQ(slider_get_pos(slider_), 0);
}

} // namespace
