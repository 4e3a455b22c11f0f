// Combo box: keys and wheel on the closed box, the drop-down list chosen by
// keys and by a click, cancelled by Escape.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Drives a combo box with real X input and checks its selection and its change notifications. Each
// test builds the box through combo(), sends keys, wheel or clicks, then waits for the resulting
// state. While the list is open, input goes through script(), whose steps pair a condition with
// the action to take once it holds. drop_list() finds the open list for those conditions.
class ComboTest : public GuiTest {
protected:
    ComboBox *combo(int items)
    {
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        ComboBox *c = combo_new(box, 4, 0, 0, 0);
        static const char *names[] = {"明朝", "Gothic", "Serif", "Sans", "Mono", "Round"};
        // Item i carries the value 100 + i, so a notification can be told apart from a plain
        // index.
        for (int i = 0; i < items; i++)
            combo_add_item(c, names[i % 6], 100 + i);
        combo_set_width_from_items(c);
        show(200, 200);
        widget_set_focus(c);
        settle();
        got_.clear();
        return c;
    }
    static ListView *drop_list()
    {
        // Null while no popup is open, which lets the scripts poll for the list to appear.
        Window *p = popup(0);
        return p ? static_cast<ListView *>(widget_as<ListView>(p->firstChild)) : nullptr;
    }
};

TEST_F(ComboTest, ArrowsNotifyHomeAndEndDoNot)
{
    ComboBox *c = combo(4);
    EXPECT_EQ(combo_get_selected(c), 0);
    EXPECT_GE(c->fixedHintWidth, 21);
    x_->tap(XK_Down);
    ASSERT_TRUE(wait([&] { return notes(COMBO_NOTIFY_CHANGED).size() == 1; }));
    // One step down from item 0 selects item 1, whose value is 100 + 1.
    EXPECT_EQ(notes()[0].param2, 101);
    x_->tap(XK_End);
    ASSERT_TRUE(wait([&] { return combo_get_selected(c) == 3; }));
    x_->tap(XK_Down); // already last
    x_->tap(XK_Home);
    ASSERT_TRUE(wait([&] { return combo_get_selected(c) == 0; }));
    // An unwanted notification can only be ruled out once the pending input has been handled.
    drain();
    EXPECT_EQ(notes().size(), 1u);
    move(cx(c), cy(c));
    button(5, true);
    button(5, false);
    ASSERT_TRUE(wait([&] { return notes().size() == 2 && combo_get_selected(c) == 1; }));
}

TEST_F(ComboTest, DropDownChosenByKeysAndCancelledByEscape)
{
    ComboBox *c = combo(5);
    ASSERT_TRUE(script({
        {nullptr, [&] { x_->tap(XK_space); }},
        {[] { return drop_list() != nullptr; }, [&] { x_->tap(XK_Down); }},
        {[] { return drop_list()->list.focus == 1; }, [&] { x_->tap(XK_Down); }},
        {[] { return drop_list()->list.focus == 2; }, [&] { x_->tap(XK_Return); }},
        {[] { return popups() == 0; }, nullptr},
    }));
    ASSERT_TRUE(wait([&] { return notes(COMBO_NOTIFY_CHANGED).size() == 1; }));
    EXPECT_EQ(combo_get_selected(c), 2);
    // The list reopens with its focus on the chosen item 2, so Up moves it to 1. Escape must
    // discard that move.
    ASSERT_TRUE(script({
        {nullptr, [&] { x_->tap(XK_space); }},
        {[] { return drop_list() != nullptr; }, [&] { x_->tap(XK_Up); }},
        {[] { return drop_list()->list.focus == 1; }, [&] { x_->tap(XK_Escape); }},
        {[] { return popups() == 0; }, nullptr},
    }));
    drain();
    EXPECT_EQ(combo_get_selected(c), 2);
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(ComboTest, ClickOpensBelowAndAClickChooses)
{
    ComboBox *c = combo(6);
    int px = 0, py = 0;
    ListView *l = nullptr;
    // The second condition also stores the list in l, which its action then uses to aim at the
    // middle of row 4.
    ASSERT_TRUE(script({
        {nullptr, [&] { click(cx(c), cy(c)); }},
        {[&] { return (l = drop_list()) != nullptr && (popup(0)->winState & WINDOW_MAPPED); },
         [&] {
             root_pos(popup(0), &px, &py);
             root_click(px + 20, py + l->rows->absY + list_view_row_y(l, 4) + l->rowHeight / 2);
         }},
        {[] { return popups() == 0; }, nullptr},
    }));
    // The popup may overlap the bottom edge of the box by one pixel.
    EXPECT_GE(py, WIN_Y + c->absY + c->height - 1);
    ASSERT_TRUE(wait([&] { return notes(COMBO_NOTIFY_CHANGED).size() == 1; }));
    EXPECT_EQ(combo_get_selected(c), 4);
}

} // namespace
