/*
 * Runs one dialog for opening a file, saving a file or choosing a directory, depending on kind.
 * Events reach file_event, which moves through directories with go_to or ends the dialog with
 * finish or cancel. Directory and entry names stay in the locale's bytes for system calls, and are
 * converted to UTF-8 for display and for the result. Each list item carries an index into
 * FileRun::entries, so entries and list must change together, which fill_list sees to. Sort order,
 * hidden files and window size live in g_app and carry over to the next dialog.
 */
#include "toolkit/dialogs/file_dialog.h"

#include <algorithm>
#include <string>
#include <vector>

#include <strings.h>
#include <sys/stat.h>

#include "toolkit/backend/app.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/graphics/font.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/dialogs/file_icons.h"
#include "toolkit/dialogs/file_listing.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/menu.h"

namespace {

// The title is looked up as TR_TITLE_OPEN + kind, so the title texts must follow the order of the
// kind values.
constexpr int TR_TITLE_OPEN = 10, TR_OPEN = 13, TR_NAME = 14, TR_SIZE = 15, TR_DATE = 16, TR_HOME = 17, TR_HIDDEN = 18,
              TR_OVERWRITE = 19, TR_BAD_NAME = 20, TR_UNREADABLE = 28, TR_SAVE = 5, TR_CANCEL = 2;
constexpr uint8_t STATE_DESCENDING = 0x01, STATE_HIDDEN = 0x02;
constexpr int MENU_HOME = 1, MENU_HIDDEN = 2;

struct Filter {
    std::string name;
    std::vector<std::string> patterns; // empty: every file
};

// The state of one run, on the stack of file_dialog_run and reached through the dialog's userPtr.
// name exists only when saving, and filter is null when choosing a directory; code tests these
// pointers. rowsEvent keeps the list's own handler, which rows_event calls for what it does not
// use.
struct FileRun {
    int kind = FILE_DIALOG_OPEN;
    uint32_t flags = 0;
    std::vector<Filter> filters;
    int filterIndex = 0;
    std::string dir; // the locale's bytes, without a trailing "/" except for "/"
    bool listed = false;
    std::vector<FileEntry> entries;
    LineEdit *path = nullptr, *name = nullptr;
    ListView *list = nullptr;
    ComboBox *filter = nullptr;
    Window *dialog = nullptr;
    std::string result; // UTF-8
    const FileDialogHooks *hooks = nullptr;
    int (*rowsEvent)(Widget *, Event *) = nullptr;
};

// Keeps empty pieces: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> split(const std::string &text, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + 1)
        out.push_back(text.substr(start, at - start));
    out.push_back(text.substr(start));
    return out;
}

// Reads name and pattern fields in pairs. With extensions set, "Images\tpng;jpg\tAll\t*" gives
// Images with "*.png" and "*.jpg", and All with no patterns. A last name without a partner is
// dropped, so an empty text gives no filters.
std::vector<Filter> parse_filters(const char *text, bool extensions)
{
    std::vector<Filter> out;
    const std::vector<std::string> fields = split(text ? text : "", '\t');
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        Filter f {fields[i], {}};
        if (fields[i + 1] != "*")
            for (const std::string &p : split(fields[i + 1], ';'))
                if (!p.empty())
                    f.patterns.push_back(extensions ? "*." + p : p);
        out.push_back(std::move(f));
    }
    return out;
}

FileDialogState &saved_state() { return g_app->fileDialogState; }

// stat follows links, so a link to a directory counts as one.
bool is_directory(const std::string &path)
{
    struct stat st { };
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a link with a missing target still counts as existing and brings
// up the overwrite question.
bool exists(const std::string &path)
{
    struct stat st { };
    return lstat(path.c_str(), &st) == 0;
}

// "/usr//" becomes "/usr", while "/" stays, as the size test protects the last character.
std::string without_trailing_slash(std::string p)
{
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// "/usr/lib" gives "/usr", and "/usr" gives "/". A text without a slash gives "/" too, so repeated
// calls always end there.
std::string parent_of(const std::string &dir)
{
    const size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return dir.substr(0, slash);
}

std::string joined(const std::string &dir, const std::string &name)
{
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Falls back to "/" when there is no home path or it cannot be written in the locale's encoding.
std::string home_directory()
{
    Str home {};
    str_path_home(&home);
    std::string utf8 = home.c_str(), local;
    str_free(&home);
    if (utf8.empty() || !file_name_to_locale(utf8, &local))
        return "/";
    return without_trailing_slash(local);
}

std::string display_path(const std::string &local) { return file_name_display(local, nullptr); }

ListingOptions listing_options(const FileRun *run)
{
    ListingOptions o;
    o.showHidden = saved_state().flags & STATE_HIDDEN;
    o.directoriesOnly = run->kind == FILE_DIALOG_DIRECTORY;
    // The check covers directory dialogs, which have no filters, and a combo box without a
    // selection; patterns then stay at their default.
    if (run->filterIndex >= 0 && static_cast<size_t>(run->filterIndex) < run->filters.size())
        o.patterns = run->filters[static_cast<size_t>(run->filterIndex)].patterns;
    return o;
}

// Sorts first, because each item's param is the entry's index after sorting. Sorting entries
// without rebuilding the list would make items point at the wrong files.
void fill_list(FileRun *run)
{
    const FileDialogState &s = saved_state();
    file_listing_sort(&run->entries, s.sortType, s.flags & STATE_DESCENDING);
    list_view_clear(run->list);
    std::string row;
    for (size_t i = 0; i < run->entries.size(); i++) {
        const FileEntry &e = run->entries[i];
        // Columns are separated by tabs. A directory leaves the size empty, and the parent entry
        // the date as well, but both tabs are still written.
        row = e.display;
        row += '\t';
        if (e.kind == FILE_ENTRY_FILE)
            row += file_size_text(e.size);
        row += '\t';
        if (e.kind != FILE_ENTRY_PARENT)
            row += file_date_text(e.mtime);
        list_view_add_item_columns(run->list, row.c_str(),
                                   e.kind == FILE_ENTRY_FILE ? FILE_ICON_FILE : FILE_ICON_FOLDER, 0,
                                   static_cast<int64_t>(i));
    }
    list_view_set_sort(run->list, s.sortType, s.flags & STATE_DESCENDING);
}

void report_unreadable(FileRun *run, const std::string &dir, const std::string &error)
{
    const std::string text = std::string(tr_group_text(-1, TR_UNREADABLE)) + "\n" + display_path(dir) + ": " + error;
    message_error(run->dialog, text.c_str());
}

// Lists dir. When it cannot be read, says so and stays where it was; with
// nothing shown yet (or the shown directory gone) it walks up to the
// nearest directory that reads.
bool go_to(FileRun *run, std::string dir, bool quiet = false)
{
    dir = without_trailing_slash(dir);
    // Read into a local vector, so a failed read leaves the shown entries untouched.
    std::vector<FileEntry> entries;
    std::string error;
    if (!file_listing_read(dir, listing_options(run), &entries, &error)) {
        // No message before the window is on screen.
        if (!quiet && run->dialog && (run->dialog->winState & WINDOW_MAPPED))
            report_unreadable(run, dir, error);
        // Staying put needs an earlier listing, a different target and a current directory that
        // still exists. A reread of the current directory never stops here, so it walks up when
        // that directory is gone.
        if (run->listed && dir != run->dir && is_directory(run->dir))
            return false;
        // From "/a/b/c" this tries "/a/b", "/a" and "/".
        while (dir != "/") {
            dir = parent_of(dir);
            if (file_listing_read(dir, listing_options(run), &entries, &error))
                break;
        }
        // If even "/" cannot be read, the dialog shows it with an empty list.
        if (dir == "/" && !file_listing_read(dir, listing_options(run), &entries, &error))
            entries.clear();
    }
    run->dir = dir;
    run->entries = std::move(entries);
    run->listed = true;
    fill_list(run);
    line_edit_set_text(run->path, display_path(dir).c_str());
    return true;
}

// Applies a changed filter or hidden setting, both of which are used while reading the directory.
void reread(FileRun *run) { go_to(run, run->dir); }

// The pointer leads into run->entries and is void once go_to or fill_list has run.
const FileEntry *focus_entry(const FileRun *run)
{
    const ListItem *it = list_view_get_focus(run->list);
    if (!it || it->param < 0 || static_cast<size_t>(it->param) >= run->entries.size())
        return nullptr;
    return &run->entries[static_cast<size_t>(it->param)];
}

void focus_name(FileRun *run, const std::string &name)
{
    for (int i = 0; i < list_view_get_count(run->list); i++) {
        const ListItem *it = run->list->list.at(i);
        // param needs no range check, since fill_list gave each item the index of an existing
        // entry.
        if (run->entries[static_cast<size_t>(it->param)].name == name) {
            list_view_set_focus(run->list, i);
            list_view_scroll_to_focus(run->list);
            return;
        }
    }
}

void go_up(FileRun *run)
{
    if (run->dir == "/")
        return;
    // Going up from "/usr/lib" puts the focus on "lib" in "/usr". The name is taken first, as
    // go_to changes run->dir.
    const std::string left = run->dir.substr(run->dir.find_last_of('/') + 1);
    if (go_to(run, parent_of(run->dir)))
        focus_name(run, left);
}

// e usually lives in run->entries, which go_to replaces; joined builds a new string from its name
// before that happens.
void enter(FileRun *run, const FileEntry &e)
{
    if (e.kind == FILE_ENTRY_PARENT)
        go_up(run);
    else if (e.kind == FILE_ENTRY_DIRECTORY)
        go_to(run, joined(run->dir, e.name));
}

void save_state(FileRun *run)
{
    FileDialogState &s = saved_state();
    s.width = static_cast<uint16_t>(run->dialog->width);
    s.height = static_cast<uint16_t>(run->dialog->height);
}

// The steps run from refusal to commitment: a name that does not convert to UTF-8 brings a
// message, then the accept hook may refuse, and both leave the dialog open. Only after that are
// the size saved and the dialog ended with 1. The result is stored before the hook is called.
void finish(FileRun *run, std::string result_local)
{
    bool valid = true;
    run->result = file_name_display(result_local, &valid);
    if (!valid) {
        message_error_tr(run->dialog, -1, TR_BAD_NAME);
        return;
    }
    if (run->hooks && run->hooks->accept && !run->hooks->accept(true, run->hooks->user))
        return;
    save_state(run);
    dialog_end(run->dialog, 1);
}

// The name with the filter's first extension unless it has one of them.
std::string with_extension(const FileRun *run, const std::string &name)
{
    if (run->filterIndex < 0 || static_cast<size_t>(run->filterIndex) >= run->filters.size())
        return name;
    // Used for saving only, where parse_filters put "*." before each pattern; the substr(2) calls
    // below depend on that.
    const std::vector<std::string> &patterns = run->filters[static_cast<size_t>(run->filterIndex)].patterns;
    if (patterns.empty())
        return name;
    const size_t dot = name.find_last_of('.');
    // A dot at the very start is no extension, so ".profile" is treated as having none.
    if (dot != std::string::npos && dot > 0) {
        const std::string ext = name.substr(dot + 1);
        for (const std::string &p : patterns) {
            const std::string want = p.substr(2); // after "*."
            // Ignores case and compares only the pattern's length: "photo.JPG" matches "*.jpg",
            // and "page.html" matches "*.htm".
            if (ext.size() >= want.size() && !strncasecmp(ext.c_str(), want.c_str(), want.size()))
                return name;
        }
    }
    // With "*.png" first, "photo" becomes "photo.png".
    return name + "." + patterns[0].substr(2);
}

void accept_save(FileRun *run)
{
    const std::string typed = line_edit_text(run->name);
    if (typed.empty())
        return;
    std::string local;
    // The extension is added before the conversion, so the checks below look at the final name. A
    // slash is refused because the name always belongs to the shown directory.
    if (typed.find('/') != std::string::npos || !file_name_to_locale(with_extension(run, typed), &local)) {
        message_error_tr(run->dialog, -1, TR_BAD_NAME);
        return;
    }
    const std::string path = joined(run->dir, local);
    // Comes before the overwrite question, so that a directory is never offered for replacement.
    if (is_directory(path)) {
        message_error_tr(run->dialog, -1, TR_BAD_NAME);
        return;
    }
    if (exists(path) && !(run->flags & FILE_DIALOG_NO_OVERWRITE_QUESTION)) {
        const std::string question = file_name_display(local, nullptr) + "\n\n" + tr_group_text(-1, TR_OVERWRITE);
        // No is the default, and any answer but Yes returns to the dialog.
        if (message_box(run->dialog, "", question.c_str(), MB_YES | MB_NO, MB_NO) != MB_YES)
            return;
    }
    finish(run, path);
}

void accept(FileRun *run)
{
    const FileEntry *e = focus_entry(run);
    switch (run->kind) {
    case FILE_DIALOG_OPEN:
        if (e && e->kind == FILE_ENTRY_FILE)
            finish(run, joined(run->dir, e->name));
        else if (e)
            enter(run, *e); // OK on a directory opens it
        return;
    case FILE_DIALOG_DIRECTORY:
        // With the focus on the parent entry, or on nothing, the shown directory itself is the
        // result.
        finish(run, e && e->kind == FILE_ENTRY_DIRECTORY ? joined(run->dir, e->name) : run->dir);
        return;
    default: accept_save(run); return;
    }
}

void run_menu(FileRun *run, Widget *button)
{
    Menu *m = menu_new();
    if (!m)
        return;
    menu_add_item(m, MENU_HOME, tr_group_text(-1, TR_HOME), 0, 0, 0);
    menu_add_item(m, MENU_HIDDEN, tr_group_text(-1, TR_HIDDEN), 0,
                  MENU_ITEM_CHECK | bit_if(saved_state().flags & STATE_HIDDEN, MENU_ITEM_CHECKED), 0);
    WindowState ws {};
    window_get_state(run->dialog, &ws);
    // The popup anchor is in screen coordinates, so the window's position is added to the button's
    // place in it; the menu opens at the button's lower edge.
    const PopupAnchor anchor {ws.x + button->absX, ws.y + button->absY, button->width, button->height};
    MenuItem *chosen = menu_popup(button, anchor.x, anchor.y + anchor.height, &anchor, 0, m, nullptr);
    // The id is copied out because the chosen item belongs to the menu freed next.
    const int id = chosen ? chosen->id : 0;
    menu_free(m);
    if (id == MENU_HOME)
        go_to(run, home_directory());
    else if (id == MENU_HIDDEN) {
        saved_state().flags ^= STATE_HIDDEN;
        reread(run);
    }
}

void typed_path(FileRun *run)
{
    const std::string typed = line_edit_text(run->path);
    std::string local;
    // An empty path means the home directory.
    if (typed.empty())
        local = home_directory();
    else if (!file_name_to_locale(typed, &local)) {
        message_error_tr(run->dialog, -1, TR_BAD_NAME);
        return;
    }
    // A relative path starts at the shown directory: "docs" typed in "/srv" means "/srv/docs".
    if (!local.empty() && local[0] != '/')
        local = joined(run->dir, local);
    // A typed file path in an open dialog chooses that file.
    if (run->kind == FILE_DIALOG_OPEN && exists(local) && !is_directory(local)) {
        finish(run, local);
        return;
    }
    go_to(run, local);
}

void on_list(FileRun *run, EventNotify *n)
{
    const FileEntry *e = focus_entry(run);
    if (n->notifyType == LIST_VIEW_NOTIFY_FOCUS) {
        // Focusing a file while saving offers its name; directories leave the typed name alone.
        if (e && e->kind == FILE_ENTRY_FILE && run->name)
            line_edit_set_text(run->name, e->display.c_str());
        if (e && e->kind == FILE_ENTRY_FILE && run->hooks && run->hooks->fileSelected) {
            bool valid = true;
            const std::string path = file_name_display(joined(run->dir, e->name), &valid);
            // A name that does not convert to UTF-8 reaches the hook as null.
            run->hooks->fileSelected(valid ? path.c_str() : nullptr, run->hooks->user);
        }
    } else if (n->notifyType == LIST_VIEW_NOTIFY_DOUBLE_CLICK && e) {
        if (e->kind == FILE_ENTRY_FILE)
            accept(run);
        else
            enter(run, *e);
    } else if (n->notifyType == LIST_VIEW_NOTIFY_SORT) {
        FileDialogState &s = saved_state();
        // A column outside 0..2 falls back to 0.
        s.sortType = static_cast<uint8_t>(n->param1 >= 0 && n->param1 <= 2 ? n->param1 : 0);
        // Replaces just the direction bit, keeping the hidden files setting.
        s.flags = static_cast<uint8_t>((s.flags & ~STATE_DESCENDING) | (n->param2 ? STATE_DESCENDING : 0));
        // Copied before fill_list, which reorders the entries that e points into.
        const std::string focused = e ? e->name : std::string();
        fill_list(run);
        if (!focused.empty())
            focus_name(run, focused);
    }
}

// The accept hook is asked with false and can keep the dialog open. The window size is saved later
// by file_dialog_run.
void cancel(FileRun *run)
{
    if (run->hooks && run->hooks->accept && !run->hooks->accept(false, run->hooks->user))
        return;
    dialog_end(run->dialog, 0);
}

int file_event(Widget *w, Event *ev)
{
    auto *run = static_cast<FileRun *>(w->userPtr);
    if (ev->type == EVENT_NOTIFY) {
        auto *n = static_cast<EventNotify *>(ev);
        switch (n->senderId) {
        case 1: accept(run); return 1;
        case 2: cancel(run); return 1;
        case FILE_DIALOG_LIST: on_list(run, n); return 1;
        case FILE_DIALOG_UP: go_up(run); return 1;
        case FILE_DIALOG_MENU: run_menu(run, n->sender); return 1;
        case FILE_DIALOG_PATH:
            // Other notifications from the path field are swallowed, so the directory changes only
            // on Return.
            if (n->notifyType == LINE_EDIT_NOTIFY_RETURN)
                typed_path(run);
            return 1;
        case FILE_DIALOG_FILTER:
            // Must be stored before the reread, which takes its patterns from this index.
            run->filterIndex = combo_get_selected(run->filter);
            reread(run);
            return 1;
        default: return 1;
        }
    }
    // Closing and Escape go through cancel, so that the hook is asked as with the Cancel button.
    // An Escape marked as grabbed goes on to the default handler.
    if (ev->type == EVENT_CLOSE || (ev->type == EVENT_KEY_PRESS && static_cast<EventKey *>(ev)->key == KEYSYM_ESCAPE &&
                                    !static_cast<EventKey *>(ev)->grabbed)) {
        cancel(run);
        return 1;
    }
    return dialog_default_handler(w, ev);
}

// Left goes up, Right enters the focused directory.
int rows_event(Widget *w, Event *ev)
{
    // w is the list's inner rows widget, so the run is found through its window.
    auto *run = static_cast<FileRun *>(w->window->userPtr);
    if (ev->type == EVENT_KEY_PRESS) {
        const uint32_t key = static_cast<EventKey *>(ev)->key;
        if (key == KEYSYM_LEFT) {
            go_up(run);
            return 1;
        }
        if (key == KEYSYM_RIGHT) {
            if (const FileEntry *e = focus_entry(run); e && e->kind == FILE_ENTRY_DIRECTORY)
                enter(run, *e);
            // Right is consumed even without a focused directory, so the list's own handler does
            // not act on it.
            return 1;
        }
    }
    return run->rowsEvent(w, ev);
}

// The name column takes the width the size and date columns leave, at
// least its first 100 pixels.
void list_resized(Widget *w)
{
    auto *v = static_cast<ListView *>(w);
    if (!v->header || v->header->columns.size() < 3)
        return;
    const int others = v->header->columns[1].width + v->header->columns[2].width;
    // At width 600 with 180 for the others the name gets 396; at width 250 the 46 left are raised
    // to 100. The 24 pixels are kept free.
    list_view_set_column_width(v, 0, std::max(100, w->width - others - 24), false);
}

void build(FileRun *run, Container *body)
{
    Container *top = hbox_new(body, 4, LAYOUT_FILL_W, 0);
    run->path = line_edit_new(top, FILE_DIALOG_PATH, LAYOUT_FILL_W | LAYOUT_CENTER_V, 0, LINE_EDIT_WANT_RETURN);
    arrow_button_new(top, FILE_DIALOG_UP, LAYOUT_CENTER_V, 0, ARROW_BUTTON_UP);
    arrow_button_new(top, FILE_DIALOG_MENU, LAYOUT_CENTER_V, 0, ARROW_BUTTON_DOWN);

    run->list = list_view_new(body, FILE_DIALOG_LIST, LAYOUT_FILL, 0,
                              LIST_VIEW_COLUMNS | LIST_VIEW_SHOW_HEADER | LIST_VIEW_SORTABLE, SCROLL_AREA_FRAME);
    Font *font = widget_get_font(body);
    const int line = widget_font_height(body);
    list_view_add_column(run->list, tr_group_text(-1, TR_NAME), 100, 0, 0);
    // Measured with a long sample text, so the column fits the current font.
    list_view_add_column(run->list, tr_group_text(-1, TR_SIZE), font_text_width(font, "9999.9 GiB", -1) + 6, 0, 1);
    list_view_add_column(run->list, tr_group_text(-1, TR_DATE), font_text_width(font, "9999/99/99 99:99", -1) + 6, 0,
                         2);
    const FileDialogState &s = saved_state();
    // Without a saved size the list sets the dialog's first size: a line height of 16 gives 528 by
    // 368.
    if (!(s.width && s.height)) {
        run->list->initialWidth = static_cast<uint16_t>(33 * line);
        run->list->initialHeight = static_cast<uint16_t>(23 * line);
    }
    list_view_set_image_list(run->list, file_dialog_icons());
    run->list->onResized = list_resized;
    // The original handler is stored before it is replaced, as rows_event calls it.
    run->rowsEvent = run->list->rows->onEvent;
    run->list->rows->onEvent = rows_event;

    Widget *filterParent = body;
    if (run->kind == FILE_DIALOG_SAVE) {
        Container *row = hbox_new(body, 4, LAYOUT_FILL_W, 0);
        label_new(row, LAYOUT_CENTER_V, 0, 0, tr_group_text(-1, TR_NAME));
        run->name = line_edit_new(row, FILE_DIALOG_NAME, LAYOUT_FILL_W | LAYOUT_CENTER_V, 0, 0);
        // When saving, the filter shares the row with the name instead of taking its own.
        filterParent = row;
    }
    if (run->kind != FILE_DIALOG_DIRECTORY) {
        run->filter =
            combo_new(filterParent, FILE_DIALOG_FILTER, bit_if(run->kind == FILE_DIALOG_OPEN, LAYOUT_FILL_W), 0, 0);
        for (const Filter &f : run->filters)
            combo_add_item_copy(run->filter, f.name.c_str(), 0);
        combo_set_width_from_items(run->filter);
    }
    // Widgets added by the hook land between the filter and the buttons.
    if (run->hooks && run->hooks->build)
        run->hooks->build(run->dialog, body, run->hooks->user);
    Container *buttons = hbox_new(body, 4, LAYOUT_ALIGN_RIGHT, 0);
    Button *ok = button_new(buttons, 1, 0, 0, 0, tr_group_text(-1, run->kind == FILE_DIALOG_SAVE ? TR_SAVE : TR_OPEN));
    ok->stateFlags |= WIDGET_STATE_DEFAULT_BUTTON;
    button_new(buttons, 2, 0, 0, 0, tr_group_text(-1, TR_CANCEL));
}

// Tries the given directory, then the directory part of the earlier result, then home.
// "/tmp/a.txt" leads to "/tmp"; a bare file name leads to home.
std::string start_directory(const char *initial_dir, const std::string &initial_result)
{
    std::string local;
    if (initial_dir && *initial_dir && file_name_to_locale(initial_dir, &local) && is_directory(local))
        return local;
    if (!initial_result.empty() && file_name_to_locale(initial_result, &local)) {
        const size_t slash = local.find_last_of('/');
        if (slash != std::string::npos) {
            const std::string dir = slash == 0 ? "/" : local.substr(0, slash);
            if (is_directory(dir))
                return dir;
        }
    }
    return home_directory();
}

} // namespace

bool file_dialog_run(Window *parent, int kind, const char *filter, int filter_index, const char *initial_dir,
                     uint32_t flags, Str *result, int *filter_index_out, const FileDialogHooks *hooks)
{
    FileRun run;
    run.hooks = hooks;
    run.kind = kind;
    run.flags = flags;
    run.filters = parse_filters(filter, kind == FILE_DIALOG_SAVE);
    // A filter without patterns shows every file, and keeps the combo box from being empty.
    if (kind != FILE_DIALOG_DIRECTORY && run.filters.empty())
        run.filters.push_back({"*", {}});
    // With three filters an index of 7 becomes 2. The inner max keeps the upper bound at 0 when
    // there are none.
    run.filterIndex = std::clamp(filter_index, 0, std::max(static_cast<int>(run.filters.size()) - 1, 0));
    const char *title = tr_group_text(-1, TR_TITLE_OPEN + kind);
    Window *d = dialog_frame_new(parent, title, 6, 8, true);
    if (!d)
        return false;
    // Needed before build, whose hook receives the dialog.
    run.dialog = d;
    d->userPtr = &run;
    d->onEvent = file_event;
    build(&run, dialog_frame_body(d));
    if (run.filter)
        combo_set_selected(run.filter, run.filterIndex);
    const std::string initial = result->c_str();
    if (run.name) {
        std::string name = initial;
        // "/tmp/a.txt" becomes "a.txt"; accept_save refuses names with a slash.
        if (flags & FILE_DIALOG_NAME_FROM_RESULT)
            name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
        line_edit_set_text(run.name, name.c_str());
    }
    // Quiet, so a start directory that cannot be read leads to the nearest readable parent without
    // a message.
    go_to(&run, start_directory(initial_dir, initial), true);
    const FileDialogState &s = saved_state();
    if (s.width && s.height) {
        d->initialWidth = s.width;
        d->initialHeight = s.height;
    }
    const bool ok = dialog_frame_run(d, run.name ? static_cast<Widget *>(run.name) : run.list->rows) == 1;
    // After OK, finish has already saved the size. It has to be read before the window is
    // destroyed.
    if (!ok)
        save_state(&run);
    widget_destroy(d);
    // On cancel the caller's result and filter index stay as they were.
    if (ok) {
        str_set(result, run.result.c_str());
        if (filter_index_out)
            *filter_index_out = run.filterIndex;
    }
    return ok;
}

bool file_dialog_open(Window *parent, const char *filter, int filter_index, const char *initial_dir, uint32_t flags,
                      Str *result)
{
    return file_dialog_run(parent, FILE_DIALOG_OPEN, filter, filter_index, initial_dir, flags, result, nullptr,
                           nullptr);
}

bool file_dialog_save(Window *parent, const char *filter, int filter_index, const char *initial_dir, uint32_t flags,
                      Str *result, int *filter_index_out)
{
    return file_dialog_run(parent, FILE_DIALOG_SAVE, filter, filter_index, initial_dir, flags, result, filter_index_out,
                           nullptr);
}

// Passes no filter text, so there are no patterns and no filter box.
bool file_dialog_directory(Window *parent, const char *initial_dir, Str *result)
{
    return file_dialog_run(parent, FILE_DIALOG_DIRECTORY, nullptr, 0, initial_dir, 0, result, nullptr, nullptr);
}
