// Input routing: keys through accelerators, the menu bar, the focus widget,
// the default button and focus traversal; pointer input to the grab widget
// or the widget under the pointer, within the rules of popup and modal
// loops and of blocked input; window activation and close requests.
#include "toolkit/backend/event_routing.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"

namespace {

// Key symbols from here on are not delivered in key events.
constexpr uint32_t KEYSYM_DELIVERED_LIMIT = 0x10000;

// Pointer positions are also kept in 1/256 pixel.
constexpr int SUBPIXEL_SHIFT = 8;

// X reports wheel steps as presses of buttons 4 to 7: up, down, left, right.
constexpr int XBUTTON_WHEEL_FIRST = 4;
constexpr int XBUTTON_WHEEL_LAST = 7;

// A scroll event reports this amount per wheel step.
constexpr int SCROLL_AMOUNT_PER_STEP = 10;

// Wheel-as-buttons widgets see the wheel as these buttons.
enum : int {
    MOUSE_BUTTON_WHEEL_UP = 4,
    MOUSE_BUTTON_WHEEL_DOWN = 5,
    MOUSE_BUTTON_WHEEL_LEFT = 6,
    MOUSE_BUTTON_WHEEL_RIGHT = 7,
};

LoopFrame *frame() { return g_app->currentLoop; }

bool input_blocked() { return g_app->flags & APP_INPUT_BLOCKED; }

bool in_popup_loop() { return frame() && frame()->kind == LOOP_POPUP; }

// A modal loop runs for another window than this one.
bool blocked_by_modal(Window *w)
{
    // Only the current loop frame is examined. Without a frame, or in a popup loop, this blocks
    // nothing.
    LoopFrame *f = frame();
    return f && f->kind == LOOP_MODAL && f->widget != w;
}

// A popup loop blocks windows other than popups.
bool blocked_for_wheel(Window *w)
{
    if (blocked_by_modal(w))
        return true;
    return in_popup_loop() && !(w->typeFlags & WIDGET_TYPE_POPUP);
}

// Positions are in window coordinates; x = 10 is stored as 2560.
void remember_pointer(Window *win, int x, int y)
{
    App *app = g_app;
    app->windowUnderPointer = win;
    app->lastPointerX = x << SUBPIXEL_SHIFT;
    app->lastPointerY = y << SUBPIXEL_SHIFT;
}

// --- keys ---------------------------------------------------------------

Widget *default_button(Window *w)
{
    // A disabled default button is passed over and the search goes on, so Return can still reach
    // another enabled one.
    for (Widget *c = w->firstChild; c; c = widget_next_in(c, w))
        if ((c->stateFlags & WIDGET_STATE_DEFAULT_BUTTON) && widget_is_enabled(c))
            return c;
    return nullptr;
}

// Walks the widget tree from the focus widget, wrapping round at the window, and focuses the next
// enabled widget that takes the focus. Coming back to the start ends the search without a change,
// so a window with a single focusable widget keeps its focus and the loop terminates.
void focus_next(Window *w)
{
    Widget *start = w->focusWidget ? w->focusWidget : w;
    Widget *c = start;
    for (;;) {
        c = widget_next_in(c, w);
        if (!c)
            c = w;
        if (c == start)
            return;
        if (c != w && (c->stateFlags & WIDGET_STATE_TAKE_FOCUS) && widget_is_enabled(c)) {
            widget_set_focus_reason(c, FocusReason::KEYBOARD);
            return;
        }
    }
}

uint32_t delivered_key(uint32_t keysym) { return keysym >= KEYSYM_DELIVERED_LIMIT ? 0 : keysym; }

// The accelerator table turns the key into a command; true when it did.
bool key_to_accelerator(Window *win, const KeyInput &key)
{
    const AccelEntry *e = accel_find(win->accel, key_code_make(key.keysym, key.state));
    if (!e)
        return false;
    Widget *to = e->target ? e->target : win->accel->defaultTarget;
    // A matched entry without any target still uses up the key, so it does not go on to the menu
    // bar or the focus widget.
    if (!to)
        return true;
    auto *ev = static_cast<EventCommand *>(event_queue_add(to, EVENT_COMMAND, sizeof(EventCommand)));
    if (ev) {
        ev->cmdId = e->cmdId;
        ev->sourceKind = COMMAND_SOURCE_ACCELERATOR;
        ev->source = win->accel;
    }
    return true;
}

// The menu bar sees the key first (Alt with an access key); true when it
// used the key.
bool key_to_menu_bar(Window *win, const KeyInput &key)
{
    // This record lives on the stack and goes straight to the handler, past the event queue,
    // because the answer decides at once whether routing continues. Fields not set here, such as
    // rawKey, stay 0.
    EventKey k {};
    k.type = EVENT_KEY_PRESS;
    k.target = win->menuBar;
    k.key = delivered_key(key.keysym);
    k.state = key.state;
    k.hwCode = key.hwCode;
    return win->menuBar->onEvent(win->menuBar, &k);
}

// The focus widget, when it takes this key.
Widget *focus_target(Window *win, uint32_t keysym)
{
    Widget *fw = win->focusWidget;
    if (!fw || (fw->optionFlags & WIDGET_OPT_NO_KEYS))
        return nullptr;
    // Return, Tab and Escape depend on keyWishes alone and are decided before WIDGET_OPT_PASS_KEYS
    // is looked at. A widget that passes keys on but wants Return therefore still gets Return.
    if (keysym == KEYSYM_RETURN || keysym == KEYSYM_KP_ENTER)
        return (fw->keyWishes & WIDGET_WANT_RETURN) ? fw : nullptr;
    if (keysym == KEYSYM_TAB || keysym == KEYSYM_KP_TAB)
        return (fw->keyWishes & WIDGET_WANT_TAB) ? fw : nullptr;
    if (keysym == KEYSYM_ESCAPE)
        return (fw->keyWishes & WIDGET_WANT_ESCAPE) ? fw : nullptr;
    return (fw->optionFlags & WIDGET_OPT_PASS_KEYS) ? nullptr : fw;
}

void queue_key(Widget *target, const KeyInput &key, bool grabbed)
{
    auto *ev = static_cast<EventKey *>(
        event_queue_add(target, key.press ? EVENT_KEY_PRESS : EVENT_KEY_RELEASE, sizeof(EventKey)));
    if (ev) {
        ev->key = delivered_key(key.keysym);
        ev->state = key.state;
        ev->rawKey = key.rawKey;
        ev->hwCode = key.hwCode;
        ev->grabbed = grabbed;
    }
    // A negative ch means the key has no character; 0 is a valid one and is delivered. Character
    // and text events follow the key event in the queue and come from presses only.
    if (key.press && key.ch >= 0 && (target->eventMask & EVENT_MASK_CHAR)) {
        auto *c = static_cast<EventChar *>(event_queue_add(target, EVENT_CHAR, sizeof(EventChar)));
        if (c)
            c->ch = static_cast<uint8_t>(key.ch);
    }
    if (key.press && key.text && key.textLen > 0 && (target->eventMask & EVENT_MASK_TEXT)) {
        size_t len = static_cast<size_t>(key.textLen);
        // The record is sizeof(EventText) plus len bytes long and zero filled. As text already has
        // one byte inside the struct, at least one zero byte follows the copied text.
        auto *t = static_cast<EventText *>(event_queue_add(target, EVENT_TEXT, sizeof(EventText) + len));
        if (t) {
            t->len = key.textLen;
            memcpy(t->text, key.text, len);
        }
    }
}

// --- pointer ------------------------------------------------------------

void set_under_pointer(Window *win, int x, int y)
{
    App *app = g_app;
    Widget *now = window_widget_at(win, x, y);
    // While a grab is active the widget under the pointer is left as it was, so no enter or leave
    // events arise until the grab ends.
    if (now == app->widgetUnderPointer || app->grabWidget)
        return;
    // The old widget's leave is queued before the new widget's enter, so receivers see the two in
    // that order.
    if (app->widgetUnderPointer)
        event_queue_add_simple(app->widgetUnderPointer, EVENT_LEAVE);
    app->widgetUnderPointer = now;
    if (now) {
        auto *ev = static_cast<EventEnter *>(event_queue_add(now, EVENT_ENTER, sizeof(EventEnter)));
        if (ev) {
            // Window coordinates become relative to the widget: x = 120 over a widget at absX 100
            // gives 20, and fx = 5120.
            ev->x = x - now->absX;
            ev->y = y - now->absY;
            ev->fx = ev->x << SUBPIXEL_SHIFT;
            ev->fy = ev->y << SUBPIXEL_SHIFT;
        }
        app->ops.window_set_cursor(win, now->cursor);
    }
}

Widget *pointer_target()
{
    App *app = g_app;
    // A grab takes all pointer input, wherever the pointer is. A disabled target yields null; the
    // input is not passed to its parent.
    Widget *target = app->grabWidget ? app->grabWidget : app->widgetUnderPointer;
    return target && widget_is_enabled(target) ? target : nullptr;
}

void deliver_pointer(Window *win, PointerAction action, int xbutton, int x, int y, uint32_t state)
{
    Widget *target = pointer_target();
    if (!target)
        return;
    // Input held up by a modal loop is still queued, but under the blocked event types, so the
    // widget can tell it from normal input.
    bool blocked = blocked_by_modal(win);
    // During a grab the pointer may lie outside the target, so these can be negative or larger
    // than its size.
    int rx = x - target->absX, ry = y - target->absY;
    if (target->eventMask & EVENT_MASK_POINTER) {
        auto *ev = static_cast<EventPointer *>(
            event_queue_add(target, blocked ? EVENT_POINTER_BLOCKED : EVENT_POINTER, sizeof(EventPointer)));
        if (ev) {
            ev->action = action;
            ev->x = rx;
            ev->y = ry;
            ev->button = pointer_button_of(xbutton);
            ev->xbutton = xbutton;
            ev->fx = rx << SUBPIXEL_SHIFT;
            ev->fy = ry << SUBPIXEL_SHIFT;
            ev->state = static_cast<int>(state);
        }
    }
    // The pointer and pen masks are tested separately: a widget with both gets two events for the
    // same input. Pen events made here carry a fixed pressure of 1.0.
    if (target->eventMask & EVENT_MASK_PEN) {
        auto *ev =
            static_cast<EventPen *>(event_queue_add(target, blocked ? EVENT_PEN_BLOCKED : EVENT_PEN, sizeof(EventPen)));
        if (ev) {
            ev->action = action;
            ev->button = pointer_button_of(xbutton);
            ev->xbutton = xbutton;
            ev->state = static_cast<int>(state);
            ev->x = rx;
            ev->y = ry;
            ev->pressure = 1.0;
        }
    }
}

// A wheel step as a press and a release of a wheel button, at position 0.
void wheel_as_buttons(Widget *target, int button, uint32_t state)
{
    // Each wheel step makes a complete click, so the widget never waits for a release. The xbutton
    // of -1 sets these events apart from those of deliver_pointer.
    for (PointerAction action : {PointerAction::PRESS, PointerAction::RELEASE}) {
        if (target->eventMask & EVENT_MASK_POINTER) {
            auto *ev = static_cast<EventPointer *>(event_queue_add(target, EVENT_POINTER, sizeof(EventPointer)));
            if (ev) {
                ev->action = action;
                ev->button = button;
                ev->xbutton = -1;
                ev->state = static_cast<int>(state);
            }
        }
        if (target->eventMask & EVENT_MASK_PEN) {
            auto *ev = static_cast<EventPen *>(event_queue_add(target, EVENT_PEN, sizeof(EventPen)));
            if (ev) {
                ev->action = action;
                ev->button = button;
                ev->xbutton = -1;
                ev->state = static_cast<int>(state);
                ev->pressure = 1.0;
            }
        }
    }
}

void route_wheel(Window *win, int xbutton, uint32_t state)
{
    struct WheelStep {
        int h, v;
        int button;
    };
    // Rows are in the order of X buttons 4 to 7, since the button number is the index.
    static constexpr WheelStep STEPS[] = {
        {0, -1, MOUSE_BUTTON_WHEEL_UP},
        {0, 1, MOUSE_BUTTON_WHEEL_DOWN},
        {-1, 0, MOUSE_BUTTON_WHEEL_LEFT},
        {1, 0, MOUSE_BUTTON_WHEEL_RIGHT},
    };
    // The caller must have checked that xbutton is 4 to 7, as route_button does; button 5 picks
    // row 1, a step down.
    const WheelStep &step = STEPS[xbutton - XBUTTON_WHEEL_FIRST];
    // The target comes from the last recorded pointer widget or the grab, as the wheel event's own
    // position is not passed in.
    Widget *target = pointer_target();
    if (!target || input_blocked() || blocked_for_wheel(win))
        return;
    if (target->optionFlags & WIDGET_OPT_WHEEL_AS_BUTTONS) {
        wheel_as_buttons(target, step.button, state);
        return;
    }
    if (!(target->eventMask & EVENT_MASK_SCROLL))
        return;
    auto *ev = static_cast<EventScroll *>(event_queue_add(target, EVENT_SCROLL, sizeof(EventScroll)));
    if (ev) {
        // One step down gives vert = 10 and vertStep = 1, with both horizontal fields 0.
        ev->horz = SCROLL_AMOUNT_PER_STEP * step.h;
        ev->vert = SCROLL_AMOUNT_PER_STEP * step.v;
        ev->horzStep = step.h;
        ev->vertStep = step.v;
        ev->state = static_cast<int>(state);
        ev->grabbed = g_app->grabWidget != nullptr;
    }
}

// During a popup loop a press on another window than a popup, or outside
// the popup's window, ends the popup and is used up. Presses on the popup
// or on another popup of its chain (submenus) stay with the popups.
bool press_ends_popup(Window *win, const ButtonInput &in)
{
    if (!in_popup_loop() || !in.press)
        return false;
    // Being a popup window is not enough: the press must also lie within it, as its coordinates
    // can point outside the window it is reported for.
    bool outside = !(win->typeFlags & WIDGET_TYPE_POPUP) || !widget_point_inside(win, in.x, in.y);
    if (!outside)
        return false;
    // The popup that ends is the one the current loop runs for, which need not be the window that
    // was pressed.
    popup_end(static_cast<Window *>(frame()->widget), POPUP_END_CANCELLED);
    return true;
}

// In a popup loop only the loop's second widget (a menu bar) sees motion
// over windows that are not popups.
void motion_to_popup_companion(Window *win, int x, int y, uint32_t state)
{
    Widget *w2 = frame()->widget2;
    if (!w2 || w2->window != win || input_blocked() || !(w2->eventMask & EVENT_MASK_POINTER))
        return;
    // The action is left at zero, which is PointerAction::MOTION. The event goes directly to the
    // companion, and the recorded pointer position and widget stay unchanged.
    auto *ev = static_cast<EventPointer *>(event_queue_add(w2, EVENT_POINTER, sizeof(EventPointer)));
    if (ev) {
        ev->x = x - w2->absX;
        ev->y = y - w2->absY;
        ev->fx = ev->x << SUBPIXEL_SHIFT;
        ev->fy = ev->y << SUBPIXEL_SHIFT;
        ev->state = static_cast<int>(state);
    }
}

} // namespace

void send_focus(Widget *w, FocusReason reason, bool lost)
{
    auto *ev = static_cast<EventFocus *>(event_queue_add(w, EVENT_FOCUS, sizeof(EventFocus)));
    if (ev) {
        ev->reason = reason;
        ev->lost = lost;
    }
}

// X numbers the middle button 2 and the right one 3, the reverse of the toolkit. Button 8 stays 8,
// and 0, used for motion, stays no button.
int pointer_button_of(int xbutton)
{
    switch (xbutton) {
    case 1: return MOUSE_BUTTON_LEFT;
    case 3: return MOUSE_BUTTON_RIGHT;
    case 2: return MOUSE_BUTTON_MIDDLE;
    default: return xbutton < 1 ? 0 : xbutton;
    }
}

bool press_is_double_click(PressMemory *memory, Window *win, const ButtonInput &in)
{
    // Server times wrap around; the unsigned difference stays right.
    bool dbl = memory->window == win && memory->xbutton == in.xbutton &&
               in.time - memory->time <= DOUBLE_CLICK_INTERVAL_MS && abs(in.x - memory->x) <= DOUBLE_CLICK_DISTANCE &&
               abs(in.y - memory->y) <= DOUBLE_CLICK_DISTANCE;
    // Forgetting the press after a double click makes a third quick press count as a single one:
    // the sequence is press, double click, press. Otherwise this press becomes the one that the
    // next is compared with.
    if (dbl)
        memory->window = nullptr;
    else
        *memory = {win, in.time, in.x, in.y, in.xbutton};
    return dbl;
}

// Sends a key to the first taker: accelerators, the menu bar, the focus widget, then the default
// button or focus traversal, and last the window itself. The first two are consulted only for
// presses in a managed window without a grab.
void route_key(Window *win, const KeyInput &key)
{
    App *app = g_app;
    LoopFrame *f = frame();
    // A popup loop draws all keys to its own window, whichever window had the keyboard; a modal
    // loop drops keys meant for other windows.
    if (f && f->kind == LOOP_POPUP)
        win = static_cast<Window *>(f->widget);
    else if (blocked_by_modal(win))
        return;
    bool grabbed = app->grabWidget != nullptr;
    bool managed = win->typeFlags & WIDGET_TYPE_MANAGED;
    if (key.press && managed && !grabbed) {
        if (win->accel && key_to_accelerator(win, key))
            return;
        if (win->menuBar && win->menuBar->onEvent && key_to_menu_bar(win, key))
            return;
    }
    Widget *target = focus_target(win, key.keysym);
    if (!target) {
        bool is_return = key.keysym == KEYSYM_RETURN || key.keysym == KEYSYM_KP_ENTER;
        bool is_tab = key.keysym == KEYSYM_TAB || key.keysym == KEYSYM_KP_TAB;
        // With a grab active, a key the focus widget does not take goes to the window, so it
        // neither triggers the default button nor moves the focus.
        if (grabbed)
            target = win;
        else if (is_return) {
            Widget *db = default_button(win);
            target = db ? db : win;
        } else if (is_tab && managed && (win->style & WINDOW_STYLE_TAB_MOVES_FOCUS)) {
            // The focus moves on the press, but the release is used up too, so that the window
            // does not see a release without its press.
            if (key.press)
                focus_next(win);
            return;
        } else
            target = win;
    }
    // This filter comes after accelerators and focus traversal, so a key held down repeats those
    // whatever the target's flag says.
    if (key.repeated && !(target->stateFlags & WIDGET_STATE_KEY_REPEAT))
        return;
    // The key mask governs queue_key as a whole: without it, a widget gets no character or text
    // events either.
    if (target->eventMask & EVENT_MASK_KEY)
        queue_key(target, key, grabbed);
}

void route_button(Window *win, const ButtonInput &in)
{
    if (in.xbutton >= XBUTTON_WHEEL_FIRST && in.xbutton <= XBUTTON_WHEEL_LAST) {
        // X sends a press and a release for each wheel step; counting only the press keeps it to
        // one step.
        if (in.press)
            route_wheel(win, in.xbutton, in.state);
        return;
    }
    // The popup test runs first, so a press outside can end a popup even while input is blocked. A
    // press that stops here is not recorded for double clicks.
    if (press_ends_popup(win, in) || input_blocked())
        return;
    PointerAction action = in.press ? PointerAction::PRESS : PointerAction::RELEASE;
    if (in.press && press_is_double_click(&g_app->lastPress, win, in))
        action = PointerAction::DOUBLE_CLICK;
    remember_pointer(win, in.x, in.y);
    // The widget under the pointer must be brought up to date before delivery, because
    // deliver_pointer takes its target from there.
    set_under_pointer(win, in.x, in.y);
    deliver_pointer(win, action, in.xbutton, in.x, in.y, in.state);
}

void route_motion(Window *win, int x, int y, uint32_t state)
{
    // This comes before the recording of the pointer, so during a popup loop the other windows do
    // not change which widget counts as under the pointer.
    if (in_popup_loop() && !(win->typeFlags & WIDGET_TYPE_POPUP)) {
        motion_to_popup_companion(win, x, y, state);
        return;
    }
    if (input_blocked())
        return;
    remember_pointer(win, x, y);
    set_under_pointer(win, x, y);
    deliver_pointer(win, PointerAction::MOTION, 0, x, y, state);
}

void route_pointer_enter(Window *win, int x, int y)
{
    remember_pointer(win, x, y);
    if (!g_app->grabWidget) {
        // The window's own enter event keeps position 0; set_under_pointer queues the one with
        // coordinates for the widget found there.
        event_queue_add(win, EVENT_ENTER, sizeof(EventEnter));
        set_under_pointer(win, x, y);
    }
}

void route_pointer_leave(Window *win)
{
    App *app = g_app;
    // A leave that arrives after the pointer was recorded in another window is ignored, so it
    // cannot wipe out the newer state.
    if (app->windowUnderPointer != win)
        return;
    if (!app->grabWidget) {
        // When the window itself is the widget under the pointer, only the leave below is sent, so
        // it does not get two.
        if (app->widgetUnderPointer && app->widgetUnderPointer != win)
            event_queue_add_simple(app->widgetUnderPointer, EVENT_LEAVE);
        event_queue_add_simple(win, EVENT_LEAVE);
    }
    app->windowUnderPointer = nullptr;
    app->widgetUnderPointer = nullptr;
}

void route_window_activated(Window *win)
{
    // The flag makes a repeated activation harmless: no second focus event is queued.
    if (win->stateFlags & WIDGET_STATE_FOCUSED)
        return;
    g_app->activeWindow = win;
    win->stateFlags |= WIDGET_STATE_FOCUSED;
    send_focus(win, FocusReason::ACTIVATION, false);
    if (win->focusWidget)
        return;
    // Restores the focus that route_window_deactivated remembered. The pointer is cleared first,
    // so it is used for one attempt only; if that widget refuses, the first one that accepts the
    // focus gets it.
    Widget *r = win->rememberedFocus;
    win->rememberedFocus = nullptr;
    if (r && widget_set_focus_reason(r, FocusReason::RESTORED))
        return;
    for (Widget *c = win->firstChild; c; c = widget_next_in(c, win))
        if ((c->stateFlags & WIDGET_STATE_TAKE_FOCUS) && widget_set_focus_reason(c, FocusReason::ACTIVATION))
            return;
}

void route_window_deactivated(Window *win)
{
    App *app = g_app;
    if (!(win->stateFlags & WIDGET_STATE_FOCUSED))
        return;
    // The grab widget is read before the grab is released because the focus step further down
    // still needs it to choose the reason.
    Widget *grab = app->grabWidget;
    if (grab) {
        widget_ungrab_pointer();
        // When the grab widget also has the focus, its single loss event is sent below with
        // GRAB_RELEASED, so it is not told twice.
        if (grab != win->focusWidget)
            send_focus(grab, FocusReason::GRAB_RELEASED, true);
    }
    // The popup's widget is told as well when the active window loses activation. This must come
    // before activeWindow is cleared below.
    if (in_popup_loop() && app->activeWindow == win)
        send_focus(frame()->widget, FocusReason::ACTIVATION, true);
    if (Widget *fw = win->focusWidget) {
        fw->stateFlags &= ~WIDGET_STATE_FOCUSED;
        win->focusWidget = nullptr;
        // Kept for route_window_activated, which tries this widget first when the window becomes
        // active again.
        win->rememberedFocus = fw;
        send_focus(fw, grab == fw ? FocusReason::GRAB_RELEASED : FocusReason::ACTIVATION, true);
    }
    win->stateFlags &= ~WIDGET_STATE_FOCUSED;
    if (app->activeWindow == win)
        app->activeWindow = nullptr;
    send_focus(win, FocusReason::ACTIVATION, true);
}

// A close request is queued even while input is blocked: it is what stops
// a long job such as a layout, whose window decides how to end it.
void route_close_request(Window *win)
{
    if (!blocked_by_modal(win))
        event_queue_add_simple(win, EVENT_CLOSE);
}

Widget *route_drop_target(Window *win, int x, int y)
{
    if (input_blocked() || blocked_by_modal(win) || in_popup_loop())
        return nullptr;
    // The search climbs from the innermost widget at the point, so the nearest ancestor that
    // accepts drops wins over outer ones. Null means the drop is refused.
    for (Widget *w = window_widget_at(win, x, y); w; w = w->parent)
        if (w->stateFlags & WIDGET_STATE_ACCEPT_DROP)
            return w;
    return nullptr;
}

// Takes ownership of paths: they are freed at once when no event could be queued, and otherwise by
// event_free together with the record. The caller must not free them in either case.
void route_drop(Widget *target, char **paths)
{
    auto *ev = static_cast<EventDrop *>(event_queue_add(target, EVENT_DROP, sizeof(EventDrop)));
    if (!ev) {
        event_drop_paths_free(paths);
        return;
    }
    ev->paths = paths;
}
