// The list's kept line and what it was composed under.
#include "reader/core/page_draw_cache.h"

#include <utility>

#include "reader/core/char_class_table.h"
#include "reader/core/layout_context.h"
#include "reader/core/page_list.h"

// What a composed line depends on besides its text: the same text, style,
// sets and fonts compose the same items.
struct DrawnLineKey {
    const uint8_t *doc = nullptr;
    size_t docSize = 0;
    const uint8_t *widthCache = nullptr;
    const GlyphOps *ops = nullptr;
    LayoutStyle style;
    LayoutFonts fonts;
    CharClassSets sets;
    int32_t fs = 0, pitch = 0, pageWidth = 0, pageHeight = 0, firstX = 0;
    bool operator==(const DrawnLineKey &) const = default;
};

struct DrawnLine {
    DrawnLineKey key;
    KeptLine kept;
};

namespace {

DrawnLineKey keyOf(const LayoutContext &ctx)
{
    return DrawnLineKey {ctx.doc,
                         ctx.docSize,
                         ctx.widthCache,
                         ctx.ops,
                         ctx.style,
                         ctx.fonts,
                         CharClassSets {ctx.nohead, ctx.nobottom, ctx.hanging, ctx.nosep, ctx.replace},
                         ctx.fs,
                         ctx.pitch,
                         ctx.pageWidth,
                         ctx.pageHeight,
                         ctx.firstX};
}

} // namespace

void drawnLineTake(const PageList *list, LayoutContext &ctx)
{
    // A line the context kept from elsewhere (laying out) is not drawn from.
    ctx.kept.valid = false;
    if (!list || !list->drawnLine)
        return;
    DrawnLine &drawn = *list->drawnLine;
    if (drawn.kept.valid && drawn.key == keyOf(ctx))
        std::swap(ctx.kept, drawn.kept);
    list->drawnLine.reset();
}

void drawnLineGive(const PageList *list, LayoutContext &ctx)
{
    if (!list || !ctx.kept.valid)
        return;
    auto drawn = std::make_shared<DrawnLine>();
    drawn->key = keyOf(ctx);
    std::swap(drawn->kept, ctx.kept);
    ctx.kept.valid = false;
    list->drawnLine = std::move(drawn);
}
