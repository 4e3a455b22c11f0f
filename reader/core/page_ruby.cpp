// Ruby on a drawn page: where each ruby character stands beside its base,
// decided from the placed base cells, and painting them. A reading that
// divides by character is centred on each base character; another one is
// spread over its base, or set solid from the lead its line gave it when
// longer. A reading never rises above the top of its column nor runs below
// its foot, and one whose base goes on in the next column follows it there.
#include <algorithm>
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "toolkit/graphics/vfont.h"
#include "reader/core/page_draw.h"
#include "reader/core/page_draw_steps.h"

namespace {

// Characters [0, h) of a reading set one after another from y.
void setSolid(RubyPlace *p, int32_t h, int32_t x, int32_t y)
{
    for (int32_t i = 0; i < h; i++) {
        p[i].x = x;
        p[i].y = y;
        y += p[i].advance;
    }
}

int32_t runLength(const RubyPlace *p, int32_t h)
{
    int32_t length = 0;
    for (int32_t i = 0; i < h; i++)
        length += p[i].advance;
    return length;
}

// The same spread over [top, bottom): of the free length, one share before
// the first character and after the last for two between each pair; when a
// share would be more than a ruby em, the ends meet the base's ends and the
// free length goes between the characters.
void setSpread(RubyPlace *p, int32_t h, int32_t x, int32_t top, int32_t bottom, int32_t em)
{
    const int32_t m = bottom - top - runLength(p, h);
    if (h == 1 || m <= 0) {
        setSolid(p, h, x, top + m / 2);
        return;
    }
    int32_t outer = (m + h) / (2 * h);
    if (outer > em)
        outer = 0;
    const int32_t inner = m - 2 * outer;
    int32_t y = top + outer;
    int32_t given = 0;
    for (int32_t i = 0; i < h; i++) {
        if (i > 0) {
            const int32_t upTo = static_cast<int32_t>((static_cast<int64_t>(inner) * i + (h - 1) / 2) / (h - 1));
            y += upTo - given;
            given = upTo;
        }
        p[i].x = x;
        p[i].y = y;
        y += p[i].advance;
    }
}

bool startsColumn(const std::vector<CharItem> &items, size_t i)
{
    return i == 0 || (items[i].flags & ITEM_WRAPPED) || items[i - 1].x != items[i].x;
}

// Top of the column that holds item i: the top of its first cell.
int32_t columnTop(const std::vector<CharItem> &items, size_t i)
{
    while (!startsColumn(items, i))
        i--;
    return items[i].y;
}

// Foot of the column that holds item i.
int32_t columnFoot(const LayoutContext &ctx, const CharItem &item)
{
    return (item.flags & ITEM_BOTTOM) ? ctx.line.length - ctx.line.raise : ctx.line.length;
}

// A reading longer than its base in one column: solid from its lead, inside
// the column (where a column begins its base has made room after it).
void setLonger(const LayoutContext &ctx, const RubyItem &r, RubyPlace *p, int32_t length)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const size_t first = static_cast<size_t>(r.firstBase);
    const CharItem &base = items[first];
    const int32_t top = columnTop(items, first);
    int32_t y = std::max(base.y - r.lead, top);
    const int32_t foot = columnFoot(ctx, items[first + static_cast<size_t>(r.baseCount) - 1]);
    if (y + length > foot)
        y = std::max(foot - length, top);
    setSolid(p, r.count, base.x, y);
}

// A base over more than one column: the reading shared out by the length of
// base in each column, each share spread over its part or, when longer,
// ending at the foot of the first column and starting at the top of the
// others.
void setAcrossColumns(const LayoutContext &ctx, const RubyItem &r, RubyPlace *p)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const int32_t em = ctx.fonts.fsRuby;
    int64_t total = 0;
    for (int32_t i = 0; i < r.baseCount; i++)
        total += items[static_cast<size_t>(r.firstBase + i)].advance;
    if (total <= 0)
        total = 1;
    int64_t covered = 0;
    int32_t given = 0;
    size_t i = static_cast<size_t>(r.firstBase);
    const size_t end = i + static_cast<size_t>(r.baseCount);
    bool firstPart = true;
    while (i < end) {
        const size_t from = i;
        while (i < end && (i == from || !startsColumn(items, i)))
            covered += items[i++].advance;
        const int32_t upTo = i == end ? r.count : static_cast<int32_t>((r.count * covered + total / 2) / total);
        const int32_t h = upTo - given;
        RubyPlace *part = p + given;
        given = upTo;
        if (h <= 0)
            continue;
        const int32_t top = items[from].y;
        const int32_t bottom = items[i - 1].y + items[i - 1].advance;
        const int32_t length = runLength(part, h);
        if (length <= bottom - top)
            setSpread(part, h, items[from].x, top, bottom, em);
        else
            setSolid(part, h, items[from].x, firstPart && i < end ? bottom - length : top);
        firstPart = false;
    }
}

// A reading that divides by character: each base character's run centred
// on it.
void setMono(const LayoutContext &ctx, const RubyItem &r, RubyPlace *p)
{
    const int32_t k = r.count / r.baseCount;
    for (int32_t i = 0; i < r.baseCount; i++) {
        const CharItem &base = ctx.line.items[static_cast<size_t>(r.firstBase + i)];
        RubyPlace *run = p + i * k;
        setSolid(run, k, base.x, base.y + (base.advance - runLength(run, k)) / 2);
    }
}

} // namespace

void placeRuby(LayoutContext &ctx)
{
    const std::vector<CharItem> &items = ctx.line.items;
    std::vector<RubyItem> &rubies = ctx.line.rubies;
    std::vector<RubyPlace> &places = ctx.line.rubyPlaces;
    const PaintedRange range = paintedRange(ctx);
    if (range.rubyBegin >= range.rubyEnd)
        return;
    // Only the readings of the rubies drawn are placed.
    const size_t textBegin = static_cast<size_t>(rubies[range.rubyBegin].text);
    const size_t textEnd =
        range.rubyEnd < rubies.size() ? static_cast<size_t>(rubies[range.rubyEnd].text) : ctx.line.rubyChars.size();
    places.resize(ctx.line.rubyChars.size());
    for (size_t j = textBegin; j < textEnd; j++)
        places[j] = RubyPlace {0, 0, ctx.ops->charsAdvance(ctx.fonts.ruby, &ctx.line.rubyChars[j], 1, VGLYPH_RUBY)};
    for (size_t k = range.rubyBegin; k < range.rubyEnd; k++) {
        RubyItem &r = rubies[k];
        if (r.count < 1 || r.baseCount < 1)
            continue;
        RubyPlace *p = &places[static_cast<size_t>(r.text)];
        const size_t first = static_cast<size_t>(r.firstBase);
        const size_t last = first + static_cast<size_t>(r.baseCount) - 1;
        const int32_t length = runLength(p, r.count);
        const int32_t top = items[first].y;
        const int32_t bottom = items[last].y + items[last].advance;
        bool oneColumn = true;
        for (size_t i = first + 1; i <= last && oneColumn; i++)
            oneColumn = !startsColumn(items, i);
        if (r.mono)
            setMono(ctx, r, p);
        else if (!oneColumn)
            setAcrossColumns(ctx, r, p);
        else if (length <= bottom - top)
            setSpread(p, r.count, items[first].x, top, bottom, ctx.fonts.fsRuby);
        else
            setLonger(ctx, r, p, length);
    }
    // Readings that would still meet follow each other down the column.
    for (size_t j = textBegin + 1; j < textEnd; j++) {
        const RubyPlace &prev = places[j - 1];
        if (places[j].x == prev.x && places[j].y < prev.y + prev.advance)
            places[j].y = prev.y + prev.advance;
    }
    for (size_t k = range.rubyBegin; k < range.rubyEnd; k++) {
        RubyItem &r = rubies[k];
        r.x = items[static_cast<size_t>(r.firstBase)].x;
        r.y = r.count > 0 ? places[static_cast<size_t>(r.text)].y : items[static_cast<size_t>(r.firstBase)].y;
    }
}

void paintRuby(LayoutContext &ctx)
{
    const PaintedRange range = paintedRange(ctx);
    for (size_t k = range.rubyBegin; k < range.rubyEnd; k++) {
        const RubyItem &r = ctx.line.rubies[k];
        if (r.x < -wideReach(ctx))
            break;
        // A ruby whose base begins on the right page of the spread was drawn
        // there in full.
        if (ctx.position == PAGE_LEFT && r.x >= ctx.pageWidth)
            continue;
        const uint8_t side = ctx.line.items[static_cast<size_t>(r.firstBase)].sideLine;
        const int32_t extra = side && !(side & MARK_LEFT) ? 2 : 0; // clear of a right side line
        // Beside the base's cell, which a larger character widens.
        const int32_t cell = itemCellWidth(ctx, ctx.line.items[static_cast<size_t>(r.firstBase)]);
        for (int32_t j = 0; j < r.count; j++) {
            const RubyPlace &p = ctx.line.rubyPlaces[static_cast<size_t>(r.text + j)];
            int32_t drawX = p.x;
            bool visible = columnOnPage(ctx, p.x);
            // On the right page of a spread, the part left of it goes on
            // over the gap onto the left page.
            if (p.x < -wideReach(ctx) && ctx.position == PAGE_RIGHT && p.x >= -ctx.pageWidth) {
                drawX = p.x - ctx.style.pagespace;
                visible = true;
            }
            if (!visible)
                continue;
            const uint32_t cp = ctx.line.rubyChars[static_cast<size_t>(r.text + j)];
            ctx.ops->drawChars(ctx.fonts.ruby, ctx.target, ctx.originX + drawX + cell + extra, ctx.originY + p.y, &cp,
                               1, ctx.style.colruby, VGLYPH_RUBY);
        }
    }
}
