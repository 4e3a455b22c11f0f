// Laying the whole document out into the page list, at once or page by page.
#pragma once

#include <cstdint>

#include "reader/core/page_list.h"

struct LayoutContext;

// Receives the layout's progress in percent, and may stop it: cancelled is
// asked between pages (from the layout's thread), and once it says true the
// layout ends there, leaving the pages laid out so far.
struct LayoutProgress {
    void (*report)(void *user, int32_t percent) = nullptr;
    void *user = nullptr;
    bool (*cancelled)(void *user) = nullptr;
};

// A layout that goes on where it stopped: the list it fills, the context it
// reads and the page being built. Started, stepped any number of times (on
// one thread at a time) and finished, it leaves the list as one call of
// layoutDocumentWith does.
struct DocumentLayout {
    PageList *list = nullptr;
    LayoutContext *ctx = nullptr;
    Page page;
    Page next;
    int32_t counter = 0;
    int32_t lastPercent = -1;
    bool ended = false;
};

// Empties the list and prepares the run over the context, which must
// outlive it.
void layoutDocumentStart(DocumentLayout &run, PageList *list, LayoutContext &ctx);
// Lays out the next page into the list; false once the layout has ended
// (the text is done, a page could not move on, or progress cancelled it).
bool layoutDocumentStep(DocumentLayout &run, const LayoutProgress &progress);
// Sets the page count and detaches the context from the list.
void layoutDocumentFinish(DocumentLayout &run);

// Lays the document of a prepared context out again into the list: pages,
// headings and counts. The context's width cache should be the list's.
void layoutDocumentWith(PageList *list, LayoutContext &ctx, const LayoutProgress &progress);

// Lays the open document of the reader state out again under its style.
void layoutDocument(PageList *list, const LayoutProgress &progress);
