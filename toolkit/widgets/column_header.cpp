// The column header of a list view: raised column faces with their texts,
// resized by dragging an edge, clicked for sorting.
#include <algorithm>

#include "toolkit/backend/cursor.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Pixels: how far the grab zone reaches to either side of a column's right edge, and the narrowest
// width a drag can give.
const int EDGE = 3, MIN_WIDTH = 6;

void header_hint(Widget *w)
{
    w->hintWidth = 1;
    w->hintHeight = widget_font_height(w) + theme_px(4);
}

void header_draw(Widget *w, PixBuf *pb)
{
    auto *h = static_cast<ColumnHeader *>(w);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(THEME_FACE));
    // The columns start offset pixels left of the widget, which scrolls the header sideways.
    int x = -h->offset;
    uint32_t text = theme_rgb(widget_is_enabled(w) ? THEME_TEXT : THEME_TEXT_DISABLE);
    for (size_t i = 0; i < h->columns.size(); i++) {
        const HeaderColumn &c = h->columns[i];
        // dragState is 0 when idle, 1 while an edge is dragged and 2 while a column is held down
        // for sorting; only the last draws it pressed.
        bool pressed = h->dragState == 2 && h->dragColumn == static_cast<int>(i);
        pixbuf_draw_button(pb, x, 0, c.width, w->height, bit_if(pressed, BUTTON_PRESSED));
        int d = pressed ? 1 : 0;
        // The sort column gives up 10 more pixels for its arrow: of a width of 60 the text gets 44
        // instead of 54.
        int avail = c.width - 6 - (static_cast<int>(i) == h->sortColumn ? 10 : 0);
        if (avail > 0 && pixbuf_set_clip(pb, x + 3, 0, avail, w->height)) {
            widget_draw_text(w, pb, x + 3 + d, 2 + d, c.text.c_str(), -1, text);
            pixbuf_reset_clip(pb);
        }
        // In a column of 14 pixels or less the arrow is left out.
        if (static_cast<int>(i) == h->sortColumn && c.width > 14)
            pixbuf_draw_arrow(pb, x + c.width - 11, (w->height - 3) / 2, h->descending ? ARROW_DOWN : ARROW_UP, 3,
                              theme_pixel(THEME_TEXT));
        x += c.width;
    }
}

void end_drag(ColumnHeader *h, bool notify_sort)
{
    // The state is saved and cleared first, so an event caused by releasing the grab finds no drag
    // to end again. The notification goes last, when the header is idle.
    int state = h->dragState;
    h->dragState = 0;
    if (widget_get_grab() == h)
        widget_ungrab_pointer();
    widget_redraw(h);
    if (state == 2 && notify_sort)
        widget_notify(h, nullptr, COLUMN_HEADER_NOTIFY_SORT, h->sortColumn, h->descending ? 1 : 0);
}

int header_event(Widget *w, Event *ev)
{
    auto *h = static_cast<ColumnHeader *>(w);
    if (ev->type == EVENT_FOCUS) {
        // Losing the focus does not undo the click: the sort order changed on the press, so it is
        // still reported.
        if (static_cast<EventFocus *>(ev)->lost && h->dragState)
            end_drag(h, true);
        return 1;
    }
    // During a drag the pointer may leave the header without losing the resize cursor.
    if (ev->type == EVENT_LEAVE && !h->dragState) {
        widget_set_cursor_id(w, CURSOR_NONE);
        return 1;
    }
    if (ev->type != EVENT_POINTER)
        return 0;
    auto *p = static_cast<EventPointer *>(ev);
    bool edge = false;
    int col = column_header_column_at(h, p->x, &edge);
    if (p->action == PointerAction::MOTION) {
        if (h->dragState == 1) {
            HeaderColumn &c = h->columns[static_cast<size_t>(h->dragColumn)];
            // The new width runs from the column's left edge to the pointer: with the left edge at
            // 40, a pointer at 100 gives 60, and one at 42 gives the minimum of 6. Motion that
            // leaves the width unchanged sends nothing.
            int width = std::max(MIN_WIDTH, p->x - column_header_column_left(h, h->dragColumn));
            if (width != c.width) {
                c.width = width;
                widget_redraw(h);
                widget_notify(h, nullptr, COLUMN_HEADER_NOTIFY_WIDTH, h->dragColumn, width);
            }
        } else if (!h->dragState)
            widget_set_cursor_id(w, edge ? CURSOR_COL_RESIZE : CURSOR_NONE);
        return 1;
    }
    if (pointer_is_press(p, MOUSE_BUTTON_LEFT) && !h->dragState) {
        // A press to the right of the last column is consumed without effect.
        if (col < 0)
            return 1;
        if (edge) {
            h->dragState = 1;
            h->dragColumn = col;
        } else if (h->style & COLUMN_HEADER_CLICKABLE) {
            // Clicking the current sort column reverses its order; another column starts
            // ascending. The owner hears of it when the press ends.
            h->descending = h->sortColumn == col ? !h->descending : false;
            h->sortColumn = col;
            h->dragState = 2;
            h->dragColumn = col;
        } else
            return 1;
        // The grab keeps motion and release coming here while the pointer is outside the header.
        widget_grab_pointer(w);
        widget_redraw(w);
        return 1;
    }
    if (pointer_is_release(p, MOUSE_BUTTON_LEFT) && h->dragState) {
        end_drag(h, true);
        return 1;
    }
    return 0;
}

} // namespace

ColumnHeader *column_header_new(Widget *parent, uint32_t style)
{
    auto *h = widget_create<ColumnHeader>(parent);
    if (!h)
        return nullptr;
    h->style = style;
    h->notifyMode = NOTIFY_MODE_PARENT;
    h->eventMask |= EVENT_MASK_POINTER;
    h->onDraw = header_draw;
    h->onEvent = header_event;
    h->onCalcHint = header_hint;
    return h;
}

// The result is relative to the widget and negative for columns scrolled out to the left. An index
// past the end gives the right edge of the last column.
int column_header_column_left(const ColumnHeader *h, int index)
{
    int x = -h->offset;
    for (int i = 0; i < index && i < static_cast<int>(h->columns.size()); i++)
        x += h->columns[static_cast<size_t>(i)].width;
    return x;
}

int column_header_column_at(const ColumnHeader *h, int x, bool *on_edge)
{
    *on_edge = false;
    int left = -h->offset;
    // Columns are tested from the left, so near a border the left one wins. With widths 50 and 40
    // and no offset, x from 47 to 52 is the edge of column 0, and 53 is inside column 1. If column
    // 0 is fixed it has no edge zone, and 50 already belongs to column 1.
    for (size_t i = 0; i < h->columns.size(); i++) {
        const HeaderColumn &c = h->columns[i];
        int right = left + c.width;
        // The edge zone reaches a little past the right edge, so that a
        // column can also be widened from the start of its neighbour.
        if (!(c.flags & HEADER_COLUMN_FIXED) && x >= right - EDGE && x < right + EDGE) {
            *on_edge = true;
            return static_cast<int>(i);
        }
        if (x >= left && x < right)
            return static_cast<int>(i);
        left = right;
    }
    // Beyond the last column and its edge zone, or left of the first.
    return -1;
}
