// ruv-gallery: a window with the toolkit's widgets. The menu bar (Alt+F,
// Alt+V) holds check, radio and submenu items and runs the progress popup;
// Tab walks the focus; the slider drives the progress bar. Closing the
// window or File > Quit ends it. --auto-quit MS ends it after MS ms.
// Below them are the widgets of dialogs: text and number fields, a combo
// box, a key field, a sortable list, the HSV picker, a tool bar with
// tooltips and a property list. The Dialogs menu runs the standard dialogs
// and prints what each returned.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "yomite_version.h"

#include "toolkit/backend/accel.h"
#include "toolkit/backend/app.h"
#include "toolkit/backend/loop.h"
#include "toolkit/graphics/pixbuf.h"
#include "toolkit/backend/image_list.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/str.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/dialogs/about_box.h"
#include "toolkit/dialogs/colour_dialog.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/file_select_field.h"
#include "toolkit/dialogs/font_button.h"
#include "toolkit/dialogs/font_dialog.h"
#include "toolkit/dialogs/input_dialog.h"
#include "toolkit/dialogs/library_versions.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/group_box.h"
#include "toolkit/widgets/hsv_picker.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/property_list.h"
#include "toolkit/widgets/tool_bar.h"
#include "toolkit/widgets/menu.h"
#include "toolkit/widgets/progress.h"
#include "toolkit/widgets/scroll.h"
#include "toolkit/widgets/tab_bar.h"
#include "toolkit/widgets/slider.h"

namespace {

// Builds one window from toolkit widgets, sends its events to one handler, and prints to stderr
// what they report. main creates the widgets and stores in g the pointers that gallery_event and
// run_dialog use later, so g must be filled before app_run starts the loop. Menu choices and
// shortcut keys arrive as commands. gallery_event acts on some of these itself and passes the
// dialog commands to run_dialog. The id values matter: CMD_ABOUT and everything from
// CMD_INPUT_TEXT upwards go to run_dialog, so a new command that is not a dialog needs a number
// below 130.
enum {
    CMD_PROGRESS = 100,
    CMD_QUIT,
    CMD_WRAP,
    CMD_SMALL = 110,
    CMD_MEDIUM,
    CMD_LARGE,
    CMD_ABOUT = 120,
    CMD_INPUT_TEXT = 130,
    CMD_INPUT_NUMBER,
    CMD_COLOUR,
    CMD_FONT,
    CMD_OPEN_FILE,
    CMD_SAVE_FILE,
    CMD_DIRECTORY,
    ID_SLIDER = 1,
    ID_BUTTON,
    ID_CHECK,
    ID_COLOUR,
};

// Pointers to the widgets that code outside main's setup has to reach. They are set once during
// setup and read without a null check, so the handlers count on setup being complete.
struct Gallery {
    Window *win;
    MenuBar *bar;
    Slider *slider;
    ProgressBar *progress;
    ColourButton *colour;
};

Gallery g;

// The Dialogs menu: each standard dialog with a value kept between runs.
struct DialogValues {
    // Both strings start empty, are filled by the dialogs and are released with str_free at the
    // end of main.
    Str text {};
    // Shared by the open, save and directory dialogs: the path one of them leaves here is what the
    // next is given, whichever of the three it is.
    Str path {};
    int number = 10;
    uint32_t colour = 0x3080c0;
};
// Lives as long as the program, which is why a second run of a dialog starts from the value the
// first one left.
DialogValues g_values;

// Runs the dialog for one command and prints its outcome with the value as it stands afterwards.
// The value is printed after a cancel too, so the line shows what the dialog left in it. Ids
// without a case do nothing; this matters because gallery_event sends every id from CMD_INPUT_TEXT
// upwards here, not just those with a dialog.
void run_dialog(int cmd)
{
    switch (cmd) {
    case CMD_INPUT_TEXT: {
        const bool ok = input_text(g.win, "Text input", "Style name (not empty)", INPUT_NOT_EMPTY | INPUT_START_WITH_IT,
                                   &g_values.text);
        fprintf(stderr, "input_text: %s \"%s\"\n", ok ? "OK" : "cancelled", g_values.text.c_str());
        break;
    }
    case CMD_INPUT_NUMBER: {
        const bool ok =
            input_number(g.win, "Number input", "Page (1-300)", INPUT_START_WITH_IT, 1, 300, &g_values.number);
        fprintf(stderr, "input_number: %s %d\n", ok ? "OK" : "cancelled", g_values.number);
        break;
    }
    case CMD_COLOUR: {
        const bool ok = colour_dialog_run(g.win, &g_values.colour);
        fprintf(stderr, "colour_dialog_run: %s %06x\n", ok ? "OK" : "cancelled", g_values.colour);
        break;
    }
    case CMD_FONT: {
        // Nothing is kept between runs here: the holder is local and gets the same starting text
        // each time. The text is read back into a local Str, which has to be freed before the case
        // ends.
        FontInfoHolder info;
        fontinfo_set_text(info.get(), "family=Noto Serif CJK JP;size=12;");
        const bool ok = font_dialog_run(g.win, 0xff, info.get());
        Str text {};
        fontinfo_get_text(info.get(), &text);
        fprintf(stderr, "font_dialog_run: %s %s\n", ok ? "OK" : "cancelled", text.c_str());
        str_free(&text);
        break;
    }
    case CMD_OPEN_FILE:
    case CMD_SAVE_FILE:
    case CMD_DIRECTORY: {
        // The three commands differ only in the call they make, so they share one result flag, one
        // path and one print line.
        bool ok = false;
        if (cmd == CMD_OPEN_FILE)
            ok = file_dialog_open(g.win, "all files\t*\ttext file (*.txt)\t*.txt\tzip file (*.zip)\t*.zip", 0, nullptr,
                                  0, &g_values.path);
        else if (cmd == CMD_SAVE_FILE)
            ok = file_dialog_save(g.win, "text file (*.txt)\ttxt\tall files\t*", 0, nullptr,
                                  FILE_DIALOG_NAME_FROM_RESULT, &g_values.path, nullptr);
        else
            ok = file_dialog_directory(g.win, nullptr, &g_values.path);
        fprintf(stderr, "file dialog: %s %s\n", ok ? "OK" : "cancelled", g_values.path.c_str());
        break;
    }
    case CMD_ABOUT: {
        // The gallery's own name comes first, followed by one line for each entry of
        // library_versions().
        std::vector<std::string> lines {"ruv widget gallery"};
        for (std::string &l : library_versions())
            lines.push_back(l);
        about_box(g.win, "yomite ver " YOMITE_VERSION, "The licence text would stand here.", lines);
        break;
    }
    default: break;
    }
}

void slow_work(ProgressPopup *p)
{
    progress_popup_set_status(p, 0, 20, 0);
    for (int i = 0; i < 20; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress_popup_step(p);
    }
}

// The window's event handler. Notifications, commands and timer events end here with a return of
// 1, even when no branch acts on their id; all other event types go on to widget_default_event.
// CMD_WRAP and the three size commands, for example, are only printed.
int gallery_event(Widget *w, Event *ev)
{
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        // The slider position goes to the progress bar unscaled. That works because main gives
        // both the same range, 0 to 100, and the same start, 30; if one range changes, the other
        // must follow or a conversion is needed here.
        if (n->senderId == ID_SLIDER)
            progress_set_pos(g.progress, static_cast<int>(n->param1));
        else if (n->senderId == ID_COLOUR)
            colour_button_set(g.colour, (colour_button_get(g.colour) * 7 + 0x302010) & 0xffffff);
        // The casts make the two parameters match %lld whatever integer type the event uses for
        // them.
        fprintf(stderr, "notify id %d type %d %lld %lld\n", n->senderId, n->notifyType,
                static_cast<long long>(n->param1), static_cast<long long>(n->param2));
        return 1;
    }
    if (ev->type == EVENT_COMMAND) {
        auto *c = static_cast<EventCommand *>(ev);
        fprintf(stderr, "command %d\n", c->cmdId);
        if (c->cmdId == CMD_QUIT)
            loop_quit();
        else if (c->cmdId == CMD_ABOUT || c->cmdId >= CMD_INPUT_TEXT)
            run_dialog(c->cmdId);
        else if (c->cmdId == CMD_PROGRESS) {
            // The popup can be null, in which case the command does nothing more. The hint width
            // is set before the run so that it is in place when the popup is shown, and the popup
            // is destroyed only after the run has returned, since slow_work uses it.
            ProgressPopup *p = progress_popup_new(0, PROGRESS_FRAME | PROGRESS_PERCENT);
            if (p) {
                p->bar->minHintWidth = 200;
                progress_popup_run(p, g.win, 40, 40, nullptr, POPUP_PLACE_AT_LEFT | POPUP_PLACE_AT_TOP, slow_work);
                widget_destroy(p);
            }
        }
        return 1;
    }
    // No timer id is checked, so any timer event that reaches this handler ends the loop. The one
    // timer started here is that of --auto-quit; a second one on this window would need a test of
    // its id first.
    if (ev->type == EVENT_TIMER) {
        loop_quit();
        return 1;
    }
    return widget_default_event(w, ev);
}

// Fills the menu bar's menu. The numbers 1 to 5 name the submenus, while the CMD_ values come back
// to gallery_event as commands. Ctrl+P and Ctrl+Q are also entered in the accelerator table in
// main, so a changed key has to be changed in both places.
void build_menu(MenuBar *bar)
{
    Menu *m = menu_bar_get_menu(bar);
    Menu *file = menu_add_submenu(m, 1, "&File");
    menu_add_item(file, CMD_PROGRESS, "&Progress...", KEY_CTRL | 'P', 0, 0);
    menu_add_separator(file);
    menu_add_item(file, CMD_QUIT, "&Quit", KEY_CTRL | 'Q', 0, 0);
    Menu *view = menu_add_submenu(m, 2, "&View");
    menu_add_item(view, CMD_WRAP, "&Wrap lines", 0, MENU_ITEM_CHECK | MENU_ITEM_CHECKED, 0);
    Menu *size = menu_add_submenu(view, 3, "&Size");
    menu_add_item(size, CMD_SMALL, "&Small", 0, MENU_ITEM_RADIO, 0);
    menu_add_item(size, CMD_MEDIUM, "&Medium", 0, MENU_ITEM_RADIO | MENU_ITEM_CHECKED, 0);
    menu_add_item(size, CMD_LARGE, "&Large", 0, MENU_ITEM_RADIO, 0);
    menu_add_separator(view);
    menu_add_item(view, 0, "&Disabled", 0, MENU_ITEM_DISABLED, 0);
    Menu *dialogs = menu_add_submenu(m, 5, "&Dialogs");
    menu_add_item(dialogs, CMD_INPUT_TEXT, "&Text input...", 0, 0, 0);
    menu_add_item(dialogs, CMD_INPUT_NUMBER, "&Number input...", 0, 0, 0);
    menu_add_item(dialogs, CMD_COLOUR, "&Colour...", 0, 0, 0);
    menu_add_item(dialogs, CMD_FONT, "&Font...", 0, 0, 0);
    menu_add_separator(dialogs);
    menu_add_item(dialogs, CMD_OPEN_FILE, "&Open file...", 0, 0, 0);
    menu_add_item(dialogs, CMD_SAVE_FILE, "&Save file...", 0, 0, 0);
    menu_add_item(dialogs, CMD_DIRECTORY, "&Directory...", 0, 0, 0);
    Menu *help = menu_add_submenu(m, 4, "&Help");
    menu_add_item(help, CMD_ABOUT, "&About", 0, 0, 0);
}

// A 400 x 300 picture of numbered squares, drawn at the scroll position.
void content_draw(Widget *w, PixBuf *pb)
{
    // The cast is unchecked: this function may only be set on a widget whose parent is a
    // ScrollArea, as main does.
    auto *area = static_cast<ScrollArea *>(w->parent);
    int ox = scroll_area_get_h_pos(area), oy = scroll_area_get_v_pos(area);
    // The white fill comes first because the loop paints only every other square, those whose
    // column plus row is odd; the rest is this background. Column 1, row 0 gives 1 and is painted;
    // with a horizontal scroll of 30 its left edge lands at 25 - 30 = -5.
    pixbuf_fill_box(pb, 0, 0, w->width, w->height, pixbuf_rgb_to_pixel(pb, 0xffffff));
    for (int gy = 0; gy < 300; gy += 25)
        for (int gx = 0; gx < 400; gx += 25)
            if ((gx / 25 + gy / 25) % 2)
                pixbuf_fill_box(pb, gx - ox, gy - oy, 25, 25, pixbuf_rgb_to_pixel(pb, 0xc8d8f0));
}

const uint8_t STAR[] = {0x08, 0x08, 0x1c, 0x7f, 0x3e, 0x1c, 0x36, 0x63};

// Four 16 x 16 tool icons drawn in code: a page, a disc, a bar chart and a
// triangle.
std::vector<uint8_t> g_icon_pixels;
// Holds a pointer into g_icon_pixels, and the tool bar is given the address of this object. Both
// are therefore globals, and the vector must not be resized once make_icons has set the pointer.
ImageList g_icons;

// Draws the four icons side by side into one strip of 64 x 16 pixels with 4 bytes each, 4096 bytes
// in all, then describes the strip in g_icons. It must run before the image list is handed to the
// tool bar.
void make_icons()
{
    const int S = 16, N = 4;
    // Zero fill leaves the fourth byte of untouched pixels at 0, while put sets it to 255; this is
    // what tells background from drawing.
    g_icon_pixels.assign(static_cast<size_t>(S * N * S * 4), 0);
    auto put = [](int icon, int x, int y, uint32_t rgb) {
        // Rows run across the whole strip, so a row is S * N = 64 pixels long, not 16. Icon 2 at x
        // 3, y 8 gives (8 * 64 + 2 * 16 + 3) * 4 = byte 2188.
        size_t at = (static_cast<size_t>(y) * S * N + static_cast<size_t>(icon * S + x)) * 4;
        g_icon_pixels[at] = static_cast<uint8_t>(rgb >> 16);
        g_icon_pixels[at + 1] = static_cast<uint8_t>(rgb >> 8);
        g_icon_pixels[at + 2] = static_cast<uint8_t>(rgb);
        g_icon_pixels[at + 3] = 255;
    };
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            // The border is dark; inside it every row whose y divides by 3 (3, 6, 9 and 12)
            // becomes a grey line of writing on white.
            if (x >= 3 && x <= 12 && y >= 1 && y <= 14)
                put(0, x, y, x == 3 || x == 12 || y == 1 || y == 14 ? 0x404040 : (y % 3 ? 0xffffff : 0x8090a0));
            // The centre 7.5 lies between two pixels, which keeps the disc symmetric in an
            // even-sized cell. In row 7, x = 1 gives 42.25 + 0.25 = 42.5 and is inside, x = 0
            // gives 56.5 and is outside, so the disc spans columns 1 to 14.
            if ((x - 7.5) * (x - 7.5) + (y - 7.5) * (y - 7.5) < 44)
                put(1, x, y, 0x3070c0);
            // The bars have no lower limit on y, so all three stand on the bottom row; they are 8,
            // 12 and 6 pixels high.
            if ((x >= 2 && x <= 4 && y >= 8) || (x >= 7 && x <= 9 && y >= 4) || (x >= 12 && x <= 14 && y >= 10))
                put(2, x, y, 0x40a040);
            // The integer division widens the triangle by one pixel on each side every second row:
            // from x 7 to 9 at y = 3 to x 2 to 14 at y = 13.
            if (y >= 3 && y <= 13 && std::abs(x - 8) <= (y - 3) / 2 + 1)
                put(3, x, y, 0xc04030);
        }
    // The pointer is taken after assign has given the vector its final size. One row of the strip
    // is 64 * 4 = 256 bytes.
    g_icons = {g_icon_pixels.data(), S * N, S, S * N * 4, S, N};
}

// Text fields, a list, a combo box, a key field, the colour picker, a tool
// bar with tooltips and a property list: the widgets of the dialogs.
void build_dialog_widgets(Widget *body)
{
    Container *row = hbox_new(body, 8, LAYOUT_FILL_W, 0);
    GroupBox *text = group_box_new(row, 0, 0, 0, "Text and keys");
    LineEdit *name = line_edit_new(text, 50, LAYOUT_FILL_W, 0, LINE_EDIT_NOTIFY_CHANGES);
    line_edit_set_width_chars(name, 14);
    line_edit_set_text(name, "吾輩は猫である");
    LineEdit *size = line_edit_new(text, 51, 0, 0, LINE_EDIT_SPIN);
    line_edit_set_number_range(size, 50, 1000, 1);
    line_edit_set_step(size, 5);
    line_edit_set_unit(size, "pt");
    line_edit_set_width_chars(size, 6);
    line_edit_set_number(size, 105);
    LineEdit *fixed = line_edit_new(text, 52, LAYOUT_FILL_W, 0, LINE_EDIT_READ_ONLY);
    line_edit_set_text(fixed, "read-only: select and copy");
    ComboBox *fonts = combo_new(text, 53, LAYOUT_FILL_W, 0, 0);
    for (const char *f : {"Noto Serif CJK JP", "Noto Sans CJK JP", "IPAex明朝", "DejaVu Serif"})
        combo_add_item(fonts, f, 0);
    // Called after the loop because the width is taken from the items already added.
    combo_set_width_from_items(fonts);
    KeyField *key = key_field_new(text, 54, LAYOUT_FILL_W, 0, KEY_FIELD_NOTIFY);
    key_field_set(key, KEY_CTRL | 'O');

    ListView *books = list_view_new(row, 55, LAYOUT_FILL, 0,
                                    LIST_VIEW_COLUMNS | LIST_VIEW_SHOW_HEADER | LIST_VIEW_SORTABLE | LIST_VIEW_MULTI,
                                    SCROLL_AREA_FRAME);
    books->fixedHintWidth = 190;
    books->fixedHintHeight = 150;
    list_view_add_column(books, "Title", 110, 0, 0);
    list_view_add_column(books, "Author", 90, 0, 1);
    // Each row holds title and author separated by a tab, in the order of the two columns added
    // above. The loop below counts to a fixed 10, so it has to change along with this array.
    const char *rows[] = {"こころ\t夏目漱石",     "羅生門\t芥川龍之介",  "銀河鉄道の夜\t宮沢賢治", "舞姫\t森鴎外",
                          "檸檬\t梶井基次郎",     "走れメロス\t太宰治",  "山月記\t中島敦",         "高瀬舟\t森鴎外",
                          "坊っちゃん\t夏目漱石", "蜘蛛の糸\t芥川龍之介"};
    for (int i = 0; i < 10; i++)
        list_view_add_item_columns(books, rows[i], -1, 0, i);

    HsvPicker *hsv = hsv_picker_new(row, 56, 0, 0, 110);
    hsv_picker_set_rgb(hsv, 0x3080c0);

    Container *lower = hbox_new(body, 8, LAYOUT_FILL_W, 0);
    make_icons();
    ToolBar *tools = tool_bar_new(lower, 57, LAYOUT_ALIGN_BOTTOM, 0, TOOL_BAR_TOOLTIPS | TOOL_BAR_FRAME_BUTTONS);
    tool_bar_set_image_list(tools, &g_icons);
    // The texts follow the icon order of make_icons. An id outside 0 to 3 gets an empty text
    // instead of an access past the array, and the static array of literals keeps the returned
    // pointer valid after the call.
    tools->tooltipText = [](ToolBar *, int id) -> const char * {
        static const char *tips[] = {"Open a book", "Bookmarks", "Statistics", "Play"};
        return id >= 0 && id < 4 ? tips[id] : "";
    };
    tool_bar_add_button(tools, 200, 0, 0, 0);
    tool_bar_add_button(tools, 201, 1, 1, TOOL_ITEM_CHECK);
    tool_bar_add_separator(tools);
    tool_bar_add_button(tools, 202, 2, 2, TOOL_ITEM_RADIO | TOOL_ITEM_DOWN);
    tool_bar_add_button(tools, 203, 3, 3, TOOL_ITEM_RADIO | TOOL_ITEM_DROP_DOWN);
    PropertyList *props = property_list_new(lower, 58, LAYOUT_FILL_W, 0);
    props->fixedHintHeight = 110;
    property_list_add(props, "title", "吾輩は猫である", PROPERTY_TEXT, 0);
    property_list_add_number(props, "line gap", 150, 0, 400, 2, 1);
    property_list_add(props, "ruby", "on", PROPERTY_ON_OFF, 2);
    property_list_add_choice(props, "align", "top\tcentre\tbottom", 0, PROPERTY_CHOICE, 3);
    property_list_add_key(props, "next page", 0xff56, 4);
}

} // namespace

int main(int argc, char **argv)
{
    // app_init sets this to the index from which main looks for its own option.
    int first = 0;
    if (app_init(argc, argv, &first) != 0)
        return 1;
    // 0 means no timer. It stays 0 when --auto-quit is the last argument, since there is no value
    // to read, and strtol also yields 0 for text that is not a number.
    long auto_quit = 0;
    for (int i = first; i < argc; i++)
        if (!strcmp(argv[i], "--auto-quit") && i + 1 < argc)
            auto_quit = strtol(argv[++i], nullptr, 10);
    app_set_wm_names("ruv-gallery", "RuvGallery");
    // The standard dialogs take their texts from the built-in table.
    app_load_translation(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE, nullptr, nullptr);
    if (app_open() != 0) {
        app_end();
        return 1;
    }
    g.win = window_new(nullptr, 0,
                       WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_MINIMIZE | WINDOW_STYLE_MAXIMIZE |
                           WINDOW_STYLE_TAB_MOVES_FOCUS);
    if (!g.win) {
        app_end();
        return 1;
    }
    window_init_layout(g.win);
    window_set_title(g.win, "ruv widget gallery");
    g.win->onEvent = gallery_event;
    Container *top = vbox_new(g.win, 0, LAYOUT_FILL, 0);
    g.bar = menu_bar_new(top, 0, 0, 0, MENU_BAR_BOTTOM_LINE);
    build_menu(g.bar);
    Container *body = vbox_new(top, 8, LAYOUT_FILL, 0);
    container_set_padding(body, 10);

    Container *buttons = hbox_new(body, 6, LAYOUT_FILL_W, 0);
    Button *ok = button_new(buttons, ID_BUTTON, 0, 0, 0, "Push me");
    ok->stateFlags |= WIDGET_STATE_DEFAULT_BUTTON;
    button_new(buttons, ID_BUTTON + 10, 0, 0, BUTTON_STYLE_COMPACT_W, "Compact");
    Button *off = button_new(buttons, ID_BUTTON + 11, 0, 0, 0, "Disabled");
    widget_enable(off, 0);
    arrow_button_new(buttons, 20, LAYOUT_CENTER_V, 0, ARROW_BUTTON_LEFT);
    arrow_button_new(buttons, 21, LAYOUT_CENTER_V, 0, 0);
    BitmapButton *bmp = bitmap_button_new(buttons, 22, 0, 0);
    bitmap_button_set_image(bmp, STAR, 0, 8, 8);

    Container *checks = grid_new(body, 3, 12, 4, LAYOUT_FILL_W, 0);
    check_new(checks, ID_CHECK, 0, 0, 0, "Check box", true);
    check_new(checks, 31, 0, 0, CHECK_STYLE_RADIO | CHECK_STYLE_GROUP_START, "Radio A", true);
    check_new(checks, 32, 0, 0, CHECK_STYLE_RADIO, "Radio B", false);
    check_new(checks, 33, 0, 0, CHECK_STYLE_PUSH, "Toggle", false);
    check_new(checks, 34, 0, 0, CHECK_STYLE_RADIO, "Radio C", false);
    CheckButton *dis = check_new(checks, 35, 0, 0, 0, "Disabled", true);
    widget_enable(dis, 0);

    Container *colours = hbox_new(body, 6, LAYOUT_FILL_W, 0);
    // Made without COLOUR_BUTTON_DIALOG: its notification makes gallery_event compute a new
    // colour. From 0x3080c0 the first one is 0x3080c0 * 7 + 0x302010 = 0x183a550, cut to 24 bits
    // as 0x83a550.
    g.colour = colour_button_new(colours, ID_COLOUR, 0, 0, 0, 0x3080c0);
    colour_box_new(colours, 40, 25, 0, COLOUR_BOX_FRAMED, 0xc04030);
    colour_box_new(colours, 40, 25, 0, 0, 0x40a040);
    colour_dialog_install();
    colour_button_new(colours, ID_COLOUR + 1, 0, 0, COLOUR_BUTTON_DIALOG, 0xc04030);
    FontButton *font = font_button_new(colours, ID_COLOUR + 2, false);
    font_button_set_text(font, "family=IPAexMincho;size=11;");

    g.slider = slider_new(body, ID_SLIDER, LAYOUT_FILL_W, 0, 0);
    slider_set_status(g.slider, 0, 100, 30);
    g.progress = progress_new(body, 0, LAYOUT_FILL_W, 0, PROGRESS_FRAME | PROGRESS_PERCENT);
    progress_set_status(g.progress, 0, 100, 30);

    // The table sends the same command ids as the menu items to the same window, so gallery_event
    // needs no separate code for keys.
    AccelTable *accel = accel_new();
    accel_add(accel, CMD_PROGRESS, KEY_CTRL | 'P', g.win);
    accel_add(accel, CMD_QUIT, KEY_CTRL | 'Q', g.win);
    window_set_accelerators(g.win, accel);
    Container *lower = hbox_new(body, 8, LAYOUT_FILL, 0);
    TabBar *tabs = tab_bar_new(lower, 40, LAYOUT_FILL_W | LAYOUT_ALIGN_BOTTOM, 0, TAB_BAR_BASE_LINE | TAB_BAR_SQUEEZE);
    for (const char *t : {"First", "Second", "Third", "Fourth"})
        tab_bar_add(tabs, t, -1, 0, 0);
    ScrollArea *area = scroll_area_new(lower, 0, SCROLL_AREA_H | SCROLL_AREA_V | SCROLL_AREA_FRAME);
    area->fixedHintWidth = 160;
    area->fixedHintHeight = 90;
    // The area has to be the parent, because content_draw reads the scroll positions through
    // w->parent.
    Widget *content = widget_new(area, sizeof(Widget));
    content->onDraw = content_draw;
    scroll_area_set_content(area, content);
    // The extents 400 and 300 repeat the loop limits in content_draw; change them together, or
    // part of the picture cannot be reached or empty space is scrolled.
    scroll_area_set_h_status(area, 0, 400, 0);
    scroll_area_set_v_status(area, 0, 300, 0);

    build_dialog_widgets(body);
    file_select_field(body, 60, "text file (*.txt)\t*.txt\tall files\t*", false);

    window_show_sized(g.win, 420, 0);
    if (auto_quit > 0)
        timer_add(g.win, 1, static_cast<uint32_t>(auto_quit), nullptr);
    app_run();
    // The window lets go of the table before accel_free releases it, so that it never holds a
    // pointer to freed memory while app_end shuts things down.
    window_set_accelerators(g.win, nullptr);
    app_end();
    accel_free(accel);
    str_free(&g_values.text);
    str_free(&g_values.path);
    return 0;
}
