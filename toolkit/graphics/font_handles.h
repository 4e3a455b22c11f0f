// Owners for FreeType and fontconfig handles, so that no early return leaks.
#pragma once

#include <memory>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

// Ties each raw handle to a unique_ptr whose deleter calls the library's matching release
// function. A null handle is never passed to its deleter, and a handle that must outlive its owner
// has to be taken out with release().
struct FtFaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FtFacePtr = std::unique_ptr<FT_FaceRec_, FtFaceDeleter>;

struct FcPatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

struct FcFontSetDeleter {
    void operator()(FcFontSet *s) const { FcFontSetDestroy(s); }
};
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;

struct FcObjectSetDeleter {
    void operator()(FcObjectSet *s) const { FcObjectSetDestroy(s); }
};
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;
