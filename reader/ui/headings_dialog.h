// The headings list: one row per collected heading, indented by its level
// below the largest kind the document has; double-click or Return on a row
// (OK) goes to its page.
#pragma once

#include <cstdint>
#include <string>

struct Heading;
struct PageList;
struct Window;

// The row text: two spaces per level step below the largest kind present,
// then the heading's text.
std::string headingRowText(const PageList *list, const Heading &heading);
// The row selected when the list opens: the last heading on a page at or
// before pageIndex, the first row when there is none.
int headingRowForPage(const PageList *list, int32_t pageIndex);
// Runs the dialog over parent; the page index of the chosen row (0 for an
// empty list), or -1 when cancelled.
int32_t askHeading(Window *parent, const PageList *list, int32_t currentPage);
