// Placing a long source line page by page: the state at the column a page
// begins with is kept with the line, so that each page places only its own
// columns and a line over many pages costs what its text costs.
#pragma once

#include <cstddef>
#include <cstdint>

struct LayoutContext;

// Takes up the placing of the current line at column skip when the page
// before kept its state for that column (or, when drawing, the same page
// was drawn from it before): restores the cells it changed past it and the
// line's break rules and cell spaces. Sets the first item of the column and
// the first raised item. False when the line must be placed from its start.
bool resumeLinePlacing(LayoutContext &ctx, int32_t skip, int32_t x, size_t *first, size_t *raisedFrom);
// Placing the line from its start: forgets the kept states, gives every
// item its composed advance and offset and makes the line's break rules
// and cell spaces.
void resumeLineAfresh(LayoutContext &ctx);
// Starts keeping the state of the column at item first, the first column
// off the page, with column columns before it.
void resumeLineStart(LayoutContext &ctx, int32_t column, size_t first, size_t raisedFrom);
// Drawing: placing reached column wraps at item first; when that is the
// drawn page's first column (skip), starts keeping its state, so that the
// page can be drawn again without placing the columns before it.
void resumeLineAtColumn(LayoutContext &ctx, int32_t wraps, int32_t skip, size_t first, size_t raisedFrom);
// Notes the values of cells up to end (one past) before placing changes
// them; nothing while no state is being kept.
void resumeLineNote(LayoutContext &ctx, size_t end);
// The line is kept for the next page: its break rules and cell spaces go
// with it.
void resumeLineHandOver(LayoutContext &ctx);
// Forgets the kept states (a new line is read, or it is placed afresh).
void resumeLineClear(LayoutContext &ctx);
// Gives the items from first on the place of cells past the next page:
// column x, top, wrapped. Items that an earlier placing of the line left
// so are not written again, so that each page costs its own columns.
void placeLinePastPage(LayoutContext &ctx, size_t first, int32_t x);
// Every item of the line was placed in its column.
void placeLineAllPlaced(LayoutContext &ctx);
