// Tool bar with tooltips, the tooltip window, and the group box.
#include <cstring>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/group_box.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/tool_bar.h"
#include "toolkit/widgets/tooltip.h"

namespace {

// Command ids start at 10, which keeps them apart from the tooltip ids 1 and 2 used in bar().
enum { ID_OPEN = 10, ID_BOLD, ID_LEFT, ID_RIGHT, ID_PLAIN };

class ToolBarTest : public GuiTest {
protected:
    // Builds and shows the bar. The tests address items by index, and the separator counts as one:
    // 0 open, 1 bold, 2 separator, 3 left, 4 right, 5 plain.
    ToolBar *bar()
    {
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        ToolBar *b = tool_bar_new(box, 3, LAYOUT_FILL_W, 0, TOOL_BAR_TOOLTIPS | TOOL_BAR_BOTTOM_LINE);
        // The callback receives the tooltip id given to tool_bar_add_button, not the command id.
        // The items added with -1 have no tooltip.
        b->tooltipText = [](ToolBar *, int id) { return id == 1 ? "Open a book" : id == 2 ? "Bold" : ""; };
        tool_bar_add_button(b, ID_OPEN, -1, 1, 0);
        tool_bar_add_button(b, ID_BOLD, -1, 2, TOOL_ITEM_CHECK);
        tool_bar_add_separator(b);
        tool_bar_add_button(b, ID_LEFT, -1, -1, TOOL_ITEM_RADIO | TOOL_ITEM_DOWN);
        tool_bar_add_button(b, ID_RIGHT, -1, -1, TOOL_ITEM_RADIO);
        tool_bar_add_button(b, ID_PLAIN, -1, -1, TOOL_ITEM_DROP_DOWN);
        show(300, 120);
        return b;
    }
    static int item_cx(const ToolBar *b, int i) { return b->absX + b->items[static_cast<size_t>(i)].x + 10; }
    // Gives an empty string while no popup is open, so that strcmp in a wait condition never gets
    // a null pointer.
    static const char *shown_tip() { return popup(0) ? tooltip_text(popup(0)) : ""; }
};

TEST_F(ToolBarTest, TooltipAppearsAfterTheDelayFollowsAndGoesAway)
{
    ToolBar *b = bar();
    int y = cy(b);
    move(item_cx(b, 0), y);
    // The item turns hot at once while its tooltip waits for the delay, so this is the moment to
    // check that no popup is open yet.
    ASSERT_TRUE(wait([&] { return b->hot == 0; }));
    EXPECT_EQ(popups(), 0); // not before the delay
    ASSERT_TRUE(wait([&] { return popups() == 1; }));
    EXPECT_STREQ(shown_tip(), "Open a book");
    int px, py;
    root_pos(popup(0), &px, &py);
    // root_pos gives root coordinates, while absY is relative to the window, hence WIN_Y.
    EXPECT_GE(py, WIN_Y + b->absY + b->items[0].height - 1); // below the item
    move(item_cx(b, 1), y);                                  // moves at once
    ASSERT_TRUE(wait([&] { return !strcmp(shown_tip(), "Bold"); }));
    move(item_cx(b, 3), y); // no tooltip id: none shown
    // Checking hot as well shows that the tooltip went because the pointer reached item 3, not
    // because it left the bar.
    ASSERT_TRUE(wait([&] { return popups() == 0 && b->hot == 3; }));
    move(item_cx(b, 0), y);
    ASSERT_TRUE(wait([&] { return popups() == 1; }));
    move(item_cx(b, 0), b->absY + b->height + 40); // leave the bar
    ASSERT_TRUE(wait([&] { return popups() == 0 && b->hot == -1; }));
}

TEST_F(ToolBarTest, ButtonsToggleAndSendCommandsReleasedOutside)
{
    ToolBar *b = bar();
    int y = cy(b);
    click(item_cx(b, 1), y);
    ASSERT_TRUE(wait([&] { return commands().size() == 1; }));
    EXPECT_EQ(commands()[0].cmdId, ID_BOLD);
    EXPECT_EQ(commands()[0].sourceKind, TOOL_BAR_SOURCE_BUTTON);
    // A check button stays down after the click.
    EXPECT_TRUE(b->items[1].flags & TOOL_ITEM_DOWN);
    click(item_cx(b, 4), y);
    ASSERT_TRUE(wait([&] { return commands().size() == 2; }));
    // Items 3 and 4 are radio buttons: pressing one releases the other, which bar() had put down.
    EXPECT_FALSE(b->items[3].flags & TOOL_ITEM_DOWN);
    EXPECT_TRUE(b->items[4].flags & TOOL_ITEM_DOWN);
    // Pressed on the button, released far outside the bar.
    move(item_cx(b, 0), y);
    button(1, true);
    // The press must be taken on the button before the pointer leaves it; the release outside then
    // still sends the command.
    ASSERT_TRUE(wait([&] { return b->pressState == 1; }));
    move(item_cx(b, 0), b->absY + b->height + 50);
    button(1, false);
    ASSERT_TRUE(wait([&] { return commands().size() == 3; }));
    EXPECT_EQ(commands()[2].cmdId, ID_OPEN);
    const ToolItem &drop = b->items[5];
    // Five pixels from the right edge is the arrow part of a drop-down button, which reports a
    // different source than its main part.
    click(b->absX + drop.x + drop.width - 5, y);
    ASSERT_TRUE(wait([&] { return commands().size() == 4; }));
    EXPECT_EQ(commands()[3].sourceKind, TOOL_BAR_SOURCE_DROP_DOWN);
    tool_bar_set_enabled(b, ID_OPEN, false);
    click(item_cx(b, 0), y);
    // A disabled button has no event to wait for, so the queue is emptied before checking that the
    // count is still 4.
    drain();
    EXPECT_EQ(commands().size(), 4u);
}

TEST_F(ToolBarTest, TooltipShowRefusesAnEmptyText)
{
    EXPECT_EQ(tooltip_show(nullptr, win_, 0, 0, nullptr, 0, ""), nullptr);
    EXPECT_EQ(tooltip_show(nullptr, win_, 0, 0, nullptr, 0, nullptr), nullptr);
    show(100, 50);
    Window *t = tooltip_show(nullptr, win_, 10, 10, nullptr, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP, "tip");
    ASSERT_NE(t, nullptr);
    // The tooltip is as tall as one line of its label's font plus 8 pixels.
    EXPECT_EQ(t->height, widget_font_height(t->firstChild) + 8);
    // An empty text for a tooltip that is already open takes it down and returns null, so the
    // caller replaces its pointer with the result.
    Window *again = tooltip_show(t, win_, 10, 10, nullptr, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP, "");
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(popups(), 0);
}

using GroupBoxTest = GuiTest;

// The title must fit into the frame, push the content down by its own height, and leave a gap in
// the frame line behind it.
TEST_F(GroupBoxTest, TitleRaisesThePaddingAndInterruptsTheFrame)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
    GroupBox *g = group_box_new(box, 0, LAYOUT_FILL, 0, "A rather long title");
    Label *l = label_new(g, 0, 0, 0, "x");
    show(300, 120);
    EXPECT_GE(g->hintWidth, g->titleWidth + 10);
    EXPECT_EQ(l->x, 8);
    EXPECT_EQ(l->y, 7 + g->titleHeight);
    uint32_t frame = theme_rgb(THEME_FRAME_BOX);
    // Waiting for a pixel on the left side makes sure the box is painted before the single checks
    // below read the screen.
    ASSERT_TRUE(wait([&] { return screen_pixel(g->absX, g->absY + g->height / 2) == frame; }));
    // The top line runs through the middle of the title, not along the top of the box. At x = 2
    // the line is still drawn; at x = 5 the gap for the title has begun.
    int line_y = g->absY + g->titleHeight / 2;
    EXPECT_EQ(screen_pixel(g->absX + 2, line_y), frame);
    EXPECT_NE(screen_pixel(g->absX + 5, line_y), frame); // cleared behind the title
}

} // namespace
