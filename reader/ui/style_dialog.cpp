/*
 * Runs the modal style settings dialog: a list of styles with a tool bar on the left, tabs with
 * one settings page on the right. The styles are edited in StyleRows, apart from the current
 * style, which changes only after OK. The widgets of the shown page hold the latest edits, so
 * storePage must copy them into the selected row before the page, the selection or the rows
 * change, and loadPage fills the widgets again afterwards. Events of the dialog arrive in
 * dialogEvent, which sends tool bar commands to runButton and notifications to onNotify.
 */
#include "reader/ui/style_dialog.h"

#include <string>

#include "reader/core/style.h"
#include "reader/ui/style_icons.h"
#include "reader/ui/style_pages.h"
#include "reader/ui/style_rows.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/image_list.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/colour_dialog.h"
#include "toolkit/dialogs/input_dialog.h"
#include "toolkit/dialogs/message_box.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/tab_bar.h"
#include "toolkit/widgets/tool_bar.h"

namespace {

constexpr int TR_GROUP_STYLE = 4;
// Item ids in the group above. The tool bar's command ids serve as item ids too: they name its
// tooltips, and STYLE_DIALOG_RENAME is also the title of the rename prompt.
enum : int {
    TR_TITLE = 0,
    TR_NAME_EXISTS = 1,
    TR_NAME_UNWRITABLE = 30,
    TR_BACKGROUND_UNREADABLE = 31,
    TR_NOT_SAVED = 32,
    TR_ADD_TITLE = 200,
    TR_NAME_LABEL = 201,
    TR_FIRST_TAB = 100,
};
// The list's least size in text heights.
constexpr int LIST_WIDTH_LINES = 11, LIST_HEIGHT_LINES = 17;

// Keys of the list that do what its tool bar buttons do.
constexpr uint32_t KEY_INSERT = 0xFF63, KEY_DELETE = 0xFFFF, KEY_F2 = 0xFFBF;

// Turns a missing translation into an empty string, so the result can go straight to calls that
// need text.
const char *text(int id)
{
    const char *t = tr_group_text(TR_GROUP_STYLE, id);
    return t ? t : "";
}

struct ImageListFree {
    void operator()(ImageList *l) const { image_list_free(l); }
};

// The state of one run of the dialog. It lives on the stack of runStyleDialog and the dialog's
// userPtr points to it; the widget pointers belong to the dialog and end with it, while the icons
// belong to this record.
struct StyleDialogRun {
    StyleRows rows;
    Window *dialog = nullptr;
    ListView *list = nullptr;
    TabBar *tabs = nullptr;
    Widget *pageArea = nullptr;
    Widget *page = nullptr;
    StylePage shown = STYLE_PAGE_BASIC;
    std::unique_ptr<ImageList, ImageListFree> icons;
};

// w must be the dialog window itself, the one widget whose userPtr is set here; a child goes
// through its window member.
StyleDialogRun *runOf(Widget *w) { return static_cast<StyleDialogRun *>(w->userPtr); }

// Does nothing without a selected row or a page, so it can be called at any stage.
void storePage(StyleDialogRun *run)
{
    if (Style *style = styleRowsSelected(&run->rows); style && run->page)
        storeStylePage(run->page, style);
}

void loadPage(StyleDialogRun *run)
{
    if (const Style *style = styleRowsSelected(&run->rows); style && run->page)
        loadStylePage(run->page, style);
}

// Destroys the old page without storing it, so a caller with edits to keep calls storePage first.
// shown changes along with the page because onNotify uses it to decide which page's ids it may act
// on.
void showPage(StyleDialogRun *run, StylePage page)
{
    widget_destroy(run->page);
    run->shown = page;
    run->page = buildStylePage(run->pageArea, page);
    loadPage(run);
    // Pages differ in width (the characters page has the long set
    // fields): the dialog grows to hold the page shown, never shrinks.
    widget_grow_to_hint(run->dialog);
    widget_relayout(run->dialog);
}

// Rebuilds the names and puts the focus back on the selected row. The settings page is not
// touched, so edits not yet stored survive it.
void fillList(StyleDialogRun *run)
{
    if (!run->list)
        return;
    list_view_clear(run->list);
    for (int i = 0; i < styleRowCount(&run->rows); i++)
        list_view_add_item(run->list, styleRowName(&run->rows, i).c_str(), -1, 0, i);
    list_view_set_focus(run->list, run->rows.selected);
    list_view_scroll_to_focus(run->list);
}

// The list after a change of rows: the selected row's settings shown.
void rowsChanged(StyleDialogRun *run)
{
    fillList(run);
    loadPage(run);
}

void tellNameProblem(Window *dialog, StyleNameProblem problem)
{
    switch (problem) {
    case StyleNameProblem::EXISTS: message_error_tr(dialog, TR_GROUP_STYLE, TR_NAME_EXISTS); break;
    case StyleNameProblem::UNWRITABLE: message_error_tr(dialog, TR_GROUP_STYLE, TR_NAME_UNWRITABLE); break;
    default: break;
    }
}

// name supplies the first text and receives the typed one; on cancel it is left as it was.
bool askName(Window *dialog, int title, uint32_t flags, std::string *name)
{
    StrHolder typed;
    str_set(typed.get(), name->c_str());
    if (!input_text(dialog, text(title), text(TR_NAME_LABEL), INPUT_NOT_EMPTY | flags, typed.get()))
        return false;
    *name = typed.s.c_str();
    return true;
}

void addStyle(StyleDialogRun *run)
{
    std::string name;
    // Asks for a name only when another style can be added.
    if (!styleRowsCanAdd(&run->rows) || !askName(run->dialog, TR_ADD_TITLE, 0, &name))
        return;
    // Needed because rowsChanged reloads the page from the selected row, which would otherwise
    // lose the edits in the widgets.
    storePage(run);
    const StyleNameProblem problem = styleRowsAdd(&run->rows, name);
    tellNameProblem(run->dialog, problem);
    if (problem == StyleNameProblem::NONE)
        rowsChanged(run);
}

void renameStyle(StyleDialogRun *run)
{
    const Style *style = styleRowsSelected(&run->rows);
    if (!style)
        return;
    std::string name = style->name;
    if (!askName(run->dialog, STYLE_DIALOG_RENAME, INPUT_START_WITH_IT, &name))
        return;
    const StyleNameProblem problem = styleRowsRename(&run->rows, name);
    tellNameProblem(run->dialog, problem);
    // The settings are the same under the new name, so only the list is refilled and the page
    // keeps its edits.
    if (problem == StyleNameProblem::NONE)
        fillList(run);
}

void runButton(StyleDialogRun *run, int id)
{
    switch (id) {
    case STYLE_DIALOG_ADD: addStyle(run); break;
    case STYLE_DIALOG_DELETE:
        // No storePage here: the edits belong to the row being deleted.
        if (styleRowsDelete(&run->rows))
            rowsChanged(run);
        break;
    case STYLE_DIALOG_COPY:
        // The row must hold what the page shows before it is copied.
        storePage(run);
        if (styleRowsCopy(&run->rows))
            rowsChanged(run);
        break;
    case STYLE_DIALOG_RENAME: renameStyle(run); break;
    case STYLE_DIALOG_DOWN:
    case STYLE_DIALOG_UP:
        // Down is a step of 1, up a step of -1. A move that cannot be made leaves the list as it
        // is.
        if (styleRowsMove(&run->rows, id == STYLE_DIALOG_DOWN ? 1 : -1))
            fillList(run);
        break;
    default: break;
    }
}

void selectRow(StyleDialogRun *run, const ListItem *item)
{
    const int index = run->list ? list_view_item_index(run->list, item) : -1;
    // fillList focuses the row that is already selected; such a notification must not store and
    // reload the page.
    if (index < 0 || index == run->rows.selected)
        return;
    // The order matters: going from row 2 to row 5, the widgets are stored into row 2, then the
    // selection becomes 5, then the page loads from row 5. Changing the selection first would
    // write row 2's settings over row 5.
    storePage(run);
    run->rows.selected = index;
    loadPage(run);
}

void onNotify(StyleDialogRun *run, const EventNotify *n)
{
    if (n->senderId == STYLE_DIALOG_LIST && n->notifyType == LIST_VIEW_NOTIFY_FOCUS) {
        selectRow(run, reinterpret_cast<const ListItem *>(n->param1));
    } else if (n->senderId == STYLE_DIALOG_TABS && n->notifyType == NOTIFY_CHANGED) {
        // Must precede showPage, which destroys the widgets holding the edits.
        storePage(run);
        showPage(run, StylePage(n->param1));
    } else if (n->notifyType == NOTIFY_CHANGED && run->shown == STYLE_PAGE_CHARACTERS &&
               n->senderId >= STYLE_SET_CHECK_FIRST && n->senderId <= STYLE_SET_CHECK_LAST) {
        styleSetCheckChanged(run->page, n->senderId);
    } else if (n->notifyType == NOTIFY_CHANGED && run->shown == STYLE_PAGE_FONTS && n->senderId == STYLE_UNIFY_FONTS) {
        unifyStyleFonts(run->page);
    }
}

int dialogEvent(Widget *w, Event *ev)
{
    StyleDialogRun *run = runOf(w);
    switch (ev->type) {
    case EVENT_COMMAND:
        if (static_cast<EventCommand *>(ev)->sourceKind == TOOL_BAR_SOURCE_BUTTON)
            runButton(run, static_cast<EventCommand *>(ev)->cmdId);
        return 1;
    case EVENT_NOTIFY:
        // The OK and Cancel buttons get the first look at a notification; what they do not take
        // goes to onNotify.
        if (!dialog_ok_cancel_handler(w, ev))
            onNotify(run, static_cast<EventNotify *>(ev));
        return 1;
    default: return dialog_ok_cancel_handler(w, ev);
    }
}

// Insert, Delete and F2 on the list add, delete and rename, as its buttons.
int (*g_listRowsEvent)(Widget *, Event *) = nullptr;

// Stands in front of the list's own handler for the row area. The three keys are consumed here,
// and everything else is passed on to the handler saved in g_listRowsEvent.
int listRowsEvent(Widget *w, Event *ev)
{
    if (ev->type == EVENT_KEY_PRESS) {
        const uint32_t key = static_cast<EventKey *>(ev)->key;
        const int button = key == KEY_INSERT   ? STYLE_DIALOG_ADD
                           : key == KEY_DELETE ? STYLE_DIALOG_DELETE
                           : key == KEY_F2     ? STYLE_DIALOG_RENAME
                                               : 0;
        // Zero means a key without a button. w is the row area, so the run is found through its
        // window, the dialog.
        if (button && w->window) {
            runButton(runOf(w->window), button);
            return 1;
        }
    }
    return g_listRowsEvent ? g_listRowsEvent(w, ev) : 0;
}

void buildLeftColumn(StyleDialogRun *run, Widget *parent)
{
    Container *column = vbox_new(parent, 0, LAYOUT_FILL_H | LAYOUT_EXPAND_H, 0);
    run->list = list_view_new(column, STYLE_DIALOG_LIST, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0, 0,
                              SCROLL_AREA_V | SCROLL_AREA_FRAME);
    if (run->list) {
        widget_set_initial_size_lines(run->list, LIST_WIDTH_LINES, LIST_HEIGHT_LINES);
        if (run->list->rows) {
            // Saved before it is replaced; the other way round listRowsEvent would call itself
            // without end.
            g_listRowsEvent = run->list->rows->onEvent;
            run->list->rows->onEvent = listRowsEvent;
        }
    }
    run->icons.reset(image_list_load(nullptr, STYLE_ICONS_PNG, STYLE_ICONS_PNG_SIZE, STYLE_ICON_SIZE));
    image_list_tint(run->icons.get());
    if (ToolBar *bar = tool_bar_new(column, STYLE_DIALOG_TOOL_BAR, LAYOUT_FILL_W, 0, TOOL_BAR_TOOLTIPS)) {
        // The bar gets a plain pointer to icons owned by run, which outlives it: runStyleDialog
        // destroys the dialog before run goes out of scope.
        tool_bar_set_image_list(bar, run->icons.get());
        tool_bar_set_tooltip_group(bar, TR_GROUP_STYLE);
        // Relies on the command ids running without gaps from ADD to UP in the order of the icon
        // images: ADD takes image 0, ADD + 2 image 2.
        for (int id = STYLE_DIALOG_ADD; id <= STYLE_DIALOG_UP; id++)
            tool_bar_add_button(bar, id, id - STYLE_DIALOG_ADD, id, 0);
    }
}

void buildRightColumn(StyleDialogRun *run, Widget *parent)
{
    Container *column = vbox_new(parent, 0, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    run->tabs = tab_bar_new(column, STYLE_DIALOG_TABS, LAYOUT_FILL_W, 0, TAB_BAR_BASE_LINE);
    if (run->tabs) {
        // Tabs follow the order of StylePage: page 2 has item 102 as its title, and onNotify turns
        // the reported value back into a StylePage.
        for (int i = 0; i < STYLE_PAGE_COUNT; i++)
            tab_bar_add(run->tabs, text(TR_FIRST_TAB + i), -1, 0, i);
        tab_bar_set_current(run->tabs, 0);
    }
    run->pageArea = vbox_new(column, 0, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
}

// Can return false with the dialog already made; runStyleDialog destroys it in that case too. The
// list and the tabs may be missing, but without a page area there is nowhere to show settings.
bool buildDialog(StyleDialogRun *run, Window *parent)
{
    run->dialog =
        dialog_new(parent, sizeof(Window), WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_TAB_MOVES_FOCUS);
    if (!run->dialog)
        return false;
    window_init_layout(run->dialog);
    // Set along with the handler, since dialogEvent finds its run through it.
    run->dialog->userPtr = run;
    run->dialog->onEvent = dialogEvent;
    window_set_title(run->dialog, text(TR_TITLE));
    Container *columns = hbox_new(run->dialog, 8, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    if (!columns)
        return false;
    container_set_padding(columns, 8);
    buildLeftColumn(run, columns);
    buildRightColumn(run, columns);
    if (!run->pageArea)
        return false;
    ok_cancel_row_new(run->dialog, margins_pack(8, 0, 8, 8));
    fillList(run);
    showPage(run, STYLE_PAGE_BASIC);
    return true;
}

// OK: every style into styles.conf, the selected one applied.
int finish(StyleDialogRun *run, const char *configDir, Style *current, const StyleFontEnv *env)
{
    // The edits on the page shown are still only in its widgets. A failed save is reported, and
    // the selected style is applied all the same.
    storePage(run);
    if (!styleRowsSave(&run->rows, configDir))
        message_error_tr(run->dialog, TR_GROUP_STYLE, TR_NOT_SAVED);
    const int result = styleRowsApply(&run->rows, current, env);
    // A file name without an image after applying means the background could not be read. That is
    // only reported; the result stays as it is.
    if (!current->bkgndfile.empty() && !current->bkgndImage) {
        StrHolder message;
        str_format(message.get(), "%s\n%s", text(TR_BACKGROUND_UNREADABLE), current->bkgndfile.c_str());
        message_error(run->dialog, message.s.c_str());
    }
    return result;
}

} // namespace

// Returns 0 when there is no current style, when the dialog cannot be built and on Cancel; the
// edited rows are then dropped with run.
int runStyleDialog(Window *parent, const char *configDir, Style *current, const StyleFontEnv *env)
{
    if (!current)
        return 0;
    colour_dialog_install();
    StyleDialogRun run;
    // Must be filled before buildDialog, which lists the rows and loads the first page from the
    // selected one.
    styleRowsOpen(&run.rows, configDir, current->name.c_str());
    int result = 0;
    if (buildDialog(&run, parent)) {
        window_show_initial(run.dialog);
        if (run.list)
            widget_set_focus(run.list);
        if (dialog_run(run.dialog, false) == DIALOG_RESULT_OK)
            result = finish(&run, configDir, current, env);
    }
    widget_destroy(run.dialog);
    return result;
}
