// Adjusting the cells of a column: the space halves of punctuation that
// may be given up (compression), and the leftover space spread between the
// cells of a justified column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LayoutContext;

// The space a cell may still give up: the leading half of an opening
// bracket, the trailing half of a closing bracket, comma or full stop.
struct CellSpace {
    int32_t lead = 0;
    int32_t trail = 0;
};

// Punctuation classes that take part in compression.
enum PunctuationClass : uint8_t {
    PUNCT_OTHER,
    PUNCT_OPENING, // opening brackets: space before the glyph
    PUNCT_CLOSING, // closing brackets, commas, full stops: space after
};
PunctuationClass punctuationClass(uint32_t cp);

// The spaces of the line's punctuation cells, with the space removed where
// two marks meet (。」 and 」、 and 」「 take one and a half ems). All zero
// when compression is off. Sets the spaces of items [begin, end) into spaces
// (as long as the line), after those before begin.
void compressPunctuation(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t begin, size_t end);
// Removes the leading space of the cell at index i (an opening bracket at
// the head of a column).
void trimLeadingSpace(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t i);
// Takes up to amount pixels from the spaces of cells [begin, end], from the
// last cell back; returns what it took.
int32_t squeezeCells(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t begin, size_t end, int32_t amount);
// The space each cell of [begin, end] is moved down by so that gap pixels
// are spread over the column: first after punctuation and before opening
// brackets (up to half an em each), the rest between the cells outside
// words, digit runs and ruby bases (between all cells when there are no
// others). The context's break rules are those of the line. extra[i]
// receives the move of cell begin + i.
void justifyCells(const LayoutContext &ctx, size_t begin, size_t end, int32_t gap, std::vector<int32_t> &extra);
