// Building and sharing the class tables of line breaking.
#include "reader/core/char_class_table.h"

#include <mutex>

#include "reader/core/layout_context.h"
#include "reader/core/line_adjust.h"

namespace {

// Styles in use at once: the current one, and one or two being tried.
constexpr size_t TABLES_KEPT = 4;

// One cached table with the sets it was built from. The sets are the lookup key and compare
// element by element, so their order counts.
struct KeptTable {
    CharClassSets sets;
    std::shared_ptr<const CharClassTable> table;
};

std::mutex keptLock;
std::vector<KeptTable> keptTables; // the most recently used last

// Bits are only ever added, so a character in several sets carries all of theirs: U+3002 in both
// nohead and hanging gets CHAR_NOHEAD and CHAR_HANGING. Code points above 0xFFFF have no entry and
// are skipped.
std::shared_ptr<const CharClassTable> buildTable(const CharClassSets &sets)
{
    auto classes = std::make_shared<CharClassTable>(0x10000, 0);
    const std::pair<const std::vector<uint32_t> *, uint8_t> bits[] = {{&sets.nohead, CHAR_NOHEAD},
                                                                      {&sets.nobottom, CHAR_NOBOTTOM},
                                                                      {&sets.hanging, CHAR_HANGING},
                                                                      {&sets.nosep, CHAR_NOSEP}};
    for (const auto &[set, bit] : bits)
        for (uint32_t cp : *set)
            if (cp < classes->size())
                (*classes)[cp] |= bit;
    for (const auto &[from, to] : sets.replace)
        if (from < classes->size())
            (*classes)[from] |= CHAR_REPLACED;
    // The punctuation of the three blocks it lies in.
    for (const auto &[first, last] :
         {std::pair<uint32_t, uint32_t> {0x2018, 0x201F}, {0x3001, 0x301F}, {0xFF08, 0xFF60}})
        for (uint32_t cp = first; cp <= last; cp++) {
            const PunctuationClass p = punctuationClass(cp);
            (*classes)[cp] |= p == PUNCT_OPENING ? CHAR_OPENING : p == PUNCT_CLOSING ? CHAR_CLOSING : 0;
        }
    return classes;
}

} // namespace

std::shared_ptr<const CharClassTable> charClassTable(const CharClassSets &sets)
{
    // Held while building too, so threads asking for the same new sets share one build; other
    // callers wait meanwhile.
    std::lock_guard<std::mutex> hold(keptLock);
    for (size_t i = 0; i < keptTables.size(); i++) {
        if (keptTables[i].sets == sets) {
            // Moved to the back as the most recently used. With A, B, C, D kept, asking for A
            // gives B, C, D, A, and a new E then evicts B.
            KeptTable found = std::move(keptTables[i]);
            keptTables.erase(keptTables.begin() + static_cast<std::ptrdiff_t>(i));
            keptTables.push_back(std::move(found));
            return keptTables.back().table;
        }
    }
    // This drops only the cache's reference; a table still held by a caller lives on.
    if (keptTables.size() >= TABLES_KEPT)
        keptTables.erase(keptTables.begin());
    keptTables.push_back(KeptTable {sets, buildTable(sets)});
    return keptTables.back().table;
}
