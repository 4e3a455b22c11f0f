// The fontconfig pattern of a FontInfo and the face it matches.
#include "toolkit/graphics/font_match.h"

#include "toolkit/graphics/font_handles.h"

// Turns the set fields of a FontInfo into a fontconfig pattern, runs the configuration's
// substitutions on it and returns the best match, from which font_pattern_get_file reads the file
// and face index. The request pattern is freed on every return; the match is a separate pattern
// that the caller owns.
FcPattern *font_match_lang(const FontInfo *info, const char *lang)
{
    FcPatternPtr pattern(FcPatternCreate());
    if (!pattern)
        return nullptr;
    FcPattern *p = pattern.get();
    bool has_family = (info->mask & FONTINFO_FAMILY) && !str_is_empty(&info->family);
    const char *family = has_family ? info->family.c_str() : "sans-serif";
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family));
    bool has_style = (info->mask & FONTINFO_STYLE) && !str_is_empty(&info->style);
    if (has_style)
        FcPatternAddString(p, FC_STYLE, reinterpret_cast<const FcChar8 *>(info->style.c_str()));
    if (info->mask & FONTINFO_SIZE) {
        if (info->size < 0)
            FcPatternAddDouble(p, FC_PIXEL_SIZE, -info->size);
        else
            FcPatternAddDouble(p, FC_SIZE, info->size);
    }
    // A weight of -1 leaves the weight open. With no weight given, a style name is left to decide
    // alone; without one, 80 is requested. Slant below works alike, with 0.
    if (info->mask & FONTINFO_WEIGHT) {
        if (info->weight != -1)
            FcPatternAddInteger(p, FC_WEIGHT, info->weight);
    } else if (!has_style) {
        FcPatternAddInteger(p, FC_WEIGHT, 80);
    }
    if (info->mask & FONTINFO_SLANT) {
        if (info->slant != -1)
            FcPatternAddInteger(p, FC_SLANT, info->slant);
    } else if (!has_style) {
        FcPatternAddInteger(p, FC_SLANT, 0);
    }
    if (lang && !has_family)
        FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8 *>(lang));
    if (!FcConfigSubstitute(nullptr, p, FcMatchPattern))
        return nullptr;
    FcResult result;
    return FcFontMatch(nullptr, p, &result);
}

FcPattern *font_match(const FontInfo *info) { return font_match_lang(info, nullptr); }

// The path points into the pattern and is valid only while the pattern lives. A missing index
// counts as face 0.
bool font_pattern_get_file(FcPattern *pattern, const char **path, int *index)
{
    FcChar8 *file = nullptr;
    if (!pattern || FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch)
        return false;
    *path = reinterpret_cast<const char *>(file);
    int i = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &i) != FcResultMatch)
        i = 0;
    *index = i;
    return true;
}
