// The font description text: parsed, written back, parsed again, and shown
// as the short display text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/base/str.h"
#include "toolkit/graphics/font_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size); // ends at the first zero byte
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text.c_str());
    StrHolder written, shown;
    fontinfo_get_text(info.get(), written.get());
    fontinfo_get_display_text(info.get(), shown.get());

    FontInfoHolder again;
    fontinfo_set_text(again.get(), written->c_str());
    fontinfo_set_text(again.get(), written->c_str()); // over the old texts
    fontinfo_get_text(again.get(), written.get());
    fontinfo_default_embedded_bitmap(again.get(), size & 1);
    FontInfoHolder face;
    fontinfo_copy(face.get(), again.get());
    fontinfo_copy_face(face.get(), info.get());
    fontinfo_copy_face(face.get(), face.get());
    fontinfo_copy(face.get(), face.get());
    fontinfo_get_display_text(face.get(), shown.get());
    return 0;
}
