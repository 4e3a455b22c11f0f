#include "reader/ui/env_dialog.h"

#include <algorithm>
#include <string>

#include "reader/core/tool_command.h"
#include "reader/ui/commands.h"
#include "reader/ui/env_dialog_settings.h"
#include "reader/ui/env_dialog_texts.h"
#include "reader/ui/main_commands.h"
#include "reader/ui/main_window.h"
#include "reader/ui/tool_dialog.h"
#include "reader/ui/tools_menu.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label_text.h"
#include "toolkit/widgets/list_view.h"
#include "toolkit/widgets/property_list.h"

namespace {

// Sizes in text heights: the page list, the pages' lists and their columns.
constexpr int PAGE_LIST_WIDTH = 9, PAGE_LIST_HEIGHT = 18;
constexpr int PAGE_WIDTH = 22, PAGE_HEIGHT = 18;
constexpr int KEY_COLUMN_WIDTH = 9, ACTION_COLUMN_WIDTH = 7;
// The button actions are 0 none, 1 next page, 2 previous page.
constexpr int ACTION_COUNT = 3;

struct EnvDialogRun {
    EnvSettings settings;
    ListView *pages = nullptr;
    Container *pageBox = nullptr;
    int page = -1;
    // The widgets of the page shown; none for the others.
    PropertyList *buttons = nullptr;
    ListView *tools = nullptr;
    PropertyList *keys = nullptr;
};

// At least this many text heights wide and tall, also once the dialog has
// been laid out (when first sizes no longer count) and pages change.
void setMinimumSizeLines(Widget *w, int columns, int lines)
{
    widget_set_initial_size_lines(w, columns, lines);
    w->minHintWidth = w->initialWidth;
    w->minHintHeight = w->initialHeight;
}

// The name column as wide as its widest name, the value column at least
// valueLines text heights and otherwise what the page's width leaves.
void fitColumns(PropertyList *pl, int valueLines)
{
    const int fh = widget_font_height(pl);
    int widest = 0;
    for (const Property &p : pl->props)
        widest = std::max(widest, widget_text_width(pl, p.name.c_str(), static_cast<int64_t>(p.name.size())));
    // The list's frame and a vertical scroll bar take up to two text heights.
    const int rest = (PAGE_WIDTH - 2) * fh - widest;
    list_view_set_column_width(pl->view, 0, widest, true);
    list_view_set_column_width(pl->view, 1, std::max(rest, valueLines * fh), false);
}

PropertyList *newPropertyPage(EnvDialogRun *run, int id)
{
    PropertyList *pl = property_list_new(run->pageBox, id, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    if (pl)
        setMinimumSizeLines(pl, PAGE_WIDTH, PAGE_HEIGHT);
    return pl;
}

void buildButtonsPage(EnvDialogRun *run)
{
    run->buttons = newPropertyPage(run, ENV_BUTTON_LIST);
    if (!run->buttons)
        return;
    const std::vector<uint8_t> &actions = run->settings.buttonActions;
    for (size_t slot = 0; slot < actions.size(); slot++) {
        // An action the reader does not know does nothing: it shows as none.
        const int action = actions[slot] < ACTION_COUNT ? actions[slot] : 0;
        property_list_add_choice(run->buttons, envText(TR_ENV_LEFT_BUTTON + static_cast<int>(slot)),
                                 envText(TR_ENV_ACTIONS), action, PROPERTY_CHOICE, static_cast<int64_t>(slot));
    }
    fitColumns(run->buttons, ACTION_COLUMN_WIDTH);
}

std::string toolName(const std::string &slot)
{
    ToolEntry tool;
    return parseToolEntry(slot.c_str(), &tool) ? tool.name : std::string();
}

void buildToolsPage(EnvDialogRun *run)
{
    Container *row = hbox_new(run->pageBox, 4, 0, 0);
    if (row) {
        button_new(row, ENV_TOOL_ADD, 0, 0, 0, envText(TR_ENV_TOOL_ADD));
        button_new(row, ENV_TOOL_DELETE, 0, 0, 0, envText(TR_ENV_TOOL_DELETE));
        button_new(row, ENV_TOOL_EDIT, 0, 0, 0, envText(TR_ENV_TOOL_EDIT));
    }
    run->tools = list_view_new(run->pageBox, ENV_TOOL_LIST, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0, 0,
                               SCROLL_AREA_FRAME);
    if (!run->tools)
        return;
    setMinimumSizeLines(run->tools, PAGE_WIDTH, PAGE_HEIGHT);
    const int n = envToolCount(run->settings);
    for (int i = 0; i < n; i++)
        list_view_add_item(run->tools, toolName(run->settings.tools[static_cast<size_t>(i)]).c_str(), -1, 0, i);
}

void buildKeysPage(EnvDialogRun *run)
{
    run->keys = newPropertyPage(run, ENV_KEY_LIST);
    if (run->keys) {
        for (size_t i = 0; i < run->settings.keys.size(); i++) {
            const EnvKey &e = run->settings.keys[i];
            const char *name = tr_group_text(TR_GROUP_MENU, e.command);
            property_list_add_key(run->keys, name && *name ? name : std::to_string(e.command).c_str(), e.key,
                                  static_cast<int64_t>(i));
        }
        fitColumns(run->keys, KEY_COLUMN_WIDTH);
    }
    Container *row = hbox_new(run->pageBox, 4, LAYOUT_ALIGN_RIGHT, 0);
    if (row) {
        button_new(row, ENV_CLEAR_KEY, 0, 0, 0, envText(TR_ENV_CLEAR_KEY));
        button_new(row, ENV_CLEAR_ALL, 0, 0, 0, envText(TR_ENV_CLEAR_ALL));
    }
}

// What the page shown holds goes into the copies (the tools page changes
// them as it goes).
void storePage(EnvDialogRun *run)
{
    if (PropertyList *pl = run->buttons) {
        property_list_end_edit(pl);
        for (const Property &p : pl->props)
            if (p.param >= 0 && static_cast<size_t>(p.param) < run->settings.buttonActions.size())
                run->settings.buttonActions[static_cast<size_t>(p.param)] = static_cast<uint8_t>(p.choice);
    }
    if (PropertyList *pl = run->keys) {
        property_list_end_edit(pl);
        for (const Property &p : pl->props)
            if (p.param >= 0 && static_cast<size_t>(p.param) < run->settings.keys.size())
                run->settings.keys[static_cast<size_t>(p.param)].key = p.key;
    }
}

void showPage(EnvDialogRun *run, int page)
{
    if (page == run->page || page < 0 || page >= ENV_PAGE_COUNT || !run->pageBox)
        return;
    storePage(run);
    widget_destroy_children(run->pageBox);
    run->buttons = nullptr;
    run->tools = nullptr;
    run->keys = nullptr;
    run->page = page;
    switch (page) {
    case ENV_PAGE_BUTTONS: buildButtonsPage(run); break;
    case ENV_PAGE_TOOLS: buildToolsPage(run); break;
    case ENV_PAGE_KEYS: buildKeysPage(run); break;
    default: break;
    }
    Window *d = run->pageBox->window;
    if (d && (d->winState & WINDOW_MAPPED)) {
        widget_grow_to_hint(d);
        widget_relayout(d);
        widget_redraw(d);
    }
}

// The tools list's selected row, or -1.
int selectedTool(const EnvDialogRun *run)
{
    const ListItem *row = run->tools ? list_view_get_focus(run->tools) : nullptr;
    if (!row || !(row->flags & LIST_ITEM_SELECTED))
        return -1;
    const int index = list_view_item_index(run->tools, row);
    return index < envToolCount(run->settings) ? index : -1;
}

void addTool(Window *dialog, EnvDialogRun *run)
{
    const int n = envToolCount(run->settings);
    std::string slot;
    if (static_cast<size_t>(n) >= run->settings.tools.size() || !editTool(dialog, run->settings, n, &slot) ||
        !envAddTool(run->settings, slot))
        return;
    if (!run->tools)
        return;
    list_view_add_item(run->tools, toolName(slot).c_str(), -1, 0, n);
    list_view_set_focus(run->tools, n);
    list_view_scroll_to_focus(run->tools);
    // The new row has the keyboard, so that Return now means OK rather than
    // another press of the add button.
    widget_set_focus(run->tools->rows);
}

void editSelectedTool(Window *dialog, EnvDialogRun *run)
{
    const int index = selectedTool(run);
    std::string slot;
    if (index < 0 || !editTool(dialog, run->settings, index, &slot) || !envReplaceTool(run->settings, index, slot))
        return;
    if (ListItem *row = run->tools ? run->tools->list.at(index) : nullptr)
        list_view_set_item_text(run->tools, row, toolName(slot).c_str());
    widget_set_focus(run->tools->rows);
}

void deleteSelectedTool(EnvDialogRun *run)
{
    const int index = selectedTool(run);
    if (index < 0 || !envRemoveTool(run->settings, index))
        return;
    if (ListItem *row = run->tools->list.at(index))
        list_view_delete_item(run->tools, row);
}

void clearKey(PropertyList *pl, int index)
{
    if (index < 0 || index >= static_cast<int>(pl->props.size()))
        return;
    pl->props[static_cast<size_t>(index)].key = 0;
    property_list_set_value(pl, index, "");
}

void clearKeys(EnvDialogRun *run, bool all)
{
    PropertyList *pl = run->keys;
    if (!pl)
        return;
    property_list_end_edit(pl);
    if (!all) {
        clearKey(pl, pl->view->list.focus);
        return;
    }
    for (int i = 0; i < static_cast<int>(pl->props.size()); i++)
        clearKey(pl, i);
}

// Notifications may still arrive from a page that has just been left; each
// acts only on the page it belongs to.
int envDialogEvent(Widget *w, Event *ev)
{
    auto *run = static_cast<EnvDialogRun *>(w->userPtr);
    auto *dialog = static_cast<Window *>(w);
    if (ev->type != EVENT_NOTIFY)
        return dialog_ok_cancel_handler(w, ev);
    auto *n = static_cast<EventNotify *>(ev);
    const bool onTools = run->tools != nullptr, onKeys = run->keys != nullptr;
    switch (n->senderId) {
    case DIALOG_ID_OK:
        storePage(run);
        dialog_end(dialog, DIALOG_RESULT_OK);
        return 1;
    case ENV_PAGE_LIST:
        if (n->notifyType == LIST_VIEW_NOTIFY_FOCUS)
            showPage(run, list_view_item_index(run->pages, list_view_get_focus(run->pages)));
        return 1;
    case ENV_TOOL_ADD:
        if (onTools)
            addTool(dialog, run);
        return 1;
    case ENV_TOOL_EDIT:
        if (onTools)
            editSelectedTool(dialog, run);
        return 1;
    case ENV_TOOL_LIST:
        if (onTools && n->notifyType == LIST_VIEW_NOTIFY_DOUBLE_CLICK)
            editSelectedTool(dialog, run);
        return 1;
    case ENV_TOOL_DELETE:
        if (onTools)
            deleteSelectedTool(run);
        return 1;
    case ENV_CLEAR_KEY:
    case ENV_CLEAR_ALL:
        if (onKeys)
            clearKeys(run, n->senderId == ENV_CLEAR_ALL);
        return 1;
    default: return dialog_ok_cancel_handler(w, ev);
    }
}

// The page list on the left, the page on the right, OK and Cancel below.
bool buildDialog(Window *d, EnvDialogRun *run)
{
    Container *body = dialog_frame_body(d);
    Container *columns = body ? hbox_new(body, 8, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0) : nullptr;
    if (!columns)
        return false;
    run->pages = list_view_new(columns, ENV_PAGE_LIST, LAYOUT_FILL_H | LAYOUT_EXPAND_H, 0, 0, SCROLL_AREA_FRAME);
    run->pageBox = vbox_new(columns, 6, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    if (!run->pages || !run->pageBox || !ok_cancel_row_new(body, 0))
        return false;
    setMinimumSizeLines(run->pages, PAGE_LIST_WIDTH, PAGE_LIST_HEIGHT);
    for (int id : {TR_ENV_PAGE_BUTTONS, TR_ENV_PAGE_TOOLS, TR_ENV_PAGE_KEYS})
        list_view_add_item(run->pages, envText(id), -1, 0, id);
    list_view_set_focus(run->pages, ENV_PAGE_BUTTONS);
    showPage(run, ENV_PAGE_BUTTONS);
    return true;
}

} // namespace

int askEnvSettings(Window *parent)
{
    EnvDialogRun run;
    run.settings = envSettingsFromReader();
    Window *d = dialog_frame_new(parent, envText(TR_ENV_TITLE), 8, 10, true);
    if (!d)
        return 0;
    if (!buildDialog(d, &run)) {
        widget_destroy(d);
        return 0;
    }
    d->userPtr = &run;
    d->onEvent = envDialogEvent;
    const bool ok = dialog_frame_run(d, run.pages) == DIALOG_RESULT_OK;
    widget_destroy(d);
    return ok ? applyEnvSettings(run.settings) : 0;
}

void rebuildAfterEnvSettings(int result)
{
    if (result & ENV_KEYS_CHANGED)
        showShortcutTexts();
    if (result & (ENV_KEYS_CHANGED | ENV_TOOLS_CHANGED))
        registerAccelerators(mainWindow());
    if (result & ENV_TOOLS_CHANGED)
        buildToolsMenu();
}

void runEnvSettings() { rebuildAfterEnvSettings(askEnvSettings(mainWindow())); }
