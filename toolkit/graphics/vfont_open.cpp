// Opening a page font with its vertical data: VORG origins and the vert,
// vrt2, ruby, hwid, twid and nlck substitution maps; telling faces apart and
// standing a regular face in for a bold one.
#include "toolkit/graphics/vfont.h"

#include <new>
#include <string_view>
#include <vector>

#include "toolkit/base/result.h"

namespace {

// Builds the map of one feature; absent when the feature is missing or bad.
GlyphMapPtr feature_map(OtLayout *layout, uint32_t feature)
{
    static const uint32_t wanted[] = {ot_tag("hani"), ot_tag("kana"), ot_tag("hang"), 0};
    uint32_t script = 0;
    ot_find_script(layout, wanted, &script);
    OtListRef ref;
    GlyphMapPtr map;
    if (ot_select_feature(layout, script, 0, feature, &ref) == RESULT_OK)
        ot_build_single_subst(layout, &ref, &map);
    return map;
}

} // namespace

void vfont_free_data(void *data) { delete static_cast<VerticalFontData *>(data); }

VerticalFontData *vfont_data(const Font *font)
{
    if (!font || font->ext_free != vfont_free_data)
        return nullptr;
    return static_cast<VerticalFontData *>(font->ext);
}

Font *vfont_open(FontSystem *fs, const char *text, bool ruby)
{
    FontInfoHolder holder;
    FontInfo &info = holder.info;
    fontinfo_set_text(&info, text);
    fontinfo_default_embedded_bitmap(&info, false);
    // Without a family fontconfig would give "sans-serif", usually a face
    // without Japanese glyphs; ask for one that covers Japanese instead. This
    // holds for the fallback too, which drops family and file. A description
    // with a family or a readable file is opened as it says.
    Font *font = font_open_info_fallback_lang(fs, &info, "ja");
    if (!font)
        return nullptr;
    auto *data = new (std::nothrow) VerticalFontData;
    if (!data) {
        font_free(font);
        return nullptr;
    }
    font->ext = data;
    font->ext_free = vfont_free_data;

    std::vector<uint8_t> table;
    if (font_load_sfnt_table(font, ot_tag("VORG"), &table) == RESULT_OK)
        vorg_parse(table.data(), table.size(), &data->vorg);
    if (font_load_sfnt_table(font, ot_tag("GSUB"), &table) != RESULT_OK)
        return font;
    OtLayout layout;
    if (ot_layout_open(table.data(), table.size(), false, &layout) != RESULT_OK)
        return font;

    GlyphMapPtr vert = feature_map(&layout, ot_tag("vert"));
    GlyphMapPtr vrt2 = feature_map(&layout, ot_tag("vrt2"));
    if (vrt2)
        data->has_vrt2 = 1;
    data->vert_map = glyph_map_merge(std::move(vert), std::move(vrt2));
    if (ruby) {
        data->ruby_map = feature_map(&layout, ot_tag("ruby"));
    } else {
        data->hwid_map = feature_map(&layout, ot_tag("hwid"));
        data->twid_map = feature_map(&layout, ot_tag("twid"));
        data->nlck_map = feature_map(&layout, ot_tag("nlck"));
    }
    ot_layout_close(&layout);
    return font;
}

bool vfont_same_face(const Font *a, const Font *b)
{
    if (!a || !b || !a->face || !b->face)
        return false;
    const FT_Face fa = a->face, fb = b->face;
    auto same = [](const char *x, const char *y) {
        return (!x && !y) || (x && y && std::string_view(x) == std::string_view(y));
    };
    return fa->face_index == fb->face_index && fa->num_glyphs == fb->num_glyphs &&
           fa->units_per_EM == fb->units_per_EM && same(fa->family_name, fb->family_name) &&
           same(fa->style_name, fb->style_name);
}

void vfont_set_synthetic_bold(Font *font, bool on)
{
    if (VerticalFontData *data = vfont_data(font))
        data->synthetic_bold = on;
}
