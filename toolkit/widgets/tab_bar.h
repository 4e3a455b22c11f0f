// The tab bar: a row or column of tabs of which one is current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/widgets/widget_tree.h"

enum : uint32_t {
    TAB_BAR_BELOW = 0x02,
    TAB_BAR_LEFT = 0x04,
    TAB_BAR_RIGHT = 0x08,
    TAB_BAR_BASE_LINE = 0x10,
    TAB_BAR_SQUEEZE = 0x20,
};

struct Tab {
    std::string text;
    int width;
    uint32_t flags;
    int64_t param;
    int pos;
};

struct TabBar : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_TAB_BAR;
    uint32_t style;
    std::vector<Tab> tabs;
    int current; // -1 none
};

TabBar *tab_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
// width < 0: text width + 8.
void tab_bar_add(TabBar *bar, const char *text, int width, uint32_t flags, int64_t param);
int tab_bar_get_current(const TabBar *bar);
void tab_bar_set_current(TabBar *bar, int index);
// Recompute the tab positions for the bar's size.
void tab_bar_place(TabBar *bar);
