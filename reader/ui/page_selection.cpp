/*
 * Turns press, motion and release of the left button into a span of text. A press records its
 * point, motion that travels far enough starts a drag from the characters under that point, and
 * the release tells a click from a drag. The selection also keeps the address of the text it was
 * made in, and counts only while that is the open document's.
 */
#include "reader/ui/page_selection.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "reader/core/layout_context.h"
#include "reader/core/layout_reader.h"
#include "reader/core/page_text.h"
#include "reader/core/reader_state.h"
#include "reader/ui/main_window.h"
#include "toolkit/widgets/clipboard.h"

namespace {

bool textAt(int x, int y, TextSpan *span)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->document || !rs->currentPage)
        return false;
    LayoutContext ctx;
    return readerLayoutContext(ctx, rs->pageList) && textAtPoint(ctx, rs->pageList, rs->currentPage, x, y, span);
}

} // namespace

void selectionPress(PageSelection &s, int x, int y)
{
    s.pressed = true;
    s.dragging = false;
    s.pressX = x;
    s.pressY = y;
}

bool selectionMotion(PageSelection &s, int x, int y)
{
    if (!s.pressed)
        return false;
    if (!s.dragging) {
        // With a distance of 4, a press at (100, 100) moved to (103, 103) is still a click; x or y
        // reaching 104 starts the drag.
        if (std::abs(x - s.pressX) < SELECTION_DRAG_DISTANCE && std::abs(y - s.pressY) < SELECTION_DRAG_DISTANCE)
            return false;
        s.dragging = true;
        s.document = nullptr;
        if (!textAt(s.pressX, s.pressY, &s.anchor))
            s.anchor = TextSpan();
    }
    TextSpan now;
    if (!textAt(x, y, &now))
        return false;
    // A drag begun off the text is anchored at the first characters it reaches.
    if (s.anchor.empty())
        s.anchor = now;
    // Works in both directions: anchor 10 to 11 and pointer 4 to 5 give 4 to 11.
    const TextSpan span {std::min(s.anchor.start, now.start), std::max(s.anchor.end, now.end)};
    const bool changed = !(span == s.span) || !s.document;
    s.span = span;
    s.document = readerState->document.get();
    return changed;
}

bool selectionRelease(PageSelection &s)
{
    const bool click = s.pressed && !s.dragging;
    s.pressed = s.dragging = false;
    // A click drops the selection; after a drag the document stays set, so the span can still be
    // copied.
    if (click)
        s.document = nullptr;
    return click;
}

bool selectionSpan(const PageSelection &s, TextSpan *span)
{
    if (!readerState || !s.document || s.document != readerState->document.get() || s.span.empty())
        return false;
    *span = s.span;
    return true;
}

bool copyPageSelection()
{
    MainWindow *win = mainWindow();
    PageSelection *s = win && win->pageView ? pageViewSelection(win->pageView) : nullptr;
    TextSpan span;
    if (!s || !selectionSpan(*s, &span))
        return false;
    const ReaderState *rs = readerState;
    const std::string text = textOfSpan(rs->document.get(), static_cast<size_t>(rs->documentSize), span);
    return !text.empty() && clipboard_set_text(text.data(), static_cast<int64_t>(text.size()));
}
