/*
 * Keeps a plain list that maps key codes to commands and searches it in the order of adding, and
 * turns a key code into readable text.
 */
#include "toolkit/backend/accel.h"

#include <new>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/base/str.h"

AccelTable *accel_new() { return new (std::nothrow) AccelTable {}; }

void accel_set_default_target(AccelTable *t, Widget *w) { t->defaultTarget = w; }

void accel_add(AccelTable *t, int cmd_id, uint32_t key_code, Widget *target)
{
    t->entries.push_back({cmd_id, key_code, target});
}

void accel_free(AccelTable *t) { delete t; }

// Compares the whole code, modifiers included. When a code was added twice, the first entry wins.
const AccelEntry *accel_find(const AccelTable *t, uint32_t key_code)
{
    for (const AccelEntry &e : t->entries)
        if (e.keyCode == key_code)
            return &e;
    return nullptr;
}

void accel_key_text(std::string &out, uint32_t key_code)
{
    out.clear();
    if (key_code == 0)
        return;
    if (key_code & KEY_SHIFT)
        out += "Shift+";
    if (key_code & KEY_CTRL)
        out += "Ctrl+";
    if (key_code & KEY_ALT)
        out += "Alt+";
    if (key_code & KEY_LOGO)
        out += "Logo+";
    // The low 16 bits hold the key and the modifiers lie above them. Without an application only
    // the modifier names are written.
    if (g_app && g_app->ops.key_name)
        g_app->ops.key_name(out, key_code & 0xffff);
}

void accel_key_text(Str *out, uint32_t key_code)
{
    std::string s;
    accel_key_text(s, key_code);
    str_set(out, s.c_str());
}
