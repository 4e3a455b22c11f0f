/*
 * Turns a font description that asks for "serif" into one naming an installed face. The text is
 * parsed, its family swapped or dropped, and written out again; the list of installed families is
 * walked on the first such request only.
 */
#include "reader/core/style_mincho.h"

#include <strings.h>

#include <array>

#include "toolkit/base/str.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_match.h"

namespace {

// Mincho faces in order of preference.
constexpr std::array<const char *, 6> MINCHO_FAMILIES = {
    "Noto Serif CJK JP", "Noto Serif JP", "IPAexMincho", "IPAex明朝", "IPAMincho", "IPA明朝",
};

// best is an index into MINCHO_FAMILIES; the array's size means none found yet.
struct FamilySearch {
    size_t best = MINCHO_FAMILIES.size();
};

int noteFamily(const char *name, void *user)
{
    auto *search = static_cast<FamilySearch *>(user);
    // Only better ranks are still compared, so listing order does not matter: after rank 2, just 0
    // and 1 can replace it.
    for (size_t i = 0; i < search->best; i++)
        if (std::string_view(name) == MINCHO_FAMILIES[i])
            search->best = i;
    return 0;
}

// Looked up once: the fonts installed do not change while the program runs.
const char *installedMincho()
{
    static const char *const found = [] {
        FamilySearch search;
        font_list_families(noteFamily, &search);
        return search.best < MINCHO_FAMILIES.size() ? MINCHO_FAMILIES[search.best] : nullptr;
    }();
    return found;
}

} // namespace

std::string styleResolveFontText(const char *text)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text);
    if (!(info->mask & FONTINFO_FAMILY) || strcasecmp(info->family.c_str(), "serif") != 0)
        return text ? text : "";
    if (const char *family = installedMincho())
        str_set(&info->family, family);
    else
        info->mask &= ~FONTINFO_FAMILY;
    StrHolder out;
    fontinfo_get_text(info.get(), out.get());
    return out->c_str();
}
