// The go-to dialogs: a page number and a text line, each entered in a
// number field that keeps the value in its range.
#pragma once

#include <cstdint>

struct Window;

// The page number dialog over parent for pageCount pages (shown from 1);
// the chosen page index, or -1 when cancelled or there are no pages.
int32_t askPageNumber(Window *parent, int32_t pageCount);
// The text line dialog over parent (lines shown from 1); the chosen 0-based
// line, or -1 when cancelled.
int32_t askLineNumber(Window *parent);
