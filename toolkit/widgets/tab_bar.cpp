/*
 * Lays out, paints and drives a bar of overlapping tabs. tab_bar_place gives each tab an offset
 * along the bar, and tab_rect turns that offset into the rectangle used both for painting and for
 * hit testing. Adding a tab or resizing the bar places the tabs again. Keys and clicks go through
 * change_to, which notifies the receiver, while tab_bar_set_current switches silently.
 */
#include "toolkit/widgets/tab_bar.h"

#include <algorithm>

#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_colors.h"
#include "toolkit/graphics/theme_metrics.h"
#include "toolkit/widgets/label_text.h"

namespace {

// Squeezing a horizontal bar does not bring the starts of two neighbouring tabs closer together
// than this many pixels.
const int MIN_VISIBLE = 13;

bool vertical(const TabBar *b) { return b->style & (TAB_BAR_LEFT | TAB_BAR_RIGHT); }
int tab_height(const TabBar *b) { return widget_font_height(b) + theme_px(5); }

void bar_hint(Widget *w)
{
    auto *b = static_cast<TabBar *>(w);
    int base = (b->style & TAB_BAR_BASE_LINE) ? 1 : 0;
    if (vertical(b)) {
        int widest = 0;
        for (const Tab &t : b->tabs)
            widest = std::max(widest, t.width);
        // The hint covers the thickness alone. The length is reported as 1, so the tabs do not
        // force the bar to be long enough for all of them.
        w->hintWidth = widest + 1 + base;
        w->hintHeight = 1;
    } else {
        w->hintWidth = 1;
        w->hintHeight = widget_font_height(w) + theme_px(6) + base;
    }
}

// Tab rectangle in bar coordinates.
void tab_rect(const TabBar *b, const Tab &t, bool current, int *x, int *y, int *w, int *h)
{
    int base = (b->style & TAB_BAR_BASE_LINE) ? 1 : 0;
    // Other tabs stand back 2 pixels from the outer edge, while the current one takes the full
    // depth and covers the base line, so it looks joined to the content. On a 24 pixel high bar
    // with tabs on top and a base line, another tab fills rows 2 to 22 and the current one rows 0
    // to 23, row 23 being the line.
    int inset = current ? 0 : 2;
    if (vertical(b)) {
        *y = t.pos;
        *h = tab_height(b);
        *w = b->width - base - inset + (current ? base : 0);
        *x = (b->style & TAB_BAR_LEFT) ? inset : (current ? 0 : base);
    } else {
        *x = t.pos;
        *w = t.width;
        *h = b->height - base - inset + (current ? base : 0);
        *y = (b->style & TAB_BAR_BELOW) ? (current ? 0 : base) : inset;
    }
}

void draw_tab(TabBar *b, PixBuf *pb, const Tab &t, bool current)
{
    int x, y, w, h;
    tab_rect(b, t, current, &x, &y, &w, &h);
    bool enabled = widget_is_enabled(b);
    uint32_t fill = theme_pixel(current || !enabled ? THEME_FACE : THEME_FACE_DARK);
    uint32_t line = theme_pixel(current && (b->stateFlags & WIDGET_STATE_FOCUSED) ? THEME_FRAME_FOCUS : THEME_FRAME);
    pixbuf_fill_box(pb, x, y, w, h, fill);
    // Outline open towards the content.
    bool top = !vertical(b) && !(b->style & TAB_BAR_BELOW);
    bool below = !vertical(b) && (b->style & TAB_BAR_BELOW);
    bool left = b->style & TAB_BAR_LEFT;
    if (!below)
        pixbuf_hline(pb, x, y, w, line);
    if (!top)
        pixbuf_hline(pb, x, y + h - 1, w, line);
    if (vertical(b) ? !left : true)
        pixbuf_vline(pb, x, y, h, line);
    if (vertical(b) ? left : true)
        pixbuf_vline(pb, x + w - 1, y, h, line);
    widget_draw_text(b, pb, x + theme_px(4), y + (h - widget_font_height(b)) / 2, t.text.c_str(), -1,
                     theme_rgb(enabled ? THEME_TEXT : THEME_TEXT_DISABLE));
}

void bar_draw(Widget *w, PixBuf *pb)
{
    auto *b = static_cast<TabBar *>(w);
    widget_draw_background(w, pb, nullptr);
    if (b->style & TAB_BAR_BASE_LINE) {
        uint32_t p = theme_pixel(THEME_FRAME);
        if (b->style & TAB_BAR_LEFT)
            pixbuf_vline(pb, w->width - 1, 0, w->height, p);
        else if (b->style & TAB_BAR_RIGHT)
            pixbuf_vline(pb, 0, 0, w->height, p);
        else if (b->style & TAB_BAR_BELOW)
            pixbuf_hline(pb, 0, 0, w->width, p);
        else
            pixbuf_hline(pb, 0, w->height - 1, w->width, p);
    }
    // Tabs overlap, so paint order decides what shows. Both sides are painted from the ends
    // towards the current tab, which comes last and lies on top: with five tabs and current 2 the
    // order is 0, 1, 4, 3, 2. With current at -1 the second loop paints them all.
    int n = static_cast<int>(b->tabs.size());
    for (int i = 0; i < b->current && i < n; i++)
        draw_tab(b, pb, b->tabs[static_cast<size_t>(i)], false);
    for (int i = n - 1; i > b->current; i--)
        draw_tab(b, pb, b->tabs[static_cast<size_t>(i)], false);
    if (b->current >= 0 && b->current < n)
        draw_tab(b, pb, b->tabs[static_cast<size_t>(b->current)], true);
}

// The path for user changes. The range test also stops the arrow keys at both ends: at tab 0
// "previous" asks for -1 and nothing happens. The index is stored before the notification, so a
// receiver that asks for the current tab gets the new one. The Tab pointer it receives points into
// the vector and goes stale when a later add reallocates it.
void change_to(TabBar *b, int index)
{
    int n = static_cast<int>(b->tabs.size());
    if (index < 0 || index >= n || index == b->current)
        return;
    b->current = index;
    widget_redraw(b);
    widget_notify(b, nullptr, NOTIFY_CHANGED, index, reinterpret_cast<intptr_t>(&b->tabs[static_cast<size_t>(index)]));
}

bool inside(const TabBar *b, int i, int px, int py)
{
    int x, y, w, h;
    tab_rect(b, b->tabs[static_cast<size_t>(i)], i == b->current, &x, &y, &w, &h);
    return px >= x && px < x + w && py >= y && py < y + h;
}

int bar_event(Widget *w, Event *ev)
{
    auto *b = static_cast<TabBar *>(w);
    switch (ev->type) {
    case EVENT_FOCUS: widget_redraw(w); return 1;
    case EVENT_KEY_PRESS: {
        uint32_t k = static_cast<EventKey *>(ev)->key;
        bool prev = vertical(b) ? (k == KEYSYM_UP || k == 0xff97) : (k == KEYSYM_LEFT || k == 0xff96);
        bool next = vertical(b) ? (k == KEYSYM_DOWN || k == 0xff99) : (k == KEYSYM_RIGHT || k == 0xff98);
        if (!prev && !next)
            return 0;
        change_to(b, b->current + (prev ? -1 : 1));
        return 1;
    }
    case EVENT_POINTER: {
        auto *p = static_cast<EventPointer *>(ev);
        if (p->action != PointerAction::PRESS || p->button != MOUSE_BUTTON_LEFT)
            return 0;
        widget_set_focus_redraw(w);
        int n = static_cast<int>(b->tabs.size());
        // The current tab is painted over its neighbours, so it is tested first; a click on the
        // shared pixels must not switch away from it.
        if (b->current >= 0 && b->current < n && inside(b, b->current, p->x, p->y))
            return 1;
        for (int i = 0; i < n; i++)
            if (inside(b, i, p->x, p->y)) {
                change_to(b, i);
                break;
            }
        return 1;
    }
    default: return 0;
    }
}

void bar_resized(Widget *w) { tab_bar_place(static_cast<TabBar *>(w)); }

} // namespace

TabBar *tab_bar_new(Widget *parent, int id, uint32_t layout_flags, uint32_t packed_margins, uint32_t style)
{
    auto *b = widget_create<TabBar>(parent);
    if (!b)
        return nullptr;
    widget_setup(b, id, layout_flags, packed_margins);
    b->style = style;
    // TabBar gives this field no initial value, and tab_bar_add relies on -1 to recognise the
    // first tab.
    b->current = -1;
    b->stateFlags |= WIDGET_STATE_TAKE_FOCUS;
    b->eventMask |= EVENT_MASK_POINTER | EVENT_MASK_KEY;
    b->onEvent = bar_event;
    b->onDraw = bar_draw;
    b->onCalcHint = bar_hint;
    b->onResized = bar_resized;
    return b;
}

void tab_bar_add(TabBar *bar, const char *text, int width, uint32_t flags, int64_t param)
{
    Tab t;
    t.text = text ? text : "";
    t.width = width < 0 ? widget_text_width(bar, t.text.c_str(), -1) + theme_px(8) : width;
    t.flags = flags;
    t.param = param;
    t.pos = 0;
    bar->tabs.push_back(std::move(t));
    // The first tab becomes current without a notification.
    if (bar->current < 0)
        bar->current = 0;
    tab_bar_place(bar);
    widget_hint_changed(bar);
    widget_redraw(bar);
}

int tab_bar_get_current(const TabBar *bar) { return bar->current; }

// Meant for program changes, as no notification is sent. An index out of range is ignored, -1
// included, so this cannot leave the bar without a current tab.
void tab_bar_set_current(TabBar *bar, int index)
{
    if (index < 0 || index >= static_cast<int>(bar->tabs.size()) || index == bar->current)
        return;
    bar->current = index;
    widget_redraw(bar);
}

void tab_bar_place(TabBar *bar)
{
    std::vector<Tab> &tabs = bar->tabs;
    int n = static_cast<int>(tabs.size());
    if (n == 0)
        return;
    if (vertical(bar)) {
        int th = tab_height(bar);
        std::vector<int> gap(static_cast<size_t>(n), th);
        int overflow = n * th - bar->height;
        if ((bar->style & TAB_BAR_SQUEEZE) && n > 1 && overflow > 0) {
            // The overlap is shared among the n - 1 gaps, with a cap that keeps part of each tab
            // in view; at the cap the tabs may still run past the bar. Four tabs of height 20 with
            // a font height of 15 in 70 pixels overflow by 10: each gap loses 3, the one pixel
            // left over comes off the first gap, and the tabs start at 0, 16, 33 and 50.
            int each = std::min(overflow / (n - 1), widget_font_height(bar) - 3);
            overflow -= each * (n - 1);
            for (int i = 1; i < n; i++)
                gap[static_cast<size_t>(i)] -= each;
            for (int i = 1; i < n && overflow > 0 && each < widget_font_height(bar) - 3; i++, overflow--)
                gap[static_cast<size_t>(i)]--;
        }
        int y = 0;
        for (int i = 0; i < n; i++) {
            if (i)
                y += gap[static_cast<size_t>(i)];
            tabs[static_cast<size_t>(i)].pos = y;
        }
        return;
    }
    int x = 0;
    for (int i = 0; i < n; i++) {
        tabs[static_cast<size_t>(i)].pos = x;
        // One pixel less than the width, so neighbours share a border column.
        x += tabs[static_cast<size_t>(i)].width - 1;
    }
    if (!(bar->style & TAB_BAR_SQUEEZE))
        return;
    auto end = [&] { return tabs.back().pos + tabs.back().width; };
    bool moved = true;
    // Each step moves a tab and all those after it left by one pixel, which spreads the overlap
    // evenly. Three tabs of width 50 start at 0, 49 and 98 and end at 148; for a bar of 130, nine
    // passes bring them to 0, 40 and 80. A pass that moves nothing ends the loop, even if the tabs
    // still do not fit.
    while (end() > bar->width && moved) {
        moved = false;
        for (int i = 1; i < n && end() > bar->width; i++) {
            Tab &t = tabs[static_cast<size_t>(i)];
            if (t.pos - 1 < tabs[static_cast<size_t>(i) - 1].pos + MIN_VISIBLE)
                continue;
            for (int k = i; k < n; k++)
                tabs[static_cast<size_t>(k)].pos--;
            moved = true;
        }
    }
}
