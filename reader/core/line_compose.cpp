// Character items of a source line: building, combining, grouping, measuring.
#include "reader/core/line_compose.h"

#include <algorithm>
#include <cstring>

#include "reader/core/headings.h"
#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "reader/core/line_forms.h"
#include "reader/core/line_groups.h"
#include "reader/core/ruby_fit.h"
#include "reader/core/line_resume.h"
#include "reader/core/line_room.h"
#include "toolkit/graphics/vfont.h"

namespace {

constexpr uint32_t VOICED_MARK = 0x309B;
constexpr uint32_t SEMIVOICED_MARK = 0x309C;
constexpr uint32_t FULL_SLASH = 0xFF0F;
constexpr uint32_t FULL_BACKSLASH = 0xFF3C;
constexpr uint32_t DOUBLE_PRIME = 0x2033;
constexpr uint32_t REPEAT_UPPER = 0x3033;
constexpr uint32_t REPEAT_UPPER_VOICED = 0x3034;
constexpr uint32_t REPEAT_LOWER = 0x3035;

uint32_t replaced(const LayoutContext &ctx, uint32_t cp)
{
    if (ctx.replace.empty() || (cp < 0x10000 && ctx.charClasses && !(ctx.charClasses[cp] & CHAR_REPLACED)))
        return cp;
    auto it = std::lower_bound(ctx.replace.begin(), ctx.replace.end(), cp,
                               [](const auto &pair, uint32_t v) { return pair.first < v; });
    return (it != ctx.replace.end() && it->first == cp) ? it->second : cp;
}

// Whether a character takes part in a combining convention: the voiced
// marks join the character before, a slash the backslash after it.
bool mayCombine(uint32_t cp) { return cp == VOICED_MARK || cp == SEMIVOICED_MARK || cp == FULL_SLASH; }

// The advance of an upright character of a font with a width cache: its
// bit is set once the character was measured a full em.
int32_t cachedAdvance(LayoutContext &ctx, uint8_t *cache, Font *font, int32_t fs, uint32_t cp)
{
    uint8_t &byte = cache[cp >> 3];
    const uint8_t bit = static_cast<uint8_t>(1u << (cp & 7));
    if (byte & bit)
        return fs;
    const int32_t advance = ctx.ops->charsAdvance(font, &cp, 1, 0);
    if (advance == fs)
        byte |= bit;
    return advance;
}

void measureItem(LayoutContext &ctx, CharItem &item)
{
    Font *font = itemFont(ctx, item);
    const int32_t fs = itemFontSize(ctx, item);
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    if (item.kind == ITEM_GROUP) {
        item.groupWidth = ctx.ops->tcyWidth(font, item.group, item.groupCount, 0);
        item.advance = fs;
    } else if (item.kind == ITEM_SIDEWAYS) {
        item.advance = ctx.ops->charsAdvance(font, &cp, 1, VGLYPH_SIDEWAYS);
    } else if (item.flags & ITEM_SMALL) {
        item.advance = ctx.ops->charsAdvance(font, &cp, 1, VGLYPH_RUBY);
    } else if (uint8_t *cache = cp <= 0xFFFF && ctx.widthCache ? itemWidthCache(ctx, item) : nullptr; !cache) {
        item.advance = ctx.ops->charsAdvance(font, &cp, 1, 0);
    } else {
        item.advance = cachedAdvance(ctx, cache, font, fs, cp);
    }
}

// Measures the items of the line from the first not yet measured up to end.
// Most are upright characters of the main face, whose font, size and width
// cache are known without asking. The composed advance and offset are kept
// as the natural ones while the item is at hand; what changes them later
// (split notes, ruby bases) keeps them too. The first bottom-aligned item is
// noted on the way.
void measureItems(LayoutContext &ctx, size_t end)
{
    const int32_t fsMain = ctx.fonts.fsMain;
    std::vector<CharItem> &items = ctx.line.items;
    for (size_t i = ctx.line.measuredTo; i < end; i++) {
        CharItem &item = items[i];
        const uint32_t cp = static_cast<uint32_t>(item.cp);
        if (item.kind == ITEM_UPRIGHT && !(item.flags & (ITEM_SMALL | ITEM_BOLD)) && item.face == 0 && cp <= 0xFFFF &&
            ctx.widthCache)
            item.advance = cachedAdvance(ctx, ctx.widthCache, ctx.fonts.main, fsMain, cp);
        else
            measureItem(ctx, item);
        item.naturalAdvance = item.advance;
        item.naturalOffset = item.offset;
        if ((item.flags & ITEM_BOTTOM) && ctx.line.firstRaised == SIZE_MAX)
            ctx.line.firstRaised = i;
    }
    ctx.line.measuredTo = std::max(ctx.line.measuredTo, end);
}

// Measures the items that stay as they are whatever the line goes on with,
// while they are still in the cache: all but an ASCII run that waits for
// what follows it and a group still open (it takes more characters).
void measureSettledItems(LayoutContext &ctx)
{
    size_t end = std::min(ctx.line.items.size(), ctx.line.asciiFrom);
    if (ctx.line.tcyState >= 1 && ctx.line.tcyItem >= 0)
        end = std::min(end, static_cast<size_t>(ctx.line.tcyItem));
    measureItems(ctx, end);
}

// What every item of a run starts as: the flags, faces and marks that the
// text state and the line's commands give all its characters alike.
CharItem runItem(LayoutContext &ctx)
{
    CharItem item;
    if (ctx.cursor.state.raise != 0 || ctx.line.singleRaise != 0)
        item.flags |= ITEM_BOTTOM;
    // Large and medium headings are set bold.
    if ((ctx.cursor.state.flags & TEXT_BOLD) ||
        (ctx.style.boldHeadings && ctx.cursor.headingLevel >= 1 && ctx.cursor.headingLevel <= 2))
        item.flags |= ITEM_BOLD;
    if ((ctx.cursor.state.flags & TEXT_SMALL) || ctx.line.kanbun)
        item.flags |= ITEM_SMALL;
    if (ctx.cursor.state.flags & TEXT_FRAMED)
        item.flags |= ITEM_FRAMED;
    applyForms(ctx, item);
    if (ctx.line.kanbun)
        item.smallPlace = ctx.line.kanbun == CMD_KAERITEN ? SMALL_LEFT : SMALL_RIGHT;
    item.emphasis = ctx.line.emphasis;
    item.sideLine = ctx.line.sideLine;
    if (ctx.cursor.state.flags & TEXT_SIDEWAYS)
        item.kind = ITEM_SIDEWAYS;
    return item;
}

// Lowers the line's bounds for ASCII and split-note items to the run's
// start when the run may hold them. Merging marks later removes items only
// at or after a run's start, so the bounds stay below every such item.
void noteCharKinds(LayoutContext &ctx, const CharItem &proto, const uint32_t *cps, int32_t count, size_t runStart)
{
    if (proto.smallPlace == SMALL_SPLIT)
        ctx.line.splitFrom = std::min(ctx.line.splitFrom, runStart);
    if (proto.kind == ITEM_SIDEWAYS || ctx.line.asciiFrom <= runStart)
        return;
    bool ascii = !ctx.replace.empty();
    for (int32_t k = 0; k < count && !ascii; k++)
        ascii = cps[k] <= 0x7E;
    if (ascii)
        ctx.line.asciiFrom = runStart;
}

// The combining conventions over the run's items from runStart on: a voiced
// mark joins the character before it, a slash and a backslash (with a
// double prime between them for the voiced form) become the two halves of
// the long repeat mark. Merged items are dropped as the run is walked once,
// so that a run of many marks costs what its length does.
void combineMarks(LayoutContext &ctx, size_t runStart)
{
    std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    size_t i = runStart;
    while (i < n && !mayCombine(static_cast<uint32_t>(items[i].cp)))
        i++;
    const int32_t tcyItem = ctx.line.tcyItem;
    size_t out = i;
    for (; i < n; i++) {
        CharItem &item = items[i];
        const uint32_t cp = static_cast<uint32_t>(item.cp);
        if ((cp == VOICED_MARK || cp == SEMIVOICED_MARK) && out > 0 && item.kind != ITEM_GROUP) {
            CharItem &prev = items[out - 1];
            if (!(prev.flags & (ITEM_VOICED | ITEM_SEMIVOICED))) {
                prev.flags |= cp == VOICED_MARK ? ITEM_VOICED : ITEM_SEMIVOICED;
                prev.flags |= item.flags & ITEM_HEADING_START;
                continue;
            }
        } else if (cp == FULL_SLASH && i + 1 < n) {
            CharItem &next = items[i + 1];
            if (static_cast<uint32_t>(next.cp) == FULL_BACKSLASH) {
                item.cp = REPEAT_UPPER;
                next.cp = REPEAT_LOWER;
            } else if (static_cast<uint32_t>(next.cp) == DOUBLE_PRIME && i + 2 < n &&
                       static_cast<uint32_t>(items[i + 2].cp) == FULL_BACKSLASH) {
                item.cp = REPEAT_UPPER_VOICED;
                item.flags |= next.flags & ITEM_HEADING_START;
                items[i + 2].cp = REPEAT_LOWER;
                if (out != i)
                    items[out] = item;
                out++;
                i++; // the double prime is merged
                continue;
            }
        }
        if (tcyItem == static_cast<int32_t>(i))
            ctx.line.tcyItem = static_cast<int32_t>(out);
        if (out != i)
            items[out] = item;
        out++;
    }
    items.resize(out);
}

// The reading of the run's characters from runStart on.
void addRuby(LayoutContext &ctx, size_t runStart, const uint32_t *ruby, int32_t rubyCount)
{
    const int32_t left = static_cast<int32_t>(ctx.line.items.size() - runStart);
    RubyItem r;
    r.firstBase = static_cast<int32_t>(runStart);
    r.baseCount = left;
    r.text = static_cast<int32_t>(ctx.line.rubyChars.size());
    r.count = rubyCount;
    ctx.line.rubyChars.insert(ctx.line.rubyChars.end(), ruby, ruby + rubyCount);
    r.length = ctx.ops->charsAdvance(ctx.fonts.ruby, ruby, rubyCount, VGLYPH_RUBY);
    ctx.line.rubies.push_back(r);
}

} // namespace

void addChars(LayoutContext &ctx, const uint32_t *cps, int32_t count, const uint32_t *ruby, int32_t rubyCount,
              CharSource source)
{
    lineRoomFor(ctx, static_cast<size_t>(std::max(count, 0)));
    std::vector<CharItem> &items = ctx.line.items;
    const size_t runStart = items.size();
    const CharItem proto = runItem(ctx);
    noteCharKinds(ctx, proto, cps, count, runStart);
    const bool grouping = proto.kind != ITEM_SIDEWAYS && ctx.line.tcyState >= 1 && ctx.line.tcyState <= GROUP_CAPACITY;
    if (!grouping && !headingCollecting(ctx)) {
        // The whole run takes the item as it is.
        // Copied from memory, not filled by the vector: filling from a
        // value the compiler keeps in registers stalls on every item.
        items.resize(runStart + static_cast<size_t>(std::max(count, 0)));
        CharItem *run = items.data() + runStart;
        for (int32_t k = 0; k < count; k++) {
            std::memcpy(static_cast<void *>(&run[k]), &proto, sizeof(CharItem));
            run[k].cp = static_cast<int32_t>(cps[k]);
            run[k].source = source.first + static_cast<size_t>(k) * source.stride;
        }
    } else {
        for (int32_t k = 0; k < count; k++) {
            CharItem item = proto;
            item.cp = static_cast<int32_t>(cps[k]);
            item.source = source.first + static_cast<size_t>(k) * source.stride;
            if (headingAddChar(ctx, cps[k]))
                item.flags |= ITEM_HEADING_START;
            if (item.kind != ITEM_SIDEWAYS && ctx.line.tcyState >= 1 && ctx.line.tcyState <= GROUP_CAPACITY &&
                cps[k] <= 0x7E) {
                if (ctx.line.tcyState == 1) {
                    item.kind = ITEM_GROUP;
                    item.groupCount = 1;
                    item.group[0] = static_cast<char>(cps[k]);
                    ctx.line.tcyItem = static_cast<int32_t>(ctx.line.items.size());
                } else if (ctx.line.tcyItem >= 0) {
                    CharItem &group = ctx.line.items[static_cast<size_t>(ctx.line.tcyItem)];
                    group.group[group.groupCount++] = static_cast<char>(cps[k]);
                    group.flags |= item.flags & ITEM_HEADING_START;
                    ctx.line.tcyState++;
                    continue;
                }
                ctx.line.tcyState++;
            }
            ctx.line.items.push_back(item);
        }
    }

    // Replacements, then the combining conventions.
    for (size_t i = runStart; !ctx.replace.empty() && i < ctx.line.items.size(); i++)
        ctx.line.items[i].cp = static_cast<int32_t>(replaced(ctx, static_cast<uint32_t>(ctx.line.items[i].cp)));
    combineMarks(ctx, runStart);

    if (rubyCount >= 0 && ctx.line.items.size() > runStart)
        addRuby(ctx, runStart, ruby, rubyCount);
    if (ctx.line.asciiFrom != SIZE_MAX)
        groupAsciiRuns(ctx, false);
    measureSettledItems(ctx);
}

void finishLine(LayoutContext &ctx)
{
    std::vector<CharItem> &items = ctx.line.items;
    groupAsciiRuns(ctx, true);
    measureItems(ctx, items.size());
    if (ctx.line.firstRaised == SIZE_MAX)
        ctx.line.firstRaised = items.size();
    if (ctx.line.splitFrom < items.size())
        pairSplitNotes(ctx, ctx.line.splitFrom);
    fitRubies(ctx);
    ctx.line.atNatural = true;
}

void clearLine(LayoutContext &ctx)
{
    resumeLineClear(ctx);
    ctx.line.pastFrom = SIZE_MAX;
    ctx.line.placedFrom = 0;
    ctx.line.allFramed = -1;
    ctx.line.atNatural = false;
    ctx.line.firstRaised = SIZE_MAX;
    ctx.line.measuredTo = 0;
    ctx.line.asciiFrom = SIZE_MAX;
    ctx.line.splitFrom = SIZE_MAX;
    ctx.line.hasLarge = false;
    ctx.line.items.clear();
    ctx.line.rubies.clear();
    ctx.line.rubyChars.clear();
}
