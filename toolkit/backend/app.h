// The toolkit's application record, its start-up and teardown, the toolkit
// command-line options, the data and configuration directories and the
// translated-text accessors.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <vector>

#include "toolkit/backend/event_routing.h"
#include "toolkit/backend/widget.h"
#include "toolkit/backend/window_image.h"

struct Event;
struct LoopFrame;
struct Timer;
struct XBackend;
struct WindowState;
struct PopupAnchor;
struct FontSystem;
struct TrTable;
struct Str;

// The table of display-backend operations, slot by slot. Slots 11 to 17
// (selections) and 22 to 24 (pixel functions, see window_image.h) are filled
// by the modules that own them.
struct BackendOps {
    XBackend *(*create)();                                                                    // 0
    void (*close)(XBackend *);                                                                // 1
    bool (*open)(XBackend *);                                                                 // 2
    bool (*run_loop)(LoopFrame *, bool wait);                                                 // 3
    void (*dispatch)();                                                                       // 4
    void (*lock)(bool on);                                                                    // 5
    void (*wakeup)();                                                                         // 6
    uint32_t (*rgb_to_pixel)(uint8_t r, uint8_t g, uint8_t b);                                // 7
    uint32_t (*pixel_to_rgb)(uint32_t pixel);                                                 // 8
    uint32_t (*keycode_to_sym)(uint32_t hwcode);                                              // 9
    bool (*key_name)(std::string &out, uint32_t keysym);                                      // 10
    bool (*clipboard_set_text)(const char *utf8, int64_t len);                                // 11
    void (*clipboard_release)();                                                              // 12
    int (*clipboard_get_text)(Str *out);                                                      // 13
    void *selectionReserved[4];                                                               // 14-17
    void (*cursor_free)(BackendCursor);                                                       // 18
    BackendCursor (*cursor_load)(const char *name);                                           // 19
    BackendCursor (*cursor_from_bits)(const uint8_t *desc);                                   // 20
    BackendCursor (*cursor_from_rgba)(int w, int h, int hotx, int hoty, const uint8_t *rgba); // 21
    PixelPutFn pixel_store;                                                                   // 22
    PixelPutFn pixel_invert;                                                                  // 23
    PixelReadFn pixel_read;                                                                   // 24
    WindowImage *(*image_alloc)();                                                            // 25
    void (*image_release)(WindowImage *);                                                     // 26
    PixBuf *(*image_create)(int w, int h);                                                    // 27
    bool (*image_resize)(PixBuf *, int w, int h, int stepw, int steph);                       // 28
    void (*image_put)(Window *, int x, int y, int w, int h);                                  // 29
    bool (*window_alloc)(WindowBackend **);                                                   // 30
    void (*window_destroy)(Window *);                                                         // 31
    void (*window_show)(Window *, bool show);                                                 // 32
    void (*window_resize)(Window *, int w, int h);                                            // 33
    void (*window_set_cursor)(Window *, BackendCursor);                                       // 34
    bool (*window_create)(Window *);                                                          // 35
    void (*window_set_title)(Window *, const char *utf8);                                     // 36
    void (*window_set_icon)(Window *, int w, int h, const uint8_t *rgba);                     // 37
    void (*window_maximize)(Window *, bool on);                                               // 38
    void (*window_fullscreen)(Window *, bool on);                                             // 39
    void (*window_iconify)(Window *);                                                         // 40
    void (*window_start_move)(Window *);                                                      // 41
    void (*window_start_resize)(Window *, int edges);                                         // 42
    void (*window_get_state)(Window *, WindowState *);                                        // 43
    void (*window_apply_state)(Window *, const WindowState *);                                // 44
    void (*popup_show)(Window *, int x, int y, int maxw, int maxh, const PopupAnchor *anchor, uint32_t placement); // 45
};

// App flags.
enum : uint32_t {
    APP_INPUT_BLOCKED = 1u << 1,
    APP_DESTROYING = 1u << 2,
    APP_LAYOUT_PASS = 1u << 3,
    APP_POINTER_IN_BORDER = 1u << 4,
    APP_DEBUG_MODE = 1u << 5,
    APP_INPUT_DEFERRED = 1u << 6,
};

struct FileDialogState {
    uint16_t width, height;
    uint8_t sortType, flags;
};

struct CursorEntry {
    uint32_t id;
    BackendCursor cursor;
    int refs;
};

struct App {
    XBackend *backend;
    BackendOps ops;
    std::string defaultFontText;
    std::string iconTheme;
    FileDialogState fileDialogState;
    std::deque<Event *> eventQueue;
    std::list<Timer *> timers;
    std::list<CursorEntry> cursorCache; // in use order, most recent last
    LoopFrame *currentLoop;
    int loopDepth;
    TrTable *trBuiltin;
    TrTable *trLoaded;
    int trGroup;
    int trSavedGroup;
    std::string wmName, wmClass;
    const char *programPath;
    const char *optTrfile, *optDisplay, *optWmname, *optWmclass;
    const char *optScale; // "--scale": the interface scale, absent = from the screen
    FontSystem *fontSystem;
    Font *defaultFont;
    std::string configDir;
    std::string dataDir;
    bool hasDataDir;
    Widget *rootWidget;
    Widget *grabWidget;
    Widget *widgetUnderPointer;
    Widget *widgetUnderPointerAtGrab;
    Widget *pendingUpdates;
    Window *activeWindow;
    Window *windowUnderPointer;
    int lastPointerX, lastPointerY; // 1/256 pixel
    PressMemory lastPress;          // for double clicks
    uint32_t flags;
};

extern App *g_app;

// Start-up: 0 on success, -1 on failure. The first non-option index is
// stored through first_arg.
int app_init(int argc, char **argv, int *first_arg);
void app_set_wm_names(const char *name, const char *wmclass);
void app_set_data_dir(const char *relpath);
void app_set_config_dir(const char *relpath);
int app_open();
void app_end();

const char *app_get_config_dir();
// The user's base directory for configuration files: XDG_CONFIG_HOME when
// it is an absolute path, else "$HOME/.config"; empty without either.
std::string app_user_config_home();
// out = directory + "/" (unless empty or already ending in one) + name.
void app_config_path(std::string &out, const char *name);
void app_data_path(std::string &out, const char *name);
void app_config_path(Str *out, const char *name);
void app_data_path(Str *out, const char *name);
std::string app_resolve_data_path(const char *path);
// Create the configuration directory (joined with subpath when given) with
// its parents: a result code of dir_create_path, 1 without a directory.
int app_make_config_dir(const char *subpath);
FontSystem *app_get_font_system();
Font *app_get_default_font();
void app_block_input(bool on);
// While on, keys, buttons and pointer motion are held back instead of
// routed (or dropped by app_block_input); once off, the loop delivers them
// in the order they came.
void app_defer_input(bool on);
// The screen's work area (x, y, width, height): the part the window
// manager leaves to windows, the whole screen without one.
void app_work_area(int area[4]);

// The toolkit's option help text (without the trailing newline).
extern const char *const APP_OPTION_HELP;
