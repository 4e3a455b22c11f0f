// Windows as a window manager sees them, pixels reaching the screen in both
// output paths, X error printing and start-up notification.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <climits>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/window_image.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

XWin xwin(Window *w) { return w->backend->xwin; }

// Xlib hands out format 32 properties as an array of long, hence the cast of the Atom before
// comparing.
bool has_atom(const std::vector<long> &v, Atom a)
{
    return std::find(v.begin(), v.end(), static_cast<long>(a)) != v.end();
}

// The toolkit runs in session_, while x_ is a separate client that reads the properties back from
// the server, as a window manager would. The name and class options fix what WM_CLASS has to
// contain.
class WindowProps : public testing::Test {
protected:
    void SetUp() override
    {
        if (!xvfb_shared(false).ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(xvfb_shared(false).display(),
                                                std::vector<std::string> {"--wmname=inst", "--wmclass=Cls"});
        ASSERT_TRUE(session_->ok());
        x_ = std::make_unique<XClient>(xvfb_shared(false).display());
        ASSERT_NE(x_->d, nullptr);
    }
    std::unique_ptr<AppSession> session_;
    std::unique_ptr<XClient> x_;
};

TEST_F(WindowProps, MainWindowProperties)
{
    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    window_set_title(w, "読書 view");
    // Pushes the toolkit's buffered requests through the server; without it the other connection
    // could read the properties before they are set. The same sync follows later changes.
    XSync(g_xb->display, False);
    XWin id = xwin(w);
    Atom type;
    EXPECT_EQ(x_->prop8(id, "_NET_WM_NAME", &type), "読書 view");
    EXPECT_EQ(type, x_->atom("UTF8_STRING"));
    EXPECT_EQ(x_->prop8(id, "_NET_WM_ICON_NAME"), "読書 view");
    EXPECT_FALSE(x_->prop8(id, "WM_NAME").empty());
    // Two zero-terminated strings, instance then class: 4 + 1 + 3 + 1 = 9 bytes. The explicit
    // length is needed because the constructor would otherwise stop at the first zero.
    EXPECT_EQ(x_->prop8(id, "WM_CLASS"), std::string("inst\0Cls\0", 9));
    EXPECT_EQ(x_->prop32(id, "_NET_WM_WINDOW_TYPE"),
              std::vector<long> {static_cast<long>(x_->atom("_NET_WM_WINDOW_TYPE_NORMAL"))});
    std::vector<long> protocols = x_->prop32(id, "WM_PROTOCOLS");
    // The count is checked as well, so an additional protocol fails the test just as a missing one
    // does.
    EXPECT_EQ(protocols.size(), 3u);
    for (const char *p : {"WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"})
        EXPECT_TRUE(has_atom(protocols, x_->atom(p))) << p;
    // move, resize, close, minimise, maximise; title, border, menu, minimise, maximise
    EXPECT_EQ(x_->prop32(id, "_MOTIF_WM_HINTS"), (std::vector<long> {7, 62, 122, 0, 0}));
    EXPECT_EQ(x_->prop32(id, "_NET_WM_PID"), std::vector<long> {getpid()});
    // Only a window that takes drops announces them.
    EXPECT_TRUE(x_->prop32(id, "XdndAware").empty());
    std::vector<long> leader = x_->prop32(id, "WM_CLIENT_LEADER");
    ASSERT_EQ(leader.size(), 1u);
    XWin l = static_cast<XWin>(leader[0]);
    // By the ICCCM convention the leader window carries the property too, naming itself.
    EXPECT_EQ(x_->prop32(l, "WM_CLIENT_LEADER"), leader);
    EXPECT_EQ(x_->prop8(l, "WM_CLASS"), std::string("inst\0Cls\0", 9));
    EXPECT_EQ(x_->prop8(l, "WM_COMMAND"), std::string("test_backend\0", 13));

    // Two pixels as R, G, B, A bytes: one opaque, one fully transparent white. The second shows
    // that colour survives an alpha of 0.
    const uint8_t rgba[8] = {0x11, 0x22, 0x33, 0xff, 0xff, 0xff, 0xff, 0x00};
    window_set_icon_rgba(w, 2, 1, rgba);
    XSync(g_xb->display, False);
    std::vector<long> icon = x_->prop32(id, "_NET_WM_ICON");
    // Width, height and one value for each of the 2 × 1 pixels.
    ASSERT_EQ(icon.size(), 4u);
    EXPECT_EQ(icon[0], 2);
    EXPECT_EQ(icon[1], 1);
    // Cut to 32 bits because a long may have 64, and Xlib can sign-extend a value whose top bit is
    // set, as it is here.
    EXPECT_EQ(static_cast<uint32_t>(icon[2]), 0xff112233u); // A R G B
    EXPECT_EQ(static_cast<uint32_t>(icon[3]), 0x00ffffffu);

    window_set_title(w, nullptr);
    XSync(g_xb->display, False);
    // The type is checked along with the empty text, because a property that was deleted would
    // read as empty too.
    EXPECT_EQ(x_->prop8(id, "_NET_WM_NAME", &type), "");
    EXPECT_EQ(type, x_->atom("UTF8_STRING"));
    EXPECT_EQ(x_->prop8(id, "WM_NAME", &type), "");
    EXPECT_EQ(type, x_->atom("COMPOUND_TEXT"));
}

TEST_F(WindowProps, FixedSizeDialogIsTransientAndModal)
{
    Window *main = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(main, nullptr);
    // Taking away both maximising and resizing is what shrinks the function and decoration bits
    // expected below, compared with the main window.
    Window *d = dialog_new(main, 0, (WINDOW_STYLE_DECORATED & ~WINDOW_STYLE_MAXIMIZE) | WINDOW_STYLE_NO_RESIZE);
    ASSERT_NE(d, nullptr);
    XSync(g_xb->display, False);
    XWin id = xwin(d);
    EXPECT_EQ(x_->prop32(id, "_NET_WM_WINDOW_TYPE"),
              std::vector<long> {static_cast<long>(x_->atom("_NET_WM_WINDOW_TYPE_DIALOG"))});
    XWin owner = 0;
    EXPECT_TRUE(XGetTransientForHint(x_->d, id, &owner));
    EXPECT_EQ(owner, xwin(main));
    // not resizable: move, close, minimise; title, border, menu, minimise
    EXPECT_EQ(x_->prop32(id, "_MOTIF_WM_HINTS"), (std::vector<long> {7, 44, 58, 0, 0}));

    // State requests go to the root window once the dialog is mapped.
    XSelectInput(x_->d, DefaultRootWindow(x_->d), SubstructureNotifyMask);
    // The event mask has to be in force at the server before the dialog is mapped, or the requests
    // sent to the root window would be missed.
    XSync(x_->d, False);
    window_maximize(d, 1); // unmapped: remembered
    window_resize(d, 50, 40);
    window_show(d, true);
    EXPECT_TRUE(d->winState & WINDOW_MAPPED);
    // The order matters: the first sync gets the toolkit's messages to the server, the second
    // brings the resulting events into the queue of x_.
    XSync(g_xb->display, False);
    XSync(x_->d, False);
    std::vector<Atom> requested;
    XEvent ev;
    while (XCheckTypedEvent(x_->d, ClientMessage, &ev))
        if (ev.xclient.message_type == x_->atom("_NET_WM_STATE") && ev.xclient.window == id &&
            ev.xclient.data.l[0] == 1)
            requested.push_back(static_cast<Atom>(ev.xclient.data.l[1]));
    // The loop keeps the first state named by each "add" message (action 1). The horizontal half
    // of maximising would travel as the second state of its message, so it does not appear here.
    // The remembered maximise comes before the modal state.
    EXPECT_EQ(requested,
              (std::vector<Atom> {x_->atom("_NET_WM_STATE_MAXIMIZED_VERT"), x_->atom("_NET_WM_STATE_MODAL")}));
    // No window manager answers: the state stays as it was and the wait ends.
    EXPECT_FALSE(d->winState & WINDOW_MAXIMIZED);
}

TEST_F(WindowProps, StateSavedAndAppliedInsideWorkArea)
{
    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    WindowState st {100, 50, 300, 200, 0, 0, WINDOW_STATE_POSITION};
    window_apply_state(w, &st);
    window_show(w, true);
    WindowState got {};
    window_get_state(w, &got);
    EXPECT_EQ(got.x, 100);
    EXPECT_EQ(got.y, 50);
    EXPECT_EQ(got.width, 300);
    EXPECT_EQ(got.height, 200);
    EXPECT_EQ(got.flags, WINDOW_STATE_POSITION);

    // Too far right and above the top. On a screen 1024 wide the window has to move to x = 1024 -
    // 300 = 724 and y = 0, keeping its size.
    WindowState far {2000, -40, 300, 200, 0, 0, WINDOW_STATE_POSITION};
    window_apply_state(w, &far);
    XSync(g_xb->display, False);
    window_get_state(w, &got);
    EXPECT_EQ(got.x, 1024 - 300);
    EXPECT_EQ(got.y, 0);
}

// Saved states may hold any numbers: the window comes out on the screen,
// no larger than it, whatever was asked for.
TEST_F(WindowProps, AbsurdSavedStatesStayOnTheScreen)
{
    // Extreme positions and sizes, alone and together, where a plain x + width would overflow an
    // int. The last state also asks for maximising and has extremes in its fifth and sixth fields.
    const WindowState states[] = {
        {INT_MAX, 0, 400, 300, 0, 0, WINDOW_STATE_POSITION},
        {0, 0, INT_MAX, INT_MAX, 0, 0, WINDOW_STATE_POSITION},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN, 0, 0, WINDOW_STATE_POSITION},
        {INT_MAX, INT_MAX, INT_MAX, 1, 0, 0, WINDOW_STATE_POSITION},
        {0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MIN, WINDOW_STATE_POSITION | WINDOW_STATE_MAXIMIZED},
    };
    // One window takes all states in turn, so each is applied on top of what the one before it
    // left.
    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    int area[4];
    // Filled as x, y, width, height, the order the checks below rely on.
    xwindow_work_area(area);
    for (const WindowState &st : states) {
        SCOPED_TRACE(testing::Message() << st.x << "," << st.y << "," << st.width << "," << st.height);
        window_apply_state(w, &st);
        XSync(g_xb->display, False);
        // Looks at the normal geometry the toolkit keeps, which has to stay within bounds for the
        // maximised state too.
        EXPECT_GE(w->normalWidth, 1);
        EXPECT_LE(w->normalWidth, area[2]);
        EXPECT_GE(w->normalHeight, 1);
        EXPECT_LE(w->normalHeight, area[3]);
        EXPECT_GE(w->backend->normalX, area[0]);
        EXPECT_LE(w->backend->normalX + w->normalWidth, area[0] + area[2]);
        EXPECT_GE(w->backend->normalY, area[1]);
        EXPECT_LE(w->backend->normalY + w->normalHeight, area[1] + area[3]);
    }
}

TEST_F(WindowProps, MaximisedWindowGoesFullScreenButNotTheOtherWay)
{
    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    w->winState |= WINDOW_FULLSCREEN; // as if the window manager had made it so
    window_maximize(w, 1);
    EXPECT_EQ(w->backend->pending & PENDING_MAXIMIZE, 0);
    // A plain assignment, so the full-screen flag set above is gone and the window counts as
    // maximised alone. The requests are checked through their pending bits, as the window is never
    // shown.
    w->winState = WINDOW_MAXIMIZED;
    window_fullscreen(w, 1);
    EXPECT_NE(w->backend->pending & PENDING_FULLSCREEN, 0);
}

TEST_F(WindowProps, ErrorsArePrintedNotFatal)
{
    testing::internal::CaptureStderr();
    // An id that names no window, so the server answers with BadWindow, error 3, for request 4.
    XDestroyWindow(g_xb->display, 0x7ffffff0);
    // X errors arrive asynchronously. The sync makes the handler run now, while stderr is still
    // captured. Xlib's default handler would end the process at this point.
    XSync(g_xb->display, False);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("X error: 3 BadWindow"), std::string::npos) << err;
    EXPECT_NE(err.find("req:4(X_DestroyWindow) minor:0\n"), std::string::npos) << err;
    // The connection still works.
    EXPECT_NE(window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME), nullptr);
}

// --- pixels -----------------------------------------------------------

struct Paint {
    // Colours as 0xRRGGBB: fill covers the whole widget, mark a square of 10 by 10 in the bottom
    // right corner.
    uint32_t fill, mark;
};

// Reads the colours through userPtr at each draw, so changing the struct is enough for the next
// redraw to show new ones. At 64 by 48 the mark covers x 54 to 63 and y 38 to 47.
void paint_draw(Widget *w, PixBuf *pb)
{
    auto *p = static_cast<Paint *>(w->userPtr);
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, pixbuf_rgb_to_pixel(pb, p->fill));
    pixbuf_fill_box(pb, w->width - 10, w->height - 10, 10, 10, pixbuf_rgb_to_pixel(pb, p->mark));
}

// The parameter tells whether the server is to offer shared memory, which decides the output path
// the toolkit has to take.
class ScreenOutput : public testing::TestWithParam<bool> { };

TEST_P(ScreenOutput, PixelsReachTheWindow)
{
    const XvfbServer &server = xvfb_shared(GetParam());
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    AppSession s(server.display());
    ASSERT_TRUE(s.ok());
    XClient x(server.display());
    EXPECT_EQ((g_xb->caps & XCAP_SHM) != 0, GetParam());

    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    Paint paint {0x3366cc, 0xff8000};
    w->userPtr = &paint;
    w->onDraw = paint_draw;
    window_resize(w, 64, 48);
    window_show(w, true);
    EXPECT_EQ(window_image_is_shared(w->image), GetParam());
    // Read back by the second connection, so the loop has to run until the drawing has reached the
    // server.
    ASSERT_TRUE(run_until(w, [&] { return x.pixel(xwin(w), 2, 2) == 0x3366cc; }));
    EXPECT_EQ(x.pixel(xwin(w), 63, 47), 0xff8000u);
    // The nearest pixel diagonally outside the mark, which starts at (54, 38): a mark that is
    // shifted or too large would show here.
    EXPECT_EQ(x.pixel(xwin(w), 53, 37), 0x3366ccu);

    // A bigger image after a resize, new colours after a redraw.
    paint = {0x00aa00, 0x0000ff};
    window_resize(w, 200, 150);
    // The corner of the new size, so a match proves that the enlarged area was drawn, not just the
    // old 64 by 48 part.
    ASSERT_TRUE(run_until(w, [&] { return x.pixel(xwin(w), 199, 149) == 0x0000ff; }));
    EXPECT_EQ(x.pixel(xwin(w), 100, 20), 0x00aa00u);

    // A window-manager resize rounds the image up to steps of 32.
    window_resized_by_wm(w, 70, 33);
    // 70 rounds up to 3 × 32 = 96 and 33 to 2 × 32 = 64, while the width in use stays 70.
    EXPECT_EQ(w->image->alloc_width, 96u);
    EXPECT_EQ(w->image->alloc_height, 64u);
    EXPECT_EQ(w->image->width, 70u);
}

INSTANTIATE_TEST_SUITE_P(Paths, ScreenOutput, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "Shm" : "Plain"; });

// --- start-up notification --------------------------------------------

struct KeepCase {
    // One axis is described; the test applies the same numbers to both.
    int x, w;
    // Space the frame takes on the near and the far side. Negative values have to count as no
    // frame.
    long frameBefore, frameAfter;
    int start, length;
    int want;
};

class KeepInside : public testing::TestWithParam<KeepCase> { };

// Positions, sizes, frames and areas at the ends of their ranges: the
// result is defined (the sanitizer build checks it) and inside the area
// wherever the window fits; a window larger than the area starts with it.
TEST_P(KeepInside, BothAxesAtTheEndsOfTheRanges)
{
    const KeepCase &k = GetParam();
    // The two arrays are laid out differently: the frame is grouped by axis (before, after,
    // before, after), the area by kind (both starts, then both lengths). Mixing them up would pair
    // a start with a length.
    const long frame[4] = {k.frameBefore, k.frameAfter, k.frameBefore, k.frameAfter};
    const int area[4] = {k.start, k.start, k.length, k.length};
    int x = k.x, y = k.x;
    xwindow_keep_inside(&x, &y, k.w, k.w, frame, area);
    EXPECT_EQ(x, k.want);
    EXPECT_EQ(y, k.want);
}

// The second case needs 300 + 4 + 4 = 308, so it ends at 1024 - 308 = 716. The area starting at
// INT_MIN with length INT_MAX ends at -1, which puts a window of 300 at -301. Where the window or
// its frame is larger than the area, or the area's length is negative, the start of the area is
// the answer.
INSTANTIATE_TEST_SUITE_P(
    Ends, KeepInside,
    testing::Values(KeepCase {100, 300, 0, 0, 0, 1024, 100}, KeepCase {2000, 300, 4, 4, 0, 1024, 1024 - 308},
                    KeepCase {INT_MAX, 400, 0, 0, 0, 1024, 1024 - 400}, KeepCase {INT_MIN, 400, 0, 0, 0, 1024, 0},
                    KeepCase {0, INT_MAX, 0, 0, 0, 1024, 0}, KeepCase {INT_MAX, INT_MAX, 0, 0, 0, 1024, 0},
                    KeepCase {500, 300, LONG_MAX, LONG_MAX, 0, 1024, 0},
                    KeepCase {500, 300, -50, LONG_MIN, 0, 1024, 500},
                    KeepCase {0, 300, 0, 0, INT_MAX - 10, INT_MAX, INT_MAX - 10},
                    KeepCase {INT_MAX, 300, 0, 0, INT_MIN, INT_MAX, -300 - 1}, KeepCase {5, -10, 0, 0, 0, INT_MIN, 0}));

TEST(StartupNotification, RemoveMessageEscapes)
{
    // Space, quote and backslash each get a backslash in front, while the quotes around the whole
    // value stay bare.
    EXPECT_EQ(startup_remove_message("a b\"c\\d"), "remove: ID=\"a\\ b\\\"c\\\\d\"");
}

// The text of the start-up messages the client x has received so far, and
// how many of them began a message.
std::string startup_messages(XClient &x, int *begins)
{
    // The toolkit's requests have to reach the server first; the second sync then fetches the
    // resulting events for x.
    XSync(g_xb->display, False);
    XSync(x.d, False);
    std::string text;
    XEvent ev;
    // Takes the messages out of the queue, so a later call sees newer ones alone. The count in
    // begins is added to and never reset, which is why the test still expects 1 at its end.
    while (XCheckTypedEvent(x.d, ClientMessage, &ev)) {
        if (ev.xclient.message_type == x.atom("_NET_STARTUP_INFO_BEGIN"))
            ++*begins;
        else if (ev.xclient.message_type != x.atom("_NET_STARTUP_INFO"))
            continue;
        // A client message carries 20 bytes of text. The removal message in the test below has 32
        // characters and a closing zero, 33 bytes, and so needs two messages.
        text.append(ev.xclient.data.b, 20);
    }
    // Going through c_str cuts the text at the first zero byte, which drops the terminator and the
    // padding of the last message.
    return text.c_str();
}

TEST(StartupNotification, IdTakenAndRemoveSentWhenTheFirstWindowMaps)
{
    const XvfbServer &server = xvfb_shared(false);
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    XClient x(server.display());
    // Start-up messages are sent to the root window for clients that select property changes
    // there. Selecting before the session starts means that a message sent too early would be
    // seen.
    XSelectInput(x.d, DefaultRootWindow(x.d), PropertyChangeMask);
    XSync(x.d, False);
    // Must be set before the session, which takes the id from the environment at its start.
    setenv("DESKTOP_STARTUP_ID", "launch me_TIME4242", 1);
    AppSession s(server.display());
    ASSERT_TRUE(s.ok());
    XSync(g_xb->display, False);
    // Removed from the environment, so that programs started later do not inherit an id already
    // used.
    EXPECT_EQ(getenv("DESKTOP_STARTUP_ID"), nullptr);
    // The number after _TIME in the id becomes the time of the last user action.
    EXPECT_EQ(g_xb->lastUserTime, 4242u);
    EXPECT_EQ(x.prop8(g_xb->leader, "_NET_STARTUP_ID"), "launch me_TIME4242");

    Window *w = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w, nullptr);
    run_until(w, [] { return true; });
    int begins = 0;
    EXPECT_EQ(startup_messages(x, &begins), "") << "sent before any window was shown";
    window_resize(w, 40, 30);
    window_show(w, true);
    ASSERT_TRUE(run_until(w, [w] { return (w->winState & WINDOW_MAPPED) != 0; }));
    EXPECT_EQ(startup_messages(x, &begins), "remove: ID=\"launch\\ me_TIME4242\"");
    EXPECT_EQ(begins, 1);
    // A second window sends nothing more.
    Window *w2 = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(w2, nullptr);
    window_resize(w2, 40, 30);
    window_show(w2, true);
    ASSERT_TRUE(run_until(w2, [w2] { return (w2->winState & WINDOW_MAPPED) != 0; }));
    // The queue was emptied by the call before, so anything found here would have come from the
    // second window.
    EXPECT_EQ(startup_messages(x, &begins), "");
    EXPECT_EQ(begins, 1);
}

struct DpiResource {
    const char *resources;
    double dpi; // NaN: none
};

TEST(InterfaceScale, XftDpiFromTheResourceDatabase)
{
    // Covers a loose binding (*dpi), a tab after the colon and neighbouring entries. A 0 is handed
    // on as a number; a word, or a number with text behind it, gives NaN like a missing entry.
    const DpiResource cases[] = {
        {"Xft.dpi: 192\n", 192},
        {"Xft.antialias: 1\nXft.dpi:\t144\nXft.hinting: 1\n", 144},
        {"*dpi: 120\n", 120},
        {"Xft.dpi: 0\n", 0},
        {"Xft.dpi: big\n", NAN},
        {"Xft.dpi: 96 dpi\n", NAN},
        {"Xterm*font: fixed\n", NAN},
        {"", NAN},
        {nullptr, NAN},
    };
    for (const DpiResource &c : cases) {
        SCOPED_TRACE(c.resources ? c.resources : "(none)");
        const double got = xscale_resource_dpi(c.resources);
        // NaN compares unequal even to itself, so the cases without a value need a check of their
        // own.
        if (std::isnan(c.dpi))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_DOUBLE_EQ(got, c.dpi);
    }
}

struct ScaleOption {
    const char *option;
    double scale;
    bool warns;
};

// The option wins over the screen (which says 192 here); a value that is no
// number is named and the screen decides.
TEST(InterfaceScale, OptionClampedOrRefused)
{
    const XvfbServer &server = xvfb_shared(false);
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb";
    XClient x(server.display());
    const std::string resources = "Xft.dpi: 192\n";
    // Put on the root window before any session starts. 192 is twice the base of 96 dpi, hence the
    // scale of 2 wherever no usable option is given.
    XChangeProperty(x.d, DefaultRootWindow(x.d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(resources.data()), static_cast<int>(resources.size()));
    XSync(x.d, False);
    // Numbers out of range are clamped without a warning, 0 to 1 and 100 to 4. "two" is no number,
    // so it is reported and the screen's 2 applies.
    const ScaleOption cases[] = {
        {nullptr, 2, false},       {"--scale=1.5", 1.5, false}, {"--scale=0", 1, false},
        {"--scale=100", 4, false}, {"--scale=two", 2, true},
    };
    for (const ScaleOption &c : cases) {
        SCOPED_TRACE(c.option ? c.option : "(none)");
        std::vector<std::string> extra;
        if (c.option)
            extra.push_back(c.option);
        testing::internal::CaptureStderr();
        {
            // Lives in a block of its own, so the session has ended before the captured text is
            // read and the scale is expected back at 1.
            AppSession s(server.display(), extra);
            ASSERT_TRUE(s.ok());
            EXPECT_DOUBLE_EQ(theme_scale(), c.scale);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        // Checks both directions: the option is named in the output when it was refused, and not
        // mentioned when it was accepted or absent.
        EXPECT_EQ(err.find("--scale") != std::string::npos, c.warns) << err;
        EXPECT_DOUBLE_EQ(theme_scale(), 1.0) << "the scale outlived the application";
    }
    // The server is shared with other tests, whose sessions would otherwise start at scale 2.
    XDeleteProperty(x.d, DefaultRootWindow(x.d), XA_RESOURCE_MANAGER);
    XSync(x.d, False);
}

} // namespace
