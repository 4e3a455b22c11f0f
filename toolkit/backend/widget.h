// The widget record shared by the backend and the widget layer, and the
// top-level window record built on it. The backend needs these fields to
// route events, to draw and to keep windows; the widget families and the
// layout containers add their behaviour on top in toolkit/widgets.
#pragma once

#include <cstdint>

struct Widget;
struct Window;
struct Event;
struct PixBuf;
struct Font;
struct AccelTable;
struct WindowBackend;
struct WindowImage;

using BackendCursor = unsigned long;

// stateFlags
enum : uint32_t {
    WIDGET_STATE_VISIBLE = 0x01,
    WIDGET_STATE_ENABLED = 0x02,
    WIDGET_STATE_FOCUSED = 0x04,
    WIDGET_STATE_TAKE_FOCUS = 0x08,
    WIDGET_STATE_DEFAULT_BUTTON = 0x10,
    WIDGET_STATE_ACCEPT_DROP = 0x20,
    WIDGET_STATE_KEY_REPEAT = 0x40,
    WIDGET_STATE_TEXT_INPUT = 0x80,
};

// optionFlags
enum : uint32_t {
    WIDGET_OPT_NO_BACKGROUND = 0x01,
    WIDGET_OPT_NO_KEYS = 0x02,
    WIDGET_OPT_PASS_KEYS = 0x04,
    WIDGET_OPT_WHEEL_AS_BUTTONS = 0x08,
    WIDGET_OPT_NO_FOCUS_TREE = 0x10,
};

// internalFlags
enum : uint32_t {
    WIDGET_INT_DESTROY_PENDING = 0x02,
    WIDGET_INT_UPDATE_RECT = 0x04,
    WIDGET_INT_DRAW_DESCENDANT = 0x08,
    WIDGET_INT_DRAW = 0x10,
    WIDGET_INT_HINT_DESCENDANT = 0x20,
    WIDGET_INT_HINT = 0x40,
    WIDGET_INT_PLACED = 0x80,
    WIDGET_INT_DESTROYED = 0x100,
    WIDGET_INT_IN_UPDATE_CHAIN = 0x400,
};

// eventMask
enum : uint32_t {
    EVENT_MASK_POINTER = 0x01,
    EVENT_MASK_SCROLL = 0x02,
    EVENT_MASK_KEY = 0x04,
    EVENT_MASK_CHAR = 0x08,
    EVENT_MASK_TEXT = 0x10,
    EVENT_MASK_PEN = 0x20,
};

// typeFlags
enum : uint32_t {
    WIDGET_TYPE_CONTAINER = 0x01,
    WIDGET_TYPE_WINDOW = 0x02,
    WIDGET_TYPE_MANAGED = 0x04,
    WIDGET_TYPE_POPUP = 0x08,
    WIDGET_TYPE_DIALOG = 0x10,
    WIDGET_TYPE_CHECK_BUTTON = 0x20,
};

// keyWishes
enum : uint8_t {
    WIDGET_WANT_TAB = 0x01,
    WIDGET_WANT_RETURN = 0x02,
    WIDGET_WANT_ESCAPE = 0x04,
};

// notifyMode: who receives the widget's notifications.
enum : uint8_t {
    NOTIFY_MODE_PASS_ON = 0, // decided by the parent
    NOTIFY_MODE_SELF = 1,
    NOTIFY_MODE_PARENT = 2,
    NOTIFY_MODE_GRANDPARENT = 3,
    NOTIFY_MODE_WINDOW = 4,
    NOTIFY_MODE_TARGET = 5, // notifyTarget
};

struct WidgetRect {
    int x1, y1, x2, y2;
};

struct Widget {
    Window *window;
    Widget *parent;
    Widget *prev, *next;
    Widget *firstChild, *lastChild;
    Widget *notifyTarget;
    Widget *updateNext;
    Font *font;
    BackendCursor cursor;
    BackendCursor ownedCursor;
    int x, y;
    int width, height;
    int id;
    int absX, absY;
    int hintWidth, hintHeight;
    int cursorId;
    uint16_t initialWidth, initialHeight;
    uint16_t fixedHintWidth, fixedHintHeight;
    uint16_t minHintWidth, minHintHeight;
    uint32_t stateFlags;
    uint32_t optionFlags;
    uint32_t layoutFlags;
    uint32_t internalFlags;
    uint32_t eventMask;
    uint32_t typeFlags;
    uint8_t keyWishes;
    uint8_t notifyMode;
    uint8_t notifyReceiver;
    void *userPtr;
    int64_t userValue;
    uint16_t marginLeft, marginTop, marginRight, marginBottom;
    WidgetRect drawRect;
    void (*onDestroy)(Widget *);
    int (*onEvent)(Widget *, Event *);
    void (*onDraw)(Widget *, PixBuf *);
    void (*onDrawBackground)(Widget *, PixBuf *, const WidgetRect *);
    void (*onCalcHint)(Widget *);
    void (*onSizeForWidth)(Widget *, int *, int *);
    void (*onLayout)(Widget *);
    void (*onResized)(Widget *);
    void (*onUpdate)(Widget *);
    void (*onImeSpot)(Widget *, int *, int *);
    // Record size the widget was allocated with (the base part and its tail).
    uint32_t recordSize;
    // Frees the record as it was allocated: a record made by
    // widget_new_record runs its C++ destructor here; none means calloc.
    void (*releaseRecord)(Widget *);
};

// Window style bits.
enum : uint32_t {
    WINDOW_STYLE_TITLE = 0x002,
    WINDOW_STYLE_BORDER = 0x004,
    WINDOW_STYLE_CLOSE = 0x008,
    WINDOW_STYLE_MENU = 0x010,
    WINDOW_STYLE_MINIMIZE = 0x020,
    WINDOW_STYLE_MAXIMIZE = 0x040,
    WINDOW_STYLE_TAB_MOVES_FOCUS = 0x080,
    WINDOW_STYLE_NO_IME = 0x100,
    WINDOW_STYLE_NO_RESIZE = 0x200,
    WINDOW_STYLE_DIALOG = 0x400,
    WINDOW_STYLE_TRANSIENT = 0x800,
    // Title, border, close, window menu, minimise and maximise.
    WINDOW_STYLE_DECORATED = WINDOW_STYLE_TITLE | WINDOW_STYLE_BORDER | WINDOW_STYLE_CLOSE | WINDOW_STYLE_MENU |
                             WINDOW_STYLE_MINIMIZE | WINDOW_STYLE_MAXIMIZE,
};

// Window state flags.
enum : uint8_t {
    WINDOW_MAPPED = 0x01,
    WINDOW_MAXIMIZED = 0x02,
    WINDOW_FULLSCREEN = 0x04,
};

// Popup flags.
enum : uint32_t {
    POPUP_NO_GRAB = 0x01,
    POPUP_NO_DEFAULT_HANDLER = 0x02,
};

struct Window : Widget {
    WindowBackend *backend;
    PixBuf *image;
    Widget *owner;
    Widget *focusWidget;
    Widget *rememberedFocus;
    int updateX1, updateY1, updateX2, updateY2;
    int winWidth, winHeight;
    int normalWidth, normalHeight;
    uint8_t winState;
    uint8_t focusSetWhileInactive;
    union {
        Widget *menuBar;
        uint32_t popupFlags;
    };
    union {
        AccelTable *accel;
        void (*endHook)(Window *popup, int reason); // a PopupEndReason
    };
    uint32_t style;
    int64_t result;
};

// Seven integers a window's position, size and state are saved as.
struct WindowState {
    int32_t x, y, width, height, normalX, normalY, flags;
};

enum : int32_t {
    WINDOW_STATE_POSITION = 0x01,
    WINDOW_STATE_MAXIMIZED = 0x02,
    WINDOW_STATE_FULLSCREEN = 0x04,
};
