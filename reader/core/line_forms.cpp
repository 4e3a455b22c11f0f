// Sizes, faces and split notes of a composed line.
#include "reader/core/line_forms.h"

#include <vector>

#include "reader/core/layout_context.h"
#include "reader/core/page_list.h"

namespace {

bool splittable(const CharItem &item)
{
    return item.smallPlace == SMALL_SPLIT && item.kind == ITEM_UPRIGHT &&
           !(item.flags & (ITEM_VOICED | ITEM_SEMIVOICED));
}

// Whether a ruby base overlaps items [first, end).
bool rubyInside(const LayoutContext &ctx, size_t first, size_t end)
{
    for (const RubyItem &r : ctx.line.rubies) {
        const size_t a = static_cast<size_t>(r.firstBase), b = a + static_cast<size_t>(r.baseCount);
        if (a < end && b > first)
            return true;
    }
    return false;
}

} // namespace

void applyForms(const LayoutContext &ctx, CharItem &item)
{
    const uint8_t forms = ctx.cursor.state.forms;
    const bool largeHeading = ctx.style.largeHeadings && ctx.cursor.headingLevel >= 1 && ctx.cursor.headingLevel <= 2;
    if ((forms & FORM_LARGE) || largeHeading)
        item.face |= FACE_LARGE;
    if (forms & FORM_GOTHIC)
        item.face |= FACE_GOTHIC;
    if (forms & FORM_ITALIC)
        item.face |= FACE_ITALIC;
    if (forms & (FORM_WARICHU | FORM_CAPTION))
        item.flags |= ITEM_SMALL;
    if (forms & FORM_WARICHU)
        item.smallPlace = SMALL_SPLIT;
}

void pairSplitNotes(LayoutContext &ctx)
{
    std::vector<CharItem> &items = ctx.line.items;
    const size_t n = items.size();
    size_t i = 0;
    while (i < n && !splittable(items[i]))
        i++;
    if (i == n)
        return;
    std::vector<int32_t> map(n);
    std::vector<CharItem> out(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(i));
    out.reserve(n);
    for (size_t k = 0; k < i; k++)
        map[k] = static_cast<int32_t>(k);
    while (i < n) {
        size_t end = i;
        while (end < n && splittable(items[end]))
            end++;
        if (end - i < 2 || rubyInside(ctx, i, end)) {
            // Not a run to fold: the item as it is (a lone split-note
            // character stands on the right line).
            const size_t stop = end > i ? end : i + 1;
            for (; i < stop; i++) {
                map[i] = static_cast<int32_t>(out.size());
                out.push_back(items[i]);
            }
            continue;
        }
        const size_t half = (end - i + 1) / 2;
        for (size_t k = 0; k < half; k++) {
            CharItem item = items[i + k];
            map[i + k] = static_cast<int32_t>(out.size());
            if (i + half + k < end) {
                const CharItem &left = items[i + half + k];
                item.pair = left.cp;
                item.pairSource = left.source;
                item.flags |= left.flags & ITEM_HEADING_START;
                map[i + half + k] = static_cast<int32_t>(out.size());
            }
            out.push_back(item);
        }
        i = end;
    }
    for (RubyItem &r : ctx.line.rubies) {
        const int32_t first = map[static_cast<size_t>(r.firstBase)];
        const int32_t last = map[static_cast<size_t>(r.firstBase + r.baseCount - 1)];
        r.firstBase = first;
        r.baseCount = last - first + 1;
    }
    if (ctx.line.tcyItem >= 0 && static_cast<size_t>(ctx.line.tcyItem) < n)
        ctx.line.tcyItem = map[static_cast<size_t>(ctx.line.tcyItem)];
    items.swap(out);
}
