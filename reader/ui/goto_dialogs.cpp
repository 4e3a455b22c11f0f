/*
 * Asks for a page or line number counted from 1 and returns it counted from 0, with both dialogs
 * sharing askNumber.
 */
#include "reader/ui/goto_dialogs.h"

#include <climits>

#include "toolkit/backend/tr_access.h"
#include "toolkit/base/str.h"
#include "toolkit/dialogs/input_dialog.h"

namespace {

constexpr int TR_GROUP_GOTO = 2;
constexpr int TR_PAGE_NUMBER = 0, TR_LINE_NUMBER = 1;

const char *gotoText(int id)
{
    const char *text = tr_group_text(TR_GROUP_GOTO, id);
    return text ? text : "";
}

// The number entered from 1 to maximum, as a 0-based index; -1 on cancel.
int32_t askNumber(Window *parent, const char *title, const char *label, int maximum)
{
    int value = 1;
    if (!input_number(parent, title, label, 0, 1, maximum, &value))
        return -1;
    // Entering 12 returns 11, so -1 can only mean cancel.
    return value - 1;
}

} // namespace

int32_t askPageNumber(Window *parent, int32_t pageCount)
{
    if (pageCount < 1)
        return -1;
    const char *title = gotoText(TR_PAGE_NUMBER);
    StrHolder label;
    // For 240 pages the label ends in "(1-240)".
    str_format(&label.s, "%s (%d-%d)", title, 1, pageCount);
    return askNumber(parent, title, label.s.c_str(), pageCount);
}

int32_t askLineNumber(Window *parent)
{
    const char *title = gotoText(TR_LINE_NUMBER);
    // No line count limits the entry, so the result may lie past the text's last line.
    return askNumber(parent, title, title, INT_MAX);
}
