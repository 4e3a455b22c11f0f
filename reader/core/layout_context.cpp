// Creating a layout context: style values, sorted code-point sets, metrics.
#include "reader/core/layout_context.h"
#include "reader/core/style_screen.h"

#include <algorithm>
#include <iterator>

#include "reader/core/char_class_table.h"
#include "toolkit/base/alloc.h"
#include "toolkit/graphics/font.h"

// The page metrics derive from the main font's em size, so fonts.fsMain must be set beforehand.
// The text and the code-point sets are left alone; setLayoutText and setLayoutSets provide them.
void initLayoutContext(LayoutContext &ctx, const LayoutStyle &style, const LayoutFonts &fonts, const GlyphOps *ops)
{
    ctx.style = style;
    ctx.fonts = fonts;
    ctx.boldWidthCache.clear(); // of other fonts
    for (std::vector<uint8_t> &cache : ctx.faceWidthCaches)
        cache.clear();
    // Without an emphasis font the ruby font stands in, and its size must go with it.
    if (!ctx.fonts.emphasis) {
        ctx.fonts.emphasis = ctx.fonts.ruby;
        ctx.fonts.fsEmphasis = ctx.fonts.fsRuby;
    }
    ctx.ops = ops;
    ctx.fs = fonts.fsMain;
    // linespace is a percentage of the em size, rounded to the nearest pixel: size 20 with 80
    // gives 20 + 16 = 36. Fifteen lines then make a page 540 wide with firstX at 504, the left
    // edge of the rightmost column.
    ctx.pitch = ctx.fs + static_cast<int32_t>(style.linespace / 100.0 * ctx.fs + 0.5);
    ctx.pageWidth = style.lines * ctx.pitch;
    ctx.pageHeight = style.chars * ctx.fs + (style.chars - 1) * style.charspace;
    ctx.firstX = ctx.pageWidth - ctx.pitch;
}

void setLayoutSets(LayoutContext &ctx, std::vector<uint32_t> nohead, std::vector<uint32_t> nobottom,
                   std::vector<uint32_t> hanging, std::vector<uint32_t> nosep,
                   std::vector<std::pair<uint32_t, uint32_t>> replace)
{
    ctx.nohead = std::move(nohead);
    ctx.nobottom = std::move(nobottom);
    ctx.hanging = std::move(hanging);
    ctx.nosep = std::move(nosep);
    // charClassLookup finds members by binary search, so the sets must be sorted before use.
    for (std::vector<uint32_t> *set : {&ctx.nohead, &ctx.nobottom, &ctx.hanging, &ctx.nosep})
        std::sort(set->begin(), set->end());
    // Stable, so that of two pairs with one source the first given wins.
    ctx.replace = std::move(replace);
    std::stable_sort(ctx.replace.begin(), ctx.replace.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    CharClassSets sets;
    sets.nohead = ctx.nohead;
    sets.nobottom = ctx.nobottom;
    sets.hanging = ctx.hanging;
    sets.nosep = ctx.nosep;
    sets.replace = ctx.replace;
    // charClasses points into the vector the holder keeps alive, so the two must change together.
    ctx.charClassHolder = charClassTable(sets);
    ctx.charClasses = ctx.charClassHolder->data();
}

// One code point may carry several bits: a closing mark in both the nohead and hanging sets gives
// 0x01 | 0x04 | 0x20 = 0x25. charClass comes here for code points from 0x10000 up, or while no
// table is set.
uint8_t charClassLookup(const LayoutContext &ctx, uint32_t cp)
{
    auto in = [cp](const std::vector<uint32_t> &set) { return std::binary_search(set.begin(), set.end(), cp); };
    uint8_t c = 0;
    if (in(ctx.nohead))
        c |= CHAR_NOHEAD;
    if (in(ctx.nobottom))
        c |= CHAR_NOBOTTOM;
    if (in(ctx.hanging))
        c |= CHAR_HANGING;
    if (in(ctx.nosep))
        c |= CHAR_NOSEP;
    const PunctuationClass p = punctuationClass(cp);
    if (p == PUNCT_OPENING)
        c |= CHAR_OPENING;
    else if (p == PUNCT_CLOSING)
        c |= CHAR_CLOSING;
    return c;
}

// Both buffers are borrowed and must outlive their use by the context. Of the cursor only the
// position is reset.
void setLayoutText(LayoutContext &ctx, const uint8_t *doc, size_t size, uint8_t *widthCache)
{
    ctx.doc = doc;
    ctx.docSize = size;
    ctx.cursor.pos = 0;
    ctx.widthCache = widthCache;
}

bool isDash(const LayoutContext &ctx, uint32_t cp)
{
    return std::binary_search(ctx.style.dashes.begin(), ctx.style.dashes.end(), cp);
}

// Small beats every other face, then come large, gothic and slanted, and a face without a font
// falls through to the next. There is no slanted bold, so a bold item ignores FACE_ITALIC.
Font *itemFont(const LayoutContext &ctx, const CharItem &item)
{
    if (item.flags & ITEM_SMALL)
        return ctx.fonts.ruby;
    const bool bold = item.flags & ITEM_BOLD;
    if ((item.face & FACE_LARGE) && ctx.fonts.fsLarge > 0) {
        Font *large = bold ? ctx.fonts.largeBold : ctx.fonts.large;
        if (large)
            return large;
    }
    if ((item.face & FACE_GOTHIC) && ctx.fonts.gothic)
        return ctx.fonts.gothic;
    if ((item.face & FACE_ITALIC) && !bold && ctx.fonts.italic)
        return ctx.fonts.italic;
    return bold ? ctx.fonts.bold : ctx.fonts.main;
}

// Gothic and slanted items have no size of their own and take that of the main or bold face.
int32_t itemFontSize(const LayoutContext &ctx, const CharItem &item)
{
    if (item.flags & ITEM_SMALL)
        return ctx.fonts.fsRuby;
    if ((item.face & FACE_LARGE) && ctx.fonts.fsLarge > 0)
        return ctx.fonts.fsLarge;
    return (item.flags & ITEM_BOLD) ? ctx.fonts.fsBold : ctx.fonts.fsMain;
}

uint8_t *itemWidthCache(LayoutContext &ctx, const CharItem &item)
{
    if (item.flags & ITEM_SMALL)
        return nullptr;
    // The cache is chosen by the font actually used, not by the face bits: a gothic item that
    // falls back to the main font shares the main cache.
    const Font *font = itemFont(ctx, item);
    if (font == ctx.fonts.main)
        return ctx.widthCache;
    std::vector<uint8_t> *cache = nullptr;
    if (font == ctx.fonts.bold)
        cache = &ctx.boldWidthCache;
    // The place in this list is the index into faceWidthCaches, so the list must not outgrow its
    // four entries.
    const Font *faces[] = {ctx.fonts.large, ctx.fonts.largeBold, ctx.fonts.gothic, ctx.fonts.italic};
    for (size_t i = 0; !cache && i < std::size(faces); i++)
        if (font == faces[i])
            cache = &ctx.faceWidthCaches[i];
    if (!cache)
        return nullptr;
    // 8,192 bytes, one bit for each code point below 0x10000, start at 0. initLayoutContext
    // empties the vector again, so the pointer is good only until then.
    if (cache->empty())
        cache->assign(0x10000 / 8, 0);
    return cache->data();
}

int32_t itemCellWidth(const LayoutContext &ctx, const CharItem &item)
{
    if ((item.face & FACE_LARGE) && !(item.flags & ITEM_SMALL))
        return std::max(ctx.fs, ctx.fonts.fsLarge);
    return ctx.fs;
}

namespace {

// Copies the array styleGetSet hands over and frees it; no array gives an empty set.
std::vector<uint32_t> effectiveSet(const Style *style, StyleSetKind kind)
{
    int length = 0;
    uint32_t *set = styleGetSet(style, kind, &length);
    std::vector<uint32_t> out;
    if (set)
        out.assign(set, set + std::max(length, 0));
    mem_free(set);
    return out;
}

int32_t emSize(const Font *font) { return font ? font_get_pixel_size(font) : 0; }

std::vector<uint32_t> sortedSet(const Style *style, StyleSetKind kind)
{
    std::vector<uint32_t> set = effectiveSet(style, kind);
    std::sort(set.begin(), set.end());
    return set;
}

} // namespace

// Built once from a default Style on the first call; callers get a copy.
std::vector<uint32_t> layoutDefaultDashes()
{
    static const std::vector<uint32_t> dashes = [] {
        Style defaults;
        return sortedSet(&defaults, STYLE_DASHES);
    }();
    return dashes;
}

void initLayoutContextFromStyle(LayoutContext &ctx, const Style *style, Font *kenten, const GlyphOps *ops)
{
    LayoutStyle st;
    st.chars = style->chars;
    st.lines = style->lines;
    const StyleSpacing spacing = styleScreenSpacing(style);
    st.charspace = spacing.charspace;
    st.linespace = style->linespace;
    st.pagespace = spacing.pagespace;
    st.flags = style->flags;
    st.pages = style->pages;
    st.dakuten = style->dakuten;
    st.mgleft = spacing.mgleft;
    st.mgtop = spacing.mgtop;
    st.mgright = spacing.mgright;
    st.mgbottom = spacing.mgbottom;
    st.coltext = style->coltext;
    st.colruby = style->colruby;
    st.colinfo = style->colinfo;
    st.compress = style->compress != 0;
    st.justify = style->justify != 0;
    st.boldHeadings = style->boldheadings != 0;
    st.largeHeadings = style->largeheadings != 0;
    st.tcyDigits = style->tcydigits;
    st.dashes = sortedSet(style, STYLE_DASHES);
    LayoutFonts fonts;
    fonts.main = style->fontMain;
    fonts.ruby = style->fontRuby;
    fonts.bold = style->fontBold;
    fonts.info = style->fontInfo;
    // Chosen before the sizes are read, since fsEmphasis must belong to the font that stands in.
    fonts.emphasis = kenten ? kenten : style->fontRuby;
    fonts.fsMain = emSize(fonts.main);
    fonts.fsRuby = emSize(fonts.ruby);
    fonts.fsBold = emSize(fonts.bold);
    fonts.fsInfo = emSize(fonts.info);
    fonts.fsEmphasis = emSize(fonts.emphasis);
    fonts.large = style->fontLarge;
    fonts.largeBold = style->fontLargeBold;
    fonts.gothic = style->fontGothic;
    fonts.italic = style->fontItalic;
    // Size 0 makes itemFont and itemFontSize ignore FACE_LARGE, even when largeBold is set.
    fonts.fsLarge = fonts.large ? emSize(fonts.large) : 0;
    initLayoutContext(ctx, st, fonts, ops);

    int count = 0;
    StyleReplacePair *pairs = styleReplacePairs(style, &count);
    std::vector<std::pair<uint32_t, uint32_t>> replace;
    for (int i = 0; pairs && i < count; i++)
        replace.emplace_back(pairs[i].from, pairs[i].to);
    mem_free(pairs);
    // These sets go in unsorted, as setLayoutSets sorts them; the dashes bypass it and were sorted
    // above.
    setLayoutSets(ctx, effectiveSet(style, STYLE_NOHEAD), effectiveSet(style, STYLE_NOBOTTOM),
                  effectiveSet(style, STYLE_HANGING_SET), effectiveSet(style, STYLE_NOSEP), std::move(replace));
}
