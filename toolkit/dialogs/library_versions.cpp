/*
 * Collects one "name version" line per library. The versions come from the libraries at run time,
 * except libjpeg's, which is the constant of the header compiled against.
 */
#include "toolkit/dialogs/library_versions.h"

#include <cstdio>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace {

std::string dotted(int major, int minor, int patch)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

// FreeType reports its version through a library instance.
std::string freetype_version()
{
    FT_Library lib = nullptr;
    // If no instance can be made, the version from the headers stands in.
    if (FT_Init_FreeType(&lib) != 0)
        return dotted(FREETYPE_MAJOR, FREETYPE_MINOR, FREETYPE_PATCH);
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(lib, &major, &minor, &patch);
    FT_Done_FreeType(lib);
    return dotted(major, minor, patch);
}

} // namespace

std::vector<std::string> library_versions()
{
    const int fc = FcGetVersion();
    const png_uint_32 png = png_access_version_number();
    // Packed numbers are split by hundreds: 10203 gives 1.2.3. For libjpeg the last digit becomes
    // a letter: 73 gives "7c", 70 just "7".
    return {
        "FreeType " + freetype_version(),
        "fontconfig " + dotted(fc / 10000, fc / 100 % 100, fc % 100),
        "libpng " +
            dotted(static_cast<int>(png / 10000), static_cast<int>(png / 100 % 100), static_cast<int>(png % 100)),
        "libjpeg " + std::to_string(JPEG_LIB_VERSION / 10) +
            (JPEG_LIB_VERSION % 10 ? std::string(1, char('a' + JPEG_LIB_VERSION % 10 - 1)) : std::string()),
        std::string("zlib ") + zlibVersion(),
    };
}
