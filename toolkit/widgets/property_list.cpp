#include "toolkit/widgets/property_list.h"

#include <algorithm>

#include "toolkit/backend/accel.h"
#include "toolkit/base/str.h"
#include "toolkit/widgets/child_fill.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/menu.h"

namespace {

const uint32_t KEYSYM_SPACE = 0x20, KEYSYM_KP_SPACE = 0xff80;
// The editor tells the list to close it (it cannot close itself inside its
// own event handler).
const int NOTIFY_EDITOR_DONE = 50;
const int VALUE_COLUMN = 1;

std::string option(const std::string &tabbed, int index)
{
    size_t start = 0;
    for (int i = 0; i < index; i++) {
        size_t tab = tabbed.find('\t', start);
        if (tab == std::string::npos)
            return {};
        start = tab + 1;
    }
    size_t end = tabbed.find('\t', start);
    return tabbed.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

int option_count(const std::string &tabbed)
{
    return static_cast<int>(std::count(tabbed.begin(), tabbed.end(), '\t')) + 1;
}

std::string number_text(const Property &p, int value)
{
    char buf[STR_NUMBER_BUFSIZE];
    str_number_fixed(buf, std::clamp(value, p.minimum, p.maximum), p.decimals);
    return buf;
}

void stored(PropertyList *pl, int index)
{
    Property &p = pl->props[static_cast<size_t>(index)];
    list_view_set_column_text(pl->view, pl->view->list.at(index), VALUE_COLUMN, p.value.c_str());
    widget_notify(pl, nullptr, PROPERTY_NOTIFY_CHANGED, index, p.param);
}

int editor_event(Widget *w, Event *ev)
{
    auto *pl = static_cast<PropertyList *>(w->userPtr);
    if (ev->type == EVENT_KEY_PRESS && static_cast<EventKey *>(ev)->key == KEYSYM_ESCAPE && widget_as<LineEdit>(w)) {
        widget_notify(w, pl, NOTIFY_EDITOR_DONE, 0, 0);
        return 1;
    }
    if (ev->type == EVENT_FOCUS && static_cast<EventFocus *>(ev)->lost)
        widget_notify(w, pl, NOTIFY_EDITOR_DONE, 1, 0);
    return pl->editorEvent(w, ev);
}

Widget *open_editor(PropertyList *pl, Property &p)
{
    Widget *rows = pl->view->rows;
    if (p.type == PROPERTY_KEY) {
        KeyField *k = key_field_new(rows, 0, 0, 0, KEY_FIELD_RETURN_ENDS);
        if (k)
            key_field_set(k, p.key);
        return k;
    }
    LineEdit *e =
        line_edit_new(rows, 0, 0, 0, LINE_EDIT_WANT_RETURN | bit_if(p.type == PROPERTY_NUMBER, LINE_EDIT_SPIN));
    if (!e)
        return nullptr;
    e->keyWishes |= WIDGET_WANT_ESCAPE;
    if (p.type == PROPERTY_NUMBER) {
        line_edit_set_number_range(e, p.minimum, p.maximum, p.decimals);
        line_edit_set_text(e, p.value.c_str());
        line_edit_set_number(e, line_edit_get_number(e));
    } else
        line_edit_set_text(e, p.value.c_str());
    edit_text_select_all(&e->text);
    return e;
}

void choose_option(PropertyList *pl, int index)
{
    Property &p = pl->props[static_cast<size_t>(index)];
    Menu *m = menu_new();
    int n = option_count(p.choices);
    for (int i = 0; i < n; i++)
        menu_add_item(m, 1 + i, option(p.choices, i).c_str(), 0,
                      bit_if(i == p.choice, MENU_ITEM_RADIO | MENU_ITEM_CHECKED), i);
    ColumnHeader *h = pl->view->header;
    Widget *rows = pl->view->rows;
    PopupAnchor anchor {column_header_column_left(h, VALUE_COLUMN), list_view_row_y(pl->view, index),
                        h->columns[VALUE_COLUMN].width, pl->view->rowHeight};
    MenuItem *it = menu_popup(rows, 0, 0, &anchor, 0x01 | 0x08 | 0x200, m, nullptr);
    if (it && static_cast<int>(it->param) != p.choice) {
        p.choice = static_cast<int>(it->param);
        p.value = option(p.choices, p.choice);
        stored(pl, index);
    }
    menu_free(m);
}

int rows_event(Widget *w, Event *ev)
{
    ListView *v = static_cast<ListRows *>(w)->view;
    auto *pl = static_cast<PropertyList *>(v->parent);
    if (ev->type == EVENT_SCROLL && pl->editor)
        return 1;
    if (ev->type == EVENT_KEY_PRESS && !pl->editor) {
        uint32_t k = static_cast<EventKey *>(ev)->key;
        if ((k == KEYSYM_SPACE || k == KEYSYM_KP_SPACE) && v->list.focus >= 0) {
            property_list_edit(pl, v->list.focus);
            return 1;
        }
    }
    return pl->rowsEvent(w, ev);
}

int list_event(Widget *w, Event *ev)
{
    auto *pl = static_cast<PropertyList *>(w);
    if (ev->type != EVENT_NOTIFY)
        return 0;
    auto *n = static_cast<EventNotify *>(ev);
    if (n->sender == pl->editor) {
        if (n->notifyType == NOTIFY_EDITOR_DONE ||
            (widget_as<LineEdit>(pl->editor) && n->notifyType == LINE_EDIT_NOTIFY_RETURN) ||
            (widget_as<KeyField>(pl->editor) && n->notifyType == KEY_FIELD_NOTIFY_RETURN)) {
            bool lost_focus = n->notifyType == NOTIFY_EDITOR_DONE && n->param1 == 1;
            property_list_end_edit(pl);
            if (!lost_focus)
                widget_set_focus(pl->view->rows);
        }
        return 1;
    }
    if (n->sender != pl->view)
        return 0;
    bool edits = n->notifyType == LIST_VIEW_NOTIFY_FOCUS || n->notifyType == LIST_VIEW_NOTIFY_CLICKED_AGAIN ||
                 n->notifyType == LIST_VIEW_NOTIFY_DOUBLE_CLICK;
    if (edits && n->param2 == VALUE_COLUMN)
        property_list_edit(pl, pl->view->list.index_of(reinterpret_cast<ListItem *>(n->param1)));
    return 1;
}

int add(PropertyList *pl, Property p)
{
    std::string row = p.name + "\t" + p.value;
    pl->props.push_back(std::move(p));
    list_view_add_item_columns(pl->view, row.c_str(), -1, 0, static_cast<int64_t>(pl->props.size() - 1));
    return static_cast<int>(pl->props.size() - 1);
}

} // namespace

PropertyList *property_list_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins)
{
    auto *pl = widget_create<PropertyList>(parent);
    if (!pl)
        return nullptr;
    widget_setup(pl, id, layout_flags, packed_margins);
    pl->typeFlags |= WIDGET_TYPE_CONTAINER;
    pl->notifyReceiver = 1; // the list's and the editors' notifications come here
    pl->onEvent = list_event;
    pl->onLayout = child_fill_layout;
    pl->onCalcHint = child_fill_hint;
    pl->view = list_view_new(pl, id, LAYOUT_FILL, 0, LIST_VIEW_COLUMNS | LIST_VIEW_SHOW_HEADER | LIST_VIEW_GRID,
                             SCROLL_AREA_FRAME);
    if (!pl->view) {
        widget_destroy(pl);
        return nullptr;
    }
    list_view_add_column(pl->view, "name", 100, 0, 0);
    list_view_add_column(pl->view, "value", 140, 0, 1);
    pl->rowsEvent = pl->view->rows->onEvent;
    pl->view->rows->onEvent = rows_event;
    return pl;
}

int property_list_add(PropertyList *pl, const char *name, const char *value, int type, int64_t param)
{
    Property p;
    p.name = name ? name : "";
    p.value = value ? value : "";
    p.type = std::clamp(type, 0, static_cast<int>(PROPERTY_FILE));
    p.param = param;
    if (p.type == PROPERTY_ON_OFF) {
        p.choices = "off\ton";
        p.choice = p.value == "on" ? 1 : 0;
        p.value = option(p.choices, p.choice);
    }
    return add(pl, std::move(p));
}

int property_list_add_number(PropertyList *pl, const char *name, int value, int minimum, int maximum, int decimals,
                             int64_t param)
{
    Property p;
    p.name = name ? name : "";
    p.type = PROPERTY_NUMBER;
    p.minimum = minimum;
    p.maximum = std::max(minimum, maximum);
    p.decimals = std::clamp(decimals, 0, 9);
    p.value = number_text(p, value);
    p.param = param;
    return add(pl, std::move(p));
}

int property_list_add_choice(PropertyList *pl, const char *name, const char *tabbed_options, int current, int type,
                             int64_t param)
{
    Property p;
    p.name = name ? name : "";
    p.type = type == PROPERTY_ON_OFF ? PROPERTY_ON_OFF : PROPERTY_CHOICE;
    p.choices = tabbed_options ? tabbed_options : "";
    p.choice = std::clamp(current, 0, option_count(p.choices) - 1);
    p.value = option(p.choices, p.choice);
    p.param = param;
    return add(pl, std::move(p));
}

int property_list_add_key(PropertyList *pl, const char *name, uint32_t key_code, int64_t param)
{
    Property p;
    p.name = name ? name : "";
    p.type = PROPERTY_KEY;
    p.key = key_code;
    accel_key_text(p.value, key_code);
    p.param = param;
    return add(pl, std::move(p));
}

const Property *property_list_get(const PropertyList *pl, int index)
{
    return index >= 0 && index < static_cast<int>(pl->props.size()) ? &pl->props[static_cast<size_t>(index)] : nullptr;
}

void property_list_set_value(PropertyList *pl, int index, const char *value)
{
    if (!property_list_get(pl, index))
        return;
    pl->props[static_cast<size_t>(index)].value = value ? value : "";
    list_view_set_column_text(pl->view, pl->view->list.at(index), VALUE_COLUMN, value);
}

void property_list_edit(PropertyList *pl, int index)
{
    if (!property_list_get(pl, index) || pl->editor)
        return;
    Property &p = pl->props[static_cast<size_t>(index)];
    switch (p.type) {
    case PROPERTY_ON_OFF:
        p.choice = p.choice ? 0 : 1;
        p.value = option(p.choices, p.choice);
        stored(pl, index);
        return;
    case PROPERTY_CHOICE: choose_option(pl, index); return;
    case PROPERTY_COLOUR:
    case PROPERTY_FONT:
    case PROPERTY_FILE:
        if (pl->runDialog && pl->runDialog(pl, &p))
            stored(pl, index);
        return;
    default: break;
    }
    list_view_set_focus(pl->view, index);
    list_view_scroll_to_focus(pl->view);
    Widget *e = open_editor(pl, p);
    if (!e)
        return;
    e->userPtr = pl;
    pl->editorEvent = e->onEvent;
    e->onEvent = editor_event;
    ColumnHeader *h = pl->view->header;
    widget_move(e, column_header_column_left(h, VALUE_COLUMN), list_view_row_y(pl->view, index));
    widget_resize(e, h->columns[VALUE_COLUMN].width, pl->view->rowHeight);
    pl->editor = e;
    pl->editing = index;
    widget_set_focus(e);
    widget_redraw(pl->view->rows);
}

void property_list_end_edit(PropertyList *pl)
{
    Widget *e = pl->editor;
    if (!e)
        return;
    Property &p = pl->props[static_cast<size_t>(pl->editing)];
    std::string before = p.value;
    if (auto *le = widget_as<LineEdit>(e))
        p.value = p.type == PROPERTY_NUMBER ? number_text(p, line_edit_get_number(le)) : line_edit_text(le);
    else if (auto *k = widget_as<KeyField>(e)) {
        p.key = key_field_get(k);
        p.value = k->text;
    }
    int index = pl->editing;
    pl->editor = nullptr;
    pl->editing = -1;
    widget_destroy(e);
    widget_redraw(pl->view->rows);
    if (p.value != before)
        stored(pl, index);
}
