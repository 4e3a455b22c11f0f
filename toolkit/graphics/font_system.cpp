// The FreeType library instance that fonts are opened in.
#include "toolkit/graphics/font_system.h"

#include <fontconfig/fontconfig.h>

FontSystem *font_system_new()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        FcFini();
        return nullptr;
    }
    return new FontSystem {library};
}

void font_system_free(FontSystem *fs)
{
    if (!fs)
        return;
    FT_Done_FreeType(fs->library);
    delete fs;
}
