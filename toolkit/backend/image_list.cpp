#include "toolkit/backend/image_list.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "toolkit/backend/app.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/theme_colors.h"

ImageList *image_list_load(const char *path, const void *data, size_t size, int cell_width)
{
    ImageDecoder dec {};
    image_decoder_png(&dec, nullptr, 0);
    ImageSource src {};
    std::string resolved;
    if (data) {
        src.kind = IMAGE_SOURCE_MEMORY;
        src.data = data;
        src.size = size;
    } else {
        if (!path)
            return nullptr;
        resolved = app_resolve_data_path(path);
        src.kind = IMAGE_SOURCE_PATH;
        src.path = resolved.c_str();
    }
    Image *img = image_load(&src, &dec, 32, 0);
    if (!img)
        return nullptr;
    auto *list = new (std::nothrow) ImageList {};
    if (!list || img->bytes_per_pixel != 4) {
        delete list;
        image_free(img);
        return nullptr;
    }
    size_t bytes = size_t(img->width) * 4 * size_t(img->height);
    list->pixels = static_cast<uint8_t *>(malloc(bytes));
    if (!list->pixels) {
        delete list;
        image_free(img);
        return nullptr;
    }
    for (int y = 0; y < img->height; y++)
        memcpy(list->pixels + size_t(y) * size_t(img->width) * 4, img->pixels + size_t(y) * size_t(img->bytes_per_line),
               size_t(img->width) * 4);
    list->width = img->width;
    list->height = img->height;
    list->stride = img->width * 4;
    list->cellWidth = cell_width < 1 || cell_width > img->width ? img->width : cell_width;
    list->cellCount = list->width / list->cellWidth;
    image_free(img);
    return list;
}

void image_list_free(ImageList *list)
{
    if (!list)
        return;
    free(list->pixels);
    delete list;
}

void image_list_tint(ImageList *list)
{
    if (!list)
        return;
    uint32_t c = theme_rgb(THEME_TEXT);
    size_t n = size_t(list->width) * size_t(list->height);
    for (size_t i = 0; i < n; i++) {
        uint8_t *p = list->pixels + i * 4;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
            p[3] = 0;
            continue;
        }
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
    }
}

void image_list_key_transparent(ImageList *list, uint32_t rgb)
{
    if (!list)
        return;
    size_t n = size_t(list->width) * size_t(list->height);
    for (size_t i = 0; i < n; i++) {
        uint8_t *p = list->pixels + i * 4;
        if (p[0] == ((rgb >> 16) & 0xff) && p[1] == ((rgb >> 8) & 0xff) && p[2] == (rgb & 0xff))
            p[3] = 0;
    }
}
