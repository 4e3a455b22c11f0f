// The JPEG loader on a memory block (see image_fuzz.h for the mode byte).
#include "tests/fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzz::loadImage(image_decoder_jpeg, data, size);
}
