// Sliders: a thin track with a thumb, moved by pointer, keys and wheel.
#pragma once

#include <cstdint>

#include "toolkit/widgets/widget_tree.h"

enum : uint32_t {
    SLIDER_VERTICAL = 0x01,
    SLIDER_SMALL = 0x02,
};

// Change flags given to the hook.
enum : uint32_t {
    SLIDER_CHANGED = 0x01,
    SLIDER_KEY = 0x02,
    SLIDER_DRAG_START = 0x04,
    SLIDER_DRAG_MOVE = 0x08,
    SLIDER_DRAG_END = 0x10,
    SLIDER_WHEEL = 0x20,
};

struct Slider : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_SLIDER;
    uint32_t style;
    int min, max, pos;
    int dragStartPos;
    bool dragging;
    // Default: notify NOTIFY_CHANGED with parameter 1 = position,
    // parameter 2 = flags.
    void (*changeHook)(Slider *, int pos, uint32_t flags);
};

Slider *slider_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
int slider_get_pos(const Slider *s);
void slider_set_status(Slider *s, int min, int max, int pos);
void slider_set_range(Slider *s, int min, int max);
bool slider_set_pos(Slider *s, int pos);
