/*
 * Looks for the field's text in the converted document and keeps at most one match, as a span plus
 * the document pointer it belongs to. Keys in the field, the two buttons and callers outside all
 * come to findStep, which picks an origin with searchOrigin, searches, wraps once if needed and
 * hands the span to showMatch or clears the old one. The bar itself is looked up by id in the main
 * window on each call, so every entry point copes with it being absent. Focus changes of the field
 * swap the window's accelerator table, and closing or destroying the bar puts the main table back.
 */
#include "reader/ui/find_bar.h"

#include <string>

#include "reader/core/layout_context.h"
#include "reader/core/layout_reader.h"
#include "reader/core/page_list.h"
#include "reader/core/page_text.h"
#include "reader/core/reader_state.h"
#include "reader/core/text_search.h"
#include "reader/ui/commands.h"
#include "reader/ui/main_window.h"
#include "toolkit/backend/accel.h"
#include "toolkit/backend/event.h"
#include "toolkit/backend/tr_access.h"
#include "toolkit/backend/widget_core.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/container.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/line_edit.h"

namespace {

constexpr int TR_GROUP_FIND = 6;
enum : int {
    TR_FIND_LABEL = 0,
    TR_FIND_PREVIOUS = 1,
    TR_FIND_NEXT = 2,
    TR_NOT_FOUND = 3,
    TR_WRAPPED_TO_START = 4,
    TR_WRAPPED_TO_END = 5,
};

constexpr uint32_t KEY_F3 = 0xFFC0;
constexpr uint32_t KEY_CTRL_F = KEY_CTRL | 'F';

struct FindBar : Container {
    LineEdit *field;
    Label *notice;
    // The keys of the window while the field has the focus: only the find
    // keys, so that letters and arrows reach the field instead of turning
    // pages.
    AccelTable *fieldKeys;
    // Meaningful only while matchDocument is set.
    TextSpan match;
    // Only compared with the open document's pointer here, never read through; null means that no
    // match is shown.
    const uint8_t *matchDocument; // the converted text the match is in
    // The handler the line edit came with; the function fieldEvent passes on to it what it does
    // not use itself.
    int (*fieldEvent)(Widget *, Event *);
};

FindBar *findBar()
{
    MainWindow *win = mainWindow();
    return win ? widget_as<FindBar>(widget_find_by_id(win, FIND_BAR)) : nullptr;
}

const char *findText(int id)
{
    const char *s = tr_group_text(TR_GROUP_FIND, id);
    return s ? s : "";
}

void setNotice(FindBar *bar, const char *text)
{
    if (bar->notice)
        label_set_text(bar->notice, text);
}

void forgetMatch(FindBar *bar)
{
    // With no match recorded there is no highlight to remove, so the redraw is skipped.
    if (bar->matchDocument)
        redrawPage();
    bar->matchDocument = nullptr;
    bar->match = TextSpan();
}

// The stream offset to search from: after the match shown, or else the
// first character on the view (forward) or after it (backward).
size_t searchOrigin(const FindBar *bar, ReaderState *rs, bool forward, size_t size)
{
    // Stepping one offset past the start, not past the end, lets overlapping matches be found: a
    // match at 120 gives 121 forward and 120 backward.
    if (bar->matchDocument == rs->document.get())
        return forward ? bar->match.start + 1 : bar->match.start;
    const Page *page = rs->currentPage;
    LayoutContext ctx;
    if (!page || !readerLayoutContext(ctx, rs->pageList))
        return forward ? 0 : size;
    if (forward)
        return pageTextStart(ctx, *page);
    const std::vector<Page> &pages = rs->pageList->pages;
    // Index of the first page after the view: with page 4 current and two pages per view this is
    // 6, and if the list has just 6 pages the search starts at the document's end.
    const size_t i = static_cast<size_t>(page - pages.data()) + static_cast<size_t>(rs->pageList->pagesPerView);
    return i < pages.size() ? pageTextStart(ctx, pages[i]) : size;
}

void showMatch(FindBar *bar, const TextSpan &span)
{
    ReaderState *rs = readerState;
    bar->match = span;
    bar->matchDocument = rs->document.get();
    LayoutContext ctx;
    // Without a layout or a page for the offset the view stays where it is, but the match is still
    // recorded.
    if (readerLayoutContext(ctx, rs->pageList))
        if (Page *page = pageWithText(ctx, rs->pageList, span.start))
            movePage(pageIndexOf(page));
    // Needed even when the page stays the same, since the highlight has moved.
    redrawPage();
}

int fieldEvent(Widget *w, Event *ev)
{
    FindBar *bar = findBar();
    if (!bar)
        return widget_default_event(w, ev);
    MainWindow *win = mainWindow();
    // Gaining the focus installs the find keys and losing it restores the window's own; the event
    // still goes on to the field's handler below.
    if (ev->type == EVENT_FOCUS && win && bar->fieldKeys) {
        const bool lost = static_cast<EventFocus *>(ev)->lost;
        window_set_accelerators(win, lost ? win->accelTable : bar->fieldKeys);
    } else if (ev->type == EVENT_KEY_PRESS) {
        const auto *k = static_cast<EventKey *>(ev);
        if (k->key == KEYSYM_RETURN || k->key == KEYSYM_KP_ENTER) {
            // Return steps forward, Shift+Return backward; returning 1 keeps the key from the
            // field's own handler.
            findStep(!(k->state & MOD_SHIFT));
            return 1;
        }
        if (k->key == KEYSYM_ESCAPE) {
            closeFindBar();
            return 1;
        }
    }
    return bar->fieldEvent(w, ev);
}

int findBarEvent(Widget *w, Event *ev)
{
    auto *bar = static_cast<FindBar *>(w);
    if (ev->type != EVENT_NOTIFY)
        return widget_default_event(w, ev);
    const auto *n = static_cast<EventNotify *>(ev);
    switch (n->senderId) {
    case FIND_PREVIOUS: findStep(false); return 1;
    case FIND_NEXT: findStep(true); return 1;
    case FIND_FIELD:
        if (n->notifyType == LINE_EDIT_NOTIFY_TEXT) {
            // A new text starts again from the page shown.
            forgetMatch(bar);
            setNotice(bar, "");
        }
        return 1;
    default: return 1;
    }
}

void findBarDestroy(Widget *w)
{
    auto *bar = static_cast<FindBar *>(w);
    // The window must let go of this table before it is freed, or it would keep a dangling
    // pointer.
    if (bar->window && bar->window->accel == bar->fieldKeys) {
        MainWindow *win = mainWindow();
        window_set_accelerators(bar->window, win ? win->accelTable : nullptr);
    }
    accel_free(bar->fieldKeys);
    bar->fieldKeys = nullptr;
}

void addButton(FindBar *bar, int id, int text)
{
    Button *b = button_new(bar, id, LAYOUT_CENTER_V, 0, 0, findText(text));
    // A click on a button leaves the focus in the field, so typing and the find keys go on
    // working.
    if (b)
        b->stateFlags &= ~WIDGET_STATE_TAKE_FOCUS;
}

} // namespace

Widget *createFindBar(MainWindow *win)
{
    // The size passed makes room for FindBar's own fields behind the Container part.
    auto *bar = static_cast<FindBar *>(container_new(win, sizeof(FindBar)));
    if (!bar)
        return nullptr;
    widget_setup(bar, FIND_BAR, LAYOUT_EXPAND_W | LAYOUT_FILL_W, 0);
    container_set_hbox(bar, 5);
    container_set_padding(bar, 3);
    bar->notifyReceiver = 1;
    bar->onEvent = findBarEvent;
    bar->onDestroy = findBarDestroy;
    label_new(bar, LAYOUT_CENTER_V, 0, 0, findText(TR_FIND_LABEL));
    bar->field = line_edit_new(bar, FIND_FIELD, LAYOUT_CENTER_V, 0, LINE_EDIT_NOTIFY_CHANGES | LINE_EDIT_WANT_RETURN);
    if (bar->field) {
        line_edit_set_width_chars(bar->field, 20);
        bar->field->keyWishes |= WIDGET_WANT_ESCAPE;
        // Saved before it is replaced; the other way round fieldEvent would call itself without
        // end.
        bar->fieldEvent = bar->field->onEvent;
        bar->field->onEvent = fieldEvent;
    }
    addButton(bar, FIND_PREVIOUS, TR_FIND_PREVIOUS);
    addButton(bar, FIND_NEXT, TR_FIND_NEXT);
    bar->notice = label_new(bar, LAYOUT_CENTER_V | LAYOUT_EXPAND_W | LAYOUT_FILL_W, 0, LABEL_OWN_TEXT, "");
    if (bar->notice)
        bar->notice->id = FIND_NOTICE;
    bar->fieldKeys = accel_new();
    // If the table could not be made, fieldEvent leaves the window's accelerators alone when the
    // focus changes.
    if (bar->fieldKeys) {
        accel_set_default_target(bar->fieldKeys, win);
        accel_add(bar->fieldKeys, CMD_FIND, KEY_CTRL_F, nullptr);
        accel_add(bar->fieldKeys, CMD_FIND_NEXT, KEY_F3, nullptr);
        accel_add(bar->fieldKeys, CMD_FIND_PREVIOUS, KEY_SHIFT | KEY_F3, nullptr);
    }
    widget_show(bar, 0);
    return bar;
}

void openFindBar()
{
    FindBar *bar = findBar();
    if (!bar)
        return;
    // A bar already visible keeps its place, so only the focus and the selection are renewed.
    if (!(bar->stateFlags & WIDGET_STATE_VISIBLE)) {
        widget_show(bar, 1);
        widget_relayout(bar->window);
    }
    if (!bar->field)
        return;
    widget_set_focus(bar->field);
    // Typing replaces the text of the last search.
    edit_text_select_all(&bar->field->text);
    line_edit_scroll_to_cursor(bar->field);
    widget_redraw(bar->field);
}

void closeFindBar()
{
    FindBar *bar = findBar();
    if (!bar)
        return;
    forgetMatch(bar);
    setNotice(bar, "");
    // Hiding takes the focus from the field; the page keys come back now.
    widget_show(bar, 0);
    if (MainWindow *win = mainWindow())
        window_set_accelerators(win, win->accelTable);
    widget_relayout(bar->window);
}

void findStep(bool forward)
{
    FindBar *bar = findBar();
    ReaderState *rs = readerState;
    if (!bar || !rs)
        return;
    const std::string text = bar->field ? line_edit_text(bar->field) : std::string();
    TextQuery query;
    // A hidden bar is opened without searching, even if its field still holds a text; the next
    // step then searches.
    if (!(bar->stateFlags & WIDGET_STATE_VISIBLE) || !textQueryInit(&query, text.data(), text.size())) {
        openFindBar();
        return;
    }
    if (!rs->document || !rs->pageList)
        return;
    const uint8_t *doc = rs->document.get();
    const size_t size = static_cast<size_t>(rs->documentSize);
    const size_t origin = searchOrigin(bar, rs, forward, size);
    TextSpan span;
    const char *notice = "";
    bool found =
        forward ? textFindNext(doc, size, query, origin, &span) : textFindPrevious(doc, size, query, origin, &span);
    // The second try covers the whole document from the other end, so a lone match is found again:
    // with one at 120, forward from 121 fails, the search from 0 returns 120 and the wrap notice
    // is shown.
    if (!found) {
        found = forward ? textFindNext(doc, size, query, 0, &span) : textFindPrevious(doc, size, query, size, &span);
        notice = findText(forward ? TR_WRAPPED_TO_START : TR_WRAPPED_TO_END);
    }
    // Drops the earlier highlight too, and the not-found notice takes the place of the wrap notice
    // chosen above.
    if (!found) {
        forgetMatch(bar);
        setNotice(bar, findText(TR_NOT_FOUND));
        return;
    }
    // An empty notice clears what an earlier step left there.
    setNotice(bar, notice);
    showMatch(bar, span);
}

bool findBarMatch(TextSpan *span)
{
    const FindBar *bar = findBar();
    // The null test matters when no document is open, as two null pointers would compare equal. On
    // false, span is left untouched.
    if (!bar || !readerState || !bar->matchDocument || bar->matchDocument != readerState->document.get())
        return false;
    *span = bar->match;
    return true;
}

const char *findBarNotice()
{
    const FindBar *bar = findBar();
    // Points at the label's own text, not a copy, so use it before the notice changes.
    return bar && bar->notice && bar->notice->text.text ? bar->notice->text.text : "";
}
