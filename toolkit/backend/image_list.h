// Icon strips: equally wide RGBA icons side by side, loaded from PNG.
#pragma once

#include <cstddef>
#include <cstdint>

struct ImageList {
    uint8_t *pixels; // R, G, B, A per pixel, rows top to bottom
    int width, height;
    int stride; // width * 4
    int cellWidth;
    int cellCount;
};

// From data when given (a PNG in memory), else from the file at path
// resolved with app_resolve_data_path. None on failure.
ImageList *image_list_load(const char *path, const void *data, size_t size, int cell_width);
void image_list_free(ImageList *list);
// Recolour black-on-white icons to the theme's text colour on transparent.
void image_list_tint(ImageList *list);
void image_list_key_transparent(ImageList *list, uint32_t rgb);
