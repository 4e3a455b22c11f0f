// Font file paths in the locale's file-name encoding.
#include "toolkit/graphics/font_path.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/charset.h"

// Converts a UTF-8 path through conv_utf8_to_locale and copies the result into out, which stays
// empty when the path is null or cannot be converted.
bool font_path_to_locale(const char *utf8, std::string *out)
{
    out->clear();
    if (!utf8)
        return false;
    int64_t n = 0;
    char *local = conv_utf8_to_locale(utf8, -1, &n);
    if (!local)
        return false;
    out->assign(local, static_cast<size_t>(n));
    mem_free(local);
    return true;
}
