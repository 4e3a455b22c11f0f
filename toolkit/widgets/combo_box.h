// The combo box: shows the chosen item of a list and opens a drop-down list
// in a popup window to choose another.
#pragma once

#include <cstdint>

#include "toolkit/widgets/list_items.h"
#include "toolkit/widgets/widget_tree.h"

struct PixBuf;

// Notification: the selection changed (item, item parameter).
enum : int { COMBO_NOTIFY_CHANGED = 0 };

constexpr uint32_t WIDGET_KIND_COMBO = 0x150;

struct ComboBox : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_COMBO;
    ItemList list;      // the focus item is the selected one
    int itemHeight = 0; // 0: the font height
    // Draws an item in place of its text (x, y, width, height of the place).
    void (*drawItem)(ComboBox *, PixBuf *, const ListItem *, int x, int y, int w, int h) = nullptr;
    uint32_t style = 0;
    Window *dropDown = nullptr; // while open
};

ComboBox *combo_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
ListItem *combo_add_item(ComboBox *c, const char *text, int64_t param);
// The same; the combo box always keeps its own copy of the text.
ListItem *combo_add_item_copy(ComboBox *c, const char *text, int64_t param);
void combo_clear(ComboBox *c);
// Fixed hint width from the widest item text (+ 21).
void combo_set_width_from_items(ComboBox *c);
int combo_get_selected(const ComboBox *c);
ListItem *combo_get_selected_item(const ComboBox *c);
// Select without a notification; an index out of range selects nothing.
void combo_set_selected(ComboBox *c, int index);
void combo_set_selected_by_param(ComboBox *c, int64_t param);
// Open the drop-down list and run it until the user chose or cancelled;
// true when the choice changed the selection.
bool combo_drop_down(ComboBox *c);
