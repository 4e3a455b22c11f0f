// Text labels: one or more lines, aligned, optionally framed.
#pragma once

#include <cstdint>

#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/widget_tree.h"

// Label style.
enum : uint32_t {
    LABEL_OWN_TEXT = 0x01,
    LABEL_RIGHT = 0x02,
    LABEL_CENTRE = 0x04,
    LABEL_BOTTOM = 0x08,
    LABEL_VCENTRE = 0x10,
    LABEL_FRAME = 0x20, // outline with 3 pixels of inner space
};

// A kind of its own, apart from the families of widget_tree.h.
constexpr uint32_t WIDGET_KIND_LABEL = 0x100;

struct Label : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_LABEL;
    LabelText text;
    uint32_t style;
};

Label *label_new(Widget *parent, uint32_t layout_flags, uint32_t packed_margins, uint32_t style, const char *text);
void label_set_text(Label *label, const char *text);
