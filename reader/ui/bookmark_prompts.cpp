/*
 * Wraps the file dialog and the text input dialog so that the caller gets a plain std::string. On
 * cancel both functions return false and leave the caller's string untouched.
 */
#include "reader/ui/bookmark_prompts.h"

#include "reader/ui/bookmark_commands.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/file_dialog.h"
#include "toolkit/dialogs/input_dialog.h"

namespace {

// Local bookmark files are text files; loading may take any file.
const char OPEN_FILTER[] = "txt (*.txt)\t*.txt\tall files\t*";
const char SAVE_FILTER[] = "txt (*.txt)\ttxt";

} // namespace

bool chooseLocalBookmarkFile(Window *parent, bool save, const char *dir, std::string *path)
{
    StrHolder chosen;
    // An empty directory is passed as null, the same as having no suggestion.
    const char *start = dir && *dir ? dir : nullptr;
    const bool ok = save ? file_dialog_save(parent, SAVE_FILTER, 0, start, 0, chosen.get(), nullptr)
                         : file_dialog_open(parent, OPEN_FILTER, 0, start, 0, chosen.get());
    // An accepted dialog with an empty entry counts as a cancel.
    if (!ok || !chosen->c_str()[0])
        return false;
    *path = chosen->c_str();
    return true;
}

bool editBookmarkComment(Window *parent, const char *current, std::string *text)
{
    StrHolder entered;
    // The holder serves as both the initial text and the result, so it is filled before the dialog
    // runs.
    str_set(entered.get(), current ? current : "");
    if (!input_text(parent, tr_group_text(TR_GROUP_BOOKMARKS, BOOKMARK_TEXT_COMMENT), nullptr, INPUT_START_WITH_IT,
                    entered.get()))
        return false;
    *text = entered->c_str();
    return true;
}
