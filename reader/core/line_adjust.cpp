// Punctuation compression and justification of columns, after the rules of
// Japanese typesetting: a mark's half-em space is removed where two marks
// meet and at the head of a column, the rest of it is the first to go when
// a column must be squeezed; a short column spreads its leftover space
// first around punctuation, then between all its cells.
#include "reader/core/line_adjust.h"

#include <algorithm>

#include "reader/core/layout_context.h"
#include "reader/core/line_break.h"

PunctuationClass punctuationClass(uint32_t cp)
{
    switch (cp) {
    case 0x2018:
    case 0x201C:
    case 0x3008:
    case 0x300A:
    case 0x300C:
    case 0x300E:
    case 0x3010:
    case 0x3014:
    case 0x3016:
    case 0x3018:
    case 0x301D:
    case 0xFF08:
    case 0xFF3B:
    case 0xFF5B:
    case 0xFF5F: return PUNCT_OPENING;
    case 0x2019:
    case 0x201D:
    case 0x3009:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x3015:
    case 0x3017:
    case 0x3019:
    case 0x301F:
    case 0xFF09:
    case 0xFF3D:
    case 0xFF5D:
    case 0xFF60:
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E: return PUNCT_CLOSING;
    default: return PUNCT_OTHER;
    }
}

namespace {

PunctuationClass classOf(const LayoutContext &ctx, const CharItem &item)
{
    const uint8_t c = charClass(ctx, static_cast<uint32_t>(item.cp));
    return (c & CHAR_OPENING) ? PUNCT_OPENING : (c & CHAR_CLOSING) ? PUNCT_CLOSING : PUNCT_OTHER;
}

// Half of a full-width upright cell of a mark; 0 for other cells (sideways,
// groups, widened ruby bases, glyphs narrower than the em).
int32_t halfSpace(const LayoutContext &ctx, const CharItem &item)
{
    if (item.kind != ITEM_UPRIGHT || item.offset != 0)
        return 0;
    const int32_t em = itemFontSize(ctx, item);
    return item.advance == em ? em / 2 : 0;
}

void removeTrail(CharItem &item, CellSpace &space)
{
    item.advance -= space.trail;
    space.trail = 0;
}

void removeLead(CharItem &item, CellSpace &space)
{
    item.advance -= space.lead;
    item.offset -= space.lead;
    space.lead = 0;
}

} // namespace

void compressPunctuation(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t begin, size_t end)
{
    std::vector<CharItem> &items = ctx.line.items;
    std::fill(spaces.begin() + static_cast<std::ptrdiff_t>(begin), spaces.begin() + static_cast<std::ptrdiff_t>(end),
              CellSpace());
    if (!ctx.style.compress || begin >= end)
        return;
    // One pass: a cell's own spaces are set before the pair it ends is
    // looked at, and that pair changes only the trail of the cell before
    // and the lead of this one.
    PunctuationClass prev = begin > 0 ? classOf(ctx, items[begin - 1]) : PUNCT_OTHER;
    for (size_t i = begin; i < end; i++) {
        const PunctuationClass cur = classOf(ctx, items[i]);
        if (cur == PUNCT_OTHER) {
            prev = cur;
            continue;
        }
        const int32_t half = halfSpace(ctx, items[i]);
        if (cur == PUNCT_OPENING)
            spaces[i].lead = half;
        else
            spaces[i].trail = half;
        if (i > 0 && spaces[i - 1].trail > 0 && (cur == PUNCT_CLOSING || spaces[i].lead > 0))
            removeTrail(items[i - 1], spaces[i - 1]);
        else if (spaces[i].lead > 0 && prev == PUNCT_OPENING)
            removeLead(items[i], spaces[i]);
        prev = cur;
    }
}

void trimLeadingSpace(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t i)
{
    if (spaces[i].lead > 0)
        removeLead(ctx.line.items[i], spaces[i]);
}

int32_t squeezeCells(LayoutContext &ctx, std::vector<CellSpace> &spaces, size_t begin, size_t end, int32_t amount)
{
    std::vector<CharItem> &items = ctx.line.items;
    int32_t taken = 0;
    for (size_t i = end + 1; i-- > begin && taken < amount;) {
        CellSpace &s = spaces[i];
        const int32_t t = std::min(s.trail, amount - taken);
        items[i].advance -= t;
        s.trail -= t;
        taken += t;
        const int32_t l = std::min(s.lead, amount - taken);
        items[i].advance -= l;
        items[i].offset -= l;
        s.lead -= l;
        taken += l;
    }
    return taken;
}

namespace {

// Hands out total pixels over places one at a time, so that after the
// k-th place exactly total * k / places (rounded down) are given: the
// quotient and remainder are carried from place to place instead of
// dividing at each one.
class EvenShare {
public:
    EvenShare(int32_t total, size_t places)
        : places_(static_cast<int64_t>(places)), step_(total / places_), rest_(total % places_)
    {
    }
    int32_t next()
    {
        int64_t share = step_;
        carried_ += rest_;
        if (carried_ >= places_) {
            carried_ -= places_;
            share++;
        }
        return static_cast<int32_t>(share);
    }

private:
    int64_t places_;
    int64_t step_;
    int64_t rest_;
    int64_t carried_ = 0;
};

} // namespace

void justifyCells(const LayoutContext &ctx, size_t begin, size_t end, int32_t gap, std::vector<int32_t> &extra)
{
    const std::vector<CharItem> &items = ctx.line.items;
    const size_t count = end - begin + 1;
    extra.assign(count, 0);
    if (count < 2 || gap <= 0)
        return;
    // extra[k] first holds the space added before cell k, then the sum of
    // those up to it. A place beside punctuation: after a closing mark or
    // before an opening one. The places between the cells are those outside
    // a word, a digit run or a ruby base while there are such places.
    const std::vector<uint8_t> &rules = ctx.breakRules;
    auto aroundPunctuation = [&](size_t k) {
        const size_t i = begin + k;
        return classOf(ctx, items[i - 1]) == PUNCT_CLOSING || classOf(ctx, items[i]) == PUNCT_OPENING;
    };
    auto inUnit = [&](size_t k) { return begin + k < rules.size() && rules[begin + k] == BREAK_INSIDE_UNIT; };
    size_t marks = 0, places = 0;
    for (size_t k = 1; k < count; k++) {
        marks += aroundPunctuation(k);
        places += !inUnit(k);
    }
    int32_t rest = gap;
    if (marks > 0) {
        const int32_t cap = ctx.fs / 2;
        const int32_t first = std::min<int64_t>(rest, static_cast<int64_t>(cap) * static_cast<int64_t>(marks));
        EvenShare share(first, marks);
        for (size_t k = 1; k < count; k++)
            if (aroundPunctuation(k))
                extra[k] += share.next();
        rest -= first;
    }
    const bool anywhere = places == 0;
    EvenShare share(rest, anywhere ? count - 1 : places);
    for (size_t k = 1; k < count; k++) {
        if (rest > 0 && (anywhere || !inUnit(k)))
            extra[k] += share.next();
        extra[k] += extra[k - 1];
    }
}
