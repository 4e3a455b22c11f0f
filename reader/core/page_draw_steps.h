// The steps of drawing one source line of a page, shared by the drawing
// files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct CharItem;
struct Font;
struct LayoutContext;

// The items of the placed line that drawing looks at: from where placing
// began (a long line resumed at the page's first column) to where it gave
// up placing columns (past the next page), and the rubies whose bases
// begin among them. A long line costs what its page holds.
struct PaintedRange {
    size_t begin = 0, end = 0;         // items
    size_t rubyBegin = 0, rubyEnd = 0; // rubies
};
PaintedRange paintedRange(const LayoutContext &ctx);

// Moves the bottom-aligned items of each vertical line down to the raised
// bottom limit.
void alignBottom(LayoutContext &ctx);
// Glyphs, voiced marks, emphasis marks of the line's items.
void paintItems(LayoutContext &ctx);
// Side lines along the right edge of the columns.
void paintSideLines(LayoutContext &ctx);
// Ruled boxes: around the framed items of each column, or one box around
// all the columns of framed lines.
void paintFrames(LayoutContext &ctx);
// Draws the box around the framed lines met so far, if any.
void closeFrameBox(LayoutContext &ctx);
// Whether the item is one of the style's dash-like characters, upright.
bool isDashItem(const LayoutContext &ctx, const CharItem &item);
// After item i, a dash drawn at x with these glyph flags: the space down to
// the next item, the same dash, drawn as part of the stroke.
void bridgeDash(LayoutContext &ctx, size_t i, Font *font, int32_t x, uint32_t flags);
// Ruby positions, then the ruby text.
void placeRuby(LayoutContext &ctx);
void paintRuby(LayoutContext &ctx);
// Whether an illustration name may be used: not absolute, no ".." part.
bool illustrationNameAllowed(const std::string &name);
// Draws the illustration whose record is at the context's illustration
// position; one that cannot be shown draws a frame with its name.
void drawIllustration(LayoutContext &ctx);
