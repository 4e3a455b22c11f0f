// Illustrations: an image named by the document, read beside it or from
// its archive, fitted into the page and drawn scaled.
#include <cstring>
#include <memory>
#include <string>

#include "reader/core/conv_text.h"
#include "reader/core/layout_context.h"
#include "reader/core/page_draw_steps.h"
#include "reader/core/zip_member.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/image_draw.h"

namespace {

struct ImageFree {
    void operator()(Image *image) const { image_free(image); }
};
using ImageOwner = std::unique_ptr<Image, ImageFree>;

Image *loadIllustration(const LayoutContext &ctx, const std::string &name)
{
    if (!ctx.filePath)
        return nullptr;
    if (ctx.fromZip) {
        MemBlock data;
        size_t size = 0;
        if (!readZipMember(ctx.filePath, name.c_str(), &data, &size))
            return nullptr;
        return image_load_memory(data.get(), size, 24, 0);
    }
    std::string path = ctx.filePath;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + name;
    return image_load_file(path.c_str(), 24, 0);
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
    if (!illustrationNameAllowed(name))
        return;
    ImageOwner image(loadIllustration(ctx, name));
    if (!image)
        return;
    Box box {0, 0, image->width, image->height};
    image_fit_rect(&box, ctx.pageWidth, ctx.pageHeight, true);
    if (box.width <= 0 || box.height <= 0)
        return;
    pixbuf_draw_image_scaled(ctx.target, ctx.originX + box.x, ctx.originY + box.y, box.width, box.height, image.get(),
                             5);
}
