// Menus on Xvfb: the menu bar opened by Alt with the access letter and by a
// click, navigated with the arrow keys into a submenu and across menu-bar
// entries, items chosen with Return and by click, a check item toggled.
#include "tests/widgets/gui_fixture.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/menu.h"

namespace {

// Opens menus from a menu bar or directly as a popup, walks through them with keys and pointer,
// and checks which command reaches the window. The fixture builds a bar with File, a disabled Edit
// and View, where File holds a submenu, a separator and a check item. Tests that open menus run as
// a script of condition and action pairs, each action waiting until the popups, the open bar entry
// or a pixel show that the previous one took effect. The MenuData tests work on the menu
// structures alone, without a window.
enum { ID_FILE = 10, ID_OPEN, ID_RECENT, ID_WRAP, ID_FIRST = 21, ID_SECOND, ID_VIEW = 30, ID_ZOOM, ID_EDIT = 40 };

class MenuTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The base class may have skipped or failed before creating the window, and everything
        // below needs it.
        if (IsSkipped() || HasFatalFailure())
            return;
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, 0);
        bar_ = menu_bar_new(box, 1, 0, 0, 0);
        Menu *m = menu_bar_get_menu(bar_);
        Menu *file = menu_add_submenu(m, ID_FILE, "&File");
        menu_add_item(file, ID_OPEN, "&Open", KEY_CTRL | 'O', 0, 0);
        Menu *recent = menu_add_submenu(file, ID_RECENT, "&Recent");
        menu_add_item(recent, ID_FIRST, "&First", 0, 0, 0);
        menu_add_item(recent, ID_SECOND, "&Second", 0, 0, 0);
        menu_add_separator(file);
        menu_add_item(file, ID_WRAP, "&Wrap", 0, MENU_ITEM_CHECK, 0);
        Menu *edit = menu_add_submenu(m, ID_EDIT, "&Edit");
        menu_add_item(edit, 41, "&Undo", 0, 0, 0);
        // Disabled so that the tests can check that arrow keys pass over it and that its access
        // letter opens nothing.
        menu_set_enabled(m, ID_EDIT, false);
        Menu *view = menu_add_submenu(m, ID_VIEW, "&View");
        menu_add_item(view, ID_ZOOM, "&Zoom", 0, 0, 0);
        button_new(box, 2, LAYOUT_EXPAND_H, margins_all(20), 0, "Button");
        show(220, 200);
        move(215, 195); // keep the pointer away from the menus
        settle();
        menu_ = m;
    }
    // Height of a text item.
    int item_h() const { return std::max(15, widget_font_height(win_) + 6); }
    // Whether row y of a popup shows the selection colour on the screen.
    bool row_selected(Window *p, int y) { return x_->pixel(p->backend->xwin, 3, y) == theme_rgb(THEME_MENU_SELECT); }
    MenuBar *bar_;
    Menu *menu_;
};

TEST_F(MenuTest, AltLetterOpensArrowsWalkIntoSubmenuReturnChooses)
{
    const char *open_menu = nullptr;
    ASSERT_TRUE(script({
        {nullptr, [&] { x_->tap(XK_f, {XK_Alt_L}); }},
        {[&] { return popups() == 1; },
         [&] {
             // Serves as a flag: any non-null value means that the bar knew of its open entry
             // while the popup was showing.
             open_menu = bar_->openItem ? "" : nullptr;
             x_->tap(XK_Right);
         }},
        // Right in a menu-bar menu walks to the next entry that can open
        // (Edit is disabled).
        {[&] { return popups() == 1 && bar_->openItem && bar_->openItem->id == ID_VIEW; }, [&] { x_->tap(XK_Left); }},
        {[&] { return popups() == 1 && bar_->openItem && bar_->openItem->id == ID_FILE; }, [&] { x_->tap(XK_Down); }},
        {after(60), nullptr},
        {[&] { return row_selected(popup(0), 1 + item_h() / 2); }, [&] { x_->tap(XK_Down); }},
        {[&] { return row_selected(popup(0), 1 + item_h() + item_h() / 2); }, [&] { x_->tap(XK_Right); }},
        {[&] { return popups() == 2; }, nullptr},
        {[&] { return row_selected(popup(1), 1 + item_h() / 2); }, [&] { x_->tap(XK_Down); }},
        {[&] { return row_selected(popup(1), 1 + item_h() + item_h() / 2); }, [&] { x_->tap(XK_Return); }},
        {[&] { return popups() == 0 && !commands().empty(); }, nullptr},
    }));
    EXPECT_NE(open_menu, nullptr);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].cmdId, ID_SECOND);
    EXPECT_EQ(commands()[0].sourceKind, COMMAND_SOURCE_MENU);
    // The window heard of every menu before it showed.
    std::vector<int64_t> shown;
    for (const Received &r : notes(NOTIFY_SUBMENU_SHOWING))
        shown.push_back(r.param2);
    // File appears twice because going Right to View and Left again opens it anew.
    EXPECT_EQ(shown, (std::vector<int64_t> {ID_FILE, ID_VIEW, ID_FILE, ID_RECENT}));
    EXPECT_EQ(bar_->openItem, nullptr);
}

TEST_F(MenuTest, ClickOpensClickOnCheckItemTogglesIt)
{
    int px = 0, py = 0;
    ASSERT_TRUE(script({
        {nullptr, [&] { click(8, cy(bar_)); }},
        {[&] { return popups() == 1; },
         [&] {
             root_pos(popup(0), &px, &py);
             // Wrap lies below the frame (1), Open and Recent (two items) and the separator (5).
             // With items 20 high its centre is at 1 + 40 + 5 + 10 = 56. The popup is a window of
             // its own, hence the root coordinates.
             root_click(px + 30, py + 1 + 2 * item_h() + 5 + item_h() / 2);
         }},
        {[&] { return popups() == 0 && !commands().empty(); }, nullptr},
    }));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].cmdId, ID_WRAP);
    EXPECT_TRUE(menu_find_by_id(menu_, ID_WRAP)->flags & MENU_ITEM_CHECKED);
    // By keyboard: End selects the last item, Return flips it back.
    got_.clear();
    // Starts from the checked state left by the click, so the same item now has to end up
    // unchecked while still sending its command.
    ASSERT_TRUE(script({
        {nullptr, [&] { x_->tap(XK_f, {XK_Alt_L}); }},
        {[&] { return popups() == 1; }, [&] { x_->tap(XK_End); }},
        {after(40), [&] { x_->tap(XK_Return); }},
        {[&] { return popups() == 0 && !commands().empty(); }, nullptr},
    }));
    EXPECT_EQ(commands()[0].cmdId, ID_WRAP);
    EXPECT_FALSE(menu_find_by_id(menu_, ID_WRAP)->flags & MENU_ITEM_CHECKED);
}

TEST_F(MenuTest, EscapeAndOutsideClickEndWithoutChoiceDisabledEntryIgnored)
{
    // Each menu must be gone before the next key is sent, or the key would go to the open menu
    // instead of the bar. The wait at the end gives a wrongly opened Edit menu time to appear
    // before the popups are counted.
    ASSERT_TRUE(script({
        {nullptr, [&] { x_->tap(XK_f, {XK_Alt_L}); }},
        {[&] { return popups() == 1; }, [&] { x_->tap(XK_Escape); }},
        {[&] { return popups() == 0; }, [&] { x_->tap(XK_v, {XK_Alt_L}); }},
        {[&] { return popups() == 1; }, [&] { click(215, 195); }},
        {[&] { return popups() == 0; }, [&] { x_->tap(XK_e, {XK_Alt_L}); }},
        {after(100), nullptr},
    }));
    EXPECT_EQ(popups(), 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuTest, PointerOverAnotherBarEntrySwitchesMenus)
{
    int view_x = 0;
    // Adds up the entries to the left of View, each as wide as its text plus 12. Edit counts too,
    // as a disabled entry still takes its place.
    for (auto &it : menu_->items) {
        if (it->id == ID_VIEW)
            break;
        view_x += widget_text_width(bar_, it->text.c_str(), -1, true) + 12;
    }
    // If Return closed the menu, the letter z would find nothing to choose from and the last step
    // would never be reached.
    ASSERT_TRUE(script({
        {nullptr, [&] { click(8, cy(bar_)); }},
        {[&] { return popups() == 1 && bar_->openItem && bar_->openItem->id == ID_FILE; },
         [&] { move(view_x + 10, cy(bar_)); }},
        {[&] { return popups() == 1 && bar_->openItem && bar_->openItem->id == ID_VIEW; },
         [&] { x_->tap(XK_Return); }},       // nothing selected yet: Return does nothing
        {after(40), [&] { x_->tap(XK_z); }}, // the access letter chooses Zoom
        {[&] { return popups() == 0 && !commands().empty(); }, nullptr},
    }));
    EXPECT_EQ(commands()[0].cmdId, ID_ZOOM);
}

TEST_F(MenuTest, TallMenuScrollsWhileTheBottomBandIsHeld)
{
    int ih = item_h();
    // Enough items to outgrow a height of 768: at 20 pixels each there are 45, or 900 pixels.
    int n = (768 + 150) / ih;
    Menu *tall = menu_new();
    for (int i = 0; i < n; i++)
        menu_add_item(tall, 1000 + i, "Item", 0, 0, 0);
    MenuItem *chosen = nullptr;
    bool done = false;
    int px = 0, py = 0, offset = -1, max = -1;
    ASSERT_TRUE(script({
        {nullptr,
         [&] {
             // The call returns only once the menu has ended, so the steps that follow run while
             // it is still waiting. That is why its result and the done flag are set here and read
             // after the script.
             chosen = menu_popup(win_, 10, 10, nullptr,
                                 POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP | MENU_POPUP_SEND_COMMAND, tall, win_);
             done = true;
         }},
        {[&] { return popups() == 1; },
         [&] {
             ASSERT_TRUE(menu_popup_scroll_state(popup(0), &offset, &max));
             EXPECT_EQ(offset, 0);
             EXPECT_GT(max, 0);
             root_pos(popup(0), &px, &py);
             // Eight pixels above the lower edge is inside the band that scrolls for as long as
             // the button is held.
             XTestFakeMotionEvent(x_->d, 0, px + 30, py + popup(0)->height - 8, CurrentTime);
             button(1, true);
         }},
        {[&] { return menu_popup_scroll_state(popup(0), &offset, &max) && offset == max; },
         [&] {
             button(1, false);
             // The last item sits just above the bottom band.
             root_click(px + 30, py + popup(0)->height - 17 - ih / 2);
         }},
        {[&] { return done; }, nullptr},
    }));
    ASSERT_NE(chosen, nullptr);
    // The chosen item belongs to the menu, so it has to be read before menu_free below.
    EXPECT_EQ(chosen->id, 1000 + n - 1);
    ASSERT_TRUE(wait([&] { return !commands().empty(); }));
    ASSERT_EQ(commands().size(), 1u);
    // The choice arrives twice, as the return value and, through MENU_POPUP_SEND_COMMAND, as a
    // command to the window.
    EXPECT_EQ(commands()[0].cmdId, 1000 + n - 1);
    menu_free(tall);
}

TEST(MenuData, AccessKeysRadioRunsAndDescriptions)
{
    // A doubled ampersand is a literal one, and one before a space marks no key. Letters come back
    // in upper case. In the third text the first two ampersands form a literal and the third marks
    // the 9.
    EXPECT_EQ(menu_access_key("&&x & y"), 0);
    EXPECT_EQ(menu_access_key("T&ab"), 'A');
    EXPECT_EQ(menu_access_key("&&&9"), '9');
    Menu *m = menu_new();
    for (int id = 1; id <= 3; id++)
        menu_add_item(m, id, "r", 0, MENU_ITEM_RADIO, 0);
    menu_add_separator(m);
    menu_add_item(m, 4, "r", 0, MENU_ITEM_RADIO | MENU_ITEM_CHECKED, 0);
    // Checking 3 has to clear 1, as both are in the run before the separator. Item 4 lies behind
    // it and keeps its check.
    menu_set_checked(m, 1, true);
    menu_set_checked(m, 3, true);
    EXPECT_FALSE(menu_find_by_id(m, 1)->flags & MENU_ITEM_CHECKED);
    EXPECT_TRUE(menu_find_by_id(m, 3)->flags & MENU_ITEM_CHECKED);
    EXPECT_TRUE(menu_find_by_id(m, 4)->flags & MENU_ITEM_CHECKED); // another run
    menu_free(m);
}

TEST(MenuData, BuildFromDescriptionWithSubmenusChecksAndRadioIds)
{
    // MENU_DESC_SUB opens a submenu under the item just before it, here 1, and MENU_DESC_SUB_END
    // returns to the outer level, where 5 follows. The bit 0x8000 marks a check item and 0x4000 a
    // radio item, so 0x8002 is check item 2 and 0x4003 is radio item 3.
    const uint16_t desc[] = {1,      MENU_DESC_SUB,     0x8002, MENU_DESC_SEPARATOR, 0x4003,
                             0x4004, MENU_DESC_SUB_END, 5,      MENU_DESC_END};
    Menu *m = menu_new();
    menu_build(m, desc, true);
    ASSERT_EQ(m->items.size(), 2u);
    Menu *sub = menu_get_submenu(m, 1);
    ASSERT_NE(sub, nullptr);
    // Four entries, because the separator counts as an item.
    ASSERT_EQ(sub->items.size(), 4u);
    EXPECT_EQ(sub->items[0]->id, 2);
    EXPECT_EQ(sub->items[0]->flags & (MENU_ITEM_CHECK | MENU_ITEM_RADIO), MENU_ITEM_CHECK);
    EXPECT_TRUE(sub->items[1]->flags & MENU_ITEM_SEPARATOR);
    EXPECT_EQ(sub->items[2]->id, 3);
    EXPECT_TRUE(sub->items[2]->flags & MENU_ITEM_RADIO);
    EXPECT_EQ(menu_find_by_id(m, 4), sub->items[3].get()); // found in the submenu
    EXPECT_EQ(m->items[1]->id, 5);
    menu_free(m);
    // Without radio ids the value keeps 15 bits and makes a plain item.
    const uint16_t plain[] = {0x4003, MENU_DESC_END};
    Menu *p = menu_new();
    menu_build(p, plain, false);
    // The same value as above, but 0x4000 is now part of the id instead of a mark.
    EXPECT_EQ(p->items[0]->id, 0x4003);
    EXPECT_FALSE(p->items[0]->flags & MENU_ITEM_RADIO);
    menu_free(p);
}

} // namespace
