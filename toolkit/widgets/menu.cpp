/*
 * Builds, searches and changes trees of menus. A menu owns its items and an item owns its submenu,
 * while the parent and owner pointers lead back up without owning anything. The functions that
 * change an item by id look only in the menu they are given, whereas menu_find_by_id also descends
 * into submenus. A setter whose id isn't found changes nothing.
 */
#include "toolkit/widgets/menu.h"

#include <cctype>

#include "toolkit/backend/accel.h"
#include "toolkit/backend/tr_access.h"

namespace {

// Separators are skipped because menu_add_separator gives them id 0, which would otherwise answer
// a search for 0. With duplicate ids the first item wins.
MenuItem *find_item(Menu *m, int id)
{
    for (auto &it : m->items)
        if (it->id == id && !(it->flags & MENU_ITEM_SEPARATOR))
            return it.get();
    return nullptr;
}

} // namespace

Menu *menu_new() { return new Menu {}; }

// Frees the whole tree below m. A menu attached to an item belongs to that item and must not be
// freed here.
void menu_free(Menu *m) { delete m; }

uint8_t menu_access_key(const char *text)
{
    for (const char *p = text; p && *p; p++) {
        if (*p != '&')
            continue;
        unsigned char c = static_cast<unsigned char>(p[1]);
        // A doubled "&" is skipped as a pair, so "A && &B" gives B. After a lone "&" at the end, c
        // is the terminator, which isn't alphanumeric, and the loop ends.
        if (c == '&') {
            p++;
            continue;
        }
        if (c < 0x80 && isalnum(c))
            return static_cast<uint8_t>(toupper(c));
    }
    return 0;
}

MenuItem *menu_add_item(Menu *m, int id, const char *text, uint32_t shortcut, uint32_t flags, int64_t param)
{
    auto it = std::make_unique<MenuItem>();
    it->id = id;
    it->flags = flags | MENU_ITEM_OWN_TEXT;
    it->text = text ? text : "";
    it->param = param;
    it->parent = m;
    it->textWidth = it->shortcutWidth = it->height = -1;
    it->accessKey = menu_access_key(it->text.c_str());
    it->shortcut = shortcut;
    accel_key_text(it->shortcutText, shortcut);
    // Items are allocated one by one, so the returned pointer stays valid when the vector grows.
    m->items.push_back(std::move(it));
    return m->items.back().get();
}

MenuItem *menu_add_separator(Menu *m) { return menu_add_item(m, 0, "", 0, MENU_ITEM_SEPARATOR, 0); }

Menu *menu_add_submenu(Menu *m, int id, const char *text)
{
    MenuItem *it = menu_add_item(m, id, text, 0, 0, 0);
    it->submenu.reset(menu_new());
    it->submenu->owner = it;
    return it->submenu.get();
}

// The stack holds the chain of open menus, with m at the bottom. The sequence 1, SUB, 2, 3,
// SUB_END, 4, END puts 2 and 3 under item 1, and 4 beside it. The array must end with
// MENU_DESC_END, the only thing that stops the loop.
void menu_build(Menu *m, const uint16_t *desc, bool radio_ids)
{
    std::vector<Menu *> stack {m};
    MenuItem *last = nullptr;
    for (; *desc != MENU_DESC_END; desc++) {
        Menu *cur = stack.back();
        uint16_t v = *desc;
        if (v == MENU_DESC_SEPARATOR) {
            menu_add_separator(cur);
            last = nullptr;
        } else if (v == MENU_DESC_SUB) {
            // A submenu needs an item to hang on, so the mark is ignored at the start of a menu or
            // right after a separator.
            if (!last)
                continue;
            if (!last->submenu) {
                last->submenu.reset(menu_new());
                last->submenu->owner = last;
            }
            stack.push_back(last->submenu.get());
            last = nullptr;
        } else if (v == MENU_DESC_SUB_END) {
            if (stack.size() > 1)
                stack.pop_back();
            last = nullptr;
        } else {
            // The top bit marks a check item. With radio_ids, 0x4005 is radio item 5 and 0x8005 is
            // check item 5; without it, 0x4005 is a plain item whose id is 0x4005. The marks are
            // tested first, so their values can't serve as items.
            int id = radio_ids ? v & 0x3fff : v & 0x7fff;
            uint32_t flags = 0;
            if (v >= 0x8000)
                flags = MENU_ITEM_CHECK;
            else if (radio_ids && v > 0x3fff)
                flags = MENU_ITEM_RADIO;
            last = menu_add_item(cur, id, tr_text(id), 0, flags, 0);
        }
    }
}

// On success the item takes ownership of sub and frees the submenu it had; null just removes it.
// On false the caller still owns sub.
bool menu_set_submenu(Menu *m, int item_id, Menu *sub)
{
    MenuItem *it = find_item(m, item_id);
    if (!it)
        return false;
    // Resetting a unique_ptr to the pointer it already holds would delete the menu and leave the
    // item pointing at it.
    if (it->submenu.get() != sub)
        it->submenu.reset(sub);
    if (sub)
        sub->owner = it;
    return true;
}

Menu *menu_get_submenu(Menu *m, int item_id)
{
    MenuItem *it = find_item(m, item_id);
    return it ? it->submenu.get() : nullptr;
}

void menu_item_apply_choice(MenuItem *it)
{
    if (it->flags & MENU_ITEM_RADIO) {
        Menu *m = it->parent;
        size_t i = 0;
        // There is no bounds check: the item must still be in its parent's list.
        while (m->items[i].get() != it)
            i++;
        size_t a = i, b = i;
        while (a > 0 && !(m->items[a - 1]->flags & MENU_ITEM_SEPARATOR))
            a--;
        while (b + 1 < m->items.size() && !(m->items[b + 1]->flags & MENU_ITEM_SEPARATOR))
            b++;
        // Only radio items are cleared, so check items in the same run keep their state.
        for (size_t k = a; k <= b; k++)
            if (m->items[k]->flags & MENU_ITEM_RADIO)
                m->items[k]->flags &= ~MENU_ITEM_CHECKED;
        it->flags |= MENU_ITEM_CHECKED;
    } else if (it->flags & MENU_ITEM_CHECK)
        it->flags ^= MENU_ITEM_CHECKED;
}

void menu_set_checked(Menu *m, int item_id, bool on)
{
    MenuItem *it = find_item(m, item_id);
    if (!it)
        return;
    // Checking a radio item has to clear its neighbours. Unchecking touches only the item itself,
    // so a run can end up with none checked.
    if (on && (it->flags & MENU_ITEM_RADIO))
        menu_item_apply_choice(it);
    else if (on)
        it->flags |= MENU_ITEM_CHECKED;
    else
        it->flags &= ~MENU_ITEM_CHECKED;
}

void menu_set_enabled(Menu *m, int item_id, bool on)
{
    if (MenuItem *it = find_item(m, item_id)) {
        if (on)
            it->flags &= ~MENU_ITEM_DISABLED;
        else
            it->flags |= MENU_ITEM_DISABLED;
    }
}

void menu_set_shortcut(Menu *m, int item_id, uint32_t key_code)
{
    if (MenuItem *it = find_item(m, item_id)) {
        it->shortcut = key_code;
        it->shortcutText.clear();
        accel_key_text(it->shortcutText, key_code);
        // Marks the width as unmeasured, since the old one belonged to the previous text.
        it->shortcutWidth = -1;
    }
}

// Searches depth first, an item before its own submenu, so the first match in that order wins when
// ids repeat.
MenuItem *menu_find_by_id(Menu *m, int id)
{
    for (auto &it : m->items) {
        if (it->flags & MENU_ITEM_SEPARATOR)
            continue;
        if (it->id == id)
            return it.get();
        if (it->submenu)
            if (MenuItem *f = menu_find_by_id(it->submenu.get(), id))
                return f;
    }
    return nullptr;
}

bool menu_item_opens_submenu(const MenuItem *it)
{
    return it->submenu && !it->submenu->items.empty() && !(it->flags & MENU_ITEM_DISABLED);
}
