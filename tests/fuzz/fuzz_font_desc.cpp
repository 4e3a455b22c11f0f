// The font description text: parsed, written back, parsed again, and shown
// as the short display text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/graphics/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size); // ends at the first zero byte
    FontInfo info;
    fontinfo_set_text(&info, text.c_str());
    std::string written, shown;
    fontinfo_get_text(&info, &written);
    fontinfo_get_display_text(&info, &shown);

    FontInfo again;
    fontinfo_set_text(&again, written.c_str());
    fontinfo_get_text(&again, &written);
    fontinfo_default_embedded_bitmap(&again, size & 1);
    FontInfo face;
    fontinfo_copy(&face, &again);
    fontinfo_copy_face(&face, &info);
    fontinfo_copy_face(&face, &face);
    fontinfo_get_display_text(&face, &shown);
    fontinfo_free(&info);
    fontinfo_free(&again);
    fontinfo_free(&face);
    return 0;
}
