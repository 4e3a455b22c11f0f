/*
 * Edits one tool slot in a modal dialog and gives the result back as slot text. editTool makes the
 * window, buildFields fills it and records the widgets in a ToolDialogRun, and toolDialogEvent
 * reaches that record through the window's userPtr. The OK button and Return in the key field both
 * go through tryAccept, so both meet the check in toolDialogAccepts. The widgets are read after
 * the dialog has ended but before its window is destroyed.
 */
#include "reader/ui/tool_dialog.h"

#include "reader/core/tool_command.h"
#include "reader/ui/env_dialog_settings.h"
#include "reader/ui/env_dialog_texts.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/dialogs/dialog_frame.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/key_field.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"

namespace {

constexpr int NAME_FIELD_CHARS = 24;
constexpr int COMMAND_FIELD_CHARS = 40;

// Lives on editTool's stack for one run of the dialog. The widget pointers are valid only until
// the window is destroyed; note may be null, the three fields may not once buildFields has
// succeeded.
struct ToolDialogRun {
    const EnvSettings *settings;
    int index;
    LineEdit *name;
    LineEdit *command;
    KeyField *key;
    Label *note;
};

// The note under the key: who keeps the key when the tool would not get it.
void showKeyNote(ToolDialogRun *run)
{
    if (!run->note)
        return;
    // The clash is looked up for the key now in the field, not for the one stored in the slot.
    const std::string note = envToolKeyClashText(*run->settings, run->index, key_field_get(run->key));
    label_set_text(run->note, note.c_str());
    // editTool calls this once before the dialog runs; only a window already on screen has to grow
    // for a longer note.
    Window *d = run->note->window;
    if (d && (d->winState & WINDOW_MAPPED))
        widget_grow_to_hint(d);
}

// With an empty name or command nothing happens and the dialog stays open.
void tryAccept(Window *dialog, ToolDialogRun *run)
{
    if (toolDialogAccepts(line_edit_text(run->name), line_edit_text(run->command)))
        dialog_end(dialog, DIALOG_RESULT_OK);
}

int toolDialogEvent(Widget *w, Event *ev)
{
    auto *run = static_cast<ToolDialogRun *>(w->userPtr);
    auto *dialog = static_cast<Window *>(w);
    if (ev->type != EVENT_NOTIFY)
        return dialog_ok_cancel_handler(w, ev);
    auto *n = static_cast<EventNotify *>(ev);
    switch (n->senderId) {
    // OK is caught before the stock handler, which knows nothing of the rule about empty fields.
    case DIALOG_ID_OK: tryAccept(dialog, run); return 1;
    case TOOL_CLEAR_KEY:
        // Key 0 means no shortcut. The focus returns to the key field so that a new key can be
        // pressed at once.
        key_field_set(run->key, 0);
        showKeyNote(run);
        widget_set_focus(run->key);
        return 1;
    case TOOL_KEY_FIELD:
        if (n->notifyType == KEY_FIELD_NOTIFY_RETURN)
            tryAccept(dialog, run);
        else
            showKeyNote(run);
        return 1;
    default: return dialog_ok_cancel_handler(w, ev);
    }
}

void addLabel(Container *grid, const char *label) { label_new(grid, LAYOUT_CENTER_V, 0, 0, label); }

// The grid of the dialog: names on the left, fields on the right.
bool buildFields(Container *body, ToolDialogRun *run)
{
    // The cells of the two columns are taken in the order of the calls, so each label must come
    // just before its field; an empty label fills the left cell of a row that has no name.
    Container *grid = grid_new(body, 2, 8, 6, LAYOUT_FILL_W | LAYOUT_EXPAND_W, 0);
    if (!grid)
        return false;
    constexpr uint32_t FIELD = LAYOUT_FILL_W | LAYOUT_EXPAND_W;
    addLabel(grid, envText(TR_TOOL_NAME));
    run->name = line_edit_new(grid, TOOL_NAME_FIELD, FIELD, 0, 0);
    addLabel(grid, envText(TR_TOOL_COMMAND));
    run->command = line_edit_new(grid, TOOL_COMMAND_FIELD, FIELD, 0, 0);
    addLabel(grid, "");
    label_new(grid, 0, 0, 0, envText(TR_TOOL_HELP));
    addLabel(grid, envText(TR_TOOL_KEY));
    Container *keyRow = hbox_new(grid, 6, FIELD, 0);
    if (keyRow) {
        // Return ends the dialog as in the text fields, so it is no tool key.
        run->key = key_field_new(keyRow, TOOL_KEY_FIELD, FIELD, 0, KEY_FIELD_NOTIFY | KEY_FIELD_RETURN_ENDS);
        button_new(keyRow, TOOL_CLEAR_KEY, 0, 0, 0, envText(TR_ENV_CLEAR_KEY));
    }
    addLabel(grid, "");
    // The label keeps its own text because showKeyNote passes a local string that is gone when it
    // returns.
    run->note = label_new(grid, 0, 0, LABEL_OWN_TEXT, "");
    // One check serves all fields: the pointers start as null, and run->key also stays null when
    // keyRow could not be made.
    if (!run->name || !run->command || !run->key)
        return false;
    line_edit_set_width_chars(run->name, NAME_FIELD_CHARS);
    line_edit_set_width_chars(run->command, COMMAND_FIELD_CHARS);
    return true;
}

} // namespace

// Only emptiness counts: a name of a single space is accepted.
bool toolDialogAccepts(const std::string &name, const std::string &command)
{
    return !name.empty() && !command.empty();
}

bool editTool(Window *parent, const EnvSettings &settings, int index, std::string *slot)
{
    if (!slot)
        return false;
    ToolDialogRun run {&settings, index, nullptr, nullptr, nullptr, nullptr};
    Window *d = dialog_frame_new(parent, envText(TR_TOOL_TITLE), 10, 10, false);
    if (!d)
        return false;
    Container *body = dialog_frame_body(d);
    if (!buildFields(body, &run) || !ok_cancel_row_new(body, 0)) {
        widget_destroy(d);
        return false;
    }
    d->userPtr = &run;
    d->onEvent = toolDialogEvent;
    ToolEntry tool;
    // For a new tool, or a slot whose text does not parse, the fields are left as they were made.
    if (index >= 0 && index < envToolCount(settings) &&
        parseToolEntry(settings.tools[static_cast<size_t>(index)].c_str(), &tool)) {
        line_edit_set_text(run.name, tool.name.c_str());
        line_edit_set_text(run.command, tool.command.c_str());
        key_field_set(run.key, tool.key);
    }
    showKeyNote(&run);
    const bool ok = dialog_frame_run(d, run.name) == DIALOG_RESULT_OK;
    if (ok) {
        tool.name = line_edit_text(run.name);
        tool.command = line_edit_text(run.command);
        tool.key = key_field_get(run.key);
        *slot = formatToolEntry(tool);
    }
    widget_destroy(d);
    return ok;
}
