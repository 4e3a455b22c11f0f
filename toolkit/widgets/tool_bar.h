// The icon tool bar: buttons, check and radio buttons, separators and
// drop-down parts, with tooltips after a hover delay.
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/widgets/widget_tree.h"

struct ImageList;

enum : uint32_t {
    TOOL_ITEM_CHECK = 0x01,
    TOOL_ITEM_RADIO = 0x02, // consecutive radio items form a group
    TOOL_ITEM_SEPARATOR = 0x04,
    TOOL_ITEM_DROP_DOWN = 0x08,
    TOOL_ITEM_ROW_END = 0x10, // the next item starts a new row
    TOOL_ITEM_DISABLED = 0x20,
    TOOL_ITEM_DOWN = 0x40,
};

enum : uint32_t {
    TOOL_BAR_TOOLTIPS = 0x01,
    TOOL_BAR_WRAP = 0x02,
    TOOL_BAR_VERTICAL = 0x04,
    TOOL_BAR_BOTTOM_LINE = 0x08,
    TOOL_BAR_FRAME_BUTTONS = 0x10,
};

// Source kinds of its command events.
enum : int {
    TOOL_BAR_SOURCE_BUTTON = COMMAND_SOURCE_TOOL_BAR,
    TOOL_BAR_SOURCE_DROP_DOWN = COMMAND_SOURCE_TOOL_BAR_DROP_DOWN,
};

constexpr uint32_t WIDGET_KIND_TOOL_BAR = 0x180;
constexpr int TOOL_BAR_TOOLTIP_DELAY_MS = 500;

struct ToolItem {
    int id = 0;
    int icon = -1;
    int tooltipId = -1;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t flags = 0;
};

struct ToolBar : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_TOOL_BAR;
    const ImageList *images = nullptr;
    std::vector<ToolItem> items;
    uint32_t style = 0;
    int tooltipGroup = -1;
    int hot = -1;              // item index
    int pressState = 0;        // 0 none, 1 button pressed, 2 drop-down part pressed
    int pressed = -1;          // item index
    Window *tooltip = nullptr; // shown for the hot item; destroyed with the bar
    // The tooltip text of an id; the default reads the translation group.
    const char *(*tooltipText)(ToolBar *, int tooltip_id) = nullptr;
};

ToolBar *tool_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
void tool_bar_set_image_list(ToolBar *bar, const ImageList *images);
void tool_bar_set_tooltip_group(ToolBar *bar, int group);
void tool_bar_add_button(ToolBar *bar, int id, int icon, int tooltip_id, uint32_t flags);
void tool_bar_add_separator(ToolBar *bar);
void tool_bar_clear(ToolBar *bar);
void tool_bar_set_down(ToolBar *bar, int id, bool on);
void tool_bar_set_enabled(ToolBar *bar, int id, bool on);
// Item index at a point of the bar, or -1.
int tool_bar_item_at(const ToolBar *bar, int x, int y);
