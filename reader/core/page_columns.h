// The laid-out book as columns: for each page in order, each vertical line
// with its cells and the rubies beside them, for tests and scripts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LayoutContext;
struct PageList;

struct ColumnCell {
    int32_t y = 0;       // from the column top
    int32_t advance = 0; // length along the column
    std::string text;    // UTF-8: the character, a group's characters, voiced marks
};

struct ColumnRuby {
    int32_t id = 0;    // index of the ruby in the book, from 0
    int32_t first = 0; // first and last cell of the column under it
    int32_t last = 0;
    std::string text; // UTF-8
};

struct PageColumn {
    int32_t page = 0;
    int32_t col = 0;    // index on the page, from the right
    int32_t line = 0;   // source line of the first cell
    bool wrap = false;  // the source line continues in the next column
    int32_t length = 0; // room along the column for cells that do not hang
    int32_t end = 0;    // end of the last cell that does not hang
    bool hang = false;  // the last cell hangs below the column foot
    std::vector<ColumnCell> cells;
    std::vector<ColumnRuby> rubies;
};

// Walks every page of the list with the context's text and style (laid out
// into that list) and hands each column to visit in reading order.
void layoutColumns(LayoutContext &ctx, const PageList &list, void (*visit)(void *user, const PageColumn &column),
                   void *user);
