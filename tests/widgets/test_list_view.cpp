// List view and column header: keys, clicks, multiple selection, check
// boxes, column resizing and sorting, the wheel, and the packed columns.
#include <string>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Drives a list view with synthetic X input and compares its state, the notifications it sends and
// pixels on the screen. The fixture builds a list whose items carry their insertion index as
// param, shows and focuses it, then empties the record of notifications so that a test counts only
// what its own input caused. Input takes effect some time after it is sent, so tests wait for a
// condition before reading results and drain pending events before asserting that nothing
// happened. The last test needs no window and checks the string form that holds an item's columns.
class ListViewTest : public GuiTest {
protected:
    ListView *list(uint32_t style, int items, int height = 150)
    {
        Container *box = vbox_new(win_, 0, LAYOUT_FILL, margins_all(10));
        ListView *v = list_view_new(box, 9, LAYOUT_FILL, 0, style, SCROLL_AREA_FRAME);
        if (style & LIST_VIEW_COLUMNS) {
            list_view_add_column(v, "Name", 80, 0, 0);
            list_view_add_column(v, "Size", 60, 0, 1);
        }
        for (int i = 0; i < items; i++) {
            // Item 3 becomes "item 3", a tab and "30". The column style takes the whole string,
            // the plain style only the part before the tab.
            std::string t = "item " + std::to_string(i) + "\t" + std::to_string(i * 10);
            if (style & LIST_VIEW_COLUMNS)
                list_view_add_item_columns(v, t.c_str(), -1, 0, i);
            else
                list_view_add_item(v, t.substr(0, t.find('\t')).c_str(), -1, 0, i);
        }
        show(220, height);
        // Keys go to the rows widget inside the view, so that is what must hold the focus.
        widget_set_focus(v->rows);
        settle();
        got_.clear();
        return v;
    }
    // Window y of the middle of a row.
    int row_y(const ListView *v, int index) const
    {
        // list_view_row_y counts from the top of the rows widget and shifts with scrolling, so a
        // value taken before a scroll is stale after it.
        return v->rows->absY + list_view_row_y(v, index) + v->rowHeight / 2;
    }
    int focus_index(const ListView *v) const { return v->list.focus; }
    // param1 carries a pointer to the item, so this may be called only while the item is still in
    // the list.
    static int64_t item_param(const Received &r) { return reinterpret_cast<ListItem *>(r.param1)->param; }
    // Indexes come out in ascending order, whatever order the rows were selected in, so results
    // compare directly with a literal vector.
    std::vector<int> selected(const ListView *v) const
    {
        std::vector<int> out;
        for (int i = 0; i < v->list.count(); i++)
            if (v->list.at(i)->flags & LIST_ITEM_SELECTED)
                out.push_back(i);
        return out;
    }
};

TEST_F(ListViewTest, KeysMoveTheFocusAndKeepItVisible)
{
    ListView *v = list(0, 50);
    x_->tap(XK_Down);
    x_->tap(XK_Down);
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_FOCUS).size() == 2; }));
    // Nothing has the focus at first: the first Down lands on row 0, the second on row 1.
    EXPECT_EQ(focus_index(v), 1);
    x_->tap(XK_End);
    ASSERT_TRUE(wait([&] { return focus_index(v) == 49; }));
    ScrollBar *b = v->area->vbar;
    // The furthest a scroll bar can go is its range less one page, which puts the last row at the
    // bottom.
    EXPECT_EQ(b->pos, b->max - b->page);
    x_->tap(XK_Page_Up);
    ASSERT_TRUE(wait([&] { return focus_index(v) < 49; }));
    int top = list_view_row_y(v, focus_index(v)); // the first fully visible row
    EXPECT_GE(top, 0);
    EXPECT_LT(top, v->rowHeight);
    x_->tap(XK_Home);
    ASSERT_TRUE(wait([&] { return focus_index(v) == 0 && b->pos == 0; }));
    x_->tap(XK_Up); // already first: no change, no notification
    drain();
    // Five changes: Down twice, End, Page Up and Home. The final Up adds none.
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_FOCUS).size(), 5u);
    // Without the multiple selection style the selection follows the focus, so no earlier row
    // stays selected.
    EXPECT_EQ(selected(v), std::vector<int> {0});
}

TEST_F(ListViewTest, AnEmptyListIgnoresKeysAndClicks)
{
    // The multiple selection style is used so that Ctrl+A, too, has to cope with having no items.
    ListView *v = list(LIST_VIEW_MULTI, 0);
    for (KeySym k : {XK_Down, XK_Up, XK_End, XK_Home, XK_Page_Down})
        x_->tap(k);
    x_->tap(XK_a, {XK_Control_L});
    click(cx(v), cy(v));
    drain();
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(list_view_get_focus(v), nullptr);
}

TEST_F(ListViewTest, ClicksReportFocusSecondClickDoubleClickAndRightPress)
{
    ListView *v = list(0, 5);
    int x = v->rows->absX + 20;
    click(x, row_y(v, 2));
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_FOCUS).size() == 1; }));
    EXPECT_EQ(item_param(notes(LIST_VIEW_NOTIFY_FOCUS)[0]), 2);
    // The same row again at once, within the double-click time, makes this a double click.
    click(x, row_y(v, 2));
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_DOUBLE_CLICK).size() == 1; }));
    EXPECT_EQ(item_param(notes(LIST_VIEW_NOTIFY_DOUBLE_CLICK)[0]), 2);
    drain();
    got_.clear();
    move(x, row_y(v, 3));
    button(3, true);
    button(3, false);
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_RIGHT_PRESS).size() == 1; }));
    EXPECT_EQ(item_param(notes(LIST_VIEW_NOTIFY_RIGHT_PRESS)[0]), 3);
    // The upper 16 bits of param2 hold the pointer's x relative to the whole view, not to the rows
    // widget that was pressed.
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_RIGHT_PRESS)[0].param2 >> 16, x - v->absX);
    // The focus row is filled in the selection colour.
    ASSERT_TRUE(wait([&] { return screen_pixel(x + 60, row_y(v, 3)) == theme_rgb(THEME_FACE_SELECT); }));
}

TEST_F(ListViewTest, ASlowSecondClickReportsTheSameItemAgain)
{
    ListView *v = list(0, 5);
    int x = v->rows->absX + 20;
    // Waiting for the focus first makes sure that the second click falls on an item that already
    // has it, which is what sets this notification apart from a focus change.
    ASSERT_TRUE(script({
        {nullptr, [&] { click(x, row_y(v, 1)); }},
        {[&] { return focus_index(v) == 1; }, nullptr},
        {after(400), [&] { click(x, row_y(v, 1)); }}, // past the double-click time
        {[&] { return !notes(LIST_VIEW_NOTIFY_CLICKED_AGAIN).empty(); }, nullptr},
    }));
    EXPECT_EQ(item_param(notes(LIST_VIEW_NOTIFY_CLICKED_AGAIN)[0]), 1);
    EXPECT_TRUE(notes(LIST_VIEW_NOTIFY_DOUBLE_CLICK).empty());
}

TEST_F(ListViewTest, ShiftClickSelectsARangeInEitherDirection)
{
    ListView *v = list(LIST_VIEW_MULTI, 10, 300);
    int x = v->rows->absX + 20;
    // The plain click sets the anchor at row 5, and both Shift clicks below measure their range
    // from it.
    click(x, row_y(v, 5));
    ASSERT_TRUE(wait([&] { return focus_index(v) == 5; }));
    x_->key(XK_Shift_L, true);
    click(x, row_y(v, 2));
    x_->key(XK_Shift_L, false);
    ASSERT_TRUE(wait([&] { return selected(v) == std::vector<int> {2, 3, 4, 5}; }));
    x_->key(XK_Shift_L, true);
    click(x, row_y(v, 7));
    x_->key(XK_Shift_L, false);
    // The new range replaces the old one: rows 2 to 4 are dropped, and the anchor is still 5.
    ASSERT_TRUE(wait([&] { return selected(v) == std::vector<int> {5, 6, 7}; }));
    x_->key(XK_Control_L, true);
    click(x, row_y(v, 0));
    x_->key(XK_Control_L, false);
    // Ctrl adds the single row 0 and leaves the range alone.
    ASSERT_TRUE(wait([&] { return selected(v) == std::vector<int> {0, 5, 6, 7}; }));
    x_->tap(XK_a, {XK_Control_L});
    ASSERT_TRUE(wait([&] { return selected(v).size() == 10; }));
}

TEST_F(ListViewTest, CheckBoxTogglesOnlyInsideTheBox)
{
    ListView *v = list(LIST_VIEW_CHECK_BOXES, 4);
    // Nine pixels in is within the box, while the click at 60 below falls on the text and only
    // moves the focus.
    int box_x = v->rows->absX + 9;
    click(v->rows->absX + 60, row_y(v, 1));
    ASSERT_TRUE(wait([&] { return focus_index(v) == 1; }));
    EXPECT_TRUE(notes(LIST_VIEW_NOTIFY_CHECK).empty());
    click(box_x, row_y(v, 2));
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_CHECK).size() == 1; }));
    // param2 is the new state, 1 for checked.
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_CHECK)[0].param2, 1);
    EXPECT_TRUE(v->list.at(2)->flags & LIST_ITEM_CHECKED);
    int row_top = v->rows->absY + list_view_row_y(v, 3);
    click(box_x, row_top); // in the row, above the box
    ASSERT_TRUE(wait([&] { return focus_index(v) == 3; }));
    drain();
    EXPECT_FALSE(v->list.at(3)->flags & LIST_ITEM_CHECKED);
}

TEST_F(ListViewTest, HeaderResizesColumnsToSixPixelsAtLeastAndSorts)
{
    ListView *v = list(LIST_VIEW_COLUMNS | LIST_VIEW_SHOW_HEADER | LIST_VIEW_SORTABLE, 3);
    ColumnHeader *h = v->header;
    int y = cy(h);
    // "Name" is 80 wide and starts at the header's left edge, so 79 is its last pixel.
    move(h->absX + 79, y); // the right edge of "Name"
    button(1, true);
    move(h->absX + 100, y);
    // The width follows the pointer's position, not the distance dragged: from 79 to 100 is 21
    // pixels, yet the column becomes 100 wide, not 101.
    ASSERT_TRUE(wait([&] { return h->columns[0].width == 100; }));
    move(h->absX - 30, y);
    ASSERT_TRUE(wait([&] { return h->columns[0].width == 6; }));
    button(1, false);
    ASSERT_TRUE(wait([&] { return !widget_get_grab(); }));
    // The header ends up 6 pixels wider than the 74 passed here. Back at 80, the column leaves x
    // 100 inside "Size", which the clicks below rely on.
    list_view_set_column_width(v, 0, 74, true);
    EXPECT_EQ(h->columns[0].width, 80);
    got_.clear();
    click(h->absX + 100, y); // "Size"
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_SORT).size() == 1; }));
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_SORT)[0].param1, 1);
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_SORT)[0].param2, 0);
    click(h->absX + 100, y);
    ASSERT_TRUE(wait([&] { return notes(LIST_VIEW_NOTIFY_SORT).size() == 2; }));
    // A second click on the same column flips the direction from 0 to 1.
    EXPECT_EQ(notes(LIST_VIEW_NOTIFY_SORT)[1].param2, 1);
    list_view_sort_items(v, [](const ListItem *a, const ListItem *b) { return a->param > b->param; });
    // The comparison puts the largest param first, so item 2 leads and its second column is 2 *
    // 10.
    EXPECT_EQ(list_item_column(v->list.at(0), 1), "20");
}

TEST_F(ListViewTest, WheelScrollsThreeRows)
{
    ListView *v = list(0, 100);
    move(cx(v), cy(v));
    button(5, true);
    button(5, false);
    ASSERT_TRUE(wait([&] { return scroll_area_get_v_pos(v->area) == 3 * v->rowHeight; }));
    // With the view scrolled by exactly three rows, the topmost visible pixel belongs to row 3.
    EXPECT_EQ(list_view_row_at(v, 0), 3);
}

TEST(ListColumns, PackedFormKeepsLongAndEmptyColumnsAndRefusesDamage)
{
    std::string long_col(600, 'x');
    std::string p = list_columns_pack("a\t\t" + long_col + "\tend");
    EXPECT_EQ(list_columns_count(p), 4);
    EXPECT_EQ(list_columns_get(p, 0), "a");
    EXPECT_EQ(list_columns_get(p, 1), "");
    EXPECT_EQ(list_columns_get(p, 2), long_col);
    EXPECT_EQ(list_columns_get(p, 3), "end");
    EXPECT_EQ(list_columns_get(p, 4), "");
    // Each column is preceded by its length: byte 0 is 1, byte 1 is "a", byte 2 is the 0 of the
    // empty column, so byte 3 begins the length of the long one.
    EXPECT_EQ(static_cast<unsigned char>(p[3]), 254); // 600 = 254 + 254 + 92
    // Setting column 5 of a string with four columns also creates column 4, left empty, which
    // gives six.
    std::string q = list_columns_set(p, 5, "six");
    EXPECT_EQ(list_columns_count(q), 6);
    EXPECT_EQ(list_columns_get(q, 5), "six");
    EXPECT_EQ(list_columns_get(q, 2), long_col);
    // Ten bytes hold the first two columns, the three length bytes and four of the 600 letters.
    // The incomplete column is neither returned nor counted.
    std::string cut = p.substr(0, 10); // a length that runs past the end
    EXPECT_EQ(list_columns_get(cut, 2), "");
    EXPECT_EQ(list_columns_count(cut), 2);
    EXPECT_EQ(list_columns_count(std::string(1, '\xff')), 0);
}

} // namespace
