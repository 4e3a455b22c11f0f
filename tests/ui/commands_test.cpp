// The main menu table and its shortcut-capable commands, accelerator
// registration, pointer slots and the toolbar pictures.
#include <gtest/gtest.h>

#include "reader/core/reader_state.h"
#include "reader/core/shortcut_keys.h"
#include "tests/core/reader_state_fixture.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/page_toolbar.h"
#include "reader/ui/page_view.h"
#include "toolkit/backend/accel.h"

namespace {

// The menu and input tests run on a ReaderState of their own.
class MainMenu : public ReaderStateTest { };
class PageViewInput : public ReaderStateTest { };

TEST_F(MainMenu, ShortcutTableHoldsEveryMenuCommand)
{
    ASSERT_TRUE(buildShortcutTable(MAIN_MENU_TABLE));
    const int32_t expected[] = {1000, 1001, 1002, 1003, 1005, 1100, 1101, 1110, 1111, 1112,
                                1113, 1102, 1103, 1104, 1105, 1106, 1109, 1107, 1108, 1201,
                                1202, 1203, 1204, 1205, 1206, 1207, 1208, 1300, 1301};
    const int n = static_cast<int>(std::size(expected));
    ASSERT_EQ(readerState->shortcutKeyCount, n + 1);
    for (int i = 0; i < n; i++)
        EXPECT_EQ(readerState->shortcutKeys[i].command, expected[i]) << i;
}

// The keys other readers turn pages and go full screen with, each on a
// command of its own.
TEST_F(MainMenu, ReaderKeysByDefault)
{
    ASSERT_TRUE(buildShortcutTable(MAIN_MENU_TABLE));
    applyDefaultShortcuts();
    const struct {
        uint32_t key;
        int32_t command;
    } cases[] = {
        {0x20, CMD_NEXT_PAGE_SECOND},  {0xFF08, CMD_PREV_PAGE_SECOND},  {0xFF56, CMD_NEXT_PAGE_THIRD},
        {0xFF55, CMD_PREV_PAGE_THIRD}, {0xFF51, CMD_NEXT_PAGE},         {0xFF53, CMD_PREV_PAGE},
        {0xFFC8, CMD_FULL_SCREEN},     {0xFF1B, CMD_LEAVE_FULL_SCREEN}, {0x2002B, CMD_ZOOM_IN},
        {0x2002D, CMD_ZOOM_OUT},       {0x20030, CMD_ZOOM_RESET},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortcutKeyOf(c.command), c.key) << c.command;
}

TEST_F(MainMenu, AcceleratorsFromTheTableWithLettersInUpperCase)
{
    ASSERT_TRUE(buildShortcutTable(MAIN_MENU_TABLE));
    applyDefaultShortcuts();
    setShortcutKey(1100, 0);       // no key: not registered
    setShortcutKey(1102, 0x20061); // Ctrl+a
    MainWindow win {};
    win.accelTable = accel_new();
    accel_add(win.accelTable, 99, 0x41, nullptr); // emptied first
    registerAccelerators(&win);
    EXPECT_EQ(accel_find(win.accelTable, 0x41), nullptr);
    EXPECT_EQ(accel_find(win.accelTable, 0xFF51), nullptr);
    const AccelEntry *a = accel_find(win.accelTable, 0x20041);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->cmdId, 1102);
    const AccelEntry *right = accel_find(win.accelTable, 0xFF53);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->cmdId, 1101);
    // The fixed keys of finding and copying come after the table's.
    const struct {
        uint32_t key;
        int command;
    } fixed[] = {{0x2F, 1109},
                 {0xFFC0, 13000},
                 {0x1FFC0, 13001},
                 {0x20043, 13002},
                 {0x20046, 1109},
                 // The other zoom keys: Ctrl+Shift++, Ctrl+=, the keypad with and without Ctrl.
                 {0x3002B, 1206},
                 {0x2003D, 1206},
                 {0x2FFAB, 1206},
                 {0xFFAB, 1206},
                 {0x2FFAD, 1207},
                 {0xFFAD, 1207}};
    for (const auto &f : fixed) {
        const AccelEntry *e = accel_find(win.accelTable, f.key);
        ASSERT_NE(e, nullptr) << std::hex << f.key;
        EXPECT_EQ(e->cmdId, f.command) << std::hex << f.key;
    }
    // The defaults less one, then the four fixed keys not in the table and
    // the six other zoom keys.
    EXPECT_EQ(win.accelTable->entries.size(), static_cast<size_t>(DEFAULT_SHORTCUT_COUNT - 1 + 4 + 6));
    accel_free(win.accelTable);
}

TEST_F(PageViewInput, SlotsOfButtonsAndScrolls)
{
    EXPECT_EQ(pointerSlot(1), 0);
    EXPECT_EQ(pointerSlot(2), 1);
    EXPECT_EQ(pointerSlot(3), -1);
    const struct {
        int h, v, slot;
    } scrolls[] = {{0, -1, 2}, {5, -3, 2}, {0, 2, 3}, {-1, 0, 4}, {1, 0, 5}, {0, 0, -1}};
    for (const auto &s : scrolls)
        EXPECT_EQ(scrollSlot(s.h, s.v), s.slot) << s.h << "," << s.v;
}

TEST_F(PageViewInput, ActionsDoNothingWithoutADocument)
{
    readerState->buttonActions[0] = 1;
    runButtonAction(0); // no window, no document: no effect, no crash
    runButtonAction(-1);
    runButtonAction(6);
    movePage(MOVE_NEXT);
    EXPECT_EQ(readerState->currentPage, nullptr);
}

bool bit(const unsigned char *p, int x, int y) { return p[y * 2 + x / 8] & (1u << (x % 8)); }

// The column range of the set pixels in a row, leaving out two columns from
// skip (the bar) when skip >= 0.
void rowSpan(const unsigned char *p, int y, int skip, int *first, int *last)
{
    *first = -1;
    *last = -1;
    for (int x = 0; x < TOOLBAR_PICTURE_SIZE; x++)
        if (bit(p, x, y) && (skip < 0 || x < skip || x > skip + 1)) {
            if (*first < 0)
                *first = x;
            *last = x;
        }
}

// Left means forward: the next and last-page pictures point left, the others
// right; the end pictures have their bar on the side they point to.
TEST(PageToolbar, PicturesPointTheirWay)
{
    const int mid = TOOLBAR_PICTURE_SIZE / 2;
    const struct {
        bool left;
        int bar; // first bar column, -1 for an arrow
    } pictures[4] = {{true, 2}, {true, -1}, {false, -1}, {false, 11}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        const unsigned char *p = toolbarPicture(i);
        ASSERT_NE(p, nullptr);
        for (int y = 0; y < TOOLBAR_PICTURE_SIZE; y++)
            EXPECT_EQ(p[y * 2 + 1] & 0x80, 0) << "row " << y << " sets a pixel beyond the picture";
        const int bar = pictures[i].bar;
        int f1, l1, fm, lm;
        rowSpan(p, 1, bar, &f1, &l1);
        rowSpan(p, mid, bar, &fm, &lm);
        // The point is the middle row reaching furthest in its direction.
        if (pictures[i].left)
            EXPECT_LT(fm, f1);
        else
            EXPECT_GT(lm, l1);
        if (bar >= 0) {
            for (int y = 1; y < TOOLBAR_PICTURE_SIZE - 1; y++)
                EXPECT_TRUE(bit(p, bar, y) && bit(p, bar + 1, y)) << "bar row " << y;
            // The bar is on the side the triangle points to.
            EXPECT_EQ(pictures[i].left, bar < fm);
        }
    }
    EXPECT_EQ(toolbarPicture(4), nullptr);
}

// A page smaller than the view is centred; one larger keeps its right and
// top edges, where a vertical page begins.
TEST(PageView, PagePlacedInTheView)
{
    const struct {
        int vw, vh, pw, ph, x, y;
    } cases[] = {
        {400, 300, 400, 300, 0, 0},      {500, 300, 400, 300, 50, 0}, {400, 401, 400, 300, 0, 50},
        {300, 300, 400, 300, -100, 0},   {400, 200, 400, 300, 0, 0},  {0, 0, 400, 300, -400, 0},
        {30000, 50, 400, 300, 14800, 0},
    };
    for (const auto &c : cases) {
        int x = 1, y = 1;
        pageOffsetInView(c.vw, c.vh, c.pw, c.ph, &x, &y);
        EXPECT_EQ(x, c.x) << c.vw << "x" << c.vh;
        EXPECT_EQ(y, c.y) << c.vw << "x" << c.vh;
    }
}

} // namespace
