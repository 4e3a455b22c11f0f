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

enum : uint32_t {
    SCROLL_AREA_H = 0x01,
    SCROLL_AREA_V = 0x02,
    SCROLL_AREA_ALWAYS_H = 0x04,
    SCROLL_AREA_ALWAYS_V = 0x08,
    SCROLL_AREA_FRAME = 0x10,
    SCROLL_AREA_NOTIFY_BARS = 0x40,
    SCROLL_AREA_NOTIFY_SELF = 0x80,
};

// The designed thickness of scroll bars; scroll_bar_thickness() is the
// thickness at the interface scale.
constexpr int SCROLL_BAR_THICKNESS = 15;
int scroll_bar_thickness();

struct ScrollArea : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_SCROLL_AREA;
    ScrollBar *hbar, *vbar;
    Widget *content;
    uint32_t style;
    // The page sizes the content wants for a given size (in: the content
    // size, out: the pages); none = the content size itself.
    void (*pageHook)(ScrollArea *, int *w, int *h);
};

// record size at least sizeof(ScrollArea). The bars notify the area (mode
// 2, userValue 0 horizontal, 1 vertical); the default handler redraws the
// content.
ScrollArea *scroll_area_new(Widget *parent, uint32_t size, uint32_t style);
void scroll_area_set_content(ScrollArea *a, Widget *content);
void scroll_area_set_h_status(ScrollArea *a, int min, int max, int page);
void scroll_area_set_v_status(ScrollArea *a, int min, int max, int page);
int scroll_area_get_h_pos(const ScrollArea *a);
int scroll_area_get_v_pos(const ScrollArea *a);
bool scroll_area_set_h_page(ScrollArea *a, int page);
bool scroll_area_set_v_page(ScrollArea *a, int page);
// request: bit 0x01 horizontal, 0x02 vertical shown; -1 recompute.
void scroll_area_show_bars(ScrollArea *a, int request);
bool scroll_area_update_bars(ScrollArea *a);
