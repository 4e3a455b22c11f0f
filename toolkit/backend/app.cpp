// The application record: start-up in two stages and teardown.
#include "toolkit/backend/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/backend/cursor.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/option.h"
#include "toolkit/backend/theme.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/backend/xbackend.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/message.h"
#include "toolkit/base/tr_table.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/theme_metrics.h"

// Null before app_init and after app_end. Functions that check it can be called at any time; the
// others need a running application.
App *g_app = nullptr;

const char *const APP_OPTION_HELP =
    "[ruv options]\n  --trfile=FILE   translation file (*.rtr)\n  --display=NAME  display name\n"
    "  --wmname=NAME   application name in window manager\n  --wmclass=NAME  application class in window "
    "manager\n  --debug-mode    for debug\n"
    "  --scale=FACTOR  size of the interface, 1 to 4 (default: from the screen's Xft.dpi)";

namespace {

// The connection that checked the display stays open until the backend has
// its own: an X server whose last client goes away resets itself (unless
// started with -noreset), and a connection opened right then fails.
Display *g_display_check = nullptr;

// Called from both app_open and app_end; clearing the pointer keeps the second call from closing
// the connection again.
void close_display_check()
{
    if (g_display_check)
        XCloseDisplay(g_display_check);
    g_display_check = nullptr;
}

void opt_trfile(OptionParser *, const char *v) { g_app->optTrfile = v; }
void opt_display(OptionParser *, const char *v) { g_app->optDisplay = v; }
void opt_wmname(OptionParser *, const char *v) { g_app->optWmname = v; }
void opt_wmclass(OptionParser *, const char *v) { g_app->optWmclass = v; }
void opt_debug(OptionParser *, const char *) { g_app->flags |= APP_DEBUG_MODE; }
void opt_scale(OptionParser *, const char *v) { g_app->optScale = v; }

// app_init looks at entry 0 to see whether help was asked for, so "help-ruv" must stay first. It
// has no callback, since its OPTION_SEEN flag is all that is needed.
const OptionSpec OPTIONS[] = {
    {"help-ruv", 0, 0, nullptr},
    {"trfile", 0, OPTION_TAKES_VALUE, opt_trfile},
    {"display", 0, OPTION_TAKES_VALUE, opt_display},
    {"wmname", 0, OPTION_TAKES_VALUE, opt_wmname},
    {"wmclass", 0, OPTION_TAKES_VALUE, opt_wmclass},
    {"debug-mode", 0, 0, opt_debug},
    {"scale", 0, OPTION_TAKES_VALUE, opt_scale},
    {"", 0, 0, nullptr},
};

void print_help()
{
    printf("%s\n", APP_OPTION_HELP);
    fflush(stdout);
}

} // namespace

// First stage: options, display check, backend record, root widget and font system. A second call
// returns 0 at once and leaves first_arg untouched. On failure app_end has already run, so g_app
// is null again; a bad option or the help option prints the help and ends the process.
int app_init(int argc, char **argv, int *first_arg)
{
    if (g_app)
        return 0;
    initLocaleCharset();
    App *app = new (std::nothrow) App();
    if (!app)
        return -1;
    g_app = app;
    app->programPath = argc > 0 ? argv[0] : nullptr;
    app->trGroup = -1;
    app->trSavedGroup = -1;

    // The parser marks options as seen in the table itself, so it works on a copy of the constant
    // one.
    OptionSpec table[sizeof OPTIONS / sizeof OPTIONS[0]];
    memcpy(table, OPTIONS, sizeof OPTIONS);
    OptionParser parser {table, app};
    int first = option_parse(&parser, argc, argv, true);
    if (first < 0 || (table[0].flags & OPTION_SEEN)) {
        print_help();
        app_end();
        exit(0);
    }
    if (first_arg)
        *first_arg = first;

    // Tests the display early, so that a wrong name is reported before anything is built on it.
    // The connection stays open until app_open.
    g_display_check = XOpenDisplay(app->optDisplay);
    if (!g_display_check) {
        msg_error("open display \"%s\"\n", XDisplayName(app->optDisplay));
        app_end();
        return -1;
    }

    xbackend_fill_ops(&app->ops);
    app->backend = app->ops.create();
    if (!app->backend) {
        app_end();
        return -1;
    }
    app->rootWidget = widget_new(WIDGET_NO_PARENT, sizeof(Widget));
    if (!app->rootWidget) {
        app_end();
        return -1;
    }
    if (!FcInit() || !(app->fontSystem = font_system_new())) {
        app_end();
        return -1;
    }
    return 0;
}

// A null argument leaves that name as it is. Needs app_init first, since g_app is not checked.
void app_set_wm_names(const char *name, const char *wmclass)
{
    if (name)
        g_app->wmName = name;
    if (wmclass)
        g_app->wmClass = wmclass;
}

namespace {

// The built-in texts are Japanese, so a default font that names no family
// must cover Japanese: fontconfig's plain "sans-serif" is often a face
// without kana or kanji, which would draw every menu text as empty boxes.
Font *open_default_font(FontSystem *fs, const char *text)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text);
    return font_open_info_fallback_lang(fs, info.get(), "ja");
}

} // namespace

// Second stage, after app_init: connects the backend, then sets up scale, theme and default font
// in that order. When the connection fails the whole application is torn down, not only this
// stage.
int app_open()
{
    App *app = g_app;
    bool opened = app->ops.open(app->backend);
    // Must come after the open call, whatever its result, so that the server is not left without a
    // client in between.
    close_display_check();
    if (!opened) {
        msg_error("open display\n");
        app_end();
        return -1;
    }
    // Before any font opens: point sizes are opened at the scaled resolution.
    xscale_choose(app->backend);
    theme_reset();
    // Read after theme_reset, which would otherwise overwrite what the file sets.
    style_file_load();
    if (!app->defaultFontText.empty())
        app->defaultFont = open_default_font(app->fontSystem, app->defaultFontText.c_str());
    if (!app->defaultFont) {
        // No font named, or the named one cannot be opened: size 10, regular, roman.
        app->defaultFontText = "size=10";
        // The first try asks for weight and slant as well; if that gives no font, the size alone
        // is asked for.
        app->defaultFont = open_default_font(app->fontSystem, "size=10;weight=80;slant=0");
        if (!app->defaultFont)
            app->defaultFont = open_default_font(app->fontSystem, "size=10");
    }
    // Comes after the reset and the style file, so that it works on the final theme values.
    theme_convert();
    return 0;
}

// Undoes both stages, and also serves as clean-up when either fails halfway, so it has to cope
// with parts that were never created. Without an application it does nothing. What uses a resource
// goes before the resource: widgets and cursors before the backend, the default font before the
// font system.
void app_end()
{
    App *app = g_app;
    if (!app)
        return;
    if (Widget *root = app->rootWidget) {
        // Relies on widget_destroy unlinking the child from the root; firstChild is read anew on
        // each round for that reason.
        while (root->firstChild)
            widget_destroy(root->firstChild);
        widget_destroy(root);
        app->rootWidget = nullptr;
    }
    cursor_cache_clear();
    close_display_check();
    if (app->backend && app->ops.close)
        app->ops.close(app->backend);
    app->backend = nullptr;
    font_free(app->defaultFont);
    app->defaultFont = nullptr;
    if (app->fontSystem) {
        font_system_free(app->fontSystem);
        app->fontSystem = nullptr;
        // Fontconfig is shut down only after the font system built on it has been freed.
        FcFini();
    }
    // Events still in the queue will not be dispatched any more, so they are freed here.
    for (Event *ev : app->eventQueue)
        event_free(ev);
    app->eventQueue.clear();
    timers_free_all();
    tr_table_free(app->trBuiltin);
    tr_table_free(app->trLoaded);
    // Puts the scale back to 1, so that a later app_init does not start with the scale of this
    // run.
    theme_set_scale(1.0);
    delete app;
    g_app = nullptr;
}

FontSystem *app_get_font_system() { return g_app ? g_app->fontSystem : nullptr; }
Font *app_get_default_font() { return g_app ? g_app->defaultFont : nullptr; }

void app_work_area(int area[4]) { xwindow_work_area(area); }

// A flag and not a counter: calls do not nest, and one call with false ends the blocking however
// often it was switched on.
void app_block_input(bool on)
{
    if (on)
        g_app->flags |= APP_INPUT_BLOCKED;
    else
        g_app->flags &= ~APP_INPUT_BLOCKED;
}

// Uses its own bit, so deferring and blocking can be switched independently; like blocking, it
// does not nest.
void app_defer_input(bool on)
{
    if (on)
        g_app->flags |= APP_INPUT_DEFERRED;
    else
        g_app->flags &= ~APP_INPUT_DEFERRED;
}
