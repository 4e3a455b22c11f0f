// Drawing a list view's rows: selection faces, grid lines, check boxes,
// icons and column texts, shifted by the scroll positions.
#include <algorithm>

#include "toolkit/backend/image_list.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_elements.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/image_list_draw.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/list_view.h"

namespace {

// Picks the fill behind a row, or -1 for none, which leaves the background already painted.
// Selection wins over highlighting. Without focus every selected row gets the same face, so the
// focus row stands out from the other selected ones only while focused is true.
int row_face(const ListView *v, const ListItem *it, int index, bool focused)
{
    if (it->flags & LIST_ITEM_SELECTED) {
        if (!focused)
            return THEME_FACE_SELECT_UNFOCUS;
        return index == v->list.focus ? THEME_FACE_SELECT : THEME_FACE_SELECT_LIGHT;
    }
    return (it->flags & LIST_ITEM_HIGHLIGHTED) ? THEME_FACE_DARK : -1;
}

// Clips to one cell so that long text can't run into its neighbour, and centres the text in the
// row height. A width of zero or less draws nothing, which draw_row relies on when a check box and
// icon fill the first column.
void draw_text_clipped(const ListView *v, PixBuf *pb, int x, int y, int width, std::string_view text, uint32_t rgb)
{
    if (width <= 0 || text.empty() || !pixbuf_set_clip(pb, x, y, width, v->rowHeight))
        return;
    widget_draw_text(v->rows, pb, x, y + (v->rowHeight - widget_font_height(v)) / 2, text.data(),
                     static_cast<int64_t>(text.size()), rgb);
    pixbuf_reset_clip(pb);
}

// The face spans the visible width whatever the horizontal scroll, while the contents start at ox
// and move with it. x advances past the check box and the icon, so each is optional.
void draw_row(const ListView *v, PixBuf *pb, int index, int y, bool focused, bool enabled)
{
    const ListItem *it = v->list.at(index);
    int width = v->rows->width, rh = v->rowHeight;
    int ox = -scroll_area_get_h_pos(v->area);
    int face = row_face(v, it, index, focused);
    if (face >= 0)
        pixbuf_fill_box(pb, 0, y, width, rh, theme_pixel(face));
    bool selected = it->flags & LIST_ITEM_SELECTED;
    uint32_t rgb = theme_rgb(selected ? THEME_TEXT_SELECT : enabled ? THEME_TEXT : THEME_TEXT_DISABLE);
    int x = ox + theme_px(3);
    if (v->style & LIST_VIEW_CHECK_BOXES) {
        pixbuf_draw_checkbox(pb, x, y + (rh - checkbox_size()) / 2,
                             bit_if(it->flags & LIST_ITEM_CHECKED, CHECKBOX_CHECKED) |
                                 bit_if(!enabled, CHECKBOX_DISABLED));
        x += checkbox_size() + theme_px(3);
    }
    if (v->images && it->icon >= 0) {
        image_list_draw(pb, v->images, it->icon, x, y + (rh - image_list_drawn_height(v->images)) / 2, !enabled);
        x += image_list_drawn_width(v->images) + theme_px(3);
    }
    const ColumnHeader *h = v->header;
    if (!h || h->columns.empty()) {
        draw_text_clipped(v, pb, x, y, width - x, list_item_column(it, 0), rgb);
        return;
    }
    // Column 0 starts after the check box and icon, later ones 3 pixels inside their left edge,
    // and each ends 3 pixels before its right edge. With ox 0 and widths 100 and 80, the second
    // text starts at 103 and is 100 + 80 - 3 - 103 = 74 wide.
    int left = ox;
    for (size_t c = 0; c < h->columns.size(); c++) {
        int cw = h->columns[c].width;
        int start = c == 0 ? x : left + 3;
        draw_text_clipped(v, pb, start, y, left + cw - 3 - start, list_item_column(it, static_cast<int>(c)), rgb);
        left += cw;
    }
}

void draw_grid(const ListView *v, PixBuf *pb, int top, int first, int last)
{
    uint32_t grid = theme_pixel(THEME_GRID);
    for (int i = first; i <= last; i++)
        pixbuf_hline(pb, 0, list_view_row_y(v, i) + v->rowHeight - 1, v->rows->width, grid);
    if (!v->header)
        return;
    int x = -scroll_area_get_h_pos(v->area);
    for (const HeaderColumn &c : v->header->columns) {
        x += c.width;
        pixbuf_vline(pb, x - 1, top, v->rows->height - top, grid);
    }
}

} // namespace

void list_view_rows_draw(Widget *w, PixBuf *pb)
{
    ListView *v = static_cast<ListRows *>(w)->view;
    bool enabled = widget_is_enabled(w);
    // A drop-down list has the keyboard while it is open.
    bool focused = (w->stateFlags & WIDGET_STATE_FOCUSED) || v->dropDown;
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, theme_pixel(enabled ? THEME_FACE_TEXTBOX : THEME_FACE_DISABLE));
    if (v->header && v->header->offset != scroll_area_get_h_pos(v->area)) {
        v->header->offset = scroll_area_get_h_pos(v->area);
        widget_redraw(v->header);
    }
    int top = list_view_header_height(v);
    // The row height is 0 until it has been set, so at least 1 is used for the divisions below.
    int rh = std::max(v->rowHeight, 1);
    int vpos = scroll_area_get_v_pos(v->area);
    int first = vpos / rh;
    // Includes a row that is only partly visible at the bottom: with rows of 20, position 50 and
    // 100 visible pixels, rows 2 to 150 / 20 = 7 are drawn. An empty list gives -1, so neither
    // loop runs.
    int last = std::min(v->list.count() - 1, (vpos + w->height - top) / rh);
    if (!pixbuf_set_clip(pb, 0, top, w->width, w->height - top))
        return;
    for (int i = first; i <= last; i++)
        draw_row(v, pb, i, list_view_row_y(v, i), focused, enabled);
    if (v->style & LIST_VIEW_GRID)
        draw_grid(v, pb, top, first, last);
    pixbuf_reset_clip(pb);
}
