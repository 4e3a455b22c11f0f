// Automatic horizontal-in-vertical groups and sideways runs of a composed
// line: a short number, or one or two of "!" and "?", between characters
// that are not Latin stands across the column as one cell; other ASCII text
// is set sideways.
#pragma once

struct LayoutContext;

// Settles the ASCII runs of the line from the first one not yet settled.
// A run is settled once a character after it is there (composing a run of
// characters), or at the line's end (lineEnds). A group takes the place of
// its characters: the items after it move up, and the ruby bases, the open
// group and the first split-note item follow them. Settling as the line is
// read keeps the moves to the newest items, and the result is the same as
// settling the whole line at its end.
void groupAsciiRuns(LayoutContext &ctx, bool lineEnds);
