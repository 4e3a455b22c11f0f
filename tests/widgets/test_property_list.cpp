// Property list: editing values in place by type, stored on Return and on
// Escape, toggles, choice menus, key capture, and the wheel while editing.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/property_list.h"

namespace {

// Fixture with a list of 35 rows: rows 0 to 4 hold one property of each kind under test, with ids
// 100 to 104, and 30 fillers make the list longer than the 200 pixel window so that the wheel has
// something to scroll.
class PropertyListTest : public GuiTest {
protected:
    PropertyList *pl = nullptr;
    void SetUp() override
    {
        GuiTest::SetUp();
        // The base SetUp can skip or fail, and its return leaves only the base method, so this has
        // to be checked before win_ is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        pl = property_list_new(box, 12, LAYOUT_FILL, 0);
        property_list_add(pl, "title", "Kokoro", PROPERTY_TEXT, 100);
        // Numbers are scaled integers: with 2 decimals 1050 stands for 10.50, and the limits 500
        // and 4000 for 5.00 and 40.00.
        property_list_add_number(pl, "size", 1050, 500, 4000, 2, 101);
        property_list_add(pl, "ruby", "on", PROPERTY_ON_OFF, 102);
        property_list_add_choice(pl, "align", "left\tcentre\tright", 0, PROPERTY_CHOICE, 103);
        property_list_add_key(pl, "key", KEY_CTRL | 'O', 104);
        for (int i = 0; i < 30; i++)
            property_list_add(pl, "filler", "", PROPERTY_TEXT, 200 + i);
        show(300, 200);
        widget_set_focus(pl->view->rows);
        settle();
        // Drops what was noted during set-up, so that changes() counts only what a test causes.
        got_.clear();
    }
    // 130 pixels into the rows falls in the value column; a click at 20 pixels falls in the name
    // column.
    int value_x() const { return pl->view->rows->absX + 100 + 30; }
    int row_y(int i) const { return pl->view->rows->absY + list_view_row_y(pl->view, i) + pl->view->rowHeight / 2; }
    std::string value(int i) const { return property_list_get(pl, i)->value; }
    std::vector<Received> changes() const { return notes(PROPERTY_NOTIFY_CHANGED); }
};

TEST_F(PropertyListTest, TextEditorOpensOnTheValueAndStoresOnReturn)
{
    click(pl->view->rows->absX + 20, row_y(0)); // the name column: no editor
    // The focus moving to row 0 proves the click was handled; only then does a missing editor mean
    // anything.
    ASSERT_TRUE(wait([&] { return pl->view->list.focus == 0; }));
    drain();
    EXPECT_EQ(pl->editor, nullptr);
    click(value_x(), row_y(0));
    // Keys go to the focus widget, so typing before the editor has the focus would reach the list
    // instead.
    ASSERT_TRUE(wait([&] { return pl->editor && win_->focusWidget == pl->editor; }));
    x_->tap(XK_S, {XK_Shift_L});
    x_->tap(XK_o);
    x_->tap(XK_Return);
    ASSERT_TRUE(wait([&] { return changes().size() == 1; }));
    // The result is "So" and not "KokoroSo": what is typed first replaces the old value.
    EXPECT_EQ(value(0), "So");
    // param2 carries the id given when the property was added.
    EXPECT_EQ(changes()[0].param2, 100);
    EXPECT_EQ(pl->editor, nullptr);
    EXPECT_EQ(list_item_column(pl->view->list.at(0), 1), "So");
    EXPECT_EQ(win_->focusWidget, pl->view->rows);
}

TEST_F(PropertyListTest, NumberEditorClampsAndEscapeStoresToo)
{
    x_->tap(XK_Down); // focuses the first row
    x_->tap(XK_Down);
    ASSERT_TRUE(wait([&] { return pl->view->list.focus == 1; }));
    x_->tap(XK_space);
    ASSERT_TRUE(wait([&] { return pl->editor != nullptr; }));
    ASSERT_NE(widget_as<LineEdit>(pl->editor), nullptr);
    EXPECT_TRUE(widget_as<LineEdit>(pl->editor)->style & LINE_EDIT_SPIN);
    // The wheel does not scroll the list while the editor is open.
    move(cx(pl->view), row_y(8));
    // Button 5 is the wheel turned down. The position is checked at the end, when the later Escape
    // has been handled and so these events have been too.
    button(5, true);
    button(5, false);
    for (const char *k : {"9", "9", "9"})
        x_->tap(XStringToKeysym(k));
    x_->tap(XK_Escape);
    ASSERT_TRUE(wait([&] { return changes().size() == 1; }));
    // 999 is above the upper limit of 4000, which is 40.00 with two decimals, so the stored value
    // is the limit.
    EXPECT_EQ(value(1), "40.00");
    EXPECT_EQ(scroll_area_get_v_pos(pl->view->area), 0);
}

TEST_F(PropertyListTest, ToggleAndChoiceChangeAtOnce)
{
    click(value_x(), row_y(2));
    ASSERT_TRUE(wait([&] { return changes().size() == 1; }));
    EXPECT_EQ(value(2), "off");
    ASSERT_TRUE(script({
        {nullptr, [&] { click(value_x(), row_y(3)); }},
        {[] { return popups() == 1; },
         [&] {
             // Repeats the menu's item height: with a font height of 14, ih is 20 and the click
             // lands 1 + 20 + 10 = 31 pixels below the popup's top, in the middle of the second
             // item.
             int px, py, ih = std::max(15, widget_font_height(popup(0)) + 6);
             root_pos(popup(0), &px, &py);
             root_click(px + 30, py + 1 + ih + ih / 2); // "centre"
         }},
        {[] { return popups() == 0; }, nullptr},
    }));
    ASSERT_TRUE(wait([&] { return changes().size() == 2; }));
    EXPECT_EQ(value(3), "centre");
    EXPECT_EQ(property_list_get(pl, 3)->choice, 1);
}

TEST_F(PropertyListTest, KeyEditorCapturesUntilReturn)
{
    click(value_x(), row_y(4));
    ASSERT_TRUE(wait([&] { return pl->editor && widget_as<KeyField>(pl->editor); }));
    x_->tap(XK_F5, {XK_Control_L, XK_Shift_L});
    // Return ends the capture, so the combination must have arrived in the field first.
    ASSERT_TRUE(wait([&] { return key_field_get(widget_as<KeyField>(pl->editor)) == (KEY_CTRL | KEY_SHIFT | XK_F5); }));
    x_->tap(XK_Return);
    ASSERT_TRUE(wait([&] { return changes().size() == 1; }));
    // Shift stands before Ctrl whatever order the keys were pressed in, the same order
    // accel_key_text uses.
    EXPECT_EQ(value(4), "Shift+Ctrl+F5");
    EXPECT_EQ(property_list_get(pl, 4)->key, KEY_CTRL | KEY_SHIFT | XK_F5);
}

} // namespace
