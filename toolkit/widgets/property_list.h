// The property list: a two-column list view of names and typed values,
// each value edited in place (a text or number field, a key field, a
// toggle, a choice menu, or a dialog the program supplies).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/widgets/widget_tree.h"

struct ListView;

enum : int {
    PROPERTY_TEXT = 0,
    PROPERTY_NUMBER = 1, // range and decimals; values scaled by 10^decimals
    PROPERTY_ON_OFF = 2,
    PROPERTY_CHOICE = 3, // tab-separated options
    PROPERTY_COLOUR = 4,
    PROPERTY_KEY = 5,
    PROPERTY_FONT = 6,
    PROPERTY_FILE = 7,
};

// Notification: a value changed (property index, its parameter).
enum : int { PROPERTY_NOTIFY_CHANGED = 0 };

constexpr uint32_t WIDGET_KIND_PROPERTY_LIST = 0x1b0;

struct Property {
    std::string name;
    std::string value; // as shown
    int type = PROPERTY_TEXT;
    std::string choices; // options of PROPERTY_CHOICE and PROPERTY_ON_OFF ("off\ton")
    int choice = 0;      // current option
    int minimum = 0, maximum = 0, decimals = 0;
    uint32_t key = 0; // PROPERTY_KEY
    int64_t param = 0;
};

struct PropertyList : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_PROPERTY_LIST;
    ListView *view = nullptr;
    std::vector<Property> props; // in the order of the list's items
    Widget *editor = nullptr;    // open editor (a child of the rows), or none
    int editing = -1;
    int (*rowsEvent)(Widget *, Event *) = nullptr;   // the list's own row handler
    int (*editorEvent)(Widget *, Event *) = nullptr; // the open editor's own handler
    // Runs the colour, font or file dialog for a property; true when it
    // changed p->value (and for colours p->choice as 0xRRGGBB).
    bool (*runDialog)(PropertyList *, Property *p) = nullptr;
};

PropertyList *property_list_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins);
// Returns the property's index.
int property_list_add(PropertyList *pl, const char *name, const char *value, int type, int64_t param);
int property_list_add_number(PropertyList *pl, const char *name, int value, int minimum, int maximum, int decimals,
                             int64_t param);
int property_list_add_choice(PropertyList *pl, const char *name, const char *tabbed_options, int current, int type,
                             int64_t param);
int property_list_add_key(PropertyList *pl, const char *name, uint32_t key_code, int64_t param);
const Property *property_list_get(const PropertyList *pl, int index);
void property_list_set_value(PropertyList *pl, int index, const char *value);
// Open the editor of a property (as a click in its value cell does).
void property_list_edit(PropertyList *pl, int index);
// Close the open editor, storing its value.
void property_list_end_edit(PropertyList *pl);
