#include "reader/ui/bookmark_prompts.h"

#include "reader/ui/bookmark_commands.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/line_edit.h"
#include "toolkit/widgets/widget_tree.h"

namespace {

// Group 3 texts that title the file prompts.
constexpr int TEXT_OPEN = 3;
constexpr int TEXT_SAVE = 8;
constexpr int PROMPT_ENTRY = 100;
constexpr int PROMPT_WIDTH_CHARS = 40;

// One line of text asked modally over parent; true with it on OK.
bool promptText(Window *parent, const char *title, const char *initial, std::string *out)
{
    Window *dlg =
        dialog_new(parent, sizeof(Window), WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_TAB_MOVES_FOCUS);
    if (!dlg)
        return false;
    window_init_layout(dlg);
    dlg->onEvent = dialog_ok_cancel_handler;
    window_set_title(dlg, title);
    Container *box = vbox_new(dlg, 8, LAYOUT_FILL, 0);
    if (box)
        container_set_padding(box, 10);
    Widget *content = box ? static_cast<Widget *>(box) : dlg;
    LineEdit *entry = line_edit_new(content, PROMPT_ENTRY, LAYOUT_FILL_W, 0, 0);
    if (entry) {
        line_edit_set_width_chars(entry, PROMPT_WIDTH_CHARS);
        line_edit_set_text(entry, initial ? initial : "");
    }
    ok_cancel_row_new(content, 0);
    window_show_initial(dlg);
    if (entry)
        widget_set_focus(entry);
    const bool ok = dialog_run(dlg, false) == 1 && entry;
    if (ok)
        *out = line_edit_text(entry);
    widget_destroy(dlg);
    return ok;
}

} // namespace

bool chooseLocalBookmarkFile(Window *parent, bool save, const char *dir, std::string *path)
{
    std::string start = dir && *dir ? dir : "";
    if (!start.empty() && start.back() != '/')
        start += '/';
    std::string chosen;
    if (!promptText(parent, tr_group_text(TR_GROUP_BOOKMARKS, save ? TEXT_SAVE : TEXT_OPEN), start.c_str(), &chosen) ||
        chosen.empty() || chosen.back() == '/')
        return false;
    *path = chosen;
    return true;
}

bool editBookmarkComment(Window *parent, const char *current, std::string *text)
{
    return promptText(parent, tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_COMMENT), current, text);
}
