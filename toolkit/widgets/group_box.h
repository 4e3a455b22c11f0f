// The group box: a titled frame around a vertical box of widgets.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/widgets/widget_tree.h"

constexpr uint32_t WIDGET_KIND_GROUP_BOX = 0x160;

struct GroupBox : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_GROUP_BOX;
    std::string title;
    int titleWidth = 0, titleHeight = 0;
    int spacing = 4; // between the children
};

GroupBox *group_box_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, const char *title);
void group_box_set_title(GroupBox *g, const char *title);
