// Toolkit events: the records kept in the application's event queue.
#pragma once

#include <cstddef>
#include <cstdint>

struct Widget;

enum EventType : int {
    EVENT_CLOSE = 1,
    EVENT_MAPPED = 2,
    EVENT_UNMAPPED = 3,
    EVENT_CONFIGURE = 4,
    EVENT_FOCUS = 5,
    EVENT_ENTER = 6,
    EVENT_LEAVE = 7,
    EVENT_KEY_PRESS = 8,
    EVENT_KEY_RELEASE = 9,
    EVENT_CHAR = 10,
    EVENT_TEXT = 11,
    EVENT_POINTER = 12,
    EVENT_POINTER_BLOCKED = 13,
    EVENT_SCROLL = 14,
    EVENT_TIMER = 15,
    EVENT_NOTIFY = 16,
    EVENT_COMMAND = 17,
    EVENT_PEN = 19,
    EVENT_PEN_BLOCKED = 20,
    EVENT_DROP = 23,
};

// Modifier state bits.
enum : uint32_t {
    MOD_SHIFT = 0x01,
    MOD_CTRL = 0x02,
    MOD_ALT = 0x04,
    MOD_LOGO = 0x08,
    MOD_NUMLOCK = 0x10,
    MOD_CAPSLOCK = 0x20,
};

// Key code modifier bits (key symbol in the low 16 bits).
enum : uint32_t {
    KEY_SHIFT = 0x10000,
    KEY_CTRL = 0x20000,
    KEY_ALT = 0x40000,
    KEY_LOGO = 0x80000,
};

// Key symbols the toolkit itself looks at (X keysym values).
enum : uint32_t {
    KEYSYM_TAB = 0xff09,
    KEYSYM_RETURN = 0xff0d,
    KEYSYM_ESCAPE = 0xff1b,
    KEYSYM_KP_TAB = 0xff89,
    KEYSYM_KP_ENTER = 0xff8d,
    KEYSYM_LEFT = 0xff51,
    KEYSYM_UP = 0xff52,
    KEYSYM_RIGHT = 0xff53,
    KEYSYM_DOWN = 0xff54,
    KEYSYM_PAGE_UP = 0xff55,
    KEYSYM_PAGE_DOWN = 0xff56,
    KEYSYM_KP_PAGE_UP = 0xff9a,
    KEYSYM_KP_PAGE_DOWN = 0xff9b,
};

// What a pointer event reports.
enum class PointerAction : int {
    MOTION = 0,
    PRESS = 1,
    RELEASE = 2,
    DOUBLE_CLICK = 3, // a press that completes a double click
};

// Pointer buttons in the toolkit's numbering (X buttons 8 and above keep
// their number; 0 is no button).
enum : int {
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_RIGHT = 2,
    MOUSE_BUTTON_MIDDLE = 3,
};

// Why a widget gained or lost the focus.
enum class FocusReason : int {
    PROGRAM = 0,      // set by the program
    ACTIVATION = 1,   // the window was activated or deactivated
    RESTORED = 2,     // the remembered focus came back on activation
    KEYBOARD = 3,     // keyboard navigation
    GRAB_RELEASED = 4 // lost while a pointer grab was active
};

struct Event {
    int type;
    Widget *target;
};

// What a configure event reports, and its window state bits.
enum : int {
    CONFIGURE_SIZE = 1,
    CONFIGURE_STATE = 2,
};
enum : int {
    CONFIGURE_MAXIMIZED = 0x01,
    CONFIGURE_FULLSCREEN = 0x02,
};

struct EventConfigure : Event {
    int width, height;
    int state;        // CONFIGURE_MAXIMIZED, CONFIGURE_FULLSCREEN
    int changedState; // the same bits
    int what;         // CONFIGURE_SIZE or CONFIGURE_STATE
};

struct EventFocus : Event {
    FocusReason reason;
    uint8_t lost;
};

struct EventEnter : Event {
    int x, y;
    int fx, fy; // 1/256 pixel
};

struct EventKey : Event {
    uint32_t key; // 0 when the symbol is >= 0x10000
    uint32_t state;
    uint32_t rawKey;
    uint32_t hwCode;
    uint8_t grabbed;
};

struct EventChar : Event {
    uint8_t ch;
};

struct EventText : Event {
    int len;
    char text[1]; // len bytes, allocated with the record
};

struct EventPointer : Event {
    PointerAction action;
    int x, y;
    int button;
    int xbutton;
    int fx, fy;
    int state;
};

struct EventScroll : Event {
    int horz, vert;
    int horzStep, vertStep;
    int state;
    uint8_t grabbed;
};

struct EventTimer : Event {
    int id;
    void *param;
};

struct EventNotify : Event {
    Widget *sender;
    int notifyType;
    int senderId;
    int64_t param1, param2;
};

// Where a command event comes from.
enum : int {
    COMMAND_SOURCE_INTERNAL = 0, // a widget's message to itself
    COMMAND_SOURCE_MENU = 1,
    COMMAND_SOURCE_ACCELERATOR = 2,
    COMMAND_SOURCE_TOOL_BAR = 3,
    COMMAND_SOURCE_TOOL_BAR_DROP_DOWN = 4, // the drop-down part of a tool-bar button
};

struct EventCommand : Event {
    int cmdId;
    int sourceKind; // a COMMAND_SOURCE_*
    int64_t value;
    void *source;
};

struct EventPen : Event {
    PointerAction action;
    int button;
    int xbutton;
    int state;
    double x, y;
    double pressure;
};

// A press of the button, whether or not it completes a double click.
inline bool pointer_is_press(const EventPointer *p, int button)
{
    return (p->action == PointerAction::PRESS || p->action == PointerAction::DOUBLE_CLICK) && p->button == button;
}

inline bool pointer_is_release(const EventPointer *p, int button)
{
    return p->action == PointerAction::RELEASE && p->button == button;
}

struct EventDrop : Event {
    char **paths; // owned: malloc'd local paths ended by a null entry
};

// Free a drop event's paths (none allowed).
void event_drop_paths_free(char **paths);

// Queue a zeroed event record of the given size for the widget; the caller
// fills the type-specific fields. None when the allocation failed.
Event *event_queue_add(Widget *widget, int type, size_t size);
Event *event_queue_add_simple(Widget *widget, int type);

// Drop every queued event of the widget.
void event_queue_remove_widget(Widget *widget);

// Free one event record (type 23 also frees its paths).
void event_free(Event *ev);

// Key code of a key event: symbol plus modifier bits 16 to 19, lower-case
// letters folded to upper case.
uint32_t key_code_of_event(const EventKey *ev);
uint32_t key_code_make(uint32_t keysym, uint32_t state);
