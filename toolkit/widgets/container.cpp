/*
 * Measures and places the children of vertical boxes, horizontal boxes and grids. One pass adds up
 * what the children ask for and stores it as the parent's hint and initial size; the other divides
 * the size the parent really got and sets each child's geometry. Both passes work from a
 * LayoutParams record, which params_of() fills from a Container, so the layout code does not
 * depend on the parent's type. The setters store scaled spacings and paddings and then report that
 * the hint changed.
 */
#include "toolkit/widgets/container.h"

#include <algorithm>
#include <vector>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/base/int_range.h"

namespace {

// Axis 0 is horizontal and axis 1 vertical in all these helpers, which lets one piece of layout
// code serve both directions.
int margin_before(const Widget *c, int axis) { return axis ? c->marginTop : c->marginLeft; }
int margin_after(const Widget *c, int axis) { return axis ? c->marginBottom : c->marginRight; }
int margins(const Widget *c, int axis) { return margin_before(c, axis) + margin_after(c, axis); }

// The hint h and the initial value i of a child on one axis, margins
// included.
int child_h(const Widget *c, int axis)
{
    int v;
    // A fixed child counts with its current size. Otherwise a non-zero fixed hint wins, even when
    // it is below the minimum, and only then does the larger of hint and minimum apply. With hint
    // 40, minimum 60 and margins of 4 on both sides the result is 68; a fixed hint of 50 makes it
    // 58.
    if (c->layoutFlags & (axis ? LAYOUT_FIXED_H : LAYOUT_FIXED_W))
        v = axis ? c->height : c->width;
    else if (int f = axis ? c->fixedHintHeight : c->fixedHintWidth)
        v = f;
    else
        v = std::max(axis ? c->hintHeight : c->hintWidth, int(axis ? c->minHintHeight : c->minHintWidth));
    return v + margins(c, axis);
}

int child_i(const Widget *c, int axis)
{
    if (c->layoutFlags & (axis ? LAYOUT_FIXED_H : LAYOUT_FIXED_W))
        return (axis ? c->height : c->width) + margins(c, axis);
    // An initial size of 0 means none was given, and the child then counts with its hint.
    if (int i = axis ? c->initialHeight : c->initialWidth)
        return i + margins(c, axis);
    return child_h(c, axis);
}

bool visible(const Widget *c) { return c->stateFlags & WIDGET_STATE_VISIBLE; }

// Either bit makes a child share in the free space. In a box, the fill bit also stretches the
// child over its cell; with the expand bit alone the cell grows and the child keeps its size
// inside it.
uint32_t expand_bits(int axis) { return axis ? LAYOUT_EXPAND_H | LAYOUT_FILL_H : LAYOUT_EXPAND_W | LAYOUT_FILL_W; }
uint32_t fill_bit(int axis) { return axis ? LAYOUT_FILL_H : LAYOUT_FILL_W; }
uint32_t end_bit(int axis) { return axis ? LAYOUT_ALIGN_BOTTOM : LAYOUT_ALIGN_RIGHT; }
uint32_t centre_bit(int axis) { return axis ? LAYOUT_CENTER_V : LAYOUT_CENTER_H; }

int clamp16(int v) { return std::clamp(v, 0, 0xffff); }

void box_hint(Widget *w, const LayoutParams *lp)
{
    // Sizes add up along the main axis, while the largest child decides the cross axis.
    int main = lp->kind == CONTAINER_HBOX ? 0 : 1, cross = 1 - main;
    int sum_h = 0, sum_i = 0, max_h = 0, max_i = 0, n = 0;
    for (Widget *c = w->firstChild; c; c = c->next) {
        if (!visible(c))
            continue;
        sum_h += child_h(c, main);
        sum_i += child_i(c, main);
        max_h = std::max(max_h, child_h(c, cross));
        max_i = std::max(max_i, child_i(c, cross));
        n++;
    }
    // Spacing lies between visible children only: three of them with spacing 6 add 12, a single
    // one adds none.
    int sp = n > 1 ? (n - 1) * lp->spacing : 0;
    // pad[] is ordered left, top, right, bottom, so the vertical axis uses entries 1 and 3 and the
    // horizontal axis 0 and 2.
    int pad_main = main ? lp->pad[1] + lp->pad[3] : lp->pad[0] + lp->pad[2];
    int pad_cross = main ? lp->pad[0] + lp->pad[2] : lp->pad[1] + lp->pad[3];
    int hint[2], init[2];
    hint[main] = pad_main + sum_h + sp;
    init[main] = pad_main + sum_i + sp;
    hint[cross] = pad_cross + max_h;
    init[cross] = pad_cross + max_i;
    w->hintWidth = std::max(hint[0], 1);
    w->hintHeight = std::max(hint[1], 1);
    // The initial sizes are 16-bit fields, so the sums are clamped before the cast instead of
    // wrapping.
    w->initialWidth = static_cast<uint16_t>(clamp16(init[0]));
    w->initialHeight = static_cast<uint16_t>(clamp16(init[1]));
}

// Column widths (axis 0) or row heights (axis 1) of a grid, from the
// function value of each visible cell; expanding[] as the cells ask.
void grid_lines(Widget *w, const LayoutParams *lp, int axis, int (*value)(const Widget *, int), std::vector<int> &size,
                std::vector<char> &expanding, std::vector<char> &used)
{
    // The floor of 2 is repeated here because the parameters need not come from
    // container_set_grid(). It must match the one in grid_place(), which indexes the vectors sized
    // here.
    int cols = std::max(lp->columns, 2);
    int n = 0;
    for (Widget *c = w->firstChild; c; c = c->next)
        n++;
    // Rows are rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int lines = axis ? (n + cols - 1) / cols : cols;
    size.assign(static_cast<size_t>(lines), 0);
    expanding.assign(static_cast<size_t>(lines), 0);
    used.assign(static_cast<size_t>(lines), 0);
    int idx = 0;
    // The index counts hidden children too, so hiding one does not change the row and column index
    // of those after it.
    for (Widget *c = w->firstChild; c; c = c->next, idx++) {
        if (!visible(c))
            continue;
        size_t l = static_cast<size_t>(axis ? idx / cols : idx % cols);
        size[l] = std::max(size[l], value(c, axis));
        // A line without a visible cell stays unused, and the callers then give it neither size
        // nor spacing.
        used[l] = 1;
        if (c->layoutFlags & expand_bits(axis))
            expanding[l] = 1;
    }
}

int grid_total(const std::vector<int> &size, const std::vector<char> &used, int spacing)
{
    // Each used line except the last is followed by spacing. Sizes 10 and 20 with an unused line
    // between them and spacing 5 total 35, not 40.
    int total = 0, last = -1;
    for (size_t l = 0; l < size.size(); l++)
        if (used[l]) {
            total += size[l];
            last = static_cast<int>(l);
        }
    for (size_t l = 0; l < size.size(); l++)
        if (used[l] && static_cast<int>(l) != last)
            total += spacing;
    return total;
}

void grid_hint(Widget *w, const LayoutParams *lp)
{
    std::vector<int> size;
    std::vector<char> exp, used;
    int hint[2], init[2];
    for (int axis = 0; axis < 2; axis++) {
        int sp = axis ? lp->rowSpacing : lp->spacing;
        int pad = axis ? lp->pad[1] + lp->pad[3] : lp->pad[0] + lp->pad[2];
        grid_lines(w, lp, axis, child_h, size, exp, used);
        hint[axis] = pad + grid_total(size, used, sp);
        grid_lines(w, lp, axis, child_i, size, exp, used);
        init[axis] = pad + grid_total(size, used, sp);
    }
    w->hintWidth = std::max(hint[0], 1);
    w->hintHeight = std::max(hint[1], 1);
    w->initialWidth = static_cast<uint16_t>(clamp16(init[0]));
    w->initialHeight = static_cast<uint16_t>(clamp16(init[1]));
}

void child_size(Widget *c, int avail_w, int avail_h, int *w, int *h)
{
    // The callback receives the available size in w and h and can replace both; children without
    // one get their layout hint, whatever room there is.
    if (c->onSizeForWidth) {
        *w = avail_w;
        *h = avail_h;
        c->onSizeForWidth(c, w, h);
    } else {
        *w = widget_layout_hint(c, 0);
        *h = widget_layout_hint(c, 1);
    }
}

// A box's size may be whatever a saved window state asked for and its
// children's hints whatever they report: the sums are taken in 64 bits and
// every placed value is brought back into an int.
void box_place(Widget *w, const LayoutParams *lp)
{
    int main = lp->kind == CONTAINER_HBOX ? 0 : 1, cross = 1 - main;
    const int64_t inner[2] = {std::max<int64_t>(int64_t {w->width} - lp->pad[0] - lp->pad[2], 1),
                              std::max<int64_t>(int64_t {w->height} - lp->pad[1] - lp->pad[3], 1)};
    int64_t free_space = inner[main];
    int expanders = 0, nvis = 0;
    Widget *last_expander = nullptr;
    for (Widget *c = w->firstChild; c; c = c->next) {
        if (!visible(c))
            continue;
        // The counter is still 0 at the first visible child, so spacing is taken off only from the
        // second one on.
        if (nvis++)
            free_space -= lp->spacing;
        // An expander's own size is not taken off here, because its whole cell, margins included,
        // comes out of its share.
        if (c->layoutFlags & expand_bits(main)) {
            expanders++;
            last_expander = c;
        } else
            free_space -= int64_t {widget_layout_hint(c, main)} + margins(c, main);
    }
    free_space = std::max<int64_t>(free_space, 0);
    // The last expander also receives the rounding remainder, so the shares use up the free space
    // exactly: 100 among three gives 33, 33 and 34.
    const int64_t share = expanders ? free_space / expanders : 0;
    const int64_t last_share = free_space - (expanders - 1) * share;
    int64_t pos = lp->pad[main ? 1 : 0];
    const int64_t cross_start = lp->pad[cross ? 1 : 0];
    for (Widget *c = w->firstChild; c; c = c->next) {
        int asked[2];
        child_size(c, int_clamp(inner[0]), int_clamp(inner[1]), &asked[0], &asked[1]);
        int64_t sz[2] = {asked[0], asked[1]};
        // cross axis
        const int64_t room = inner[cross] - margins(c, cross);
        // Filling only enlarges; a child that asks for more than the room keeps its size and runs
        // over the edge.
        if ((c->layoutFlags & fill_bit(cross)) && sz[cross] < room)
            sz[cross] = room;
        // In a room of 100, a child of 40 is offset by 30 when centred and by 60 when aligned to
        // the end; centring wins if both bits are set. The floor of 0 below makes an oversized
        // child start at its margin instead of before it.
        int64_t coff = 0;
        if (c->layoutFlags & centre_bit(cross))
            coff = (room - sz[cross]) / 2;
        else if (c->layoutFlags & end_bit(cross))
            coff = room - sz[cross];
        coff = std::max<int64_t>(coff, 0);
        // main axis
        int64_t cell = sz[main];
        if (visible(c) && (c->layoutFlags & expand_bits(main))) {
            const int64_t s = c == last_expander ? last_share : share;
            // With a share of 50 and margins of 10 in total, the cell is 40. A child of 30 grows
            // to 40 if it fills; otherwise it keeps 30 and centring moves it by 5. A child larger
            // than its share widens the cell and pushes the later ones along.
            cell = std::max(sz[main], s - margins(c, main));
            if (c->layoutFlags & fill_bit(main))
                sz[main] = cell;
        }
        int64_t moff = 0;
        if (c->layoutFlags & centre_bit(main))
            moff = (cell - sz[main]) / 2;
        else if (c->layoutFlags & end_bit(main))
            moff = cell - sz[main];
        moff = std::max<int64_t>(moff, 0);
        int64_t p[2];
        p[main] = pos + margin_before(c, main) + moff;
        p[cross] = cross_start + margin_before(c, cross) + coff;
        widget_set_geometry(c, int_clamp(p[0]), int_clamp(p[1]), int_clamp(sz[0]), int_clamp(sz[1]));
        // Hidden children also receive a geometry, but the position advances only past visible
        // ones, in step with the space counted above.
        if (visible(c))
            pos += cell + margins(c, main) + lp->spacing;
    }
}

void grid_place(Widget *w, const LayoutParams *lp)
{
    int cols = std::max(lp->columns, 2);
    std::vector<int> size[2];
    std::vector<char> exp[2], used[2];
    int inner[2] = {std::max(w->width - lp->pad[0] - lp->pad[2], 1), std::max(w->height - lp->pad[1] - lp->pad[3], 1)};
    for (int axis = 0; axis < 2; axis++) {
        int sp = axis ? lp->rowSpacing : lp->spacing;
        // The hint sizes are the starting point and the lower bound of each line; the expanding
        // lines are enlarged from them below.
        grid_lines(w, lp, axis, child_h, size[axis], exp[axis], used[axis]);
        int fixed = 0, nexp = 0, last = -1;
        std::vector<int> spacing_used(size[axis].size(), 0);
        for (size_t l = 0; l < size[axis].size(); l++)
            if (used[axis][l])
                last = static_cast<int>(l);
        // Spacing and the non-expanding lines come off first. An inner width of 200 with spacing
        // 10, a fixed column of 60 and one expanding column leaves that column 130.
        int free_space = inner[axis];
        for (size_t l = 0; l < size[axis].size(); l++) {
            if (!used[axis][l])
                continue;
            if (static_cast<int>(l) != last)
                free_space -= sp;
            if (exp[axis][l])
                nexp++;
            else
                fixed += size[axis][l];
        }
        free_space = std::max(free_space - fixed, 0);
        int share = nexp ? free_space / nexp : 0;
        int seen = 0;
        for (size_t l = 0; l < size[axis].size(); l++) {
            if (!used[axis][l] || !exp[axis][l])
                continue;
            // The last expanding line takes the rounding remainder. A line whose hint exceeds its
            // share keeps the hint, so the grid can then become larger than its parent.
            int s = ++seen == nexp ? free_space - (nexp - 1) * share : share;
            size[axis][l] = std::max(size[axis][l], s);
        }
    }
    int x = lp->pad[0], y = lp->pad[1];
    int idx = 0;
    int row_used = 0;
    for (Widget *c = w->firstChild; c; c = c->next, idx++) {
        size_t col = static_cast<size_t>(idx % cols), row = static_cast<size_t>(idx / cols);
        if (col == 0 && idx) {
            x = lp->pad[0];
            // A row in which nothing was visible adds neither height nor spacing, which agrees
            // with grid_total().
            if (row_used)
                y += size[1][row - 1] + lp->rowSpacing;
            row_used = 0;
        }
        int cw = size[0][col], rh = size[1][row];
        int sz[2];
        child_size(c, cw, rh, &sz[0], &sz[1]);
        int roomw = cw - margins(c, 0), roomh = rh - margins(c, 1);
        // A filling child gets exactly the room of its cell, even if it asked for more, whereas
        // box_place() only enlarges.
        if ((c->layoutFlags & LAYOUT_GRID_FILL_W) || ((c->layoutFlags & LAYOUT_FILL_W) && exp[0][col]))
            sz[0] = roomw;
        if ((c->layoutFlags & LAYOUT_GRID_FILL_H) || ((c->layoutFlags & LAYOUT_FILL_H) && exp[1][row]))
            sz[1] = roomh;
        int ox = 0, oy = 0;
        if (c->layoutFlags & LAYOUT_CENTER_H)
            ox = (roomw - sz[0]) / 2;
        else if (c->layoutFlags & LAYOUT_ALIGN_RIGHT)
            ox = roomw - sz[0];
        if (c->layoutFlags & LAYOUT_CENTER_V)
            oy = (roomh - sz[1]) / 2;
        else if (c->layoutFlags & LAYOUT_ALIGN_BOTTOM)
            oy = roomh - sz[1];
        widget_set_geometry(c, x + c->marginLeft + std::max(ox, 0), y + c->marginTop + std::max(oy, 0), sz[0], sz[1]);
        if (visible(c)) {
            x += cw + lp->spacing;
            row_used = 1;
        }
    }
}

void params_of(const Container *c, LayoutParams *lp)
{
    lp->kind = c->layoutKind;
    lp->columns = c->columns;
    lp->spacing = c->spacing;
    lp->rowSpacing = c->rowSpacing;
    // The order has to stay left, top, right, bottom, since the layout code picks paddings by
    // index.
    lp->pad[0] = c->padLeft;
    lp->pad[1] = c->padTop;
    lp->pad[2] = c->padRight;
    lp->pad[3] = c->padBottom;
}

void container_hint(Widget *w)
{
    LayoutParams lp;
    params_of(static_cast<Container *>(w), &lp);
    layout_calc_hint(w, &lp);
}

void container_layout(Widget *w)
{
    LayoutParams lp;
    params_of(static_cast<Container *>(w), &lp);
    layout_place_children(w, &lp);
}

void container_draw(Widget *w, PixBuf *pb) { widget_draw_background(w, pb, nullptr); }

} // namespace

void layout_calc_hint(Widget *w, const LayoutParams *lp)
{
    if (lp->kind == CONTAINER_GRID)
        grid_hint(w, lp);
    else
        box_hint(w, lp);
}

void layout_place_children(Widget *w, const LayoutParams *lp)
{
    if (lp->kind == CONTAINER_GRID)
        grid_place(w, lp);
    else
        box_place(w, lp);
}

Container *container_new(Widget *parent, uint32_t size)
{
    // A larger record is a plain-data tail of the caller's.
    auto *c = size <= sizeof(Container)
                  ? widget_create<Container>(parent)
                  : static_cast<Container *>(widget_new_typed(parent, size, WIDGET_KIND_CONTAINER));
    if (!c)
        return nullptr;
    c->typeFlags |= WIDGET_TYPE_CONTAINER;
    // A new container works as a vertical box until a setter changes its kind; columns starts at
    // the smallest count the grid code uses.
    c->layoutKind = CONTAINER_VBOX;
    c->columns = 2;
    c->layoutHint = container_hint;
    c->onLayout = container_layout;
    c->onDraw = container_draw;
    return c;
}

namespace {

// Spacings and paddings are designed at 96 dpi and follow the interface scale.
uint16_t scaled_u16(int designed)
{
    // Negative values count as 0. The upper limit is applied after scaling, because the scale can
    // push a value that fitted beyond 16 bits.
    return static_cast<uint16_t>(std::clamp(theme_px(std::max(designed, 0)), 0, 0xffff));
}

} // namespace

Container *vbox_new(Widget *parent, int spacing, uint32_t layout_flags, uint32_t packed_margins)
{
    Container *c = container_new(parent, sizeof(Container));
    if (!c)
        return nullptr;
    widget_setup(c, 0, layout_flags, packed_margins);
    container_set_vbox(c, spacing);
    return c;
}

Container *hbox_new(Widget *parent, int spacing, uint32_t layout_flags, uint32_t packed_margins)
{
    Container *c = container_new(parent, sizeof(Container));
    if (!c)
        return nullptr;
    widget_setup(c, 0, layout_flags, packed_margins);
    container_set_hbox(c, spacing);
    return c;
}

Container *grid_new(Widget *parent, int columns, int col_spacing, int row_spacing, uint32_t layout_flags,
                    uint32_t packed_margins)
{
    Container *c = container_new(parent, sizeof(Container));
    if (!c)
        return nullptr;
    widget_setup(c, 0, layout_flags, packed_margins);
    container_set_grid(c, columns, col_spacing, row_spacing);
    return c;
}

void container_set_vbox(Container *c, int spacing)
{
    c->layoutKind = CONTAINER_VBOX;
    c->spacing = scaled_u16(spacing);
    // Called once the fields are written, so a hint calculated in response uses the new values.
    // The other setters keep the same order.
    widget_hint_changed(c);
}

void container_set_hbox(Container *c, int spacing)
{
    c->layoutKind = CONTAINER_HBOX;
    c->spacing = scaled_u16(spacing);
    widget_hint_changed(c);
}

void container_set_grid(Container *c, int columns, int col_spacing, int row_spacing)
{
    c->layoutKind = CONTAINER_GRID;
    c->columns = std::max(columns, 2);
    c->spacing = scaled_u16(col_spacing);
    c->rowSpacing = scaled_u16(row_spacing);
    widget_hint_changed(c);
}

void container_set_padding(Container *c, int all)
{
    uint16_t v = scaled_u16(all);
    c->padLeft = c->padTop = c->padRight = c->padBottom = v;
    widget_hint_changed(c);
}

void container_set_padding_packed(Container *c, uint32_t packed)
{
    // One byte per side, with left in the highest: 0x08040204 means left 8, top 4, right 2 and
    // bottom 4 before scaling. No side can therefore exceed 255 design units.
    c->padLeft = scaled_u16(packed >> 24 & 0xff);
    c->padTop = scaled_u16(packed >> 16 & 0xff);
    c->padRight = scaled_u16(packed >> 8 & 0xff);
    c->padBottom = scaled_u16(packed & 0xff);
    widget_hint_changed(c);
}
