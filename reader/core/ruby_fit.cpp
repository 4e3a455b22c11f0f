// Ruby against its base when a line is composed. A reading no longer than
// its base stays within it. A longer one may reach up to half a ruby em
// beside kana or punctuation on either side, but never beside a kanji or
// another ruby's base; what it still needs is added to the base as space,
// a share before the first base character, two between each pair and one
// after the last (none before the first at the start of the line).
#include "reader/core/ruby_fit.h"

#include <algorithm>
#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/line_adjust.h"
#include "reader/core/line_prepare.h"
#include "reader/core/line_resume.h"

namespace {

bool isKana(uint32_t cp)
{
    return (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC ||
           (cp >= 0x31F0 && cp <= 0x31FF);
}

// Middle dots, colons, the ellipses, the repeat marks and the ideographic
// space: marks and blanks that no reading belongs to.
bool isOtherMark(uint32_t cp)
{
    constexpr uint32_t MARKS[] = {0x30FB, 0xFF1A, 0xFF1B, 0x2026, 0x2025, 0x3033, 0x3034, 0x3035, 0x3000};
    return std::find(std::begin(MARKS), std::end(MARKS), cp) != std::end(MARKS);
}

int32_t baseLength(const LayoutContext &ctx, const RubyItem &r)
{
    int32_t length = (r.baseCount - 1) * ctx.style.charspace;
    for (int32_t i = 0; i < r.baseCount; i++)
        length += ctx.line.items[static_cast<size_t>(r.firstBase + i)].advance;
    return length;
}

// A reading of k characters for each base character, each run no longer
// than its character.
bool dividesByCharacter(const LayoutContext &ctx, const RubyItem &r)
{
    if (r.baseCount < 2 || r.count % r.baseCount != 0)
        return false;
    const int32_t run = r.length / r.baseCount;
    for (int32_t i = 0; i < r.baseCount; i++)
        if (ctx.line.items[static_cast<size_t>(r.firstBase + i)].advance < run)
            return false;
    return true;
}

// Adds extra pixels to the base cells: gaps before the first character,
// between the characters and after the last in the shares 1 (0 at the line
// start), 2 and 1. A gap before a character becomes space in its cell
// before the glyph. Returns the gap before the first.
int32_t widenBase(LayoutContext &ctx, const RubyItem &r, int32_t extra, bool atLineStart)
{
    CharItem *base = &ctx.line.items[static_cast<size_t>(r.firstBase)];
    const int32_t n = r.baseCount;
    const int64_t leadShare = atLineStart ? 0 : 1;
    const int64_t total = leadShare + 2 * (n - 1) + 1;
    int64_t shares = 0;
    int32_t given = 0;
    int32_t leadGap = 0;
    for (int32_t i = 0; i <= n; i++) {
        shares += i == 0 ? leadShare : i == n ? 1 : 2;
        const int32_t upTo = static_cast<int32_t>((extra * shares + total / 2) / total);
        const int32_t gap = upTo - given;
        given = upTo;
        if (i == 0)
            leadGap = gap;
        if (i < n) {
            base[i].offset += gap;
            base[i].advance += gap;
        } else {
            base[n - 1].advance += gap;
        }
    }
    for (int32_t i = 0; i < n; i++) {
        base[i].naturalAdvance = base[i].advance;
        base[i].naturalOffset = base[i].offset;
    }
    return leadGap;
}

// The ruby whose base starts (or ends) at item i, if any.
RubyItem *rubyWithFirstBase(LayoutContext &ctx, size_t i)
{
    std::vector<RubyItem> &rubies = ctx.line.rubies;
    auto it = std::lower_bound(rubies.begin(), rubies.end(), static_cast<int32_t>(i),
                               [](const RubyItem &r, int32_t v) { return r.firstBase < v; });
    return it != rubies.end() && it->firstBase == static_cast<int32_t>(i) ? &*it : nullptr;
}

RubyItem *rubyWithLastBase(LayoutContext &ctx, size_t i)
{
    std::vector<RubyItem> &rubies = ctx.line.rubies;
    auto it = std::lower_bound(rubies.begin(), rubies.end(), static_cast<int32_t>(i),
                               [](const RubyItem &r, int32_t v) { return r.firstBase + r.baseCount - 1 < v; });
    return it != rubies.end() && it->firstBase + it->baseCount - 1 == static_cast<int32_t>(i) ? &*it : nullptr;
}

} // namespace

void fitRubyAtColumnHead(LayoutContext &ctx, size_t s)
{
    const RubyItem *r = rubyWithFirstBase(ctx, s);
    if (!r || (r->lead <= 0 && r->leadGap <= 0))
        return;
    const size_t end = s + static_cast<size_t>(r->baseCount);
    // A page that resumes this line at this column restores the cells
    // from their kept values: keep the whole base before changing it.
    linePrepareTo(ctx, end + 1);
    resumeLineNote(ctx, end);
    CharItem &first = ctx.line.items[s];
    first.offset -= std::min(r->leadGap, first.offset);
    ctx.line.items[end - 1].advance += r->lead;
}

int32_t fitRubyAtColumnFoot(LayoutContext &ctx, size_t last, int32_t room)
{
    const RubyItem *r = rubyWithLastBase(ctx, last);
    if (!r || room <= 0)
        return 0;
    // What the reading reaches below its base as the line was composed.
    const int32_t below = r->length - r->lead - r->span;
    const int32_t added = std::clamp(below, 0, room);
    ctx.line.items[last].advance += added;
    return added;
}

bool rubyMayOverhang(const LayoutContext &ctx, const CharItem &item)
{
    if (item.kind != ITEM_UPRIGHT || (item.emphasis && !(item.emphasis & MARK_LEFT)))
        return false;
    const uint32_t cp = static_cast<uint32_t>(item.cp);
    return isKana(cp) || isOtherMark(cp) || punctuationClass(cp) != PUNCT_OTHER || isDash(ctx, cp);
}

void fitRubies(LayoutContext &ctx)
{
    std::vector<CharItem> &items = ctx.line.items;
    std::vector<RubyItem> &rubies = ctx.line.rubies;
    const int32_t half = ctx.fonts.fsRuby / 2;
    for (size_t k = 0; k < rubies.size(); k++) {
        RubyItem &r = rubies[k];
        const int32_t length = baseLength(ctx, r);
        r.span = length;
        r.lead = 0;
        r.leadGap = 0;
        r.mono = dividesByCharacter(ctx, r);
        const int32_t d = r.length - length;
        if (d <= 0)
            continue;
        const size_t first = static_cast<size_t>(r.firstBase);
        const size_t last = first + static_cast<size_t>(r.baseCount) - 1;
        const bool rubyBefore = k > 0 && rubies[k - 1].firstBase + rubies[k - 1].baseCount == r.firstBase;
        const bool rubyAfter = k + 1 < rubies.size() && rubies[k + 1].firstBase == r.firstBase + r.baseCount;
        // Room beside the base; below the end of the line there is nothing,
        // unless the line ends at the foot.
        int32_t before = 0, after = 0;
        if (first > 0 && !rubyBefore && rubyMayOverhang(ctx, items[first - 1]))
            before = std::min(half, items[first - 1].advance / 2);
        if (last + 1 == items.size())
            after = (items[last].flags & ITEM_BOTTOM) ? 0 : half;
        else if (!rubyAfter && rubyMayOverhang(ctx, items[last + 1]))
            after = std::min(half, items[last + 1].advance / 2);
        if (d <= before + after) {
            // Centred on the base as far as the room on each side allows.
            r.lead = std::clamp(d / 2, d - after, before);
            continue;
        }
        r.leadGap = widenBase(ctx, r, d - before - after, first == 0);
        r.lead = before;
        r.span = r.length - before - after;
    }
}
