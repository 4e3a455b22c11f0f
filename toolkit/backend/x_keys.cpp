// Key symbols: hardware key codes, key names, the key lookup of a press.

#include <cstring>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/xbackend.h"

uint32_t keycode_to_sym(uint32_t hwcode)
{
    // A KeyCode has 8 bits; a larger value would be cut to another key's code.
    if (!g_xb || hwcode > 255)
        return 0;
    KeySym ks = XkbKeycodeToKeysym(g_xb->display, static_cast<KeyCode>(hwcode), 0, 0);
    // Symbols from 0x10000 up, such as the Unicode ones at 0x1000000, are reported as 0.
    return ks >= 0x10000 ? 0 : static_cast<uint32_t>(ks);
}

// Appends to out, and leaves it untouched when it returns false.
bool key_name(std::string &out, uint32_t keysym)
{
    switch (keysym) {
    case KEYSYM_PAGE_UP: out += "PageUp"; return true;
    case KEYSYM_PAGE_DOWN: out += "PageDown"; return true;
    case KEYSYM_KP_PAGE_UP: out += "KP_PageUp"; return true;
    case KEYSYM_KP_PAGE_DOWN: out += "KP_PageDown"; return true;
    default: break;
    }
    const char *name = XKeysymToString(keysym);
    if (!name)
        return false;
    out += name;
    return true;
}

// Bits not tested here, such as the pointer buttons, are dropped: ShiftMask with Button1Mask gives
// just MOD_SHIFT.
uint32_t xkey_state(unsigned int s)
{
    uint32_t m = 0;
    if (s & ShiftMask)
        m |= MOD_SHIFT;
    if (s & ControlMask)
        m |= MOD_CTRL;
    if (s & Mod1Mask)
        m |= MOD_ALT;
    if (s & Mod4Mask)
        m |= MOD_LOGO;
    if (s & Mod2Mask)
        m |= MOD_NUMLOCK;
    if (s & LockMask)
        m |= MOD_CAPSLOCK;
    return m;
}

void xkey_lookup(XKeyEvent *ev, uint32_t *keysym, int *ch)
{
    char buf[16];
    KeySym ks = 0;
    int n = XLookupString(ev, buf, sizeof buf, &ks, nullptr);
    *keysym = static_cast<uint32_t>(ks);
    *ch = -1;
    // Only a press yielding one printable ASCII byte sets ch; Ctrl with A yields byte 1 and leaves
    // -1.
    if (ev->type == KeyPress && n == 1 && buf[0] >= 32 && buf[0] <= 126)
        *ch = buf[0];
}
