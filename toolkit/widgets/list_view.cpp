// The list view's set-up, items, columns and geometry. Input is in
// list_view_input.cpp, drawing in list_view_draw.cpp.
#include "toolkit/widgets/list_view.h"

#include <algorithm>

#include "toolkit/backend/image_list.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/child_fill.h"
#include "toolkit/widgets/image_list_draw.h"
#include "toolkit/widgets/label_text.h"

namespace {

void rows_hint(Widget *w)
{
    auto *r = static_cast<ListRows *>(w);
    w->hintWidth = 60;
    w->hintHeight = list_view_header_height(r->view) + 3 * std::max(r->view->rowHeight, 1);
}

void rows_layout(Widget *w)
{
    auto *r = static_cast<ListRows *>(w);
    if (r->view->header)
        widget_set_geometry(r->view->header, 0, 0, w->width, list_view_header_height(r->view));
}

// The vertical page is the row area below the header.
void page_hook(ScrollArea *a, int *, int *h)
{
    auto *v = static_cast<ListView *>(a->parent);
    *h = std::max(1, *h - list_view_header_height(v));
}

void compute_row_height(ListView *v)
{
    int h = std::max(v->minRowHeight, widget_font_height(v));
    if (v->style & LIST_VIEW_CHECK_BOXES)
        h = std::max(h, checkbox_size());
    if (v->images)
        h = std::max(h, image_list_drawn_height(v->images));
    v->rowHeight = h + theme_px(4);
}

ListItem *make_item(ListView *v, int before, const char *text, bool columns, int icon, uint32_t flags, int64_t param)
{
    auto item = std::make_unique<ListItem>();
    item->columns = columns;
    item->text = columns ? list_columns_pack(text ? text : "") : std::string(text ? text : "");
    item->icon = icon;
    item->flags = flags | LIST_ITEM_OWN_TEXT;
    item->param = param;
    // Only single-column lists need the width (for their horizontal range).
    if (!columns)
        item->textWidth = widget_text_width(v, item->text.data(), static_cast<int64_t>(item->text.size()));
    ListItem *raw = item.get();
    auto &items = v->list.items;
    if (before < 0 || before >= v->list.count())
        items.push_back(std::move(item));
    else {
        items.insert(items.begin() + before, std::move(item));
        if (v->list.focus >= before)
            v->list.focus++;
    }
    list_view_update_ranges(v);
    widget_redraw(v->rows);
    return raw;
}

} // namespace

ListView *list_view_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style,
                        uint32_t area_style)
{
    auto *v = widget_create<ListView>(parent);
    if (!v)
        return nullptr;
    widget_setup(v, id, layout_flags, packed_margins);
    v->style = style;
    v->list.multi = style & LIST_VIEW_MULTI;
    v->typeFlags |= WIDGET_TYPE_CONTAINER;
    v->onLayout = child_fill_layout;
    v->onCalcHint = child_fill_hint;
    v->area = scroll_area_new(v, 0, area_style | SCROLL_AREA_H | SCROLL_AREA_V);
    v->rows = v->area ? widget_create<ListRows>(v->area) : nullptr;
    if (!v->area || !v->rows) {
        widget_destroy(v);
        return nullptr;
    }
    v->area->pageHook = page_hook;
    ListRows *r = v->rows;
    r->view = v;
    r->typeFlags |= WIDGET_TYPE_CONTAINER;
    r->stateFlags |= WIDGET_STATE_TAKE_FOCUS | WIDGET_STATE_KEY_REPEAT;
    r->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_SCROLL | EVENT_MASK_KEY;
    r->onEvent = list_view_rows_event;
    r->onDraw = list_view_rows_draw;
    r->onCalcHint = rows_hint;
    r->onLayout = rows_layout;
    scroll_area_set_content(v->area, r);
    if (style & LIST_VIEW_COLUMNS) {
        v->header = column_header_new(r, bit_if(style & LIST_VIEW_SORTABLE, COLUMN_HEADER_CLICKABLE));
        if (v->header && !(style & LIST_VIEW_SHOW_HEADER))
            v->header->stateFlags &= ~WIDGET_STATE_VISIBLE;
    }
    compute_row_height(v);
    return v;
}

void list_view_set_image_list(ListView *v, const ImageList *images)
{
    v->images = images;
    compute_row_height(v);
    list_view_update_ranges(v);
}

void list_view_set_row_height(ListView *v, int minimum)
{
    v->minRowHeight = minimum;
    compute_row_height(v);
    list_view_update_ranges(v);
}

ListItem *list_view_add_item(ListView *v, const char *text, int icon, uint32_t flags, int64_t param)
{
    return make_item(v, -1, text, false, icon, flags, param);
}

ListItem *list_view_add_item_columns(ListView *v, const char *tabbed, int icon, uint32_t flags, int64_t param)
{
    return make_item(v, -1, tabbed, true, icon, flags, param);
}

ListItem *list_view_insert_item(ListView *v, int before, const char *text, int icon, uint32_t flags, int64_t param)
{
    return make_item(v, before, text, false, icon, flags, param);
}

void list_view_delete_item(ListView *v, ListItem *item)
{
    int i = v->list.index_of(item);
    if (i < 0)
        return;
    v->list.items.erase(v->list.items.begin() + i);
    if (v->list.focus == i)
        v->list.focus = -1;
    else if (v->list.focus > i)
        v->list.focus--;
    list_view_update_ranges(v);
    widget_redraw(v->rows);
}

void list_view_clear(ListView *v)
{
    v->list.items.clear();
    v->list.focus = -1;
    list_view_update_ranges(v);
    widget_redraw(v->rows);
}

ListItem *list_view_get_focus(const ListView *v) { return v->list.focus_item(); }

void list_view_set_focus(ListView *v, int index)
{
    v->list.focus = v->list.at(index) ? index : -1;
    item_list_select_only(&v->list, v->list.focus);
    widget_redraw(v->rows);
}

void list_view_set_focus_by_param(ListView *v, int64_t param)
{
    for (int i = 0; i < v->list.count(); i++)
        if (v->list.at(i)->param == param) {
            list_view_set_focus(v, i);
            return;
        }
}

int list_view_find_text(const ListView *v, const char *text)
{
    std::string_view want = text ? text : "";
    for (int i = 0; i < v->list.count(); i++)
        if (list_item_column(v->list.at(i), 0) == want)
            return i;
    return -1;
}

int list_view_get_count(const ListView *v) { return v->list.count(); }

void list_view_set_item_text(ListView *v, ListItem *item, const char *text)
{
    if (!item)
        return;
    item->text = item->columns ? list_columns_set(item->text, 0, text ? text : "") : std::string(text ? text : "");
    if (!item->columns)
        item->textWidth = widget_text_width(v, item->text.data(), static_cast<int64_t>(item->text.size()));
    list_view_update_ranges(v);
    widget_redraw(v->rows);
}

void list_view_set_column_text(ListView *v, ListItem *item, int column, const char *text)
{
    if (!item)
        return;
    if (!item->columns) {
        if (column == 0)
            list_view_set_item_text(v, item, text);
        return;
    }
    item->text = list_columns_set(item->text, column, text ? text : "");
    widget_redraw(v->rows);
}

int list_view_item_index(const ListView *v, const ListItem *item) { return v->list.index_of(item); }

void list_view_scroll_to_focus(ListView *v)
{
    ScrollBar *b = v->area->vbar;
    if (v->list.focus < 0 || !b)
        return;
    int top = v->list.focus * v->rowHeight, pos = b->pos;
    if (top < pos)
        pos = top;
    else if (top + v->rowHeight > pos + b->page)
        pos = top + v->rowHeight - b->page;
    if (scroll_bar_set_pos(b, pos))
        widget_redraw(v->rows);
}

void list_view_sort_items(ListView *v, bool (*less)(const ListItem *a, const ListItem *b))
{
    ListItem *focus = v->list.focus_item();
    std::stable_sort(v->list.items.begin(), v->list.items.end(),
                     [less](const std::unique_ptr<ListItem> &a, const std::unique_ptr<ListItem> &b) {
                         return less(a.get(), b.get());
                     });
    v->list.focus = v->list.index_of(focus);
    widget_redraw(v->rows);
}

void list_view_add_column(ListView *v, const char *text, int width, uint32_t flags, int64_t param)
{
    if (!v->header)
        return;
    HeaderColumn c;
    c.text = text ? text : "";
    c.width = std::max(width, 6);
    c.flags = flags;
    c.param = param;
    v->header->columns.push_back(std::move(c));
    list_view_update_ranges(v);
    widget_redraw(v->rows);
}

void list_view_set_column_width(ListView *v, int index, int width, bool add_padding)
{
    if (!v->header || index < 0 || index >= static_cast<int>(v->header->columns.size()))
        return;
    v->header->columns[static_cast<size_t>(index)].width = std::max(6, width + (add_padding ? 6 : 0));
    list_view_update_ranges(v);
    widget_redraw(v->rows);
}

void list_view_set_sort(ListView *v, int column, bool descending)
{
    if (!v->header)
        return;
    v->header->sortColumn = column;
    v->header->descending = descending;
    widget_redraw(v->header);
}

int list_view_header_height(const ListView *v)
{
    return v->header && (v->header->stateFlags & WIDGET_STATE_VISIBLE) ? widget_font_height(v) + 4 : 0;
}

int list_view_content_width(const ListView *v)
{
    if (v->header && !v->header->columns.empty()) {
        int w = 0;
        for (const HeaderColumn &c : v->header->columns)
            w += c.width;
        return w;
    }
    int widest = 0;
    for (const auto &it : v->list.items)
        widest = std::max(widest, it->textWidth);
    int icon = v->images ? image_list_drawn_width(v->images) + theme_px(3) : 0;
    int check = (v->style & LIST_VIEW_CHECK_BOXES) ? checkbox_size() + theme_px(3) : 0;
    return widest + theme_px(6) + icon + check;
}

int list_view_row_at(const ListView *v, int y)
{
    int row_y = y + scroll_area_get_v_pos(v->area) - list_view_header_height(v);
    if (row_y < 0 || v->rowHeight <= 0)
        return -1;
    int row = row_y / v->rowHeight;
    return row < v->list.count() ? row : -1;
}

int list_view_row_y(const ListView *v, int index)
{
    return list_view_header_height(v) + index * v->rowHeight - scroll_area_get_v_pos(v->area);
}

void list_view_update_ranges(ListView *v)
{
    // The pages go in with the ranges so that the positions are kept.
    int w = v->rows->width, h = v->rows->height;
    page_hook(v->area, &w, &h);
    int64_t total = int64_t(v->list.count()) * v->rowHeight;
    scroll_area_set_v_status(v->area, 0, static_cast<int>(std::min<int64_t>(total, 1 << 30)), h);
    scroll_area_set_h_status(v->area, 0, list_view_content_width(v), w);
    if (v->internalFlags & WIDGET_INT_PLACED)
        scroll_area_show_bars(v->area, -1);
    if (v->header)
        v->header->offset = scroll_area_get_h_pos(v->area);
}

void list_view_focus_to(ListView *v, int index, int column)
{
    if (!v->list.at(index))
        return;
    bool changed = v->list.focus != index;
    v->list.focus = index;
    item_list_select_only(&v->list, index);
    list_view_scroll_to_focus(v);
    widget_redraw(v->rows);
    if (changed)
        widget_notify(v, nullptr, LIST_VIEW_NOTIFY_FOCUS, reinterpret_cast<intptr_t>(v->list.at(index)), column);
}
