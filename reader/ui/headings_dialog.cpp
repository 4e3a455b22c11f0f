/*
 * Runs a modal list of the document's headings and turns the chosen row into a page index.
 * askHeading fills the rows in list order, each carrying its page as the item's parameter, and
 * selects the row that fits the current page. Double-click and OK both end the dialog with result
 * 1, after which the focused row's page is read back.
 */
#include "reader/ui/headings_dialog.h"

#include "reader/core/page_list.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/loop.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/list_view.h"

namespace {

constexpr int TR_GROUP_GOTO = 2;
constexpr int TR_HEADINGS_TITLE = 2;
constexpr int HEADINGS_LIST = 10;
// The list's first size, in text heights.
constexpr int LIST_SIZE_LINES = 18;

int headingsEvent(Widget *w, Event *ev)
{
    // Checks the event type first, as the cast to EventNotify is valid only for notifications.
    if (ev->type == EVENT_NOTIFY && static_cast<EventNotify *>(ev)->notifyType == LIST_VIEW_NOTIFY_DOUBLE_CLICK &&
        static_cast<EventNotify *>(ev)->senderId == HEADINGS_LIST) {
        dialog_end(static_cast<Window *>(w), 1);
        return 1;
    }
    return dialog_ok_cancel_handler(w, ev);
}

// Level of the largest kind of heading present: 1 large, 2 medium, 3 small.
int largestLevel(const PageList *list)
{
    // A document with only medium and small headings gives 2, so its medium ones are not indented.
    if (list->headingCounts[0] > 0)
        return 1;
    return list->headingCounts[1] > 0 ? 2 : 3;
}

} // namespace

std::string headingRowText(const PageList *list, const Heading &heading)
{
    // With largest level 2, a heading of level 3 is one step down and gets two spaces; without a
    // list there is no indent.
    const int steps = list ? heading.level - largestLevel(list) : 0;
    return std::string(static_cast<size_t>(steps > 0 ? 2 * steps : 0), ' ') + heading.text;
}

int headingRowForPage(const PageList *list, int32_t pageIndex)
{
    int row = 0;
    if (!list)
        return row;
    // Relies on headings being in page order, since it stops at the first one past pageIndex. For
    // pages 3, 7, 7, 12 and pageIndex 8 the result is row 2, the later of the two on page 7.
    for (size_t i = 0; i < list->headings.size() && list->headings[i].page <= pageIndex; i++)
        row = static_cast<int>(i);
    return row;
}

int32_t askHeading(Window *parent, const PageList *list, int32_t currentPage)
{
    if (!list)
        return -1;
    Window *dlg =
        dialog_new(parent, sizeof(Window), WINDOW_STYLE_TITLE | WINDOW_STYLE_CLOSE | WINDOW_STYLE_TAB_MOVES_FOCUS);
    if (!dlg)
        return -1;
    window_init_layout(dlg);
    dlg->onEvent = headingsEvent;
    const char *title = tr_group_text(TR_GROUP_GOTO, TR_HEADINGS_TITLE);
    window_set_title(dlg, title ? title : "");
    Container *box = vbox_new(dlg, 8, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0);
    // If the box could not be made, the list and buttons go straight into the dialog.
    Widget *content = box ? static_cast<Widget *>(box) : dlg;
    if (box)
        container_set_padding(box, 8);
    ListView *view =
        list_view_new(content, HEADINGS_LIST, LAYOUT_FILL | LAYOUT_EXPAND_W | LAYOUT_EXPAND_H, 0, 0, SCROLL_AREA_FRAME);
    if (view) {
        widget_set_initial_size_lines(view, LIST_SIZE_LINES, LIST_SIZE_LINES);
        for (const Heading &h : list->headings)
            list_view_add_item(view, headingRowText(list, h).c_str(), -1, 0, h.page);
        // An empty list has no row to focus, and OK then returns page 0.
        if (!list->headings.empty()) {
            list_view_set_focus(view, headingRowForPage(list, currentPage));
            list_view_scroll_to_focus(view);
        }
    }
    ok_cancel_row_new(content, 0);
    window_show_initial(dlg);
    if (view)
        widget_set_focus(view);
    const bool ok = dialog_run(dlg, false) == 1;
    int32_t page = 0;
    // The item is read before the dialog is destroyed, because the list view goes with it.
    if (ok && view)
        if (const ListItem *item = list_view_get_focus(view))
            page = static_cast<int32_t>(item->param);
    widget_destroy(dlg);
    return ok ? page : -1;
}
