/*
 * Runs the single bookmark window: a tab bar, a tool bar and a list showing either the global or
 * the local bookmarks. The stored tab setting decides which list is shown, and the tool bar, the
 * rows and the button actions all follow it through shownKind. Rows carry bookmark references,
 * which are checked against the bookmark list before an action uses them. Events enter through
 * bookmarkWindowEvent. Actions that open a prompt check afterwards that the window is still the
 * recorded one before they touch its widgets.
 */
#include "reader/ui/bookmark_window.h"

#include <string>

#include "reader/ui/bookmark_commands.h"
#include "reader/ui/bookmark_icons.h"
#include "reader/ui/bookmark_prompts.h"
#include "reader/ui/bookmark_window_state.h"
#include "reader/ui/main_window.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/image_list.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/tab_bar.h"
#include "toolkit/widgets/tool_bar.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

constexpr uint32_t BOOKMARK_WINDOW_STYLE = 0x9fe;

// window_new is told just the size of this struct and runs no constructor for it, so the members
// must stay plain pointers.
struct BookmarkWindow : Window {
    TabBar *tabs;
    ToolBar *toolBar;
    ListView *list;
    ImageList *icons; // owned
};

// Null while the window is closed. The cast relies on the record holding nothing but a window made
// by openBookmarkWindow.
BookmarkWindow *theWindow() { return static_cast<BookmarkWindow *>(bookmarkWindowRecord()); }

// Setting 1 means local; any other value, even one out of range, falls back to global.
BookmarkKind shownKind() { return bookmarkTabSetting() == 1 ? BookmarkKind::LOCAL : BookmarkKind::GLOBAL; }

struct ToolButton {
    int id; // 0: a separator
    int icon;
};

constexpr ToolButton GLOBAL_BUTTONS[] = {
    {BOOKMARK_BUTTON_OPEN, BOOKMARK_ICON_GO},
    {0, 0},
    {BOOKMARK_BUTTON_ADD, BOOKMARK_ICON_ADD},
    {BOOKMARK_BUTTON_DELETE, BOOKMARK_ICON_DELETE},
};

// BOOKMARK_BUTTON_OPEN appears in both tables with different icons: here it loads a bookmark file,
// in the global table it opens the selected bookmark. runButton tells the two apart by the shown
// kind.
constexpr ToolButton LOCAL_BUTTONS[] = {
    {BOOKMARK_BUTTON_GO, BOOKMARK_ICON_GO},           {0, 0},
    {BOOKMARK_BUTTON_ADD, BOOKMARK_ICON_ADD},         {BOOKMARK_BUTTON_DELETE, BOOKMARK_ICON_DELETE},
    {BOOKMARK_BUTTON_COMMENT, BOOKMARK_ICON_COMMENT}, {0, 0},
    {BOOKMARK_BUTTON_OPEN, BOOKMARK_ICON_LOAD},       {BOOKMARK_BUTTON_SAVE, BOOKMARK_ICON_SAVE},
    {BOOKMARK_BUTTON_CLEAR, BOOKMARK_ICON_CLEAR},
};

template <size_t N> void addButtons(ToolBar *bar, const ToolButton (&buttons)[N])
{
    for (const ToolButton &b : buttons)
        if (b.id)
            tool_bar_add_button(bar, b.id, b.icon, b.id, 0);
        else
            tool_bar_add_separator(bar);
}

// Replaces the buttons with those of the shown kind, so the tab setting must already be up to date
// when this is called.
void buildToolBar(BookmarkWindow *win)
{
    if (!win->toolBar)
        return;
    tool_bar_clear(win->toolBar);
    if (shownKind() == BookmarkKind::GLOBAL)
        addButtons(win->toolBar, GLOBAL_BUTTONS);
    else
        addButtons(win->toolBar, LOCAL_BUTTONS);
    widget_relayout(win);
    widget_redraw(win->toolBar);
}

// The reference may be stale, as a bookmark can vanish while its row remains. Callers check it
// with bookmarkExists before using it.
BookmarkRef refOf(const ListItem *row) { return row ? reinterpret_cast<BookmarkRef>(row->param) : nullptr; }

// The text is looked up in the shown list, so ref must belong to that list and not to the other
// one.
ListItem *addRow(BookmarkWindow *win, BookmarkRef ref)
{
    return list_view_add_item(win->list, bookmarkText(shownKind(), ref).c_str(), -1, 0,
                              reinterpret_cast<intptr_t>(ref));
}

// The bookmark of the selected row when it is still one of the shown list.
BookmarkRef selectedBookmark(BookmarkWindow *win, ListItem **row = nullptr)
{
    // Having the focus is not enough: a focused row without the selected flag counts as no
    // selection.
    ListItem *focus = win->list ? list_view_get_focus(win->list) : nullptr;
    if (!focus || !(focus->flags & LIST_ITEM_SELECTED) || !bookmarkExists(shownKind(), refOf(focus)))
        return nullptr;
    if (row)
        *row = focus;
    return refOf(focus);
}

void selectRow(BookmarkWindow *win, const ListItem *row)
{
    const int index = list_view_item_index(win->list, row);
    list_view_set_focus(win->list, index);
    list_view_scroll_to_focus(win->list);
}

void goToBookmark(BookmarkRef ref)
{
    if (!ref)
        return;
    if (shownKind() == BookmarkKind::GLOBAL)
        openGlobalBookmark(ref);
    else
        jumpToLine(bookmarkLine(BookmarkKind::LOCAL, ref), false);
}

void deleteSelected(BookmarkWindow *win)
{
    ListItem *row = nullptr;
    BookmarkRef ref = selectedBookmark(win, &row);
    if (!ref)
        return;
    // ref was copied out of the row beforehand, because the row cannot be read once it is deleted.
    list_view_delete_item(win->list, row);
    removeBookmark(shownKind(), ref);
}

void editComment(BookmarkWindow *win)
{
    ListItem *row = nullptr;
    BookmarkRef ref = selectedBookmark(win, &row);
    if (!ref)
        return;
    std::string text;
    if (!editBookmarkComment(win, localBookmarkComment(ref), &text))
        return;
    // The prompt ran a loop of its own: look the bookmark up again.
    if (theWindow() != win || !(ref = selectedBookmark(win, &row)))
        return;
    setLocalBookmarkCommentRef(ref, text.c_str());
    list_view_set_item_text(win->list, row, bookmarkText(BookmarkKind::LOCAL, ref).c_str());
}

void loadLocalFile(BookmarkWindow *win)
{
    std::string path;
    if (!chooseLocalBookmarkFile(win, false, localBookmarkDirSetting().c_str(), &path))
        return;
    rememberLocalBookmarkDir(path);
    loadLocalBookmarks(path.c_str());
    // The bookmarks are loaded even if the window was closed during the dialog; the refill is for
    // a window that is still there.
    if (theWindow() == win)
        fillBookmarkList(nullptr);
}

void saveLocalFile(BookmarkWindow *win)
{
    std::string path;
    // An empty list is never written: the count is tested first, so the dialog does not even
    // appear.
    if (bookmarkCount(BookmarkKind::LOCAL) == 0 ||
        !chooseLocalBookmarkFile(win, true, localBookmarkDirSetting().c_str(), &path))
        return;
    rememberLocalBookmarkDir(path);
    saveLocalBookmarks(path.c_str());
}

void clearLocal(BookmarkWindow *win)
{
    if (bookmarkCount(BookmarkKind::LOCAL) == 0)
        return;
    // Any answer other than yes keeps the bookmarks.
    if (message_box(win, "", tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_CLEAR_ALL), MB_YES | MB_NO, MB_YES) !=
        MB_YES)
        return;
    clearLocalBookmarks();
    if (theWindow() == win)
        fillBookmarkList(nullptr);
}

// Buttons that belong to the local list do nothing while the global list is shown.
void runButton(BookmarkWindow *win, int id)
{
    const bool global = shownKind() == BookmarkKind::GLOBAL;
    switch (id) {
    case BOOKMARK_BUTTON_OPEN:
        if (global)
            goToBookmark(selectedBookmark(win));
        else
            loadLocalFile(win);
        break;
    // The new row arrives indirectly: with this window open, addBookmarkCommand calls
    // bookmarkWindowShowAdded.
    case BOOKMARK_BUTTON_ADD: addBookmarkCommand(shownKind()); break;
    case BOOKMARK_BUTTON_DELETE: deleteSelected(win); break;
    case BOOKMARK_BUTTON_GO:
        if (!global)
            goToBookmark(selectedBookmark(win));
        break;
    case BOOKMARK_BUTTON_COMMENT:
        if (!global)
            editComment(win);
        break;
    case BOOKMARK_BUTTON_SAVE:
        if (!global)
            saveLocalFile(win);
        break;
    case BOOKMARK_BUTTON_CLEAR:
        if (!global)
            clearLocal(win);
        break;
    default: break;
    }
}

void changeTab(BookmarkWindow *win, int tab)
{
    // The setting comes first because the two calls below read it through shownKind; in another
    // order they would show the previous tab's buttons and rows.
    setBookmarkTabSetting(tab);
    buildToolBar(win);
    fillBookmarkList(nullptr);
}

void onNotify(BookmarkWindow *win, const EventNotify *n)
{
    if (n->senderId == BOOKMARK_TAB_BAR && n->notifyType == NOTIFY_CHANGED) {
        changeTab(win, static_cast<int>(n->param1));
    } else if (n->senderId == BOOKMARK_LIST && n->notifyType == LIST_VIEW_NOTIFY_DOUBLE_CLICK) {
        const auto *row = reinterpret_cast<const ListItem *>(n->param1);
        if (row && bookmarkExists(shownKind(), refOf(row)))
            goToBookmark(refOf(row));
    }
}

int bookmarkWindowEvent(Widget *w, Event *ev)
{
    auto *win = static_cast<BookmarkWindow *>(w);
    switch (ev->type) {
    // Closing goes through the toggle so that the window flag changes together with the window.
    case EVENT_CLOSE: toggleBookmarkWindow(); return 1;
    case EVENT_NOTIFY: onNotify(win, static_cast<EventNotify *>(ev)); return 1;
    case EVENT_COMMAND: {
        auto *c = static_cast<EventCommand *>(ev);
        // The tool bar's ids are handled here; commands from any other source are passed on
        // unchanged to the main window, if there is one.
        if (c->sourceKind == TOOL_BAR_SOURCE_BUTTON)
            runButton(win, c->cmdId);
        else if (MainWindow *main = mainWindow())
            widget_send_command(main, c->cmdId, c->sourceKind, c->source, c->value);
        return 1;
    }
    default: return widget_default_event(w, ev);
    }
}

void bookmarkWindowDestroy(Widget *w)
{
    auto *win = static_cast<BookmarkWindow *>(w);
    // The accelerator table is borrowed from the main window, so it is detached and not freed,
    // whereas the icons belong to this window.
    window_set_accelerators(win, nullptr);
    image_list_free(win->icons);
    win->icons = nullptr;
    // Clears the record also when the window is destroyed by some way other than
    // closeBookmarkWindow, so theWindow does not return a dead pointer.
    if (bookmarkWindowRecord() == win)
        setBookmarkWindowRecord(nullptr);
}

} // namespace

bool bookmarkWindowIsOpen() { return theWindow() != nullptr; }

// Rebuilds all rows from the shown list. Item pointers obtained earlier must not be used after
// this call. With select null or not in the list, no row is focused here.
void fillBookmarkList(BookmarkRef select)
{
    BookmarkWindow *win = theWindow();
    if (!win || !win->list)
        return;
    list_view_clear(win->list);
    ListItem *chosen = nullptr;
    forEachBookmark(shownKind(), [&](BookmarkRef ref) {
        ListItem *row = addRow(win, ref);
        if (ref == select)
            chosen = row;
    });
    if (chosen)
        selectRow(win, chosen);
    widget_redraw(win->list);
}

void bookmarkWindowShowAdded(BookmarkKind kind, BookmarkRef ref)
{
    BookmarkWindow *win = theWindow();
    // A bookmark of the hidden kind needs no row now, because changing the tab refills the list.
    if (!win || !win->list || kind != shownKind())
        return;
    if (kind == BookmarkKind::GLOBAL) {
        if (ListItem *row = addRow(win, ref))
            selectRow(win, row);
        widget_redraw(win->list);
    } else {
        // A full refill puts the new row where forEachBookmark visits it, and selects it.
        fillBookmarkList(ref);
    }
}

void openBookmarkWindow()
{
    if (bookmarkWindowRecord())
        return;
    MainWindow *main = mainWindow();
    auto *win = static_cast<BookmarkWindow *>(window_new(main, sizeof(BookmarkWindow), BOOKMARK_WINDOW_STYLE));
    if (!win)
        return;
    window_init_layout(win);
    win->onEvent = bookmarkWindowEvent;
    win->onDestroy = bookmarkWindowDestroy;
    // Must precede the fillBookmarkList call below, which finds the window through this record and
    // would otherwise return without adding rows.
    setBookmarkWindowRecord(win);
    window_set_title(win, tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_TITLE));
    if (main && main->accelTable)
        window_set_accelerators(win, main->accelTable);

    win->icons = image_list_load(nullptr, BOOKMARK_ICONS_PNG, BOOKMARK_ICONS_PNG_SIZE, BOOKMARK_ICON_SIZE);
    image_list_tint(win->icons);
    win->tabs = tab_bar_new(win, BOOKMARK_TAB_BAR, LAYOUT_FILL_W, 0, TAB_BAR_BASE_LINE);
    if (win->tabs) {
        // The tabs are added in the order of the setting's values, global as 0 and local as 1,
        // matching shownKind.
        tab_bar_add(win->tabs, tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_GLOBAL), -1, 0, 0);
        tab_bar_add(win->tabs, tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_LOCAL), -1, 0, 1);
        tab_bar_set_current(win->tabs, bookmarkTabSetting());
    }
    win->toolBar = tool_bar_new(win, 0, LAYOUT_FILL_W, 0, TOOL_BAR_TOOLTIPS | TOOL_BAR_BOTTOM_LINE);
    if (win->toolBar) {
        tool_bar_set_image_list(win->toolBar, win->icons);
        tool_bar_set_tooltip_group(win->toolBar, TR_GROUP_BOOKMARKS);
        buildToolBar(win);
    }
    win->list = list_view_new(win, BOOKMARK_LIST, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0, 0,
                              SCROLL_AREA_V | SCROLL_AREA_FRAME);
    fillBookmarkList(nullptr);

    WindowState st {};
    // The default size is used when no state has been saved.
    if (savedBookmarkWindowState(&st)) {
        app_recalc_hints();
        window_apply_state(win, &st);
        widget_layout(win);
        window_show(win, true);
    } else {
        window_show_sized(win, BOOKMARK_WINDOW_DEFAULT_WIDTH, BOOKMARK_WINDOW_DEFAULT_HEIGHT);
    }
}

void closeBookmarkWindow()
{
    BookmarkWindow *win = theWindow();
    if (!win)
        return;
    WindowState st {};
    // The state has to be read while the window still exists, before widget_destroy.
    window_get_state(win, &st);
    storeBookmarkWindowState(st);
    widget_destroy(win);
    setBookmarkWindowRecord(nullptr);
}

void toggleBookmarkWindow()
{
    if (bookmarkWindowIsOpen())
        closeBookmarkWindow();
    else
        openBookmarkWindow();
    // The flag flips here and not in openBookmarkWindow or closeBookmarkWindow, so calling either
    // of those directly leaves it as it was.
    flipBookmarkWindowFlag();
}
