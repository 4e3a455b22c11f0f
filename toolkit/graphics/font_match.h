// fontconfig matching of a FontInfo, and the listings of the font dialog:
// families, the styles of a family, the faces of a font file.
#pragma once

#include <cstdint>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/base/str.h"
#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_system.h"

// The matched pattern (destroy with FcPatternDestroy) or null.
FcPattern *font_match(const FontInfo *info);
// As font_match; a non-null lang ("ja") asks for a face covering that
// language when the description names no family.
FcPattern *font_match_lang(const FontInfo *info, const char *lang);
bool font_pattern_get_file(FcPattern *pattern, const char **path, int *index);

using FontFamilyFunc = int (*)(const char *name, void *user);
using FontStyleFunc = int (*)(const char *style, int weight, int slant, void *user);
using FontFaceFunc = int (*)(int32_t index, const char *name, void *user);

int font_list_families(FontFamilyFunc func, void *user);
int font_list_styles(const char *family, FontStyleFunc func, void *user);
int font_list_file_faces(FontSystem *fs, const char *path, FontFaceFunc func, void *user);
void font_get_full_name(FT_Face face, Str *out);
