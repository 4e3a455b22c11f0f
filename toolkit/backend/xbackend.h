// The X11 backend's own records. Only files of toolkit/backend include this.
#pragma once

#include "toolkit/backend/x11.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/backend/widget.h"
#include "toolkit/graphics/pixbuf.h"

struct BackendOps;

enum XAtomIndex {
    ATOM_RUV_SELECTION,
    ATOM_WM_PROTOCOLS,
    ATOM_WM_DELETE_WINDOW,
    ATOM_WM_TAKE_FOCUS,
    ATOM_NET_WM_PING,
    ATOM_NET_WM_USER_TIME,
    ATOM_NET_WM_STATE,
    ATOM_NET_WM_STATE_MAXIMIZED_HORZ,
    ATOM_NET_WM_STATE_MAXIMIZED_VERT,
    ATOM_NET_WM_STATE_HIDDEN,
    ATOM_NET_WM_STATE_MODAL,
    ATOM_NET_WM_STATE_ABOVE,
    ATOM_NET_WM_STATE_FULLSCREEN,
    ATOM_UTF8_STRING,
    ATOM_COMPOUND_TEXT,
    ATOM_CLIPBOARD,
    ATOM_TARGETS,
    ATOM_XDND_ENTER,
    ATOM_XDND_POSITION,
    ATOM_XDND_LEAVE,
    ATOM_XDND_DROP,
    ATOM_XDND_STATUS,
    ATOM_XDND_ACTION_COPY,
    ATOM_TEXT_URI_LIST,
    ATOM_TEXT_PLAIN_UTF8,
    ATOM_COUNT
};

enum : uint8_t {
    XCAP_SHM = 0x01,
    XCAP_USER_TIME = 0x02,
};

enum : uint8_t {
    XRUN_LOOP_STARTED = 0x01,
    XRUN_CLIPBOARD_OWNER = 0x02,
};

struct XBackend {
    Display *display;
    XWin root;
    XWin leader;
    Visual *visual;
    Colormap colormap;
    std::string startupId;
    bool hasStartupId;
    int screen;
    int depth;
    int fd;
    uint32_t redMask, greenMask, blueMask;
    bool packedRgb;
    uint8_t redShift, greenShift, blueShift;
    uint8_t redLoss, greenLoss, blueLoss;
    uint8_t caps;
    PixelFormat format; // of window images
    uint8_t run;
    GC gc;
    Time lastServerTime;
    Time lastUserTime;
    // last button press, for moves and resizes by pointer
    int pressRootX, pressRootY, pressButton;
    Atom atoms[ATOM_COUNT];
    std::mutex mutex;
    int pipeRead, pipeWrite;
    // CLIPBOARD content while this program owns it (XRUN_CLIPBOARD_OWNER).
    std::string clipData;
    int clipKind;                                          // CLIP_KIND_*
    std::vector<std::pair<std::string, Atom>> clipTargets; // offered, in order
    // The drag under way: the window it is over, its source, whether the
    // source offers a URI list, and the last position (window pixels) at
    // which a drop target was found.
    Window *dndWindow;
    XWin dndSource;
    bool dndUriList;
    bool dndHasTarget;
    int dndX, dndY;
    // The input method (none when no server answers), the chosen style and
    // the window showing the text being composed.
    XIM im;
    XIMStyle imStyle;
    Atom imServer; // the selection of the server process, None for none
    XWin imServerOwner;
    Window *preedit;
    // Keys, buttons and motion held back while input is deferred, in the
    // order they came; they go back to the head of Xlib's queue after.
    std::vector<XEvent> deferredInput;
};

enum : int {
    CLIP_KIND_NONE = 0,
    CLIP_KIND_TEXT = 1,
};

// Pending-state bits of a backend window record.
enum : uint8_t {
    PENDING_MOVE = 0x01,
    PENDING_MAXIMIZE = 0x02,
    PENDING_HIDDEN = 0x04,
    PENDING_FULLSCREEN = 0x08,
    PENDING_MODAL = 0x10,
    PENDING_ABOVE = 0x20,
};

struct WindowBackend {
    XWin xwin;
    XWin userTimeWin;
    void *inputContext;
    Cursor cursor;
    uint32_t eventMask;
    int normalX, normalY;
    int pendingX, pendingY;
    uint8_t pending;
    uint8_t destroyed;
};

extern XBackend *g_xb;

// Fill the backend operations.
void xbackend_fill_ops(BackendOps *ops);
void xbackend_fill_window_ops(BackendOps *ops);
void xbackend_fill_loop_ops(BackendOps *ops);
void xbackend_fill_image_ops(BackendOps *ops);
void xbackend_fill_cursor_ops(BackendOps *ops);

XBackend *xbackend_new();
void xbackend_close(XBackend *xb);
bool xbackend_open(XBackend *xb);
uint32_t rgb_to_pixel(uint8_t r, uint8_t g, uint8_t b);
uint32_t pixel_to_rgb(uint32_t pixel);

// _NET_WM_PID, WM_CLIENT_LEADER (optional) and the class hint of a window.
void xbackend_set_window_identity(XWin w, bool with_leader);

// Error handler installed at display opening.
int xbackend_error_handler(Display *d, XErrorEvent *e);

// Start-up notification: the "remove" message text for an id, and sending it.
std::string startup_remove_message(const std::string &id);
void startup_notify_remove(XBackend *xb);
// Take the id from DESKTOP_STARTUP_ID (called at opening).
void startup_read_id(XBackend *xb);

// The interface scale: Xft.dpi of a resource database text (NaN when it
// names none or no number), and the scale chosen at opening from the
// "--scale" option or the screen's Xft.dpi.
double xscale_resource_dpi(const char *resources);
void xscale_choose(XBackend *xb);

// Windows.
Window *xwindow_find(XWin xwin);
void xwindow_set_user_time(Window *w, Time t);
void xwindow_send_state(Window *w, bool add, Atom a1, Atom a2);
void xwindow_handle_map(Window *w, bool mapped);
void xwindow_handle_configure(Window *w, XConfigureEvent *ev);
void xwindow_handle_state_property(Window *w);
bool xwindow_frame_extents(XWin xwin, long ext[4]);
void xwindow_work_area(int area[4]);
void xwindow_keep_inside(int *x, int *y, int w, int h, const long frame[4], const int area[4]);

// Bounded wait for a condition while translating events (queue not
// dispatched). Returns whether the condition became true.
bool xloop_wait_for(bool (*cond)(void *), void *arg, int timeout_ms);
// Translate every pending X event into toolkit events.
void xloop_translate_pending();

// Property helpers.
bool xprop_get_cardinals(XWin w, Atom prop, Atom type, long *out, int max, int *count);
Atom xatom(const char *name);

// Keys.
uint32_t keycode_to_sym(uint32_t hwcode);
bool key_name(std::string &out, uint32_t keysym);
uint32_t xkey_state(unsigned int s);
void xkey_lookup(XKeyEvent *ev, uint32_t *keysym, int *ch);

// Selections as a requestor: ask the owner of a selection to convert it to
// a target into a property of the leader window and read the answer, in one
// piece or incrementally, waiting at most SELECTION_WAIT_MS for each step.
enum class SelectionFetch {
    OK,
    NO_ANSWER, // the owner did not answer in time
    REFUSED,   // the owner answered without a property
    FAILED,    // the property was missing, too large or broken off
};
struct SelectionData {
    Atom type = None;
    int format = 0;
    std::string bytes; // format 8: the bytes; format 32: the items as longs
    size_t count = 0;  // items of the format
};
SelectionFetch xselection_fetch(Atom selection, Atom target, Time time, SelectionData *out, size_t max_bytes);
// Start listening on the leader window for the answers (display opening).
void xselection_init();

// The CLIPBOARD selection as its owner.
void xbackend_fill_selection_ops(BackendOps *ops);
void xclipboard_handle_request(const XSelectionRequestEvent &e);
void xclipboard_handle_clear(const XSelectionClearEvent &e);
void xclipboard_close();

// XDND drops.
void xdnd_handle_message(Window *win, const XClientMessageEvent &e);
// Announce XdndAware on a window exactly when one of its widgets takes drops.
void xdnd_announce(Window *win);
void xdnd_forget_window(Window *win);

// The X input method.
void xime_open();
void xime_close();
void xime_create_context(Window *win);
void xime_destroy_context(Window *win);
// Whether the input method took the event (it is not processed further).
bool xime_filter(XEvent *ev);
// Look a key press up through the window's input context: false when the
// window has none. text gets the composed UTF-8 text, if any.
bool xime_lookup(Window *win, XKeyEvent *ev, uint32_t *keysym, int *ch, std::string *text);
// The bound on the waits for the input method server's answers: between
// begin and end a wait longer than the bound is ended by a message to the
// wake window; end tells whether the server answered in time.
void xime_watch_start();
void xime_watch_stop();
void xime_watch_set_bound(int ms); // 0 for the default; holds for watches started later too
void xime_watch_begin(XWin wake);
bool xime_watch_end();
// The window showing the text being composed, for the preedit callbacks.
void xime_preedit_start(Window *client);
void xime_preedit_done();
void xime_preedit_draw(Window *client, const XIMPreeditDrawCallbackStruct *call);
void xime_preedit_forget_window(Window *client);
