// The key field: captures a key combination (symbol and modifiers) and
// shows it as text, for key bindings.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/widgets/widget_tree.h"

enum : uint32_t {
    KEY_FIELD_NOTIFY = 0x01,      // notify every captured key
    KEY_FIELD_RETURN_ENDS = 0x02, // Return and keypad Enter notify instead of being captured
};

enum : int {
    KEY_FIELD_NOTIFY_CHANGED = 0, // key code
    KEY_FIELD_NOTIFY_RETURN = 1,
};

constexpr uint32_t WIDGET_KIND_KEY_FIELD = 0x190;

struct KeyField : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_KEY_FIELD;
    uint32_t key = 0; // symbol plus KEY_* modifier bits
    std::string text;
    uint32_t style = 0;
};

KeyField *key_field_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style);
void key_field_set(KeyField *f, uint32_t key_code);
uint32_t key_field_get(const KeyField *f);
