// The widget tree above the backend's core: setup, lookup, geometry, size
// hints and layout passes, showing and enabling, backgrounds, deferred
// updates, notifications, commands and arrow-key focus movement.
#pragma once

#include <cstdint>

#include "toolkit/backend/event.h"
#include "toolkit/backend/widget_core.h"

// layoutFlags
enum : uint32_t {
    LAYOUT_FIXED_W = 0x001,
    LAYOUT_FIXED_H = 0x002,
    LAYOUT_EXPAND_W = 0x004,
    LAYOUT_EXPAND_H = 0x008,
    LAYOUT_FILL_W = 0x010,
    LAYOUT_FILL_H = 0x020,
    LAYOUT_ALIGN_RIGHT = 0x040,
    LAYOUT_ALIGN_BOTTOM = 0x080,
    LAYOUT_CENTER_H = 0x100,
    LAYOUT_CENTER_V = 0x200,
    LAYOUT_GRID_FILL_W = 0x400,
    LAYOUT_GRID_FILL_H = 0x800,
    LAYOUT_FILL = LAYOUT_FILL_W | LAYOUT_FILL_H,
};

// Packed margins and paddings: left, top, right, bottom from the most to the
// least significant byte.
constexpr uint32_t margins_pack(uint32_t l, uint32_t t, uint32_t r, uint32_t b)
{
    return (l & 0xff) << 24 | (t & 0xff) << 16 | (r & 0xff) << 8 | (b & 0xff);
}
constexpr uint32_t margins_all(uint32_t v) { return margins_pack(v, v, v, v); }

// The notification every widget family sends when the user changed it.
enum : int { NOTIFY_CHANGED = 0 };

// Target choice of widget_notify: automatic routing ignoring notifyReceiver.
#define WIDGET_NOTIFY_SKIP_RECEIVER (reinterpret_cast<Widget *>(1))

// Every widget family record starts with this, so one checked helper can
// tell the families apart. Kinds whose low four bits are 0 name a family
// and match its variants too.
struct WidgetTyped : Widget {
    uint32_t kind;
};

enum : uint32_t {
    WIDGET_KIND_CONTAINER = 0x10,
    WIDGET_KIND_BUTTON = 0x20,
    WIDGET_KIND_COLOUR_BUTTON = 0x21,
    WIDGET_KIND_BITMAP_BUTTON = 0x22,
    WIDGET_KIND_ARROW_BUTTON = 0x23,
    WIDGET_KIND_CHECK = 0x30,
    WIDGET_KIND_COLOUR_BOX = 0x40,
    WIDGET_KIND_SCROLL_BAR = 0x50,
    WIDGET_KIND_SCROLL_AREA = 0x60,
    WIDGET_KIND_SLIDER = 0x70,
    WIDGET_KIND_TAB_BAR = 0x80,
    WIDGET_KIND_MENU_BAR = 0x90,
    WIDGET_KIND_PROGRESS = 0xa0,
};

bool widget_kind_matches(const Widget *w, uint32_t kind, uint32_t min_size);

// The family record behind a widget, or none when it is of another kind.
template <class T> T *widget_as(Widget *w)
{
    return widget_kind_matches(w, T::KIND, sizeof(T)) ? static_cast<T *>(w) : nullptr;
}

// Allocate a family record and mark its kind; none when out of memory.
WidgetTyped *widget_new_typed(Widget *parent, uint32_t size, uint32_t kind);

// Allocate a constructed family record of type T (its C++ members own their
// data and are destroyed with the widget) and mark its kind.
template <class T> T *widget_create(Widget *parent, uint32_t kind = T::KIND)
{
    T *t = widget_new_record<T>(parent);
    if (t)
        t->kind = kind;
    return t;
}

void widget_setup(Widget *w, int id, uint32_t layout_flags, uint32_t packed_margins);
Widget *widget_find_by_id(Widget *root, int id);
Font *widget_get_font(const Widget *w);
int widget_font_height(const Widget *w);

void widget_move(Widget *w, int x, int y);
bool widget_resize(Widget *w, int width, int height);
void widget_set_geometry(Widget *w, int x, int y, int width, int height);
void widget_set_initial_size_lines(Widget *w, int columns, int lines);
void widget_grow_to_hint(Widget *w);

// The size a layout gives a child (axis 0 width, 1 height), without margins.
int widget_layout_hint(const Widget *w, int axis);

void widget_hint_changed(Widget *w);
void app_recalc_hints();
void app_run_updates();
void widget_layout(Widget *w);
void widget_relayout(Widget *w);
void widget_relayout_keep_hints(Widget *w);

bool widget_show(Widget *w, int request);
bool widget_enable(Widget *w, int request);
bool widget_set_focus_redraw(Widget *w);
bool widget_move_focus_by_arrow(Widget *w, uint32_t keysym);

void widget_draw_background(Widget *w, PixBuf *pb, const WidgetRect *r);
void widget_request_update(Widget *w);
void widget_update_now(Widget *w);

// The widget that receives a notification of sender with the given target
// choice (a widget, none or WIDGET_NOTIFY_SKIP_RECEIVER).
Widget *widget_notify_receiver(Widget *sender, Widget *target);
void widget_notify(Widget *sender, Widget *target, int type, int64_t param1, int64_t param2);
void widget_send_command(Widget *w, int cmd_id, int source_kind, void *source, int64_t value);

Widget *widget_get_grab();
void widget_set_cursor_id(Widget *w, uint32_t cursor_id);

// Top-level windows as containers: the window lays out its children as a
// vertical box without spacing and fills its background with the face
// colour. Called once after window_new, dialog_new or popup_new.
void window_init_layout(Window *win);
void window_show_initial(Window *win);
void window_show_sized(Window *win, int w, int h);
void window_show_sized_lines(Window *win, int w, int h);

// v when the condition holds, else 0 (for building flag sets).
constexpr uint32_t bit_if(bool cond, uint32_t v) { return cond ? v : 0u; }
