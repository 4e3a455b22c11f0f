// The backend's record behind a window's PixBuf: the X image whose memory
// the buffer draws into, in shared memory where MIT-SHM is usable.
#pragma once

#include <cstdint>

#include "toolkit/graphics/pixbuf.h"

struct WindowImage {
    void *ximage; // the X image, owned
    bool shared;  // lives in an MIT-SHM segment
    int shmId;
    void *shmAddr;
    int allocWidth, allocHeight;
};

// A PixBuf in the display's format whose memory is an X image; none when it
// cannot be created.
PixBuf *window_image_new(int w, int h);
// Whether the buffer's memory lives in shared memory.
bool window_image_is_shared(const PixBuf *pb);
