// Scroll bars and scroll areas.
#pragma once

#include <cstdint>

#include "toolkit/widgets/widget_tree.h"

enum : uint32_t { SCROLL_BAR_VERTICAL = 0x01 };

// Change flags given to the hook.
enum : uint32_t {
    SCROLL_CHANGED = 0x01,
    SCROLL_DRAG_START = 0x02,
    SCROLL_DRAG_MOVE = 0x04,
    SCROLL_DRAG_END = 0x08,
};

struct ScrollBar : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_SCROLL_BAR;
    uint32_t style;
    int min, max, page, pos;
    int dragOffset;
    bool dragging;
    int reportedPos;
    // Default: notify NOTIFY_CHANGED with parameter 1 = position,
    // parameter 2 = flags.
    void (*changeHook)(ScrollBar *, int pos, uint32_t flags);
};

ScrollBar *scroll_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
void scroll_bar_set_status(ScrollBar *b, int min, int max, int page);
int scroll_bar_set_page(ScrollBar *b, int page);
bool scroll_bar_set_pos(ScrollBar *b, int pos);
bool scroll_bar_to_end(ScrollBar *b);
int scroll_bar_get_pos(const ScrollBar *b);
// Thumb start and length along the bar; false when there is no thumb.
bool scroll_bar_thumb(const ScrollBar *b, int *start, int *length);
