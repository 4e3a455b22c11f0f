// The FreeType library instance that fonts are opened in.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/graphics/font_file.h"

struct FontSystem {
    FT_Library library = nullptr;
    FontFileTable files; // the font files its faces are opened from
};

FontSystem *font_system_new();
void font_system_free(FontSystem *fs);
