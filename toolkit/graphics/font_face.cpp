// Opening and closing fonts, rendering settings from fontconfig and from
// FontInfo overrides, sizes and pixel metrics.
#include "toolkit/graphics/font.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/font_file.h"
#include "toolkit/graphics/font_handles.h"
#include "toolkit/graphics/font_path.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

constexpr int32_t TARGET_BITS = 0xF0000; // FT_LOAD_TARGET_* live in bits 16-19
constexpr double MAX_POINTS = 16384.0;   // keeps size * 64 and pixel counts in range

int32_t target(FT_Render_Mode mode) { return FT_LOAD_TARGET_(mode); }

void set_flag(int32_t *flags, int32_t bit, bool on)
{
    if (on)
        *flags |= bit;
    else
        *flags &= ~bit;
}

// The FontInfo overrides without recomputing the metrics.
void apply_overrides(Font *font, const FontInfo *info)
{
    if (!(info->mask & FONTINFO_RENDER))
        return;
    int h = (info->render_mask & RENDER_HINTING) ? info->hinting : font->base_hinting;
    font->load_flags &= ~(TARGET_BITS | FT_LOAD_NO_HINTING);
    if (h == 0)
        font->load_flags |= FT_LOAD_NO_HINTING;
    else if (h == 1)
        font->load_flags |= target(FT_RENDER_MODE_LIGHT);
    else if (h == 3)
        font->load_flags |=
            font->render_mode == FT_RENDER_MODE_LCD_V ? target(FT_RENDER_MODE_LCD_V) : target(FT_RENDER_MODE_LCD);

    int r = (info->render_mask & RENDER_RENDERING) ? info->rendering : font->base_rendering;
    font->draw_flags &= static_cast<uint8_t>(~FONTDRAW_BGR);
    switch (r) {
    case 0: font->render_mode = FT_RENDER_MODE_MONO; break;
    case 2: font->render_mode = FT_RENDER_MODE_LCD; break;
    case 3:
        font->render_mode = FT_RENDER_MODE_LCD;
        font->draw_flags |= FONTDRAW_BGR;
        break;
    case 4: font->render_mode = FT_RENDER_MODE_LCD_V; break;
    case 5:
        font->render_mode = FT_RENDER_MODE_LCD_V;
        font->draw_flags |= FONTDRAW_BGR;
        break;
    default: font->render_mode = FT_RENDER_MODE_NORMAL; break;
    }

    font->lcd_filter = (info->render_mask & RENDER_LCDFILTER) ? info->lcdfilter : font->base_lcd_filter;

    bool a = (info->render_mask & RENDER_AUTOHINT) ? (info->render_flags & RENDER_FLAG_AUTOHINT)
                                                   : (font->base_flags & RENDER_FLAG_AUTOHINT);
    set_flag(&font->load_flags, FT_LOAD_NO_AUTOHINT, !a);
    bool e = (info->render_mask & RENDER_EMBEDDEDBITMAP) ? (info->render_flags & RENDER_FLAG_EMBEDDEDBITMAP)
                                                         : (font->base_flags & RENDER_FLAG_EMBEDDEDBITMAP);
    set_flag(&font->load_flags, FT_LOAD_NO_BITMAP, !e);
}

bool pattern_bool(FcPattern *p, const char *object, bool fallback)
{
    FcBool b;
    return FcPatternGetBool(p, object, 0, &b) == FcResultMatch ? b != FcFalse : fallback;
}

int pattern_int(FcPattern *p, const char *object, int fallback)
{
    int i;
    return FcPatternGetInteger(p, object, 0, &i) == FcResultMatch ? i : fallback;
}

void apply_pixel_size(Font *font, double pixels)
{
    double p = std::clamp(pixels, 0.0, MAX_POINTS);
    font->size_request = FontSizeRequest {true, true, 0, static_cast<FT_UInt>(p)};
    font_apply_size_request(font->face, font->size_request);
}

void apply_point_size(Font *font, double points, uint32_t dpi)
{
    double s = std::clamp(points, 0.0, MAX_POINTS);
    font->size_request = FontSizeRequest {false, true, static_cast<FT_F26Dot6>(s * 64 + 0.5), dpi};
    font_apply_size_request(font->face, font->size_request);
}

uint32_t clamp_dpi(long dpi) { return static_cast<uint32_t>(std::clamp<long>(dpi, 1, 65535)); }

} // namespace

Font *font_open_face(FontSystem *fs, const char *path, int32_t index)
{
    std::string local;
    if (!fs || !path || !font_path_to_locale(path, &local))
        return nullptr;
    std::shared_ptr<FontFile> file = font_file_share(local);
    if (!file)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(fs->library, file->data, static_cast<FT_Long>(file->size), index, &face) != 0)
        return nullptr;
    Font *font = new Font;
    font->face = face;
    font->file = std::move(file);
    font->system = fs;
    font->dpi = theme_font_dpi();
    return font;
}

void font_set_file_defaults(Font *font)
{
    font->load_flags = FT_LOAD_NO_HINTING;
    font->render_mode = FT_RENDER_MODE_LCD;
    font->lcd_filter = 1;
    font->draw_flags = 0;
    font->base_hinting = 0;
    font->base_lcd_filter = 1;
    font->base_rendering = 2;
    font->base_flags = RENDER_FLAG_AUTOHINT;
}

Font *font_open_file(FontSystem *fs, const char *path, int32_t index)
{
    Font *font = font_open_face(fs, path, index);
    if (font)
        font_set_file_defaults(font);
    return font;
}

void font_configure_from_pattern(Font *font, FcPattern *p)
{
    font->load_flags = 0;
    font->render_mode = FT_RENDER_MODE_NORMAL;
    font->draw_flags = 0;
    font->lcd_filter = 0;
    font->matrix = FT_Matrix {0, 0, 0, 0};
    font->base_flags = 0;

    int hint_level;
    if (!pattern_bool(p, FC_HINTING, true)) {
        hint_level = 0;
        font->load_flags |= FT_LOAD_NO_HINTING;
    } else {
        hint_level = pattern_int(p, FC_HINT_STYLE, 1);
        if (hint_level == 0)
            font->load_flags |= FT_LOAD_NO_HINTING;
        else if (hint_level == 1)
            font->load_flags |= target(FT_RENDER_MODE_LIGHT);
        else if (hint_level == 3)
            font->load_flags |=
                font->render_mode == FT_RENDER_MODE_LCD_V ? target(FT_RENDER_MODE_LCD_V) : target(FT_RENDER_MODE_LCD);
    }

    int rendering;
    if (!pattern_bool(p, FC_ANTIALIAS, true)) {
        font->render_mode = FT_RENDER_MODE_MONO;
        rendering = 0;
    } else {
        switch (pattern_int(p, FC_RGBA, 0)) {
        case 1:
            font->render_mode = FT_RENDER_MODE_LCD;
            rendering = 2;
            break;
        case 2:
            font->render_mode = FT_RENDER_MODE_LCD;
            font->draw_flags |= FONTDRAW_BGR;
            rendering = 3;
            break;
        case 3:
            font->render_mode = FT_RENDER_MODE_LCD_V;
            rendering = 4;
            break;
        case 4:
            font->render_mode = FT_RENDER_MODE_LCD_V;
            font->draw_flags |= FONTDRAW_BGR;
            rendering = 5;
            break;
        default:
            font->render_mode = FT_RENDER_MODE_NORMAL;
            rendering = 1;
            break;
        }
    }

    switch (pattern_int(p, FC_LCD_FILTER, 1)) {
    case 0: font->lcd_filter = 0; break;
    case 2: font->lcd_filter = 2; break;
    case 3: font->lcd_filter = 16; break;
    default: font->lcd_filter = 1; break;
    }

    if (pattern_bool(p, FC_AUTOHINT, true)) {
        font->load_flags &= ~FT_LOAD_NO_AUTOHINT;
        font->base_flags |= RENDER_FLAG_AUTOHINT;
    } else {
        font->load_flags |= FT_LOAD_NO_AUTOHINT;
    }
    if (pattern_bool(p, FC_EMBEDDED_BITMAP, true)) {
        font->load_flags &= ~FT_LOAD_NO_BITMAP;
        font->base_flags |= RENDER_FLAG_EMBEDDEDBITMAP;
    } else {
        font->load_flags |= FT_LOAD_NO_BITMAP;
    }
    if (pattern_bool(p, FC_EMBOLDEN, false))
        font->draw_flags |= FONTDRAW_EMBOLDEN;
    FcMatrix *m = nullptr;
    if (FcPatternGetMatrix(p, FC_MATRIX, 0, &m) == FcResultMatch && m) {
        auto fixed = [](double v) { return static_cast<FT_Fixed>(std::clamp(v, -32767.0, 32767.0) * 65536 + 0.5); };
        font->draw_flags |= FONTDRAW_MATRIX;
        font->matrix = FT_Matrix {fixed(m->xx), fixed(m->xy), fixed(m->yx), fixed(m->yy)};
    }

    font->base_hinting = static_cast<uint8_t>(hint_level);
    font->base_rendering = static_cast<uint8_t>(rendering);
    font->base_lcd_filter = static_cast<uint8_t>(font->lcd_filter);
}

void font_set_size(Font *font, const FontInfo *info, FcPattern *pattern)
{
    // Points are opened at the screen's resolution unless the description
    // or the fontconfig configuration names one.
    uint32_t dpi = theme_font_dpi();
    if (info && (info->mask & FONTINFO_DPI)) {
        dpi = info->dpi <= 0 ? theme_font_dpi() : clamp_dpi(info->dpi);
    } else if (pattern) {
        double d;
        if (FcPatternGetDouble(pattern, FC_DPI, 0, &d) != FcResultMatch)
            d = theme_font_dpi();
        dpi = clamp_dpi(static_cast<long>(std::clamp(d + 0.5, 0.0, 65535.0)));
    }
    double size = 10;
    bool pixels = false;
    if (pattern) {
        double d;
        if (FcPatternGetDouble(pattern, FC_SIZE, 0, &d) == FcResultMatch) {
            size = d;
        } else if (FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &d) == FcResultMatch) {
            size = d;
            pixels = true;
        }
    } else if (info && (info->mask & FONTINFO_SIZE)) {
        size = info->size;
        if (size < 0) {
            size = -size;
            pixels = true;
        }
    }
    if (pixels)
        apply_pixel_size(font, size);
    else
        apply_point_size(font, size, dpi);
    font_compute_metrics(font);
    font->dpi = dpi;
}

Font *font_open_info_lang(FontSystem *fs, const FontInfo *info, const char *lang)
{
    if ((info->mask & FONTINFO_FILE) && !str_is_empty(&info->file)) {
        Font *font = font_open_face(fs, info->file.c_str(), info->index);
        if (!font)
            return nullptr;
        font_set_file_defaults(font);
        apply_overrides(font, info);
        font_set_size(font, info, nullptr);
        return font;
    }
    FcPatternPtr pattern(font_match_lang(info, lang));
    const char *path;
    int index;
    if (!pattern || !font_pattern_get_file(pattern.get(), &path, &index))
        return nullptr;
    Font *font = font_open_face(fs, path, index);
    if (!font)
        return nullptr;
    font_configure_from_pattern(font, pattern.get());
    apply_overrides(font, info);
    font_set_size(font, info, pattern.get());
    return font;
}

Font *font_open_info(FontSystem *fs, const FontInfo *info) { return font_open_info_lang(fs, info, nullptr); }

Font *font_open_info_fallback_lang(FontSystem *fs, const FontInfo *info, const char *lang)
{
    Font *font = font_open_info_lang(fs, info, lang);
    if (font)
        return font;
    FontInfoHolder reduced;
    fontinfo_copy(reduced.get(), info);
    reduced->mask &= FONTINFO_SIZE | FONTINFO_WEIGHT | FONTINFO_SLANT | FONTINFO_DPI | FONTINFO_RENDER;
    return font_open_info_lang(fs, reduced.get(), lang);
}

Font *font_open_info_fallback(FontSystem *fs, const FontInfo *info)
{
    return font_open_info_fallback_lang(fs, info, nullptr);
}

Font *font_open_text(FontSystem *fs, const char *text)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text);
    return font_open_info_fallback(fs, info.get());
}

void font_free(Font *font)
{
    if (!font)
        return;
    if (font->ext_free)
        font->ext_free(font->ext);
    FT_Done_Face(font->face);
    delete font;
}

void font_set_size_text(Font *font, const char *text)
{
    if (!font)
        return;
    FontInfoHolder holder;
    FontInfo &info = holder.info;
    fontinfo_set_text(&info, text);
    if (!(info.mask & FONTINFO_SIZE))
        return;
    if (info.size < 0) {
        apply_pixel_size(font, -info.size);
    } else {
        long dpi = (info.mask & FONTINFO_DPI) ? info.dpi : long(theme_font_dpi());
        apply_point_size(font, info.size, dpi <= 0 ? font->dpi : clamp_dpi(dpi));
    }
    font_compute_metrics(font);
}

void font_apply_render_options(Font *font, const FontInfo *info)
{
    if (!font || !info || !(info->mask & FONTINFO_RENDER))
        return;
    apply_overrides(font, info);
    font_compute_metrics(font);
}

void font_copy_rendering(Font *font, const Font *from)
{
    if (!font || !from)
        return;
    constexpr int32_t HINT_BITS = TARGET_BITS | FT_LOAD_NO_HINTING;
    font->load_flags = (font->load_flags & ~HINT_BITS) | (from->load_flags & HINT_BITS);
    font->render_mode = from->render_mode;
    font->lcd_filter = from->lcd_filter;
    font->draw_flags = static_cast<uint8_t>((font->draw_flags & ~FONTDRAW_BGR) | (from->draw_flags & FONTDRAW_BGR));
    font->base_hinting = from->base_hinting;
    font->base_rendering = from->base_rendering;
    font->base_lcd_filter = from->base_lcd_filter;
    font_compute_metrics(font);
}

void font_compute_metrics(Font *font)
{
    FT_Face face = font->face;
    if (!FT_IS_SCALABLE(face)) {
        if (face->num_fixed_sizes > 0 && face->available_sizes) {
            const FT_Bitmap_Size &s = face->available_sizes[0];
            font->pixel_size = font->ascender = static_cast<int32_t>(s.y_ppem >> 6);
            font->height = font->line_height = s.height;
            font->underline_position = font->underline_thickness = 1;
        }
        return;
    }
    const FT_Size_Metrics &m = face->size->metrics;
    font->pixel_size = m.y_ppem;
    font->ascender = static_cast<int32_t>(m.ascender >> 6);
    font->height = static_cast<int32_t>(std::min((m.height + 32) >> 6, (m.ascender - m.descender + 32) >> 6));
    font->line_height = static_cast<int32_t>((FT_MulFix(face->height, m.y_scale) + 32) >> 6);
    font->underline_position = static_cast<int32_t>(FT_MulFix(-face->underline_position, m.y_scale) >> 6);
    font->underline_thickness =
        std::max<int32_t>(1, static_cast<int32_t>((FT_MulFix(face->underline_thickness, m.y_scale) + 32) >> 6));

    int left, top, advance;
    if (font_load_glyph(font, FT_Get_Char_Index(face, 'g'), &left, &top, &advance)) {
        const FT_Bitmap &bm = face->glyph->bitmap;
        int rows = static_cast<int>(bm.rows);
        if (bm.pixel_mode == FT_PIXEL_MODE_LCD_V)
            rows /= 3;
        int bottom = top + rows;
        if (bottom != -1) {
            font->height = std::max(font->height, bottom);
            font->line_height = std::max(font->line_height, bottom);
        }
    }
}

FT_Error font_apply_size_request(FT_Face face, const FontSizeRequest &request)
{
    if (request.pixels)
        return FT_Set_Pixel_Sizes(face, 0, request.resolution);
    return FT_Set_Char_Size(face, 0, request.points, request.resolution, request.resolution);
}

int font_get_height(const Font *font) { return font ? font->height : 12; }
int font_get_line_height(const Font *font) { return font ? font->line_height : 12; }
int font_get_pixel_size(const Font *font) { return font ? font->pixel_size : 12; }
