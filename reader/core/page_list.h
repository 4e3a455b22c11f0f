// The page list: one record per laid-out page, holding what is needed to lay
// that page out again, plus the collected headings and the width cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reader state of the converted text at a saved position.
struct TextState {
    uint8_t flags = 0;       // TEXT_SIDEWAYS, TEXT_BOLD, TEXT_SMALL, TEXT_FRAMED
    uint8_t indentFirst = 0; // block indent of first lines
    uint8_t indentRest = 0;  // block indent of continuation lines
    uint8_t raise = 0;       // block bottom raise (0 when off)
    uint8_t lineChars = 0;   // block line length in characters (0 when off)
    uint8_t forms = 0;       // FORM_LARGE, FORM_GOTHIC, FORM_ITALIC, FORM_WARICHU, FORM_CAPTION
    bool operator==(const TextState &) const = default;
};

constexpr uint8_t TEXT_SIDEWAYS = 0x01;
constexpr uint8_t TEXT_BOLD = 0x02;
constexpr uint8_t TEXT_SMALL = 0x04;  // small characters (the ruby face)
constexpr uint8_t TEXT_FRAMED = 0x08; // inside a ruled box

// Sizes and faces that carry across lines until their end command.
constexpr uint8_t FORM_LARGE = 0x01;   // the larger size
constexpr uint8_t FORM_GOTHIC = 0x02;  // the gothic face
constexpr uint8_t FORM_ITALIC = 0x04;  // slanted
constexpr uint8_t FORM_WARICHU = 0x08; // a split note, two small lines a column
constexpr uint8_t FORM_CAPTION = 0x10; // an illustration's caption, set small

constexpr int32_t PAGE_BLANK = 0x01;

struct Page {
    size_t start = 0; // offset of the record at which laying out begins
    TextState state;
    uint8_t headingLevel = 0; // heading in progress at start (0 none, 1-3)
    int32_t index = 0;        // page index from 0
    int32_t line = 0;         // source line of the page's first line
    int32_t skip = 0;         // vertical lines of that source line on earlier pages
    int32_t shift = 0;        // horizontal shift of the whole page (centred pages)
    int32_t flags = 0;        // PAGE_BLANK
    bool operator==(const Page &) const = default;
};

struct Heading {
    int32_t level = 0; // 1 large, 2 medium, 3 small
    int32_t page = 0;  // index of the page on which the heading starts
    std::string text;  // UTF-8
    bool operator==(const Heading &) const = default;
};

constexpr size_t WIDTH_CACHE_BYTES = 8192;

struct DrawnLine;

// A page that begins inside a source line: the index of the line's first
// item on it, so that drawing can place the line from there.
struct PageLineStart {
    int32_t page = 0;
    size_t firstItem = 0;
};

struct PageList {
    int32_t pageCount = 0;
    int32_t headingCounts[3] = {0, 0, 0};
    std::vector<Page> pages;
    std::vector<Heading> headings;
    // One bit per BMP code point: set once the main font's vertical advance
    // of that character was found equal to the font size.
    uint8_t widthCache[WIDTH_CACHE_BYTES] = {};
    // Pages per view the list was laid out for (1 or 2); the lookups apply
    // the two-page adjustment when it is 2.
    int32_t pagesPerView = 1;
    // Drawing: the last source line drawn that spans pages, composed and
    // placed, so that turning pages inside it does not compose it again.
    // Dropped when the list is cleared or laid out again; a cache, so
    // drawing from a list it may not change still keeps it.
    mutable std::shared_ptr<DrawnLine> drawnLine;
    // The pages that begin inside a source line, by page index.
    std::vector<PageLineStart> lineStarts;
};

PageList *createPageList();
void freePageList(PageList *list);
void clearPageList(PageList *list);

// The lookups apply the two-page adjustment; none for an empty list.
Page *pageAtIndex(PageList *list, int32_t index);
Page *pageAtLine(PageList *list, int32_t line, bool exact);
Page *firstPage(PageList *list);
Page *lastPage(PageList *list);
// Moves n views forward (n > 0) or back, stopping at either end.
Page *movePages(PageList *list, Page *page, int32_t n);
int32_t pageIndexOf(const Page *page);
// The first item of the page's source line on it, for a page that begins
// inside a line; SIZE_MAX for others.
size_t pageFirstItem(const PageList *list, const Page *page);
int32_t pageLineOf(const Page *page);
