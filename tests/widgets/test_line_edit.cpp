// Line edit and number field: typing Latin and kana, selection by keys and
// by dragging, deletion at both ends, scrolling with the cursor, the
// clipboard keys, spin buttons, and bad input.
#include <algorithm>
#include <string>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/base/str.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/clipboard.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/line_edit.h"

namespace {

// Types, drags and pastes into a line edit through the X server and checks its text, cursor,
// selection and scroll position. field() shows a focused edit with no pending notifications, and
// text_is() waits until the input has produced the wanted text. Symbols missing from the keyboard
// map go through tap_unmapped(), which records the borrowed key codes so that TearDown() can give
// them back. NumberFieldTest builds on the same helpers for fields with spin buttons.
class LineEditTest : public GuiTest {
protected:
    LineEdit *field(uint32_t style, int width = 200)
    {
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        LineEdit *e = line_edit_new(box, 5, LAYOUT_FILL_W, 0, style);
        show(width, 60);
        widget_set_focus(e);
        settle();
        got_.clear();
        return e;
    }
    bool text_is(LineEdit *e, const std::string &want)
    {
        return wait([&] { return line_edit_text(e) == want; });
    }
    // The spare key codes go back to no symbol once the test has seen its keys.
    void TearDown() override
    {
        // The keyboard map belongs to the server, not to this connection, so a code left mapped
        // would outlive the test. This must happen before the base class tears down.
        KeySym none[2] = {NoSymbol, NoSymbol};
        for (int k : spare_)
            XChangeKeyboardMapping(x_->d, k, 2, none, 1);
        if (x_)
            XSync(x_->d, False);
        GuiTest::TearDown();
    }
    std::vector<int> spare_;
    // Type a key symbol that the keyboard map lacks, through a spare key code.
    void tap_unmapped(KeySym ks)
    {
        int min, max;
        XDisplayKeycodes(x_->d, &min, &max);
        int per = 0;
        KeySym *map = XGetKeyboardMapping(x_->d, static_cast<KeyCode>(min), max - min + 1, &per);
        int spare = 0;
        // The map holds per symbols for each code, starting at min. A code is free if its whole
        // row is NoSymbol; a code borrowed earlier now has symbols, so the next call takes
        // another.
        for (int k = max; k >= min && !spare; k--) {
            bool empty = true;
            for (int i = 0; i < per; i++)
                empty = empty && map[(k - min) * per + i] == NoSymbol;
            if (empty)
                spare = k;
        }
        // Freed before the assertion, which returns from the function when it fails.
        XFree(map);
        ASSERT_NE(spare, 0);
        // The same symbol with and without Shift.
        KeySym syms[2] = {ks, ks};
        XChangeKeyboardMapping(x_->d, spare, 2, syms, 1);
        // The new mapping has to reach the server before the key events that rely on it.
        XSync(x_->d, False);
        XTestFakeKeyEvent(x_->d, static_cast<unsigned>(spare), True, CurrentTime);
        XTestFakeKeyEvent(x_->d, static_cast<unsigned>(spare), False, CurrentTime);
        XSync(x_->d, False);
        spare_.push_back(spare);
    }
};

TEST_F(LineEditTest, TypesLatinAndKanaThroughTheKeys)
{
    LineEdit *e = field(LINE_EDIT_NOTIFY_CHANGES);
    x_->tap(XK_a);
    x_->tap(XK_b, {XK_Shift_L});
    ASSERT_TRUE(text_is(e, "aB"));
    tap_unmapped(XK_kana_A);
    ASSERT_TRUE(text_is(e, "aB\uff71"));
    tap_unmapped(XK_kana_N);
    tap_unmapped(XK_eacute);
    ASSERT_TRUE(text_is(e, "aB\uff71\uff9d\u00e9"));
    // One notification for each typed character. The cursor counts characters too: the five take
    // nine bytes in UTF-8.
    EXPECT_EQ(notes(LINE_EDIT_NOTIFY_TEXT).size(), 5u);
    EXPECT_EQ(e->text.cursor, 5);
}

TEST_F(LineEditTest, ShiftArrowsSelectAndTypingReplacesTheSelection)
{
    LineEdit *e = field(0);
    line_edit_set_text(e, "hello");
    // Setting the text left the cursor at its end, 5, so two steps back select 3 to 5.
    x_->tap(XK_Left, {XK_Shift_L});
    x_->tap(XK_Left, {XK_Shift_L});
    ASSERT_TRUE(wait([&] { return e->text.selStart == 3 && e->text.selEnd == 5; }));
    x_->tap(XK_x);
    ASSERT_TRUE(text_is(e, "helx"));
    x_->tap(XK_Home);
    x_->tap(XK_Left, {XK_Shift_L}); // nothing before the start
    x_->tap(XK_End, {XK_Shift_L});
    ASSERT_TRUE(wait([&] { return e->text.selStart == 0 && e->text.selEnd == 4; }));
    x_->tap(XK_Left); // to the selection start
    ASSERT_TRUE(wait([&] { return !e->text.has_selection() && e->text.cursor == 0; }));
}

TEST_F(LineEditTest, BackSpaceAndDeleteAtBothEnds)
{
    LineEdit *e = field(0);
    line_edit_set_text(e, "abcd");
    // Keys that should do nothing are followed by one with a visible effect, so the wait for that
    // effect also shows that they did nothing.
    x_->tap(XK_Delete); // at the end: nothing
    x_->tap(XK_BackSpace);
    ASSERT_TRUE(text_is(e, "abc"));
    x_->tap(XK_Home);
    x_->tap(XK_BackSpace); // at the start: nothing
    x_->tap(XK_Delete);
    ASSERT_TRUE(text_is(e, "bc"));
    x_->tap(XK_a, {XK_Control_L});
    x_->tap(XK_Delete);
    ASSERT_TRUE(text_is(e, ""));
    x_->tap(XK_BackSpace);
    x_->tap(XK_z);
    ASSERT_TRUE(text_is(e, "z"));
}

TEST_F(LineEditTest, DraggingSelectsAndShowsTheSelectionColour)
{
    LineEdit *e = field(0);
    line_edit_set_text(e, "drag over this text");
    int y = cy(e);
    move(e->absX + 4, y);
    button(1, true);
    move(e->absX + e->text.total / 2, y);
    // Dragging past the end of the text selects up to its last character.
    move(e->absX + e->text.total + 20, y);
    button(1, false);
    ASSERT_TRUE(
        wait([&] { return e->text.selStart == 0 && e->text.selEnd == e->text.length() && !widget_get_grab(); }));
    // Glyphs cover part of the row of pixels, so a quarter of the text width in the selection
    // colour is enough.
    ASSERT_TRUE(wait([&] {
        int face = 0;
        for (int x = e->absX + 3; x < e->absX + e->text.total; x++)
            face += screen_pixel(x, e->absY + 4) == theme_rgb(THEME_FACE_SELECT);
        return face > e->text.total / 4;
    }));
}

TEST_F(LineEditTest, LongTextScrollsWithTheCursor)
{
    LineEdit *e = field(0, 120);
    std::string longer(60, 'w');
    line_edit_set_text(e, longer.c_str());
    int area = line_edit_text_right(e) - line_edit_text_left(e);
    ASSERT_GT(e->text.total, area);
    // One extra pixel leaves room for the cursor: a text 300 wide in an area of 90 would scroll by
    // 211.
    EXPECT_EQ(e->scroll, e->text.total - area + 1); // the cursor at the end is visible
    x_->tap(XK_Home);
    ASSERT_TRUE(wait([&] { return e->scroll == 0 && e->text.cursor == 0; }));
    for (int i = 0; i < 40; i++)
        x_->tap(XK_Right);
    ASSERT_TRUE(wait([&] { return e->text.cursor == 40; }));
    int x, y;
    // The input method spot follows the cursor, so it shows whether the cursor is still inside the
    // visible text area.
    e->onImeSpot(e, &x, &y);
    EXPECT_GE(x, line_edit_text_left(e));
    EXPECT_LT(x, line_edit_text_right(e));
    EXPECT_GT(e->scroll, 0);
}

TEST_F(LineEditTest, ClipboardKeysCutCopyAndPasteWithoutLineBreaks)
{
    LineEdit *e = field(0);
    line_edit_set_text(e, "one two");
    x_->tap(XK_a, {XK_Control_L});
    x_->tap(XK_x, {XK_Control_L});
    ASSERT_TRUE(text_is(e, ""));
    x_->tap(XK_v, {XK_Control_L});
    x_->tap(XK_v, {XK_Control_L});
    ASSERT_TRUE(text_is(e, "one twoone two"));
    // The line breaks are dropped, not turned into spaces.
    clipboard_set_text("line\nbreaks\r\n", -1);
    x_->tap(XK_v, {XK_Control_L});
    ASSERT_TRUE(text_is(e, "one twoone twolinebreaks"));
}

TEST_F(LineEditTest, ReadOnlySelectsAndCopiesButKeepsItsText)
{
    LineEdit *e = field(LINE_EDIT_READ_ONLY);
    line_edit_set_text(e, "fixed");
    // Text left on the clipboard by earlier work could otherwise pass for the copy made here.
    clipboard_release();
    x_->tap(XK_a, {XK_Control_L});
    x_->tap(XK_c, {XK_Control_L});
    x_->tap(XK_q);
    x_->tap(XK_BackSpace);
    x_->tap(XK_v, {XK_Control_L});
    StrHolder s;
    ASSERT_TRUE(wait([&] { return clipboard_get_text(s.get()) == CLIPBOARD_OK; }));
    EXPECT_STREQ(s->c_str(), "fixed");
    // The copy may be ready before the later keys are handled, so the text is compared only after
    // them.
    drain();
    EXPECT_EQ(line_edit_text(e), "fixed");
}

TEST_F(LineEditTest, ReturnNotifiesWithoutInserting)
{
    LineEdit *e = field(LINE_EDIT_WANT_RETURN);
    x_->tap(XK_Return);
    x_->tap(XK_KP_Enter);
    ASSERT_TRUE(wait([&] { return notes(LINE_EDIT_NOTIFY_RETURN).size() == 2; }));
    EXPECT_TRUE(line_edit_is_empty(e));
}

TEST_F(LineEditTest, BadTextIsCleanedAndAHugePasteIsCut)
{
    LineEdit *e = field(0);
    // The literal is split because b, c and d are hex digits and would be read as part of the
    // escape before them. Invalid bytes, control characters and cut-off sequences are all dropped.
    line_edit_set_text(e, "a\xff\xfe"
                          "b\x01\x7f"
                          "c\n\t\xc3"
                          "d\xe2\x80");
    EXPECT_EQ(line_edit_text(e), "abcd");
    // A surrogate, a value above 0x10ffff, a byte order mark and a control character are dropped;
    // the final 0 ends the text.
    const uint32_t u32[] = {'x', 0xd800, 0x110000, 0xfeff, 0x9f, 'y', 0};
    line_edit_set_text_u32(e, u32);
    EXPECT_EQ(line_edit_text(e), "xy");
    line_edit_set_text(e, nullptr);
    EXPECT_TRUE(line_edit_is_empty(e));

    std::string mb(1 << 20, 'm');
    ASSERT_TRUE(clipboard_set_text(mb.data(), static_cast<int64_t>(mb.size())));
    x_->tap(XK_v, {XK_Control_L});
    ASSERT_TRUE(wait([&] { return e->text.length() == EDIT_TEXT_MAX_CHARS; }, 10000));
    // In a full field neither another paste nor a typed character may change the length.
    x_->tap(XK_v, {XK_Control_L});
    x_->tap(XK_z);
    x_->tap(XK_End);
    drain();
    EXPECT_EQ(e->text.length(), EDIT_TEXT_MAX_CHARS);
    clipboard_release();
}

class NumberFieldTest : public LineEditTest {
protected:
    LineEdit *number(int min, int max, int decimals, int step)
    {
        LineEdit *e = field(LINE_EDIT_SPIN);
        line_edit_set_number_range(e, min, max, decimals);
        line_edit_set_step(e, step);
        // Set last, so that the start value meets the range and decimals already in place.
        line_edit_set_number(e, min);
        return e;
    }
    // Nine pixels from the right edge lies in the up button; the down button is hit 16 pixels
    // further left.
    int up_x(const LineEdit *e) const { return e->absX + e->width - 9; }
};

TEST_F(NumberFieldTest, HeldSpinButtonRepeatsAndStopsAtTheMaximum)
{
    LineEdit *e = number(0, 10, 0, 1);
    move(up_x(e), cy(e));
    button(1, true);
    // The button stays down until the maximum is reached: ten steps from 0, each changing the
    // text.
    ASSERT_TRUE(wait([&] { return line_edit_get_number(e) == 10; }));
    button(1, false);
    ASSERT_TRUE(wait([&] { return e->pressState == LINE_EDIT_PRESS_NONE && !widget_get_grab(); }));
    EXPECT_EQ(line_edit_text(e), "10");
    EXPECT_GE(notes(LINE_EDIT_NOTIFY_TEXT).size(), 10u);
    // The left button steps down once per press.
    click(e->absX + e->width - 25, cy(e));
    ASSERT_TRUE(text_is(e, "9"));
}

TEST_F(NumberFieldTest, KeepsItsDecimalsAndClampsTypedAndBadValues)
{
    // Numbers are whole units of the last decimal: 550 reads 5.50, a step of 25 adds 0.25, and the
    // range is -5.00 to 10.00.
    LineEdit *e = number(-500, 1000, 2, 25);
    line_edit_set_number(e, 550);
    EXPECT_EQ(line_edit_text(e), "5.50");
    click(up_x(e), cy(e));
    ASSERT_TRUE(text_is(e, "5.75"));
    struct Case {
        const char *text;
        int number;
    } cases[] = {{"3.14159", 314},
                 {"99", 1000},
                 {"-99", -500},
                 {"abc", 0},
                 {"", 0},
                 {"1e999", 100},
                 {"99999999999999999999", 1000},
                 {"-7.5", -500}};
    // Extra decimals are cut, so 3.14159 gives 314, and 99 would be 9900 but is held at 1000. Text
    // without a number counts as 0. In "1e999" only the 1 before the exponent is read, giving 100.
    for (const Case &c : cases) {
        line_edit_set_text(e, c.text);
        EXPECT_EQ(line_edit_get_number(e), c.number) << c.text;
    }
    line_edit_set_text(e, "1e999");
    // Unlike the whole number, the double does take the exponent into account, so a huge value
    // ends at the nearer limit. A value that is not a number gives the minimum.
    EXPECT_EQ(line_edit_get_double(e), 10.0);
    line_edit_set_text(e, "-1e999");
    EXPECT_EQ(line_edit_get_double(e), -5.0);
    line_edit_set_text(e, "nan");
    EXPECT_EQ(line_edit_get_double(e), -5.0);
    line_edit_set_number(e, 123456);
    EXPECT_EQ(line_edit_text(e), "10.00");
}

TEST_F(NumberFieldTest, HintsMakeRoomForTheUnitAndTheSpinButtons)
{
    LineEdit *e = number(0, 100, 0, 1);
    int plain = e->hintWidth;
    line_edit_set_unit(e, "pt");
    app_recalc_hints();
    EXPECT_EQ(e->hintWidth, plain - 4 + e->unitWidth + 10);
    // From the right edge: 3 for the border, 32 for the spin buttons, then the unit and 6 around
    // it.
    EXPECT_EQ(line_edit_text_right(e), e->width - 3 - 32 - e->unitWidth - 6);
    line_edit_set_width_chars(e, 5);
    // Each character gets the width of a "9" but at least 8 pixels: with a digit 7 wide, 5 * 8 + 7
    // + 32 = 79.
    EXPECT_EQ(e->fixedHintWidth, 5 * std::max(widget_text_width(e, "9", 1), 8) + 7 + 32);
}

TEST_F(NumberFieldTest, WheelStepsAndTheLastColumnDoesNothing)
{
    LineEdit *e = number(0, 10, 0, 2);
    move(cx(e), cy(e));
    button(4, true);
    button(4, false);
    ASSERT_TRUE(text_is(e, "2"));
    button(5, true);
    button(5, false);
    ASSERT_TRUE(text_is(e, "0"));
    // The last pixel column lies outside the up button, so this click must not start a press.
    click(e->absX + e->width - 1, cy(e));
    drain();
    EXPECT_EQ(line_edit_text(e), "0");
    EXPECT_EQ(e->pressState, LINE_EDIT_PRESS_NONE);
}

} // namespace
