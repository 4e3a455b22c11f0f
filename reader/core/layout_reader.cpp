// Layout and drawing of the open document of the reader state: contexts
// made from its style, fonts and converted text.
#include "reader/core/layout_reader.h"

#include "reader/core/layout_context.h"
#include "reader/core/layout_document.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_text.h"
#include "reader/core/reader_state.h"

// Connects the reader state to layout and drawing: each call builds a fresh context from the open
// document and the list's width cache, then hands it to the page layout or the page drawing.
// Without an open document, layout empties the list and drawing does nothing.
bool readerLayoutContext(LayoutContext &ctx, PageList *list)
{
    ReaderState *rs = readerState;
    if (!rs || !rs->style || !rs->document || rs->documentSize <= 0)
        return false;
    initLayoutContextFromStyle(ctx, rs->style, rs->kentenFont, pageGlyphOps());
    setLayoutText(ctx, rs->document.get(), static_cast<size_t>(rs->documentSize), list->widthCache);
    ctx.viewFlags = rs->viewFlags;
    ctx.filePath = rs->filePath.c_str();
    ctx.fromZip = rs->fromZip;
    return true;
}

void layoutDocument(PageList *list, const LayoutProgress &progress)
{
    if (!list)
        return;
    LayoutContext ctx;
    if (!readerLayoutContext(ctx, list)) {
        // Pages of an earlier layout must not stay behind when there is no text for them.
        clearPageList(list);
        return;
    }
    layoutDocumentWith(list, ctx, progress);
}

void drawPageOrSpread(PageList *list, PixBuf *pixbuf, Page *page)
{
    if (!list || !pixbuf)
        return;
    LayoutContext ctx;
    if (!readerLayoutContext(ctx, list))
        return;
    // Set after the context is prepared; layout runs with a null target instead.
    ctx.target = pixbuf;
    drawPageOrSpreadWith(ctx, list, page);
}

void drawPageOrSpreadHighlighted(PageList *list, PixBuf *pixbuf, Page *page, const TextSpan *spans, size_t count)
{
    if (!list || !pixbuf)
        return;
    LayoutContext ctx;
    if (!readerLayoutContext(ctx, list))
        return;
    ctx.target = pixbuf;
    // The caller's array is used directly, so it must stay valid until drawing returns.
    ctx.highlights = spans;
    ctx.highlightCount = count;
    ctx.highlightColour = HIGHLIGHT_RGB;
    drawPageOrSpreadWith(ctx, list, page);
}
