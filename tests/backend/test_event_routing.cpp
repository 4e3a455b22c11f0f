// Double-click detection by time, distance, button and window.
#include <gtest/gtest.h>

#include "toolkit/backend/event_routing.h"
#include "toolkit/backend/widget.h"

namespace {

// Checks press_is_double_click by feeding it a first press and then a second whose time, place,
// button or window comes from a table row. The PressMemory passed to both calls is the only state
// that links them, so each case starts from an empty one.
struct SecondPress {
    const char *what;
    bool otherWindow;
    int xbutton;
    uint32_t dt;
    int dx, dy;
    bool dbl;
};

// Both limits are inclusive: a press exactly at the interval or the distance still counts, one
// unit more does not.
const SecondPress SECOND_PRESSES[] = {
    {"same place at once", false, 1, 0, 0, 0, true},
    {"at the interval", false, 1, DOUBLE_CLICK_INTERVAL_MS, 0, 0, true},
    {"past the interval", false, 1, DOUBLE_CLICK_INTERVAL_MS + 1, 0, 0, false},
    {"at the distance", false, 1, 10, DOUBLE_CLICK_DISTANCE, -DOUBLE_CLICK_DISTANCE, true},
    {"past the distance across", false, 1, 10, DOUBLE_CLICK_DISTANCE + 1, 0, false},
    {"past the distance down", false, 1, 10, 0, -DOUBLE_CLICK_DISTANCE - 1, false},
    {"other button", false, 3, 10, 0, 0, false},
    {"other window", true, 1, 10, 0, 0, false},
};

class DoubleClick : public testing::TestWithParam<SecondPress> { };

TEST_P(DoubleClick, SecondPressAgainstTheFirst)
{
    const SecondPress &c = GetParam();
    Window a {}, b {};
    PressMemory memory {};
    // Near the wrap of the server's 32-bit clock.
    uint32_t t0 = UINT32_MAX - 5;
    EXPECT_FALSE(press_is_double_click(&memory, &a, {true, 1, 40, 50, 0, t0}));
    // A dt of 10 carries the time over the wrap, from UINT32_MAX - 5 to 4, so only unsigned
    // subtraction yields the true gap of 10.
    ButtonInput second {true, c.xbutton, 40 + c.dx, 50 + c.dy, 0, t0 + c.dt};
    EXPECT_EQ(press_is_double_click(&memory, c.otherWindow ? &b : &a, second), c.dbl) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleClick, testing::ValuesIn(SECOND_PRESSES));

TEST(DoubleClickMemory, ThirdPressStartsAnew)
{
    Window a {};
    PressMemory memory {};
    ButtonInput press {true, 1, 5, 5, 0, 1000};
    EXPECT_FALSE(press_is_double_click(&memory, &a, press));
    press.time += 100;
    EXPECT_TRUE(press_is_double_click(&memory, &a, press));
    press.time += 100;
    // The double click must have used up the remembered press, otherwise this press would pair
    // with the second one.
    EXPECT_FALSE(press_is_double_click(&memory, &a, press));
    press.time += 100;
    EXPECT_TRUE(press_is_double_click(&memory, &a, press));
}

} // namespace
