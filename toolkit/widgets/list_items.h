// The items of list views and combo boxes: texts (or column texts in a
// compact form), icons, flags and the caller's parameter, with the focus
// item of the list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum : uint32_t {
    LIST_ITEM_SELECTED = 0x01,
    LIST_ITEM_CHECKED = 0x02,
    LIST_ITEM_HIGHLIGHTED = 0x04,
    LIST_ITEM_OWN_TEXT = 0x08, // the text is the item's own copy (always so here)
};

struct ListItem {
    // The text, or with columns the packed column texts (list_columns_pack).
    std::string text;
    bool columns = false;
    int icon = -1;
    uint32_t flags = 0;
    int64_t param = 0;
    int textWidth = 0; // of the text in the list's font (not measured for column items)
};

struct ItemList {
    std::vector<std::unique_ptr<ListItem>> items;
    int focus = -1; // index of the focus item, -1 none
    bool multi = false;

    int count() const { return static_cast<int>(items.size()); }
    ListItem *at(int index) const
    {
        return index >= 0 && index < count() ? items[static_cast<size_t>(index)].get() : nullptr;
    }
    ListItem *focus_item() const { return at(focus); }
    int index_of(const ListItem *item) const;
};

// Column texts separated by tab characters in the compact form: per column
// a length (bytes 254 each add 254, then one byte 0-253 adds the rest) and
// the bytes; a byte 255 ends the item.
std::string list_columns_pack(std::string_view tabbed);
// Column index of a packed text; empty past the last column or for
// damaged data.
std::string_view list_columns_get(std::string_view packed, int column);
int list_columns_count(std::string_view packed);
// Replace one column (the missing columns before it become empty).
std::string list_columns_set(std::string_view packed, int column, std::string_view text);

// The text shown in a column: column 0 of a plain item is its text.
std::string_view list_item_column(const ListItem *item, int column);

// Select only the item at index (none: deselect all).
void item_list_select_only(ItemList *list, int index);
