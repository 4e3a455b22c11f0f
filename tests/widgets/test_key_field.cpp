// Key field: capturing combinations, Tab and Escape as keys, Return ending.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/line_edit.h"

namespace {

// Checks that a key field stores the keys pressed in it instead of acting on them. field() builds
// it above a line edit and clicks it to give it the focus, then drops earlier notifications. The
// tests tap keys and compare the stored value, its text and the notifications the chosen style
// allows.
class KeyFieldTest : public GuiTest {
protected:
    KeyField *field(uint32_t style)
    {
        Container *box = vbox_new(win_, 4, LAYOUT_FILL, margins_all(10));
        KeyField *f = key_field_new(box, 6, LAYOUT_FILL_W, 0, style);
        line_edit_new(box, 7, LAYOUT_FILL_W, 0, 0); // somewhere Tab could go
        show(200, 80);
        click(cx(f), cy(f));
        // gtest's ASSERT macros need a void function, so a failure here is recorded and the test
        // goes on.
        EXPECT_TRUE(wait([&] { return win_->focusWidget == f; }));
        got_.clear();
        return f;
    }
};

TEST_F(KeyFieldTest, CapturesCtrlShiftF5AndIgnoresLoneModifiers)
{
    KeyField *f = field(KEY_FIELD_NOTIFY);
    x_->tap(XK_F5, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(wait([&] { return notes(KEY_FIELD_NOTIFY_CHANGED).size() == 1; }));
    // The stored value is the key symbol with the modifier bits ORed in. The text puts Shift
    // before Ctrl, although Control is listed first in the tap.
    const uint32_t want = KEY_CTRL | KEY_SHIFT | XK_F5;
    EXPECT_EQ(key_field_get(f), want);
    EXPECT_EQ(notes()[0].param1, want);
    EXPECT_EQ(f->text, "Shift+Ctrl+F5");
    x_->tap(XK_F5, {XK_Control_L, XK_Shift_L}); // the same again: no notification
    x_->tap(XK_Control_L);
    drain();
    EXPECT_EQ(notes().size(), 1u);
    EXPECT_EQ(key_field_get(f), want);
}

TEST_F(KeyFieldTest, TabEscapeAndReturnAreCapturedNotActedOn)
{
    // Style 0 sends no notifications, so the stored value is polled instead.
    KeyField *f = field(0);
    x_->tap(XK_Tab);
    ASSERT_TRUE(wait([&] { return key_field_get(f) == XK_Tab; }));
    EXPECT_EQ(win_->focusWidget, f);
    x_->tap(XK_Escape);
    ASSERT_TRUE(wait([&] { return key_field_get(f) == XK_Escape; }));
    x_->tap(XK_Return);
    ASSERT_TRUE(wait([&] { return key_field_get(f) == XK_Return; }));
    EXPECT_TRUE(notes().empty());
}

TEST_F(KeyFieldTest, ReturnNotifiesWithTheReturnStyle)
{
    KeyField *f = field(KEY_FIELD_RETURN_ENDS);
    key_field_set(f, KEY_ALT | 'X');
    x_->tap(XK_KP_Enter);
    x_->tap(XK_Return);
    // With this style both Enter keys notify and leave the stored Alt+X alone.
    ASSERT_TRUE(wait([&] { return notes(KEY_FIELD_NOTIFY_RETURN).size() == 2; }));
    EXPECT_EQ(key_field_get(f), KEY_ALT | 'X');
    EXPECT_EQ(f->text, "Alt+X");
}

} // namespace
