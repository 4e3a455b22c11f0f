// Accelerator tables: key codes that become command events.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Widget;
struct Str;

struct AccelEntry {
    int cmdId;
    uint32_t keyCode;
    Widget *target;
};

struct AccelTable {
    std::vector<AccelEntry> entries;
    Widget *defaultTarget;
};

AccelTable *accel_new();
void accel_set_default_target(AccelTable *t, Widget *w);
void accel_add(AccelTable *t, int cmd_id, uint32_t key_code, Widget *target);
void accel_free(AccelTable *t);
// The entry for a key code, or none.
const AccelEntry *accel_find(const AccelTable *t, uint32_t key_code);
// "Shift+", "Ctrl+", "Alt+", "Logo+" and the key name; empty for 0.
void accel_key_text(std::string &out, uint32_t key_code);
void accel_key_text(Str *out, uint32_t key_code);
