// Layout of nested boxes and grids: margins, spacing, padding, expansion,
// minimum and initial sizes, hidden children; notification routing.
#include <climits>

#include "tests/widgets/gui_fixture.h"
#include "toolkit/widgets/container.h"

namespace {

// Places plain widgets in boxes and grids and compares the results with sums worked out by hand.
// leaf() makes a child whose wanted size is set through its fixed hints before widget_setup(), cut
// to 16 bits. Tests then recalculate hints or resize the window, which lays the children out, and
// read back their geometry. Further tests cover notification routing, destruction during
// destruction, and extreme sizes passed straight to the placing function.
Widget *leaf(Widget *parent, int w, int h, uint32_t flags = 0, uint32_t margins = 0)
{
    Widget *c = widget_new(parent, sizeof(Widget));
    c->fixedHintWidth = static_cast<uint16_t>(w);
    c->fixedHintHeight = static_cast<uint16_t>(h);
    widget_setup(c, 0, flags, margins);
    return c;
}

// Position is relative to the parent, not to the window.
struct Geo {
    int x, y, w, h;
};

Geo geo(const Widget *w) { return {w->x, w->y, w->width, w->height}; }

void expect_geo(const Widget *w, Geo g, const char *what)
{
    EXPECT_EQ(w->x, g.x) << what;
    EXPECT_EQ(w->y, g.y) << what;
    EXPECT_EQ(w->width, g.w) << what;
    EXPECT_EQ(w->height, g.h) << what;
}

using LayoutTest = GuiTest;

// A window width and the widths expected for the two expanding children.
struct ShareCase {
    int width;
    int first, last;
};

class ExpanderShares : public GuiTest, public testing::WithParamInterface<ShareCase> { };

TEST_P(ExpanderShares, FreeSpaceGoesToExpandersLastGetsRemainder)
{
    Container *box = hbox_new(win_, 4, LAYOUT_FILL, 0);
    Widget *plain = leaf(box, 50, 10);
    Widget *e1 = leaf(box, 20, 10, LAYOUT_EXPAND_W | LAYOUT_FILL_W);
    Widget *e2 = leaf(box, 20, 10, LAYOUT_EXPAND_W | LAYOUT_FILL_W);
    // At 200 the children want 50 + 20 + 20 and two gaps take 8, leaving 102, or 51 more for each
    // expander: 71 and 71. At 201 there are 103 left, and the odd pixel goes to the last one: 71
    // and 72.
    window_resize(win_, GetParam().width, 30);
    expect_geo(plain, {0, 0, 50, 10}, "plain");
    expect_geo(e1, {54, 0, GetParam().first, 10}, "first expander");
    expect_geo(e2, {54 + GetParam().first + 4, 0, GetParam().last, 10}, "last expander");
}

INSTANTIATE_TEST_SUITE_P(Widths, ExpanderShares, testing::Values(ShareCase {200, 71, 71}, ShareCase {201, 71, 72}));

TEST_F(LayoutTest, NestedBoxesWithMarginsPaddingAndAlignment)
{
    Container *v = vbox_new(win_, 3, LAYOUT_FILL, 0);
    // The order is left, top, right, bottom, for margins too: the first child starts at x = 5 + 1
    // and y = 6 + 2.
    container_set_padding_packed(v, margins_pack(5, 6, 7, 8));
    Widget *top = leaf(v, 40, 10, LAYOUT_FILL_W, margins_pack(1, 2, 3, 4));
    Container *row = hbox_new(v, 2, LAYOUT_FILL, 0);
    Widget *a = leaf(row, 10, 10, LAYOUT_CENTER_V);
    Widget *b = leaf(row, 10, 30);
    Widget *right = leaf(v, 10, 10, LAYOUT_ALIGN_RIGHT);
    app_recalc_hints();
    // hint: width = pad 12 + max(40+4, 22, 10); height = pad 14 + 16 + 30 + 10 + 2 spacings
    EXPECT_EQ(v->hintWidth, 12 + 44);
    EXPECT_EQ(v->hintHeight, 14 + 16 + 30 + 10 + 6);
    window_resize(win_, 100, 120);
    expect_geo(v, {0, 0, 100, 120}, "vbox fills the window");
    expect_geo(top, {6, 8, 100 - 12 - 4, 10}, "top fills the width inside margins");
    // row: y = 6 + 16 + 3; the vbox's fill makes it an expander taking the free height
    EXPECT_EQ(row->y, 6 + 16 + 3);
    EXPECT_EQ(row->x, 5);
    EXPECT_EQ(row->width, 100 - 12);
    // 120 less padding 14, the top child 16, the right-aligned child 10 and two gaps 6 leaves 74
    // for the row. The centred child then sits at y = (74 - 10) / 2 = 32.
    int free_h = 120 - 14 - 16 - 10 - 6;
    EXPECT_EQ(row->height, free_h);
    expect_geo(a, {0, (free_h - 10) / 2, 10, 10}, "centred vertically");
    expect_geo(b, {12, 0, 10, 30}, "second in row");
    expect_geo(right, {100 - 7 - 10, 120 - 8 - 10, 10, 10}, "aligned right");
    EXPECT_EQ(a->absX, 5);
    EXPECT_EQ(a->absY, row->y + a->y);
}

TEST_F(LayoutTest, HiddenChildTakesNoRoomButIsPlaced)
{
    Container *box = hbox_new(win_, 4, LAYOUT_FILL, 0);
    Widget *a = leaf(box, 30, 10);
    Widget *hidden = leaf(box, 30, 10);
    Widget *c = leaf(box, 30, 10);
    // The hidden child gets x = 30 + 4, and the next visible child gets the same place. The hint
    // counts two children and one gap: 30 + 4 + 30 = 64.
    widget_show(hidden, 0);
    window_resize(win_, 200, 20);
    EXPECT_EQ(a->x, 0);
    EXPECT_EQ(hidden->x, 34);
    EXPECT_TRUE(hidden->internalFlags & WIDGET_INT_PLACED);
    EXPECT_EQ(c->x, 34);
    app_recalc_hints();
    EXPECT_EQ(box->hintWidth, 64);
}

TEST_F(LayoutTest, MinimumHintRaisesAndInitialSizeOnlyUntilPlaced)
{
    Container *box = vbox_new(win_, 0, LAYOUT_FILL, 0);
    Widget *m = widget_new(box, sizeof(Widget));
    m->hintWidth = 10;
    m->hintHeight = 5;
    m->minHintWidth = 25;
    m->minHintHeight = 3;
    Widget *init = widget_new(box, sizeof(Widget));
    init->hintWidth = 8;
    init->hintHeight = 8;
    init->initialWidth = 60;
    init->initialHeight = 40;
    app_recalc_hints();
    // The minimum raises the width from 10 to 25, but a minimum height of 3 leaves the larger hint
    // of 5 alone.
    EXPECT_EQ(widget_layout_hint(m, 0), 25);
    EXPECT_EQ(widget_layout_hint(m, 1), 5);
    EXPECT_EQ(widget_layout_hint(init, 0), 60);
    // The box passes on the initial size separately: its own hint stays at the larger ordinary
    // one, 25 against 8.
    EXPECT_EQ(box->initialWidth, 60);
    EXPECT_EQ(box->hintWidth, 25);
    window_resize(win_, 200, 100);
    EXPECT_EQ(init->width, 60);
    EXPECT_EQ(widget_layout_hint(init, 0), 8);
    // The first layout used up the initial width, so another one, set off by a width one pixel
    // larger, falls back to the hint of 8.
    window_resize(win_, 201, 100);
    EXPECT_EQ(init->width, 8);
}

TEST_F(LayoutTest, GridColumnsRowsExpansionAndCellFill)
{
    Container *g = grid_new(win_, 1, 5, 4, LAYOUT_FILL, 0);
    EXPECT_EQ(g->columns, 2); // at least two columns
    Widget *a = leaf(g, 20, 10);
    Widget *b = leaf(g, 30, 12, LAYOUT_EXPAND_W | LAYOUT_FILL_W);
    Widget *c = leaf(g, 40, 8, LAYOUT_GRID_FILL_H, margins_pack(2, 0, 0, 0));
    Widget *d = leaf(g, 10, 20, LAYOUT_ALIGN_RIGHT | LAYOUT_EXPAND_H | LAYOUT_FILL_H);
    app_recalc_hints();
    // Children fill the grid row by row. Column 0 needs max(20, 2 + 40) = 42 and column 1 max(30,
    // 10) = 30; the rows need max(10, 12) = 12 and max(8, 20) = 20.
    EXPECT_EQ(g->hintWidth, 42 + 5 + 30);
    EXPECT_EQ(g->hintHeight, 12 + 4 + 20);
    window_resize(win_, 150, 100);
    // column 0 is 42 wide; column 1 expands to 150 - 42 - 5 = 103
    expect_geo(a, {0, 0, 20, 10}, "a");
    expect_geo(b, {47, 0, 103, 12}, "b fills its expanding column");
    // row 1 expands: 100 - 12 - 4 = 84
    expect_geo(c, {2, 16, 40, 84}, "c fills the row height");
    expect_geo(d, {47 + 103 - 10, 16, 10, 84}, "d right-aligned, fills the expanding row");
}

TEST_F(LayoutTest, NotificationsRouteByModeAndReceiver)
{
    Container *outer = vbox_new(win_, 0, 0, 0);
    Container *inner = vbox_new(outer, 0, 0, 0);
    Widget *bar = leaf(inner, 5, 5);
    EXPECT_EQ(widget_notify_receiver(bar, nullptr), win_);
    bar->notifyMode = NOTIFY_MODE_PARENT;
    EXPECT_EQ(widget_notify_receiver(bar, nullptr), inner);
    bar->notifyMode = NOTIFY_MODE_GRANDPARENT;
    EXPECT_EQ(widget_notify_receiver(bar, nullptr), outer);
    // In this mode the search passes the unmarked inner box and stops at the outer one, which is
    // marked as a receiver. The skip value makes it go on to the window.
    bar->notifyMode = NOTIFY_MODE_PASS_ON;
    outer->notifyReceiver = 1;
    EXPECT_EQ(widget_notify_receiver(bar, nullptr), outer);
    EXPECT_EQ(widget_notify_receiver(bar, WIDGET_NOTIFY_SKIP_RECEIVER), win_);
    widget_notify(bar, nullptr, 7, 11, 12);
    settle();
    (void)geo;
}

TEST_F(LayoutTest, DestroyFromInsideDestroyFreesOnce)
{
    Container *box = vbox_new(win_, 0, 0, 0);
    Widget *a = leaf(box, 5, 5);
    Widget *b = leaf(box, 5, 5);
    a->userPtr = b;
    // Destroying the box destroys this child, whose handler destroys its sibling while the box is
    // still being taken down. The sibling travels in userPtr because a lambda without captures is
    // used as the handler.
    a->onDestroy = [](Widget *w) { widget_destroy(static_cast<Widget *>(w->userPtr)); };
    widget_destroy(box);
    EXPECT_EQ(win_->firstChild, nullptr);
}

// Box sizes, spacings and paddings at the ends of the int range: every sum
// stays defined (the sanitizer build checks it) and children come out in
// order with sizes of at least one pixel.
struct ExtremeBox {
    int kind;
    int width, height, spacing, pad;
};

class ExtremeBoxes : public GuiTest, public testing::WithParamInterface<ExtremeBox> { };

TEST_P(ExtremeBoxes, PlaceChildrenWithoutOverflow)
{
    const ExtremeBox &b = GetParam();
    Container *box = hbox_new(win_, 0, 0, 0);
    Widget *children[] = {leaf(box, 0xffff, 0xffff), leaf(box, 1, 1, LAYOUT_EXPAND_W | LAYOUT_FILL | LAYOUT_CENTER_V),
                          leaf(box, 0xffff, 1, LAYOUT_EXPAND_H | LAYOUT_FILL_H | LAYOUT_ALIGN_RIGHT),
                          leaf(box, 1, 0xffff, LAYOUT_FILL | LAYOUT_ALIGN_BOTTOM)};
    for (Widget *c : children)
        c->marginLeft = c->marginTop = c->marginRight = c->marginBottom = 0xffff;
    app_recalc_hints();
    // The size is written directly, so the extreme values reach the placing function without a
    // window of that size. The kind in the parameters, not the hbox created above, picks the
    // direction.
    box->width = b.width;
    box->height = b.height;
    LayoutParams lp {b.kind, 2, b.spacing, b.spacing, {b.pad, b.pad, b.pad, b.pad}};
    // Placing is called here by hand, so the flag that marks a layout pass is set and cleared
    // around it.
    g_app->flags |= APP_LAYOUT_PASS;
    layout_place_children(box, &lp);
    g_app->flags &= ~APP_LAYOUT_PASS;
    const int main = b.kind == CONTAINER_HBOX ? 0 : 1;
    int before = INT_MIN;
    for (Widget *c : children) {
        EXPECT_GE(c->width, 1);
        EXPECT_GE(c->height, 1);
        // A negative spacing or padding may move a later child back, so the order is checked only
        // without them.
        if (b.spacing >= 0 && b.pad >= 0) {
            const int at = main ? c->y : c->x;
            EXPECT_GE(at, before) << "children in order";
            before = at;
        }
    }
}

// The first four cases check order and size. The last two have a negative spacing, so only the
// minimum size of one pixel is checked.
INSTANTIATE_TEST_SUITE_P(Ends, ExtremeBoxes,
                         testing::Values(ExtremeBox {CONTAINER_HBOX, INT_MAX, INT_MAX, 0, 0},
                                         ExtremeBox {CONTAINER_VBOX, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                                         ExtremeBox {CONTAINER_HBOX, INT_MAX, 1, INT_MAX, 0},
                                         ExtremeBox {CONTAINER_VBOX, 1, INT_MAX, 0, INT_MAX},
                                         ExtremeBox {CONTAINER_HBOX, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
                                         ExtremeBox {CONTAINER_VBOX, INT_MAX, INT_MIN, INT_MIN, INT_MAX}));

} // namespace
