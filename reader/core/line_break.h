// Breaking a composed source line into the vertical lines of a page: where
// a break may fall, then the filling of each column that backs up to the
// last allowed break, with hanging punctuation, punctuation compression and
// justification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LayoutContext;

// Places the items of the current source line with its first vertical line
// at column x, skip vertical lines of it being on earlier pages, and every
// item moved left by shift. Stores the x of the next source line in nextX.
// Returns how many vertical lines fitted before the first one that fell off
// the page, or 0 when every item is on the page.
int32_t placeLine(LayoutContext &ctx, int32_t x, int32_t skip, int32_t shift, int32_t *nextX);

// How strongly a break before an item is refused.
enum BreakRule : uint8_t {
    BREAK_ALLOWED = 0,
    BREAK_INSIDE_UNIT = 1, // inside a word, a digit run or a ruby base: allowed only
                           // when the unit is longer than the column
    BREAK_PROHIBITED = 2,  // line-start, line-end and inseparable rules
};

// The rule for a break before each of the items [begin, end) of the current
// line, into rules (as long as the line); the first entry (before the first
// item) is BREAK_ALLOWED. Ruby bases are not looked at.
void lineBreakRules(const LayoutContext &ctx, std::vector<uint8_t> &rules, size_t begin, size_t end);
// No break other than a unit's inside a ruby base, for the items [begin,
// end), after their rules above. Bases follow one another, so the rubies
// before *cursor end before the part and are not looked at again; the
// cursor moves past those that end in it.
void rubyBreakRules(const LayoutContext &ctx, std::vector<uint8_t> &rules, size_t begin, size_t end, size_t *cursor);

// Whether the item at index i may not end a vertical line.
bool cannotEndLine(const LayoutContext &ctx, int32_t i);
// Whether a code point may not begin a vertical line.
bool cannotStartLine(const LayoutContext &ctx, uint32_t cp);
// Whether a code point may hang below the line end (hanging enabled).
bool canHang(const LayoutContext &ctx, uint32_t cp);
