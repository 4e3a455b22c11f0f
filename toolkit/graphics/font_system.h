// The FreeType library instance that fonts are opened in.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

struct FontSystem {
    FT_Library library;
};

FontSystem *font_system_new();
void font_system_free(FontSystem *fs);
