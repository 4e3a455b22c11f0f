// The backend's image behind a window: pixel memory in the display's format
// that is copied to the X window rectangle by rectangle.
#pragma once

#include <cstdint>

struct WindowImage {
    uint8_t *pixels;
    int width, height;          // visible size
    int allocWidth, allocHeight; // size of the X image
    int bytesPerPixel;
    int bytesPerLine;
    bool shared;                // lives in an MIT-SHM segment
    void *ximage;               // the X image, owned by the backend
    int shmId;
    void *shmAddr;
};

// Pixel functions for the image pixel size (store, invert, read).
using PixelPutFn = void (*)(uint8_t *addr, uint32_t pixel);
using PixelReadFn = uint32_t (*)(const uint8_t *addr);
