// The per-run layout and drawing context: page metrics, the style values and
// code-point sets the layout reads, the page fonts, the items of the source
// line being composed and the converted-text state that commands change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/line_adjust.h"
#include "reader/core/page_list.h"
#include "reader/core/reader_state.h"
#include "reader/core/style.h"

struct Font;
struct PixBuf;
struct TextSpan;

// The built-in dash-like characters, sorted.
std::vector<uint32_t> layoutDefaultDashes();

// The style values layout and drawing read, copied from the style when a
// context is created.
struct LayoutStyle {
    int32_t chars = 32;
    int32_t lines = 15;
    int32_t charspace = 0;
    int32_t linespace = 80;
    int32_t pagespace = 30;
    uint32_t flags = 6;
    uint8_t pages = 1;
    uint8_t dakuten = 4;
    int32_t mgleft = 30, mgtop = 30, mgright = 30, mgbottom = 30;
    uint32_t coltext = 0x000000, colruby = 0x300909, colinfo = 0x244D26;
    bool compress = true;      // punctuation compression
    bool justify = true;       // columns inside a paragraph end at the foot
    bool boldHeadings = true;  // large and medium headings in the bold face
    bool largeHeadings = true; // large and medium headings in the larger size
    int32_t tcyDigits = 2;     // longest digit run set across the column by itself
    // Dash-like characters, sorted: runs of them are drawn as one stroke.
    std::vector<uint32_t> dashes = layoutDefaultDashes();
    bool operator==(const LayoutStyle &) const = default;
};

// The fonts of a page and their em sizes.
struct LayoutFonts {
    Font *main = nullptr;
    Font *ruby = nullptr;
    Font *bold = nullptr;
    Font *emphasis = nullptr; // the kenten font, or the ruby font without it
    Font *info = nullptr;
    // The larger size of the main and bold faces, the gothic face (none:
    // the main face) and the slanted main face (none: upright).
    Font *large = nullptr;
    Font *largeBold = nullptr;
    Font *gothic = nullptr;
    Font *italic = nullptr;
    int32_t fsMain = 0, fsRuby = 0, fsBold = 0, fsEmphasis = 0, fsInfo = 0;
    int32_t fsLarge = 0; // 0: no larger size, large text is set at fsMain
    bool operator==(const LayoutFonts &) const = default;
};

// The glyph and pixel operations layout and drawing go through. The normal
// table calls the vertical glyph layer and the pixel buffer; tests may give
// a table of fixed metrics instead.
struct GlyphOps {
    int (*charsAdvance)(Font *font, const uint32_t *cps, int count, uint32_t flags);
    int (*tcyWidth)(Font *font, const char *chars, int count, uint32_t flags);
    int (*drawChars)(Font *font, PixBuf *pb, int x, int y, const uint32_t *cps, int count, uint32_t rgb,
                     uint32_t flags);
    void (*drawTcy)(Font *font, PixBuf *pb, int x, int y, const char *chars, int count, uint32_t rgb, uint32_t flags);
    void (*drawTextU32)(Font *font, PixBuf *pb, int x, int y, uint32_t cp, uint32_t rgb);
    void (*drawText)(Font *font, PixBuf *pb, int x, int y, const char *utf8, uint32_t rgb);
    int (*textWidth)(Font *font, const char *utf8);
    void (*vline)(PixBuf *pb, int x, int y, int h, uint32_t pixel);
    void (*setPixel)(PixBuf *pb, int x, int y, uint32_t pixel);
    uint32_t (*rgbToPixel)(PixBuf *pb, uint32_t rgb);
};

// The operations over the vertical glyph layer and the pixel buffer.
const GlyphOps *pageGlyphOps();

// Item kinds.
constexpr uint8_t ITEM_UPRIGHT = 0;
constexpr uint8_t ITEM_SIDEWAYS = 1;
constexpr uint8_t ITEM_GROUP = 2;

// Item flags.
constexpr uint8_t ITEM_WRAPPED = 0x01;    // starts a continuation line
constexpr uint8_t ITEM_VOICED = 0x02;     // voiced mark attached
constexpr uint8_t ITEM_SEMIVOICED = 0x04; // semi-voiced mark attached
constexpr uint8_t ITEM_BOTTOM = 0x08;     // bottom-aligned
constexpr uint8_t ITEM_BOLD = 0x10;
constexpr uint8_t ITEM_HEADING_START = 0x20; // first character of a heading
constexpr uint8_t ITEM_SMALL = 0x40;         // set small, in the ruby face
constexpr uint8_t ITEM_FRAMED = 0x80;        // inside a ruled box

// Faces of an item besides bold and small.
constexpr uint8_t FACE_LARGE = 0x01;
constexpr uint8_t FACE_GOTHIC = 0x02;
constexpr uint8_t FACE_ITALIC = 0x04;

// Places of a small character across its column.
constexpr uint8_t SMALL_CENTRE = 0;
constexpr uint8_t SMALL_LEFT = 1;  // kanbun return marks
constexpr uint8_t SMALL_RIGHT = 2; // kanbun reading kana
constexpr uint8_t SMALL_SPLIT = 3; // a split note: on the right line, its pair on the left

// Characters a horizontal-in-vertical group holds: room for any run a book
// marks by hand, with the item still 56 bytes.
constexpr int32_t GROUP_CAPACITY = 10;

struct CharItem {
    int32_t cp = 0;
    int32_t x = 0;          // left edge of the column, after the page shift
    int32_t y = 0;          // from the top of the text area
    int32_t groupWidth = 0; // horizontal width of a group
    int32_t advance = 0;    // length of the cell along the line
    int32_t offset = 0;     // space before the glyph inside the cell
    size_t source = 0;      // stream offset of the item's first character
    // Advance and offset as composed, before a column's adjustment changed them.
    int32_t naturalAdvance = 0, naturalOffset = 0;
    uint8_t kind = ITEM_UPRIGHT;
    uint8_t flags = 0;
    uint8_t emphasis = 0;
    uint8_t sideLine = 0;
    uint8_t smallPlace = SMALL_CENTRE; // where a small character stands in its column
    uint8_t face = 0;                  // FACE_*
    uint8_t groupCount = 0;
    char group[GROUP_CAPACITY] = {};
    // A split note (割り注) sets two small characters side by side: cp on
    // the right line, pair on the left (0: none).
    int32_t pair = 0;
};

struct RubyItem {
    int32_t firstBase = 0; // index into the line's items
    int32_t baseCount = 0;
    int32_t text = 0; // index into the line's ruby characters
    int32_t count = 0;
    int32_t x = 0, y = 0; // filled when drawing
    int32_t length = 0;   // length of the ruby text along the line
    int32_t span = 0;     // base length after widening
    int32_t lead = 0;     // how far a longer ruby starts above its base
    int32_t leadGap = 0;  // space added before the first base glyph
    bool mono = false;    // the reading divides evenly over the base characters
};

// Where a ruby character is drawn: its column, its top and its length.
struct RubyPlace {
    int32_t x = 0, y = 0;
    int32_t advance = 0;
};

// Break kinds readLine reports: the page-break commands of the converted text.
constexpr int32_t BREAK_NONE = 0;
constexpr int32_t BREAK_LEAF = CMD_PAGE_BREAK_LEAF; // to a new leaf (left-hand page)
constexpr int32_t BREAK_PAGE = CMD_PAGE_BREAK;
constexpr int32_t BREAK_SPREAD = CMD_PAGE_BREAK_SPREAD; // to a new spread (right-hand page)
static_assert(BREAK_NONE != BREAK_LEAF && BREAK_NONE != BREAK_PAGE && BREAK_NONE != BREAK_SPREAD);

constexpr size_t NO_ILLUSTRATION = static_cast<size_t>(-1);

// Where reading stands in the converted text, with the command state that
// lasts from one source line to the next: what a page record saves, and
// what decides whether a composed line may be used again.
struct TextCursor {
    size_t pos = 0;
    TextState state;
    uint8_t headingLevel = 0;
    bool operator==(const TextCursor &) const = default;
};

// Where placing a source line that runs on past the page stood at the
// column the next page begins with: that page goes on from there rather
// than placing every earlier column again. The cells placed beyond that
// column had their spaces changed; their values before are kept here.
// Drawing keeps a second one for the column the drawn page begins with, so
// that the same page can be drawn again from there.
struct LineResume {
    bool valid = false;
    int32_t column = 0;                // columns before it (the next page's skip)
    size_t first = 0;                  // index of its first item
    size_t raisedFrom = 0;             // first item with ITEM_BOTTOM, or the item count
    std::vector<uint8_t> rules;        // the line's break rules
    std::vector<CellSpace> spaces;     // the line's cell spaces, as they stand
    std::vector<CellSpace> keptSpaces; // of items first.., before the change
    std::vector<int32_t> keptAdvance, keptOffset;
};

// The source line being composed: its items and rubies, the commands that
// hold for this line only, and the values fixed when it is placed.
struct ComposedLine {
    int32_t lineNo = 0; // source line of the line, or of the last one read
    std::vector<CharItem> items;
    std::vector<RubyItem> rubies;
    std::vector<uint32_t> rubyChars;
    std::vector<RubyPlace> rubyPlaces; // one for each ruby character, when drawing
    bool lineCentre = false;           // the line holds the centring command
    int32_t tcyState = 0;              // 0 closed, then 1 + the characters the group holds
    int32_t tcyItem = -1;
    int32_t singleIndent = -1; // -1 when not set
    int32_t singleRaise = 0;
    uint8_t emphasis = 0;
    uint8_t sideLine = 0;
    uint8_t kanbun = 0;                                 // CMD_KAERITEN or CMD_OKURIGANA while their marks are read
    int32_t indentFirst = 0, indentRest = 0, raise = 0; // pixels, set by placing
    int32_t length = 0;                                 // the column length, set by placing
    bool raised = false;                                // a bottom raise is in force for the line
    LineResume resume;                                  // set by placing a line that runs past the page
    LineResume pageStart;                               // drawing: the drawn page's first column
    size_t placedFrom = 0; // first item the last placing gave a place (0, or where it resumed)
    int8_t allFramed = -1; // every item is framed (-1: not yet known)
    // Set by composing: every item has its natural advance and offset, and
    // the first bottom-aligned item (SIZE_MAX: not known), so that placing
    // a line the first time need not walk it for them.
    bool atNatural = false;
    size_t firstRaised = SIZE_MAX;
    // No ASCII item before asciiFrom is waiting to be grouped or set
    // sideways, no item before splitFrom is a split-note character
    // (SIZE_MAX: none), so that a long line is looked at only where it has
    // them.
    size_t asciiFrom = SIZE_MAX;
    size_t splitFrom = SIZE_MAX;
    size_t measuredTo = 0; // items before it are measured
    // Placing: the items before preparedTo have their break rules and cell
    // spaces (and their composed advances back when prepareRestores); the
    // rubies before preparedRuby end before it.
    size_t preparedTo = 0;
    size_t preparedRuby = 0;
    bool prepareRestores = false;
    // Items from pastFrom on were last given the place of cells past the
    // next page (column pastX, top, wrapped); none when it is SIZE_MAX.
    size_t pastFrom = SIZE_MAX;
    int32_t pastX = 0;
    bool hasLarge = false; // some item is set in the larger size
};

// A composed line that continues on the next page, with the cursor it was
// read from and the one reading it left behind: the next page takes it
// instead of reading and measuring the line again.
struct KeptLine {
    bool valid = false;
    TextCursor from;
    TextCursor after;
    ComposedLine line;
};

struct LayoutContext {
    // The converted text.
    const uint8_t *doc = nullptr;
    size_t docSize = 0;
    uint8_t *widthCache = nullptr;
    // The same for the bold face, kept for one run (bold headings are few
    // but would each ask the face).
    std::vector<uint8_t> boldWidthCache;
    // The same for the larger sizes, the gothic and the slanted face.
    std::vector<uint8_t> faceWidthCaches[4];

    // Style metrics and fonts, fixed for the run.
    LayoutStyle style;
    std::vector<uint32_t> nohead, nobottom, hanging, nosep; // sorted
    std::vector<std::pair<uint32_t, uint32_t>> replace;     // sorted by source
    // The sets and punctuation classes of each BMP code point (CHAR_* bits),
    // so that breaking a line looks each character up once; shared by the
    // contexts of one style.
    std::shared_ptr<const std::vector<uint8_t>> charClassHolder;
    const uint8_t *charClasses = nullptr; // 0x10000 entries
    LayoutFonts fonts;
    const GlyphOps *ops = nullptr;
    int32_t pageCount = 0;
    int32_t fs = 0;
    int32_t pitch = 0;
    int32_t pageWidth = 0;
    int32_t pageHeight = 0;
    int32_t firstX = 0;

    // Drawing: the target (absent while laying out) and the page's place.
    PixBuf *target = nullptr;
    uint32_t textPixel = 0;
    int32_t viewFlags = VIEW_PAGE_INFO;
    // The document's path and whether it came from a zip archive: where
    // illustrations are read from.
    const char *filePath = nullptr;
    bool fromZip = false;
    // Origin of the page being drawn and its place: -1 single, 0 right, 1 left.
    int32_t originX = 0, originY = 0;
    int32_t position = -1;
    // Drawing a page that begins inside a source line: the line's first item
    // on it, as laying out found it (SIZE_MAX: not known).
    size_t pageFirstItem = SIZE_MAX;
    // Text drawn over a coloured box: spans of stream offsets in order.
    const TextSpan *highlights = nullptr;
    size_t highlightCount = 0;
    uint32_t highlightColour = 0;
    // The ruled box around a block's columns drawn so far on the page: it
    // is drawn once the block ends or the page is done.
    struct FrameBox {
        bool open = false;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    } frameBox;

    // The text cursor, the line being composed and what the page's lines set.
    TextCursor cursor;
    ComposedLine line;
    bool centre = false;
    size_t illustration = NO_ILLUSTRATION;
    KeptLine kept;
    // Scratch space of placing a line, kept to spare allocations.
    std::vector<uint8_t> breakRules;
    std::vector<CellSpace> cellSpaces;
    std::vector<int32_t> cellExtra;
    // Placing a line that runs on past the page stops at the page's end
    // (the layout, which only needs where the next page begins) rather than
    // placing the next page's columns too for drawing; the x it gives for
    // the next source line is then only known to lie past the page.
    bool placeToPageEnd = false;

    // Heading collection (full layout only).
    PageList *headingTarget = nullptr;
    int32_t pageCounter = 0;
    std::vector<uint32_t> headingText;
    uint8_t headingBufLevel = 0; // 0 while the buffer is empty
    bool collecting = false;     // off while a continued line is read again
    int32_t headingStartPage = 0;
    // Headings started on the current source line, in order: the index of
    // the recorded heading, or -1 for the one still being collected.
    std::vector<int32_t> lineHeadings;
};

// Bits of a code point's class.
constexpr uint8_t CHAR_NOHEAD = 0x01;   // may not begin a line
constexpr uint8_t CHAR_NOBOTTOM = 0x02; // may not end a line
constexpr uint8_t CHAR_HANGING = 0x04;  // may hang below the line end
constexpr uint8_t CHAR_NOSEP = 0x08;    // a pair of it may not be split
constexpr uint8_t CHAR_OPENING = 0x10;  // opening bracket: space before the glyph
constexpr uint8_t CHAR_CLOSING = 0x20;  // closing bracket, comma, full stop: space after
constexpr uint8_t CHAR_REPLACED = 0x40; // the source of a replacement pair

// The class bits of a code point under the context's sets: from the table,
// or looked up in the sets for a code point outside it.
uint8_t charClassLookup(const LayoutContext &ctx, uint32_t cp);
inline uint8_t charClass(const LayoutContext &ctx, uint32_t cp)
{
    return cp < 0x10000 && ctx.charClasses ? ctx.charClasses[cp] : charClassLookup(ctx, cp);
}

// Sets up a context: copies the style values and sets, computes the page
// metrics from the main font size.
void initLayoutContext(LayoutContext &ctx, const LayoutStyle &style, const LayoutFonts &fonts, const GlyphOps *ops);
void setLayoutSets(LayoutContext &ctx, std::vector<uint32_t> nohead, std::vector<uint32_t> nobottom,
                   std::vector<uint32_t> hanging, std::vector<uint32_t> nosep,
                   std::vector<std::pair<uint32_t, uint32_t>> replace);
// The same from a style with its fonts; the emphasis font is the kenten
// font, or the ruby font when that is absent.
void initLayoutContextFromStyle(LayoutContext &ctx, const Style *style, Font *kenten, const GlyphOps *ops);
void setLayoutText(LayoutContext &ctx, const uint8_t *doc, size_t size, uint8_t *widthCache);

// Whether the code point is one of the style's dash-like characters.
bool isDash(const LayoutContext &ctx, uint32_t cp);

// Font of an item: bold or main.
Font *itemFont(const LayoutContext &ctx, const CharItem &item);
int32_t itemFontSize(const LayoutContext &ctx, const CharItem &item);
// The width cache of the item's font, made on first use; none for small
// items and a font of no cache.
uint8_t *itemWidthCache(LayoutContext &ctx, const CharItem &item);
// How far left of 0 the last column of a page may reach: a column of larger
// characters grows to the left of its place, and still counts as on the page.
inline int32_t wideReach(const LayoutContext &ctx)
{
    return ctx.fonts.fsLarge > ctx.fs ? ctx.fonts.fsLarge - ctx.fs : 0;
}
// Whether a cell or ruby at column x stands on the page.
inline bool columnOnPage(const LayoutContext &ctx, int32_t x) { return x >= -wideReach(ctx) && x < ctx.pageWidth; }
// Width across the column of an item's cell: the larger size for large
// items, the main font's size for all others.
int32_t itemCellWidth(const LayoutContext &ctx, const CharItem &item);
