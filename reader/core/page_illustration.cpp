// Illustrations: an image named by the document, read beside it or from
// its archive, fitted into the page and drawn scaled.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "reader/core/conv_text.h"
#include "reader/core/illustration_cache.h"
#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/zip_member.h"
#include "toolkit/base/local_path.h"
#include "toolkit/base/str.h"
#include "toolkit/base/unicode.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_draw.h"

namespace {

struct FreeResolved {
    void operator()(char *p) const { std::free(p); }
};
using Resolved = std::unique_ptr<char, FreeResolved>;

Resolved resolve(const std::string &path)
{
    LocalPath local(path.c_str());
    return Resolved(local.get() ? realpath(local.get(), nullptr) : nullptr);
}

// The file of name beside the document, resolved through every symbolic
// link, when it lies inside the document's folder, resolved the same way.
// A name checks out by its text (illustrationNameAllowed), but a link in the
// folder may still lead anywhere; the resolved path is what is opened, so
// the file checked is the file read. Empty when outside or missing.
std::string pathInsideFolder(const std::string &folder, const std::string &name)
{
    Resolved root = resolve(folder);
    Resolved file = resolve(folder + "/" + name);
    if (!root || !file)
        return {};
    std::string inside = root.get();
    if (inside.back() != '/')
        inside += '/';
    if (std::strncmp(file.get(), inside.c_str(), inside.size()) != 0)
        return {};
    StrHolder utf8;
    if (!str_set_locale(utf8.get(), file.get(), -1))
        return {};
    return utf8->c_str();
}

// The picture of name, decoded once and kept (illustrationCacheGet); none
// when it is missing, outside the book's folder or cannot be decoded.
SharedImage loadIllustration(const LayoutContext &ctx, const std::string &name)
{
    if (!ctx.filePath)
        return nullptr;
    if (ctx.fromZip) {
        const std::string archive = ctx.filePath;
        return illustrationCacheGet(illustrationSourceOf(archive, name), [&]() -> Image * {
            MemBlock data;
            size_t size = 0;
            if (!readZipMember(archive.c_str(), name.c_str(), &data, &size))
                return nullptr;
            return image_load_memory(data.get(), size, 24, 0);
        });
    }
    const std::string book = ctx.filePath;
    const size_t slash = book.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : book.substr(0, slash);
    const std::string path = pathInsideFolder(folder, name);
    if (path.empty())
        return nullptr;
    return illustrationCacheGet(illustrationSourceOf(path, {}),
                                [&]() -> Image * { return image_load_file(path.c_str(), 24, 0); });
}

// The caption of the illustration whose record is at `at`: the text of a
// caption form that follows it on its source line or begins the next one;
// empty without one. At most MOST_CAPTION characters are taken.
constexpr size_t MOST_CAPTION = 200;

std::string captionAfter(const LayoutContext &ctx, size_t at)
{
    const uint8_t *const end = ctx.doc + ctx.docSize;
    ConvTextRecord rec;
    const uint8_t *p = convTextRead(ctx.doc + at, end, &rec);
    bool inCaption = false;
    int lineStarts = 0;
    size_t taken = 0;
    std::string text;
    while (p && p < end) {
        p = convTextRead(p, end, &rec);
        if (!p || rec.type == CT_END || (rec.type == CT_LINE_START && ++lineStarts > 1))
            break;
        const bool chars = rec.type == CT_TEXT16 || rec.type == CT_TEXT32 || rec.type == CT_RUBY;
        if (rec.type == CT_COMMAND && rec.command == CMD_CAPTION) {
            inCaption = true;
        } else if ((rec.type == CT_COMMAND && rec.command == CMD_CAPTION_END) ||
                   (rec.type == CT_LINE_END && inCaption)) {
            break;
        } else if (chars && !inCaption) {
            break; // text that is no caption comes first
        } else if (chars) {
            for (size_t i = 0; i < rec.count && taken < MOST_CAPTION; i++, taken++) {
                char u8[4];
                const int len = utf8_encode(convTextChar(rec, i), u8, 4);
                if (len > 0)
                    text.append(u8, static_cast<size_t>(len));
            }
        }
    }
    return text;
}

// In place of an illustration that cannot be shown: a thin frame over the
// page's text area with the caption, or the file name without one, in its
// middle, so the reader sees that a picture stood here.
void drawMissingIllustration(LayoutContext &ctx, const std::string &caption)
{
    const int32_t inset = ctx.fs / 2;
    const int32_t x0 = ctx.originX + inset, y0 = ctx.originY + inset;
    const int32_t w = ctx.pageWidth - 2 * inset, h = ctx.pageHeight - 2 * inset;
    if (w < 2 || h < 2)
        return;
    const uint32_t pixel = ctx.ops->rgbToPixel(ctx.target, ctx.style.colinfo);
    ctx.ops->vline(ctx.target, x0, y0, h, pixel);
    ctx.ops->vline(ctx.target, x0 + w - 1, y0, h, pixel);
    for (int32_t x = x0; x < x0 + w; x++) {
        ctx.ops->setPixel(ctx.target, x, y0, pixel);
        ctx.ops->setPixel(ctx.target, x, y0 + h - 1, pixel);
    }
    if (!ctx.fonts.info || caption.empty())
        return;
    // A caption wider than the frame loses characters at its end.
    std::string text = caption;
    int32_t textWidth = ctx.ops->textWidth(ctx.fonts.info, text.c_str());
    while (textWidth > w - 4 && !text.empty()) {
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80)
            cut--;
        text.resize(cut);
        textWidth = ctx.ops->textWidth(ctx.fonts.info, text.c_str());
    }
    const int32_t tx = x0 + std::max(2, (w - textWidth) / 2);
    ctx.ops->drawText(ctx.fonts.info, ctx.target, tx, y0 + h / 2, text.c_str(), ctx.style.colinfo);
}

} // namespace

bool illustrationNameAllowed(const std::string &name)
{
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    for (;;) {
        const size_t end = name.find('/', start);
        const size_t len = (end == std::string::npos ? name.size() : end) - start;
        if (name.compare(start, len, "..") == 0 && len == 2)
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

void drawIllustration(LayoutContext &ctx)
{
    if (ctx.illustration == NO_ILLUSTRATION || !ctx.target || ctx.illustration >= ctx.docSize)
        return;
    ConvTextRecord rec;
    if (!convTextRead(ctx.doc + ctx.illustration, ctx.doc + ctx.docSize, &rec) || rec.type != CT_ILLUSTRATION ||
        rec.nameSize < 1)
        return;
    const std::string name(rec.name, strnlen(rec.name, rec.nameSize - 1u));
    SharedImage image = illustrationNameAllowed(name) ? loadIllustration(ctx, name) : nullptr;
    if (!image) {
        const std::string caption = captionAfter(ctx, ctx.illustration);
        drawMissingIllustration(ctx, caption.empty() ? name : caption);
        return;
    }
    Box box {0, 0, image->width, image->height};
    image_fit_rect(&box, ctx.pageWidth, ctx.pageHeight, true);
    if (box.width <= 0 || box.height <= 0)
        return;
    pixbuf_draw_image_scaled(ctx.target, ctx.originX + box.x, ctx.originY + box.y, box.width, box.height, image.get(),
                             5);
}
