// Translations, icon strips, the file dialog's settings, cursors, popups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/backend/app_session.h"
#include "tests/backend/x_client.h"
#include "toolkit/backend/app_filedialog.h"
#include "toolkit/backend/cursor.h"
#include "toolkit/backend/image_list.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/ini_reader.h"
#include "toolkit/base/ini_writer.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/png_write.h"
#include "toolkit/graphics/theme_colors.h"

namespace {

// Exercises the toolkit's resource code on the shared Xvfb server, from translation tables and
// icon strips to cursors and popup placement. WithApp opens a fresh session for each test, since
// most of what is checked lives in the global application state. Tests that need files write them
// under /tmp, load them back through the toolkit and delete them at the end.
const XvfbServer &server() { return xvfb_shared(false); }

class WithApp : public testing::Test {
protected:
    void SetUp() override
    {
        if (!server().ok())
            GTEST_SKIP() << "no Xvfb";
        session_ = std::make_unique<AppSession>(server().display(), extra());
        ASSERT_TRUE(session_->ok());
    }
    // Called from SetUp, not from a constructor, so that an override in a derived fixture takes
    // effect.
    virtual std::vector<std::string> extra() { return {}; }
    std::unique_ptr<AppSession> session_;
};

using Translation = WithApp;

TEST_F(Translation, BuiltInThenLoadedThenEmpty)
{
    setenv("RUV_APPDATADIR", YOMITE_STAGE_DIR "/share/yomite", 1);
    app_set_data_dir("../share/yomite");
    // The variable is set only around app_set_data_dir, so that it does not leak into later tests
    // of the same process.
    unsetenv("RUV_APPDATADIR");
    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, "ja", nullptr);
    // The same id means different texts in different groups: 1 is "OK" in group -1 and the read
    // error in group 0.
    tr_set_group(-1);
    EXPECT_STREQ(tr_text(2), "キャンセル");
    EXPECT_STREQ(tr_text(9999), ""); // in neither table
    // Names its group itself and so does not depend on the current group, which is -1 here.
    EXPECT_STREQ(tr_group_text(0, 1), "ファイルの読み込みに失敗");

    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, "en_US", nullptr);
    tr_set_group(0);
    EXPECT_STREQ(tr_text(1), "Could not read the file");
    // Saving and restoring the group around another lookup.
    tr_save_group();
    tr_set_group(-1);
    EXPECT_STREQ(tr_text(1), "OK");
    // Restoring uses up the saved group, which is why the second restore below changes nothing.
    tr_restore_group();
    EXPECT_STREQ(tr_text(1), "Could not read the file");
    tr_set_group(-1);
    tr_restore_group(); // nothing saved: stays
    EXPECT_STREQ(tr_text(1), "OK");
}

// Passes --trfile to the session, so the file is chosen before any translation is loaded.
class TrFileOption : public WithApp {
    std::vector<std::string> extra() override { return {"--trfile=" YOMITE_STAGE_DIR "/share/yomite/en.rtr"}; }
};

TEST_F(TrFileOption, GivenFileWinsOverLanguage)
{
    // Asks for Japanese, yet the English text must come out because the file given as an option
    // has priority.
    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, "ja", nullptr);
    tr_set_group(-1);
    EXPECT_STREQ(tr_text(2), "Cancel");
}

// Writes tightly packed RGBA rows to a new temporary file and returns its path; the caller has to
// delete it.
std::string write_png(int w, int h, const std::vector<uint8_t> &rgba)
{
    Image img {const_cast<uint8_t *>(rgba.data()), w, h, 4, w * 4};
    char path[] = "/tmp/ruviconXXXXXX";
    // mkstemp replaces the X's in path and creates the file; only the name is needed, so the
    // descriptor is closed at once.
    int fd = mkstemp(path);
    close(fd);
    EXPECT_EQ(image_write_png(&img, path), 0);
    return path;
}

std::vector<uint8_t> read_all(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

using IconStrip = WithApp;

TEST_F(IconStrip, CellsTintAndKey)
{
    std::vector<uint8_t> px(105 * 2 * 4, 255); // white
    // Marks the top left pixel of each cell: x runs 0, 15, ... 90, which makes seven icons.
    for (int x = 0; x < 105; x += 15) {
        uint8_t *p = &px[static_cast<size_t>(x) * 4];
        p[0] = p[1] = p[2] = 0; // one black pixel per icon
        p[3] = 200;
    }
    std::string path = write_png(105, 2, px);
    std::vector<uint8_t> bytes = read_all(path);

    // Loads from memory, as the path is null. 105 pixels in cells of 15 give 7 cells, and 105 * 4
    // bytes give the stride of 420.
    ImageList *l = image_list_load(nullptr, bytes.data(), bytes.size(), 15);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->cellCount, 7);
    EXPECT_EQ(l->stride, 420);
    // Tinting takes the theme's text colour, so it is set to a known red before the call.
    theme_set_rgb(THEME_TEXT, 0xff0000);
    image_list_tint(l);
    EXPECT_EQ(l->pixels[0], 255); // the black pixel is now red, alpha kept
    EXPECT_EQ(l->pixels[1], 0);
    EXPECT_EQ(l->pixels[3], 200);
    EXPECT_EQ(l->pixels[4 + 3], 0); // white became transparent
    image_list_free(l);

    // Loads the file anew, without the tint. The cell width of 200 is cut down to the image's 105,
    // leaving one cell.
    l = image_list_load(path.c_str(), nullptr, 0, 200); // wider than the image
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->cellWidth, 105);
    EXPECT_EQ(l->cellCount, 1);
    // Only pixels of the key colour lose their alpha; the white neighbour keeps 255.
    image_list_key_transparent(l, 0x000000);
    EXPECT_EQ(l->pixels[3], 0);
    EXPECT_EQ(l->pixels[4 + 3], 255);
    image_list_free(l);

    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(image_list_load(nullptr, junk, sizeof junk, 15), nullptr);
    unlink(path.c_str());
}

using FileDialogState_ = WithApp;

TEST_F(FileDialogState_, SavedAndLoadedAgain)
{
    char dir[] = "/tmp/ruvfdXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    g_app->fileDialogState = {640, 480, 3, 5};
    SettingsFile *f = ini_create(dir, "main.conf");
    ASSERT_NE(f, nullptr);
    app_filedialog_save(settings_file_stream(f));
    // The settings have to be committed before ini_load can read them back.
    ASSERT_TRUE(settings_file_commit(f));
    // Cleared, so that the values checked below can only come from the file.
    g_app->fileDialogState = {};
    IniReader *ini = ini_load(dir, "main.conf");
    app_filedialog_load(ini);
    ini_free(ini);
    EXPECT_EQ(g_app->fileDialogState.width, 640);
    EXPECT_EQ(g_app->fileDialogState.height, 480);
    EXPECT_EQ(g_app->fileDialogState.sortType, 3);
    EXPECT_EQ(g_app->fileDialogState.flags, 5);
    std::string cmd = std::string("rm -rf ") + dir;
    EXPECT_EQ(system(cmd.c_str()), 0);
}

using Cursors = WithApp;

TEST_F(Cursors, CachedSharedAndBounded)
{
    BackendCursor a = cursor_get(CURSOR_ARROW);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(cursor_get(CURSOR_ARROW), a); // shared
    // Ids outside the valid range give 0 instead of a cursor.
    EXPECT_EQ(cursor_get(0), 0u);
    EXPECT_EQ(cursor_get(16), 0u);
    // "col-resize" is not in the core cursor font: the fallback name loads.
    EXPECT_NE(cursor_get(CURSOR_COL_RESIZE), 0u);
    // One release for each of the two successful gets above.
    cursor_release(a);
    cursor_release(a);
    std::vector<BackendCursor> all;
    // All cursors are held at the same time and then released, which leaves the cache full of
    // entries without users.
    for (uint32_t id = 1; id <= CURSOR_ID_MAX; id++)
        all.push_back(cursor_get(id));
    for (BackendCursor c : all)
        cursor_release(c);
    cursor_release(cursor_get(CURSOR_COL_RESIZE));
    int unused = 0;
    for (const CursorEntry &e : g_app->cursorCache)
        unused += e.refs == 0;
    EXPECT_LE(unused, 15);
    // Released cursors stay cached: the entries are still there although nothing refers to them.
    EXPECT_EQ(g_app->cursorCache.size(), 15u);

    const uint8_t bits[4 + 2 + 2] = {8, 2, 0, 0, 0xff, 0x0f, 0xff, 0xff};
    BackendCursor b = g_app->ops.cursor_from_bits(bits);
    EXPECT_NE(b, 0u);
    g_app->ops.cursor_free(b);
    const uint8_t rgba[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    BackendCursor c = g_app->ops.cursor_from_rgba(2, 2, 1, 1, rgba);
    EXPECT_NE(c, 0u);
    g_app->ops.cursor_free(c);
}

// --- popups -------------------------------------------------------------

struct PopupLog {
    // -1 and 0 show that the hook has not run yet.
    int endReason = -1;
    int ends = 0;
};

void popup_end_hook(Window *p, int reason)
{
    auto *log = static_cast<PopupLog *>(p->userPtr);
    log->endReason = reason;
    log->ends++;
}

// Ends the loop if the outside click fails to close the popup, so the test fails instead of
// hanging.
int safety_event(Widget *, Event *ev)
{
    if (ev->type == EVENT_TIMER)
        loop_quit();
    return 1;
}

using Popups = WithApp;

TEST_F(Popups, PlacedInsideWorkAreaAndEndedByOutsideClick)
{
    XClient x(server().display());
    Window *main = window_new(nullptr, 0, WINDOW_STYLE_DECORATED | WINDOW_STYLE_NO_IME);
    ASSERT_NE(main, nullptr);
    // The owner spans x from 900 to 1000, so a popup of width 150 placed at its right edge would
    // reach 1150.
    WindowState st {900, 100, 100, 80, 0, 0, WINDOW_STATE_POSITION};
    window_apply_state(main, &st);
    window_show(main, true);
    XSetInputFocus(x.d, main->backend->xwin, RevertToParent, CurrentTime);
    XSync(x.d, False);

    Window *p = popup_new(0, 0);
    ASSERT_NE(p, nullptr);
    PopupLog log;
    p->userPtr = &log;
    p->endHook = popup_end_hook;
    Widget *safety = widget_new(p, sizeof(Widget));
    safety->onEvent = safety_event;
    timer_add(safety, 1, 5000, nullptr);
    // The click comes in from a timer once the popup loop runs.
    Widget *clicker = widget_new(p, sizeof(Widget));
    clicker->userPtr = &x;
    clicker->onEvent = [](Widget *w, Event *ev) {
        if (ev->type == EVENT_TIMER) {
            auto *xc = static_cast<XClient *>(w->userPtr);
            // Root position (20, 700) lies outside both the owner and the popup, wherever that one
            // was placed.
            XTestFakeMotionEvent(xc->d, 0, 20, 700, CurrentTime);
            XTestFakeButtonEvent(xc->d, 1, True, CurrentTime);
            XTestFakeButtonEvent(xc->d, 1, False, CurrentTime);
            XFlush(xc->d);
        }
        return 1;
    };
    timer_add(clicker, 1, 30, nullptr);
    // Anchored at the owner's right edge, opening to the right with 0x100:
    // it would leave the screen, so it opens to the left of the anchor.
    PopupAnchor anchor {0, 0, 100, 20};
    EXPECT_TRUE(
        popup_run(p, main, 0, 0, 150, 60, &anchor, POPUP_PLACE_AT_RIGHT | POPUP_PLACE_AT_TOP | POPUP_PLACE_FLIP_H));
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(log.endReason, 1);
    int px, py;
    XWin child;
    // The popup's window still exists after popup_run, so its origin can be read in root
    // coordinates; it is destroyed only afterwards.
    XTranslateCoordinates(x.d, p->backend->xwin, DefaultRootWindow(x.d), 0, 0, &px, &py, &child);
    EXPECT_EQ(px, 900 - 150); // flipped: left of the anchor's left edge
    EXPECT_EQ(py, 100);
    widget_destroy(p);
}

} // namespace
