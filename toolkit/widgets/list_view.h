// The list view: rows of items in a scroll area, optionally in columns under
// a header that resizes and sorts them, with check boxes, icons, single or
// multiple selection. The column header sits at the top of the row area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/widgets/list_items.h"
#include "toolkit/widgets/scroll.h"
#include "toolkit/widgets/widget_tree.h"

struct ImageList;

enum : uint32_t {
    LIST_VIEW_COLUMNS = 0x01,
    LIST_VIEW_MULTI = 0x02,
    LIST_VIEW_SHOW_HEADER = 0x04,
    LIST_VIEW_CHECK_BOXES = 0x08,
    LIST_VIEW_GRID = 0x20,
    LIST_VIEW_SORTABLE = 0x100,
};

// Notifications of a list view (the sender is the list view).
enum : int {
    LIST_VIEW_NOTIFY_FOCUS = 100,         // item, column under the pointer or -1
    LIST_VIEW_NOTIFY_CLICKED_AGAIN = 101, // item, column
    LIST_VIEW_NOTIFY_CHECK = 102,         // item, new state
    LIST_VIEW_NOTIFY_DOUBLE_CLICK = 103,  // item, column
    LIST_VIEW_NOTIFY_RIGHT_PRESS = 104,   // item or none, (x << 16) | y
    LIST_VIEW_NOTIFY_SORT = 105,          // column, descending
    LIST_VIEW_NOTIFY_DROP_CHOICE = 106,   // drop-down mode: item chosen by a press
};

// Header notifications to the list view.
enum : int {
    COLUMN_HEADER_NOTIFY_WIDTH = 0, // column, width
    COLUMN_HEADER_NOTIFY_SORT = 1,  // column, descending
};

enum : uint32_t {
    HEADER_COLUMN_OWN_TEXT = 0x01,
    HEADER_COLUMN_FIXED = 0x04,
};

enum : uint32_t { COLUMN_HEADER_CLICKABLE = 0x01 };

constexpr uint32_t WIDGET_KIND_LIST_VIEW = 0x120;
constexpr uint32_t WIDGET_KIND_LIST_ROWS = 0x130;
constexpr uint32_t WIDGET_KIND_COLUMN_HEADER = 0x140;

struct HeaderColumn {
    std::string text;
    int width = 0;
    uint32_t flags = 0;
    int64_t param = 0;
};

struct ColumnHeader : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_COLUMN_HEADER;
    std::vector<HeaderColumn> columns;
    int offset = 0; // follows the list's horizontal position
    int sortColumn = -1;
    bool descending = false;
    uint32_t style = 0;
    int dragState = 0; // 0 none, 1 resizing, 2 pressing a column
    int dragColumn = -1;
};

struct ListView;

// The row area: the scroll area's content, which holds the header.
struct ListRows : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_LIST_ROWS;
    ListView *view = nullptr;
};

struct ListView : WidgetTyped {
    static constexpr uint32_t KIND = WIDGET_KIND_LIST_VIEW;
    uint32_t style = 0;
    ItemList list;
    const ImageList *images = nullptr;
    int minRowHeight = 0;
    int rowHeight = 0;
    ScrollArea *area = nullptr;
    ListRows *rows = nullptr;
    ColumnHeader *header = nullptr;
    bool dropDown = false; // inside a combo box's popup
};

ListView *list_view_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                        uint32_t area_style);
void list_view_set_image_list(ListView *v, const ImageList *images);
void list_view_set_row_height(ListView *v, int minimum);

ListItem *list_view_add_item(ListView *v, const char *text, int icon, uint32_t flags, int64_t param);
ListItem *list_view_add_item_columns(ListView *v, const char *tabbed, int icon, uint32_t flags, int64_t param);
// before: an index (out of range: at the end).
ListItem *list_view_insert_item(ListView *v, int before, const char *text, int icon, uint32_t flags, int64_t param);
void list_view_delete_item(ListView *v, ListItem *item);
void list_view_clear(ListView *v);
ListItem *list_view_get_focus(const ListView *v);
// Focus and select the item at index (-1: none) without a notification.
void list_view_set_focus(ListView *v, int index);
void list_view_set_focus_by_param(ListView *v, int64_t param);
int list_view_find_text(const ListView *v, const char *text);
int list_view_get_count(const ListView *v);
void list_view_set_item_text(ListView *v, ListItem *item, const char *text);
void list_view_set_column_text(ListView *v, ListItem *item, int column, const char *text);
int list_view_item_index(const ListView *v, const ListItem *item);
void list_view_scroll_to_focus(ListView *v);
// Sort the items with less (a stable sort), keeping the focus item.
void list_view_sort_items(ListView *v, bool (*less)(const ListItem *a, const ListItem *b));

void list_view_add_column(ListView *v, const char *text, int width, uint32_t flags, int64_t param);
void list_view_set_column_width(ListView *v, int index, int width, bool add_padding);
void list_view_set_sort(ListView *v, int column, bool descending);

// Between the list's files.
int list_view_header_height(const ListView *v);
int list_view_content_width(const ListView *v);
// Item index at a row-area y, or -1.
int list_view_row_at(const ListView *v, int y);
// Row-area y of the row at index.
int list_view_row_y(const ListView *v, int index);
void list_view_update_ranges(ListView *v);
// Move the focus (and the selection) to index, scroll to it, notify 100
// when it changed.
void list_view_focus_to(ListView *v, int index, int column);
int list_view_rows_event(Widget *w, Event *ev);
void list_view_rows_draw(Widget *w, PixBuf *pb);

ColumnHeader *column_header_new(Widget *parent, uint32_t style);
// Column index under an x of the header, with the edge flag when within 3
// pixels of a resizable column's right edge; -1 outside the columns.
int column_header_column_at(const ColumnHeader *h, int x, bool *on_edge);
int column_header_column_left(const ColumnHeader *h, int index);
