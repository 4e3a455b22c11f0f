// FontInfo: the description of a font (a file and face index, or a
// fontconfig family and style, with a size and rendering options) and its
// text form, the font description text.
#pragma once

#include <cstdint>

#include "toolkit/base/str.h"

enum : uint32_t {
    FONTINFO_FAMILY = 0x01,
    FONTINFO_STYLE = 0x02,
    FONTINFO_SIZE = 0x04,
    FONTINFO_WEIGHT = 0x08,
    FONTINFO_SLANT = 0x10,
    FONTINFO_DPI = 0x20,
    FONTINFO_FILE = 0x40,
    FONTINFO_RENDER = 0x80,
};

enum : uint8_t {
    RENDER_HINTING = 0x01,
    RENDER_RENDERING = 0x02,
    RENDER_LCDFILTER = 0x04,
    RENDER_AUTOHINT = 0x08,
    RENDER_EMBEDDEDBITMAP = 0x10,
};

// render_flags bits.
enum : uint8_t {
    RENDER_FLAG_AUTOHINT = 0x01,
    RENDER_FLAG_EMBEDDEDBITMAP = 0x02,
};

// A plain record: zero-filled it is empty; fontinfo_free releases its texts
// and fontinfo_copy copies it (a plain assignment would share the texts).
struct FontInfo {
    uint32_t mask;
    Str family;
    Str style;
    Str file;
    double size;    // points; negative: pixels
    int32_t index;  // face index in file (named instance in the upper 16 bits)
    int32_t weight; // fontconfig scale
    int32_t slant;
    int32_t dpi;
    uint8_t render_mask;
    int32_t hinting;   // 0 none, 1 slight, 2 medium, 3 full
    int32_t rendering; // 0 mono, 1 gray, 2-5 LCD RGB, BGR, VRGB, VBGR
    int32_t lcdfilter; // 0 none, 1 default, 2 light
    uint8_t render_flags;
};

void fontinfo_init(FontInfo *info);
void fontinfo_free(FontInfo *info);
void fontinfo_copy(FontInfo *dst, const FontInfo *src);
void fontinfo_copy_face(FontInfo *dst, const FontInfo *src);
void fontinfo_default_embedded_bitmap(FontInfo *info, bool on);

// Parses a font description text ("family=Serif;size=13;") into info, whose
// old texts are released first; null gives an empty mask.
void fontinfo_set_text(FontInfo *info, const char *text);
void fontinfo_get_text(const FontInfo *info, Str *out);
void fontinfo_get_display_text(const FontInfo *info, Str *out);

// Releases the texts when the holder goes away, for local use in C++ code.
struct FontInfoHolder {
    FontInfo info {};
    FontInfoHolder() = default;
    FontInfoHolder(const FontInfoHolder &) = delete;
    FontInfoHolder &operator=(const FontInfoHolder &) = delete;
    ~FontInfoHolder() { fontinfo_free(&info); }
    FontInfo *get() { return &info; }
    FontInfo *operator->() { return &info; }
};
