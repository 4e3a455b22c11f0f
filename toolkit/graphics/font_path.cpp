// Conversion of UTF-8 font paths to the locale's character set.
#include "toolkit/graphics/font_path.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

bool codeset_is_utf8(const char* cs)
{
    return !cs || !*cs || strcasecmp(cs, "UTF-8") == 0 || strcasecmp(cs, "utf8") == 0 ||
           strcmp(cs, "ANSI_X3.4-1968") == 0;
}

} // namespace

bool font_path_to_locale(const char* utf8, std::string* out)
{
    out->clear();
    if (!utf8) return false;
    const char* cs = nl_langinfo(CODESET);
    if (codeset_is_utf8(cs)) {
        out->assign(utf8);
        return true;
    }
    iconv_t raw = iconv_open(cs, "UTF-8");
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        out->assign(utf8);
        return true;
    }
    std::unique_ptr<void, IconvCloser> cd(raw);
    size_t in_left = strlen(utf8);
    char* in = const_cast<char*>(utf8);
    std::string result;
    char buf[256];
    while (in_left > 0) {
        char* o = buf;
        size_t o_left = sizeof buf;
        size_t rc = iconv(raw, &in, &in_left, &o, &o_left);
        result.append(buf, static_cast<size_t>(o - buf));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    char* o = buf;
    size_t o_left = sizeof buf;
    iconv(raw, nullptr, nullptr, &o, &o_left);
    result.append(buf, static_cast<size_t>(o - buf));
    *out = std::move(result);
    return true;
}
