// Layout containers: vertical box, horizontal box and grid.
#pragma once

#include <cstdint>

#include "toolkit/widgets/widget_tree.h"

enum : int {
    CONTAINER_VBOX = 0,
    CONTAINER_HBOX = 1,
    CONTAINER_GRID = 2,
};

struct Container : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_CONTAINER;
    int layoutKind;
    int columns;
    uint16_t spacing, rowSpacing;
    uint16_t padLeft, padTop, padRight, padBottom;
    void (*layoutHint)(Widget *);
};

// The layout parameters of a box or grid, also used for windows.
struct LayoutParams {
    int kind;
    int columns;
    int spacing, rowSpacing;
    int pad[4]; // left, top, right, bottom
};

void layout_calc_hint(Widget *w, const LayoutParams *lp);
void layout_place_children(Widget *w, const LayoutParams *lp);

Container *container_new(Widget *parent, uint32_t size);
Container *vbox_new(Widget *parent, int spacing, uint32_t layout_flags, uint32_t packed_margins);
Container *hbox_new(Widget *parent, int spacing, uint32_t layout_flags, uint32_t packed_margins);
Container *grid_new(Widget *parent, int columns, int col_spacing, int row_spacing, uint32_t layout_flags,
                    uint32_t packed_margins);
void container_set_vbox(Container *c, int spacing);
void container_set_hbox(Container *c, int spacing);
void container_set_grid(Container *c, int columns, int col_spacing, int row_spacing);
void container_set_padding(Container *c, int all);
void container_set_padding_packed(Container *c, uint32_t packed);

// A right-aligned row with the default button "OK" (id 1) and "Cancel"
// (id 2), texts from translation group -1.
Container *ok_cancel_row_new(Widget *parent, uint32_t packed_padding);
