/*
 * Turns ASCII letter-and-mark sequences into single accented characters. Both public functions ask
 * sequenceAt what starts at a position; it tries the short ligature list first, then a binary
 * search of the sorted letter table. accentTextComposes only answers whether a text qualifies,
 * while accentCompose rewrites without that check, so a caller that wants plain ASCII input must
 * test first. The tables are constant and no state is kept.
 */
#include "reader/core/accent.h"

#include <algorithm>
#include <iterator>

namespace {

struct Accented {
    char letter;
    char mark;
    uint32_t cp;
};

// The letters each mark goes with, sorted by letter, then mark. A mark after
// any other letter stays as it is (l'homme keeps its apostrophe).
constexpr Accented ACCENTED[] = {
    {'A', '&', 0x00C5},  {'A', '\'', 0x00C1}, {'A', ':', 0x00C4},  {'A', '^', 0x00C2},  {'A', '_', 0x0100},
    {'A', '`', 0x00C0},  {'A', '~', 0x00C3},  {'C', ',', 0x00C7},  {'C', '^', 0x0108},  {'E', '\'', 0x00C9},
    {'E', ':', 0x00CB},  {'E', '^', 0x00CA},  {'E', '_', 0x0112},  {'E', '`', 0x00C8},  {'G', '^', 0x011C},
    {'H', '^', 0x0124},  {'I', '\'', 0x00CD}, {'I', ':', 0x00CF},  {'I', '^', 0x00CE},  {'I', '_', 0x012A},
    {'I', '`', 0x00CC},  {'J', '^', 0x0134},  {'N', '~', 0x00D1},  {'O', '\'', 0x00D3}, {'O', ':', 0x00D6},
    {'O', '^', 0x00D4},  {'O', '_', 0x014C},  {'O', '`', 0x00D2},  {'O', '~', 0x00D5},  {'S', ',', 0x015E},
    {'S', '^', 0x015C},  {'U', '&', 0x016E},  {'U', '\'', 0x00DA}, {'U', ':', 0x00DC},  {'U', '^', 0x00DB},
    {'U', '_', 0x016A},  {'U', '`', 0x00D9},  {'W', '^', 0x0174},  {'Y', '\'', 0x00DD}, {'Y', ':', 0x0178},
    {'Y', '^', 0x0176},  {'a', '&', 0x00E5},  {'a', '\'', 0x00E1}, {'a', ':', 0x00E4},  {'a', '^', 0x00E2},
    {'a', '_', 0x0101},  {'a', '`', 0x00E0},  {'a', '~', 0x00E3},  {'c', ',', 0x00E7},  {'c', '^', 0x0109},
    {'e', '\'', 0x00E9}, {'e', ':', 0x00EB},  {'e', '^', 0x00EA},  {'e', '_', 0x0113},  {'e', '`', 0x00E8},
    {'g', '^', 0x011D},  {'h', '^', 0x0125},  {'i', '\'', 0x00ED}, {'i', ':', 0x00EF},  {'i', '^', 0x00EE},
    {'i', '_', 0x012B},  {'i', '`', 0x00EC},  {'j', '^', 0x0135},  {'n', '~', 0x00F1},  {'o', '\'', 0x00F3},
    {'o', ':', 0x00F6},  {'o', '^', 0x00F4},  {'o', '_', 0x014D},  {'o', '`', 0x00F2},  {'o', '~', 0x00F5},
    {'s', ',', 0x015F},  {'s', '^', 0x015D},  {'u', '&', 0x016F},  {'u', '\'', 0x00FA}, {'u', ':', 0x00FC},
    {'u', '^', 0x00FB},  {'u', '_', 0x016B},  {'u', '`', 0x00F9},  {'w', '^', 0x0175},  {'y', '\'', 0x00FD},
    {'y', ':', 0x00FF},  {'y', '^', 0x0177},
};

struct Ligature {
    char a, b, mark; // b is 0 for a letter and one mark
    uint32_t cp;
};

constexpr Ligature LIGATURES[] = {
    {'a', 'e', '&', 0x00E6}, {'A', 'E', '&', 0x00C6}, {'o', 'e', '&', 0x0153},
    {'O', 'E', '&', 0x0152}, {'s', 0, '&', 0x00DF},   {'o', 0, '/', 0x00F8},
    {'O', 0, '/', 0x00D8},   {'!', 0, '@', 0x00A1},   {'?', 0, '@', 0x00BF},
};

// The composed character of letter and mark, 0 for none.
uint32_t accented(uint32_t letter, uint32_t mark)
{
    // Tested before the narrowing to char: U+0141 would otherwise be cut to 0x41 and pass for 'A'.
    if (letter > 0x7F || mark > 0x7F)
        return 0;
    const auto *it = std::lower_bound(std::begin(ACCENTED), std::end(ACCENTED), Accented {char(letter), char(mark), 0},
                                      [](const Accented &x, const Accented &y) {
                                          // cp takes no part in the order, so the probe can carry
                                          // 0 there.
                                          return x.letter != y.letter ? x.letter < y.letter : x.mark < y.mark;
                                      });
    // lower_bound gives the first entry not below the pair, which need not match: B with an
    // apostrophe lands on C with a comma, so both parts are compared again.
    return it != std::end(ACCENTED) && it->letter == char(letter) && it->mark == char(mark) ? it->cp : 0;
}

// The sequence at text[i]: its character and length, or 0.
uint32_t sequenceAt(const uint32_t *text, size_t n, size_t i, size_t *len)
{
    for (const Ligature &l : LIGATURES) {
        // A zero b marks the two-character form, whose mark sits at i + 1 instead of i + 2.
        const size_t k = l.b ? 3 : 2;
        if (i + k <= n && text[i] == uint32_t(l.a) && (!l.b || text[i + 1] == uint32_t(l.b)) &&
            text[i + k - 1] == uint32_t(l.mark)) {
            *len = k;
            return l.cp;
        }
    }
    if (i + 1 < n) {
        if (const uint32_t cp = accented(text[i], text[i + 1])) {
            *len = 2;
            return cp;
        }
    }
    return 0;
}

} // namespace

bool accentTextComposes(const uint32_t *text, size_t n)
{
    bool any = false;
    for (size_t i = 0; i < n; i++) {
        if (text[i] < 0x20 || text[i] > 0x7E)
            return false;
        size_t len = 0;
        // Once one sequence is found the lookup is skipped, but the loop runs on, because a later
        // character outside 0x20 to 0x7E still rejects the whole text.
        any = any || sequenceAt(text, n, i, &len) != 0;
    }
    return any;
}

// Each round writes one code point and consumes one to three, so w never passes i and composing in
// place overwrites only what was already read. The five characters cafe' become four: c, a and f
// are copied, then e and its mark give U+00E9.
size_t accentCompose(const uint32_t *text, size_t n, uint32_t *out)
{
    size_t w = 0;
    for (size_t i = 0; i < n;) {
        size_t len = 0;
        const uint32_t cp = sequenceAt(text, n, i, &len);
        if (cp) {
            out[w++] = cp;
            i += len;
        } else {
            out[w++] = text[i++];
        }
    }
    return w;
}
