// Laying the whole document out into the page list.
#pragma once

#include <cstdint>

struct LayoutContext;
struct PageList;

// Receives the layout's progress in percent, and may stop it: cancelled is
// asked between pages (from the layout's thread), and once it says true the
// layout ends there, leaving the pages laid out so far.
struct LayoutProgress {
    void (*report)(void *user, int32_t percent) = nullptr;
    void *user = nullptr;
    bool (*cancelled)(void *user) = nullptr;
};

// Lays the document of a prepared context out again into the list: pages,
// headings and counts. The context's width cache should be the list's.
void layoutDocumentWith(PageList *list, LayoutContext &ctx, const LayoutProgress &progress);

// Lays the open document of the reader state out again under its style.
void layoutDocument(PageList *list, const LayoutProgress &progress);
