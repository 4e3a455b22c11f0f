// Sizes and faces of characters, and split notes (割り注): the forms the
// text state gives an item, and the pairing of a split note's characters
// into two small lines that share one column.
#pragma once

#include <cstddef>

struct CharItem;
struct LayoutContext;

// Sets the item's face and small bits from the forms in force: the larger
// size (also for large and medium headings when the style asks), the gothic
// and slanted faces, small characters of split notes and captions.
void applyForms(LayoutContext &ctx, CharItem &item);
// Folds each run of split-note characters of the measured line in two, a
// column's part at a time: the first half of a part stays as the right
// line, each character of its second half becomes the pair of the one
// beside it on the left. The rubies' base indexes follow; a run that
// carries a ruby base stays as one line. No item before from is a split-note
// character. Natural advances and the first raised item follow the folding.
void pairSplitNotes(LayoutContext &ctx, size_t from);
