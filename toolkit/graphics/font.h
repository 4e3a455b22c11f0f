// Fonts: opened faces with their rendering settings and pixel metrics, and
// horizontal glyph and text drawing through GlyphDrawOps. Including this
// header also gives the font system, FontInfo and matching.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "toolkit/graphics/font_info.h"
#include "toolkit/graphics/font_match.h"
#include "toolkit/graphics/font_system.h"

struct FontFile;

enum : uint8_t {
    FONTDRAW_BGR = 0x01,
    FONTDRAW_EMBOLDEN = 0x02,
    FONTDRAW_MATRIX = 0x04,
};

// The size last set on a font's face, kept so that another face of the same
// file can be given exactly the same size.
struct FontSizeRequest {
    bool pixels = false;    // FT_Set_Pixel_Sizes rather than FT_Set_Char_Size
    bool set = false;       // false: no size set by the font yet
    FT_F26Dot6 points = 0;  // the character size (26.6 points)
    FT_UInt resolution = 0; // dots per inch, or the pixel size
};

struct Font {
    FT_Face face = nullptr;         // owned
    std::shared_ptr<FontFile> file; // the face's memory, shared with other faces of the file
    FontSystem *system = nullptr;
    void *ext = nullptr;
    void (*ext_free)(void *ext) = nullptr;
    int32_t height = 0;
    int32_t line_height = 0;
    int32_t pixel_size = 0;
    int32_t ascender = 0;
    int32_t underline_position = 0;
    int32_t underline_thickness = 0;
    uint8_t draw_flags = 0;
    int32_t load_flags = 0;
    FT_Render_Mode render_mode = FT_RENDER_MODE_NORMAL;
    int32_t lcd_filter = 0;
    FT_Matrix matrix {0, 0, 0, 0};
    uint8_t base_hinting = 0;
    uint8_t base_lcd_filter = 0;
    uint8_t base_rendering = 0;
    uint8_t base_flags = 0; // RENDER_FLAG_*
    uint32_t dpi = 96;
    FontSizeRequest size_request;
};

struct GlyphDrawOps {
    void (*pixel)(int x, int y, void *user);
    void (*alpha)(int x, int y, int coverage, void *user);
    void (*subpixel)(int x, int y, int r, int g, int b, void *user);
    void (*box)(int x, int y, int w, int h, void *user);
};

Font *font_open_face(FontSystem *fs, const char *path, int32_t index);
Font *font_open_file(FontSystem *fs, const char *path, int32_t index);
Font *font_open_info(FontSystem *fs, const FontInfo *info);
Font *font_open_info_fallback(FontSystem *fs, const FontInfo *info);
// The same with a language for the fontconfig match of a description that
// names no family (see font_match_lang); a file is opened without a match.
Font *font_open_info_lang(FontSystem *fs, const FontInfo *info, const char *lang);
Font *font_open_info_fallback_lang(FontSystem *fs, const FontInfo *info, const char *lang);
Font *font_open_text(FontSystem *fs, const char *text);
void font_free(Font *font);

void font_set_size_text(Font *font, const char *text);
void font_apply_render_options(Font *font, const FontInfo *info);
// Gives `font` the hinting and rendering mode (mono, grey or LCD with its
// filter and subpixel order) of `from`, so that glyphs of the two fonts drawn
// side by side are antialiased alike; emboldening, matrix and the use of
// embedded bitmaps stay as they were.
void font_copy_rendering(Font *font, const Font *from);

int font_get_height(const Font *font);
int font_get_line_height(const Font *font);
int font_get_pixel_size(const Font *font);

// Largest SFNT table handed out by font_load_sfnt_table.
constexpr size_t FONT_SFNT_TABLE_MAX = 16u << 20;
// 0 with the whole table in *out; 8 not SFNT, 15 absent, 2 out of memory,
// 1 read failure (also for a table above FONT_SFNT_TABLE_MAX). *out is left
// empty on failure.
int font_load_sfnt_table(Font *font, uint32_t tag, std::vector<uint8_t> *out);

bool font_load_glyph(Font *font, uint32_t glyph, int *left, int *top, int *advance);
void font_draw_glyph_bitmap(Font *font, int x, int y, const GlyphDrawOps *ops, void *user);

// 26.6 value rounded to whole pixels, halves away from zero.
inline int font_round_26_6(long a)
{
    return a >= 0 ? static_cast<int>((a + 32) >> 6) : static_cast<int>((a - 32) >> 6);
}

int font_text_width(Font *font, const char *text, int64_t length);
int font_text_width_accel(Font *font, const char *text, int64_t length);
int font_text_width_u32(Font *font, const uint32_t *text, int64_t count);
int font_char_width(Font *font, uint32_t cp);
int font_draw_char(Font *font, int x, int y, uint32_t cp, const GlyphDrawOps *ops, void *user);
int font_draw_text(Font *font, int x, int y, const char *text, int64_t length, const GlyphDrawOps *ops, void *user);
int font_draw_text_u32(Font *font, int x, int y, const uint32_t *text, int64_t count, const GlyphDrawOps *ops,
                       void *user);
int font_draw_text_accel(Font *font, int x, int y, const char *text, int64_t length, const GlyphDrawOps *ops,
                         void *user);

// Internal steps shared by the opening code and the vertical layer.
void font_set_file_defaults(Font *font);
void font_configure_from_pattern(Font *font, FcPattern *pattern);
void font_set_size(Font *font, const FontInfo *info, FcPattern *pattern);
void font_compute_metrics(Font *font);
// Sets the size of `face` by `request`, as the font's own face was set.
FT_Error font_apply_size_request(FT_Face face, const FontSizeRequest &request);
