// The small core of the widget tree the backend needs: creating and
// destroying widgets and top-level windows, redraw marks, the drawing pass,
// hit testing and keyboard focus. Layout containers, size hints and the
// widget families are built on it in toolkit/widgets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "toolkit/backend/event.h"
#include "toolkit/backend/widget.h"

struct WindowState;

// parent none = the root widget; WIDGET_NO_PARENT makes a parentless widget.
#define WIDGET_NO_PARENT (reinterpret_cast<Widget *>(1))

Widget *widget_new(Widget *parent, uint32_t size);
// Link an already constructed, zero-based record into the tree as widget_new
// does; release frees it when the widget is destroyed. Returns w.
Widget *widget_place(Widget *w, Widget *parent, uint32_t size, void (*release)(Widget *));

// Allocate a record of type T, constructed (so its C++ members own their
// data and are destroyed with the widget), and link it under parent. T
// starts with a Widget whose fields value-initialise to zero.
template <class T> void widget_release_record(Widget *w) { delete static_cast<T *>(w); }

template <class T> T *widget_new_record(Widget *parent)
{
    static_assert(sizeof(T) <= UINT32_MAX);
    T *t = new (std::nothrow) T();
    if (!t)
        return nullptr;
    widget_place(t, parent, sizeof(T), widget_release_record<T>);
    return t;
}
void widget_destroy(Widget *w);
void widget_destroy_children(Widget *w);
bool widget_is_ancestor_or_self(const Widget *w, const Widget *candidate);
bool widget_is_enabled(const Widget *w);
bool widget_point_inside(const Widget *w, int x, int y);
Widget *widget_next_in(Widget *w, Widget *root);
int widget_default_event(Widget *w, Event *ev);

void widget_redraw(Widget *w);
void widget_redraw_screen_rect(Widget *w, const WidgetRect *r);
void window_add_update_rect(Window *win, int x1, int y1, int x2, int y2);
// Draw every widget marked for drawing and copy each window's update
// rectangle to the screen; true when something was copied.
bool app_draw_and_copy();

// Deepest visible widget of the window containing (x, y) (window pixels).
Widget *window_widget_at(Window *win, int x, int y);
// Keyboard focus with the reason its focus events report.
bool widget_set_focus_reason(Widget *w, FocusReason reason);
inline bool widget_set_focus(Widget *w) { return widget_set_focus_reason(w, FocusReason::PROGRAM); }
void widget_set_cursor(Widget *w, BackendCursor c);
bool widget_grab_pointer(Widget *w);
void widget_ungrab_pointer();

// Top-level windows. The record size covers plain data only; families
// whose records hold C++ members use the create forms below.
Window *window_new(Widget *owner, uint32_t size, uint32_t style);
Window *dialog_new(Widget *owner, uint32_t size, uint32_t style);
Window *popup_new(uint32_t size, uint32_t popup_flags);

// The same over a constructed, zero-based record that release frees; the
// record is freed also when the window cannot be made.
Window *window_new_in(Window *record, uint32_t size, void (*release)(Widget *), Widget *owner, uint32_t style);
Window *dialog_new_in(Window *record, uint32_t size, void (*release)(Widget *), Widget *owner, uint32_t style);
Window *popup_new_in(Window *record, uint32_t size, void (*release)(Widget *), uint32_t popup_flags);

// A top-level window, dialog or popup whose record is of type T (a Window
// family), constructed and destroyed with it.
template <class T> T *window_create(Widget *owner, uint32_t style)
{
    T *t = new (std::nothrow) T();
    return t ? static_cast<T *>(window_new_in(t, sizeof(T), widget_release_record<T>, owner, style)) : nullptr;
}
template <class T> T *dialog_create(Widget *owner, uint32_t style)
{
    T *t = new (std::nothrow) T();
    return t ? static_cast<T *>(dialog_new_in(t, sizeof(T), widget_release_record<T>, owner, style)) : nullptr;
}
template <class T> T *popup_create(uint32_t popup_flags)
{
    T *t = new (std::nothrow) T();
    return t ? static_cast<T *>(popup_new_in(t, sizeof(T), widget_release_record<T>, popup_flags)) : nullptr;
}
void window_set_accelerators(Window *win, AccelTable *table);
void window_set_menu_bar(Window *win, Widget *menu_bar);
void window_set_title(Window *win, const char *utf8);
void window_set_icon_rgba(Window *win, int w, int h, const uint8_t *rgba);
// Decode a PNG in memory to RGBA and set it as the icon; false when it cannot be decoded.
bool window_set_icon_png(Window *win, const void *png, size_t size);
// Resize the window (at least 1x1) with its image, then lay out and redraw.
void window_resize(Window *win, int w, int h);
// Resize reported by the window manager: image rounded up to steps of 32.
void window_resized_by_wm(Window *win, int w, int h);
void window_show(Window *win, bool show);
void window_maximize(Window *win, int request);
void window_fullscreen(Window *win, int request);
void window_get_state(Window *win, WindowState *st);
void window_apply_state(Window *win, const WindowState *st);
