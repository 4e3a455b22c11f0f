// Listings for the font dialog: installed families, the styles of a family,
// the faces and named instances of a font file, and a face's full name.
#include "toolkit/graphics/font_match.h"

#include <algorithm>
#include <string>
#include <string>
#include <vector>

#include FT_MULTIPLE_MASTERS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "toolkit/base/unicode.h"
#include "toolkit/graphics/font_handles.h"
#include "toolkit/graphics/font_path.h"

namespace {

// Collects names from fontconfig and FreeType and passes them to callbacks one by one. The family
// and style listings query fontconfig, copy the strings out of the returned set and sort them
// before the first callback. The file listing opens the font through open_face and takes names
// from its SFNT name table by way of find_sfnt_name and decode_utf16be. Strings given to a
// callback are local to the listing, so a callback that wants to keep one must copy it.
bool decode_utf16be(const FT_Byte *bytes, FT_UInt length, std::string *out)
{
    // An odd last byte is dropped: 5 bytes give 2 units.
    std::vector<uint16_t> units(length / 2);
    for (size_t i = 0; i < units.size(); i++)
        units[i] = static_cast<uint16_t>(bytes[i * 2] << 8 | bytes[i * 2 + 1]);
    // The first call only measures; the second fills a buffer with one spare byte, which the
    // resize below cuts off again.
    int64_t n = utf16_to_utf8(units.data(), static_cast<int64_t>(units.size()), nullptr, 0);
    if (n < 0)
        return false;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    if (utf16_to_utf8(units.data(), static_cast<int64_t>(units.size()), s.data(), n + 1) < 0)
        return false;
    s.resize(static_cast<size_t>(n));
    *out = std::move(s);
    return true;
}

// The SFNT name with the given name ID: Unicode or Microsoft platform only;
// the first Unicode name or English (US) Microsoft name ends the search,
// otherwise the last acceptable one counts.
bool find_sfnt_name(FT_Face face, FT_UShort name_id, std::string *out)
{
    bool found = false;
    FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; i++) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != name_id)
            continue;
        if (name.platform_id != TT_PLATFORM_APPLE_UNICODE && name.platform_id != TT_PLATFORM_MICROSOFT)
            continue;
        std::string text;
        // A name that cannot be decoded is passed over and leaves an earlier find in out
        // untouched.
        if (!decode_utf16be(name.string, name.string_len, &text))
            continue;
        *out = std::move(text);
        found = true;
        if (name.platform_id == TT_PLATFORM_APPLE_UNICODE || name.language_id == 0x409)
            break;
    }
    return found;
}

// Opens the face with the given FreeType index; on failure out keeps what it held. The face
// belongs to the library of fs and must be closed before that library is.
bool open_face(FontSystem *fs, const char *path, FT_Long index, FtFacePtr *out)
{
    std::string local;
    if (!fs || !font_path_to_locale(path, &local))
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(fs->library, local.c_str(), index, &face) != 0)
        return false;
    out->reset(face);
    return true;
}

} // namespace

// Returns the number of distinct families, or -1 when fontconfig fails or func stops the listing
// with a nonzero result.
int font_list_families(FontFamilyFunc func, void *user)
{
    // An empty pattern matches all installed fonts; the object set limits the answer to family
    // names.
    FcPatternPtr pattern(FcPatternCreate());
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    if (!pattern || !objects)
        return -1;
    FcFontSetPtr set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set)
        return -1;
    std::vector<std::string> names;
    for (int i = 0; i < set->nfont; i++) {
        FcChar8 *family = nullptr;
        // Only the first family name of a font is taken. It belongs to the set, hence the copy.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.emplace_back(reinterpret_cast<const char *>(family));
    }
    // std::unique removes only neighbouring duplicates, so the names must be sorted first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &n : names)
        if (func(n.c_str(), user) != 0)
            return -1;
    return static_cast<int>(names.size());
}

// Returns 1 when no listed style is heavier than 100, which includes an empty list, 0 when at
// least one is, and -1 on failure or when func returns nonzero.
int font_list_styles(const char *family, FontStyleFunc func, void *user)
{
    if (!family)
        return -1;
    FcPatternPtr pattern(FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, family, nullptr));
    FcObjectSetPtr objects(FcObjectSetBuild(FC_STYLE, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects)
        return -1;
    FcFontSetPtr set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set)
        return -1;
    struct Entry {
        std::string style;
        int weight, slant;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < set->nfont; i++) {
        FcChar8 *style = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_STYLE, 0, &style) != FcResultMatch)
            continue;
        int weight = 0, slant = 0;
        // A weight or slant that is absent or cannot be read as an integer counts as 0.
        if (FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch)
            weight = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant) != FcResultMatch)
            slant = 0;
        entries.push_back({reinterpret_cast<const char *>(style), weight, slant});
    }
    // Slant comes before weight, so slant 0 with weight 200 precedes slant 100 with weight 80.
    // Equal entries keep fontconfig's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.slant != b.slant ? a.slant < b.slant : a.weight < b.weight;
    });
    int result = 1;
    for (const Entry &e : entries) {
        if (e.weight > 100)
            result = 0;
        if (func(e.style.c_str(), e.weight, e.slant, user) != 0)
            return -1;
    }
    return result;
}

int font_list_file_faces(FontSystem *fs, const char *path, FontFaceFunc func, void *user)
{
    FtFacePtr probe;
    // Index -1 opens the file only to inspect it: num_faces is valid, and the upper 16 bits of
    // style_flags hold the number of named instances of the first face.
    if (!open_face(fs, path, -1, &probe))
        return -1;
    FT_Long faces = probe->num_faces;
    FT_Long instances = probe->style_flags >> 16;
    bool named = probe->style_flags > 0xffff;
    probe.reset();

    // A font with named instances is listed by those instances, taken from face 0, in place of its
    // faces.
    if (named) {
        FtFacePtr face;
        if (!open_face(fs, path, 0, &face))
            return -1;
        FT_MM_Var *mm = nullptr;
        if (FT_Get_MM_Var(face.get(), &mm) != 0)
            return -1;
        for (FT_UInt i = 0; i < mm->num_namedstyles; i++) {
            std::string name;
            if (find_sfnt_name(face.get(), static_cast<FT_UShort>(mm->namedstyle[i].strid), &name))
                func(static_cast<int32_t>((i + 1) * 65536), name.c_str(), user);
        }
        // FreeType allocated the description, so it must be freed through the same library.
        FT_Done_MM_Var(fs->library, mm);
        return static_cast<int>(instances);
    }
    for (FT_Long i = 0; i < faces; i++) {
        FtFacePtr face;
        if (!open_face(fs, path, i, &face))
            return -1;
        StrHolder name;
        font_get_full_name(face.get(), name.get());
        func(static_cast<int32_t>(i), name->c_str(), user);
    }
    return static_cast<int>(faces);
}

void font_get_full_name(FT_Face face, Str *out)
{
    str_clear(out);
    if (!face)
        return;
    std::string name;
    // Fonts without a usable full name fall back to FreeType's family and style names, joined by a
    // space: "Serif" and "Bold" give "Serif Bold".
    if (!FT_IS_SFNT(face) || !find_sfnt_name(face, TT_NAME_ID_FULL_NAME, &name)) {
        name = face->family_name ? face->family_name : "";
        name += ' ';
        name += face->style_name ? face->style_name : "";
    }
    str_set_n(out, name.data(), static_cast<int64_t>(name.size()));
}
