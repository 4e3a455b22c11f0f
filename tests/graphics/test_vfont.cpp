// The vertical glyph layer: vertical forms from the installed fonts and the
// test fonts, sideways rules, bitmaps, ruby caching, tate-chu-yoko, the
// default page font and the emphasis-mark font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "tests/graphics/font_test_support.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/vfont.h"
#include "toolkit/graphics/vfont_cache.h"

namespace {

struct FontDeleter {
    void operator()(Font *f) const { font_free(f); }
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;
struct PixBufDeleter {
    void operator()(PixBuf *p) const { pixbuf_free(p); }
};
using PixBufPtr = std::unique_ptr<PixBuf, PixBufDeleter>;

class VFont : public FontTest {
protected:
    void TearDown() override
    {
        fonts_.clear(); // before the font system goes
        FontTest::TearDown();
    }
    Font *open(const std::string &file, const char *extra = "size=-100;rendering=1", bool ruby = false)
    {
        std::string text = "file=" + file + ";" + extra;
        Font *f = vfont_open(fs_, text.c_str(), ruby);
        fonts_.emplace_back(f);
        return f;
    }
    Font *open_test(const char *name, const char *extra = "size=-100;rendering=1", bool ruby = false)
    {
        return open(test_font(name), extra, ruby);
    }
    uint32_t glyph(Font *f, const char *name) { return FT_Get_Name_Index(f->face, const_cast<char *>(name)); }
    // Draws one character into a fresh buffer with its cell at (50, 50).
    Ink draw(Font *f, uint32_t cp, uint32_t flags, int *advance = nullptr)
    {
        pb_.reset(pixbuf_new(300, 300, 0));
        int a = vfont_draw_chars(f, pb_.get(), 50, 50, &cp, 1, 0xffffff, flags);
        if (advance)
            *advance = a;
        return ink_of(pb_.get());
    }

    std::vector<FontPtr> fonts_;
    PixBufPtr pb_;
};

struct LoadCase {
    const char *name;
    const char *font;
    bool ruby;
    uint32_t cp;
    uint32_t flags;
    const char *glyph;
    int advance;
    uint32_t result_bits;
};

void PrintTo(const LoadCase &c, std::ostream *os) { *os << c.name; }

class VFontLoad : public VFont, public ::testing::WithParamInterface<LoadCase> { };

// Advances at 100 pixels per em are the test font's units divided by ten.
TEST_P(VFontLoad, SubstitutesAndAdvances)
{
    const LoadCase &c = GetParam();
    Font *f = open_test(c.font, "size=-100;rendering=1", c.ruby);
    ASSERT_NE(f, nullptr);
    VGlyph g;
    ASSERT_TRUE(vfont_load_char(f, c.cp, c.flags, &g));
    EXPECT_EQ(g.glyph, glyph(f, c.glyph));
    EXPECT_EQ(g.advance, c.advance);
    EXPECT_EQ(g.flags, c.flags | c.result_bits);
    uint32_t cp = c.cp;
    EXPECT_EQ(vfont_chars_advance(f, &cp, 1, c.flags), c.advance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VFontLoad,
    ::testing::Values(
        LoadCase {"VertAlways", "vtest-vrt2.ttf", false, 0x30FC, 0, "uni30FC.vert", 100, 0},
        LoadCase {"SidewaysFromVrt2", "vtest-vrt2.ttf", false, 'A', VGLYPH_SIDEWAYS, "A.vrt2", 70, VGLYPH_SUBSTITUTED},
        // vert's upright forms are not for sideways characters: without vrt2
        // the letter itself is turned.
        LoadCase {"SidewaysTurnedWithoutVrt2", "vtest-novrt2.ttf", false, 'A', VGLYPH_SIDEWAYS, "A", 60, 0},
        LoadCase {"SidewaysTurned", "vtest-vrt2.ttf", false, 'B', VGLYPH_SIDEWAYS, "B", 60, 0},
        LoadCase {"UprightLatin", "vtest-novrt2.ttf", false, 'B', 0, "B", 100, 0},
        LoadCase {"Nlc", "vtest-vrt2.ttf", false, 0x8FBB, VGLYPH_NLC, "uni8FBB.nlck", 100, 0},
        LoadCase {"NlcNotInRubyFont", "vtest-vrt2.ttf", true, 0x8FBB, VGLYPH_NLC, "uni8FBB", 100, 0},
        LoadCase {"Ruby", "vtest-vrt2.ttf", true, 0x30A3, VGLYPH_RUBY, "uni30A3.ruby", 70, 0},
        LoadCase {"RubyNotInBodyFont", "vtest-vrt2.ttf", false, 0x30A3, VGLYPH_RUBY, "uni30A3", 100, 0}),
    [](const auto &info) { return info.param.name; });

TEST_F(VFont, DrawnInkShapes)
{
    Font *vrt2 = open_test("vtest-vrt2.ttf");
    Font *novrt2 = open_test("vtest-novrt2.ttf");
    ASSERT_TRUE(vrt2 && novrt2);
    int advance;
    // ー.vert: x 450..550 of the em, y from 880 - 780 down to 880 + 20.
    Ink ink = draw(vrt2, 0x30FC, 0, &advance);
    EXPECT_EQ(advance, 100);
    EXPECT_EQ(ink.x1, 95);
    EXPECT_EQ(ink.x2, 104);
    EXPECT_EQ(ink.y1, 60);
    EXPECT_EQ(ink.y2, 139);
    // B (x 100..300, y 0..700) turned: its baseline runs down the column 12
    // pixels right of the cell's left edge, so that the middle of the em box
    // (380 units above the baseline) is the middle of the column; the
    // letter's top faces right; wider than tall.
    ink = draw(vrt2, 'B', VGLYPH_SIDEWAYS, &advance);
    EXPECT_EQ(advance, 60);
    EXPECT_EQ(ink.x1, 62);
    EXPECT_EQ(ink.x2, 131);
    EXPECT_EQ(ink.y1, 60);
    EXPECT_EQ(ink.y2, 79);
    // A lies down in both fonts: drawn upright from vrt2 (a wide shape), or
    // turned where vert alone has a form for it.
    ink = draw(vrt2, 'A', VGLYPH_SIDEWAYS);
    EXPECT_GT(ink.width(), ink.height());
    ink = draw(novrt2, 'A', VGLYPH_SIDEWAYS);
    EXPECT_GT(ink.width(), ink.height());
    // VGLYPH_BELOW lowers the glyph by its own height.
    ink = draw(vrt2, 0x30FC, VGLYPH_BELOW);
    EXPECT_EQ(ink.y1, 60 + 80);
    // Without font or buffer nothing is drawn.
    uint32_t cp = 'A';
    EXPECT_EQ(vfont_draw_chars(nullptr, pb_.get(), 0, 0, &cp, 1, 0xffffff, 0), 0);
    EXPECT_EQ(vfont_draw_chars(vrt2, nullptr, 0, 0, &cp, 1, 0xffffff, 0), 0);
}

TEST_F(VFont, EmbeddedBitmapsOnlyWhenAsked)
{
    Font *outline = open_test("vtest-bitmap.ttf", "size=-16");
    Font *bitmap = open_test("vtest-bitmap.ttf", "size=-16;embeddedbitmap=1");
    ASSERT_TRUE(outline && bitmap);
    VGlyph g;
    ASSERT_TRUE(vfont_load_char(outline, 'B', 0, &g));
    EXPECT_FALSE(g.flags & VGLYPH_BITMAP);
    ASSERT_TRUE(vfont_load_char(bitmap, 'B', 0, &g));
    EXPECT_TRUE(g.flags & VGLYPH_BITMAP);
    // The 8x4 image (full top row, then only the first pixel of each row) is
    // turned: its top row becomes the rightmost column.
    Ink ink = draw(bitmap, 'B', VGLYPH_SIDEWAYS);
    EXPECT_EQ(ink.width(), 4);
    EXPECT_EQ(ink.height(), 8);
    EXPECT_EQ(ink.count, 8 + 3);
    for (int y = ink.y1; y <= ink.y2; y++) {
        const uint8_t *a = pixbuf_pixel_address(pb_.get(), ink.x2, y);
        EXPECT_NE(pixbuf_read_rgb(pb_.get(), a), 0u) << y;
    }
    ink = draw(bitmap, 'B', 0);
    EXPECT_EQ(ink.width(), 8);
    EXPECT_EQ(ink.height(), 4);
}

TEST_F(VFont, BrokenTablesLeaveNoMaps)
{
    Font *f = open_test("vtest-broken.ttf");
    ASSERT_NE(f, nullptr);
    VerticalFontData *d = vfont_data(f);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->vorg.present);
    EXPECT_FALSE(d->vert_map || d->hwid_map || d->nlck_map || d->twid_map);
    // The font still draws, without vertical forms: ー stays a horizontal bar
    // and a sideways letter is turned.
    Ink ink = draw(f, 0x30FC, 0);
    EXPECT_GT(ink.width(), ink.height());
    VGlyph g;
    ASSERT_TRUE(vfont_load_char(f, 'A', VGLYPH_SIDEWAYS, &g));
    EXPECT_EQ(g.glyph, glyph(f, "A"));
    EXPECT_EQ(g.advance, 60);
}

TEST_F(VFont, RubyKanaCache)
{
    Font *f = open_test("vtest-vrt2.ttf", "size=-100;rendering=1", true);
    ASSERT_NE(f, nullptr);
    // ア keeps a full-em ruby form, ィ has a proportional one.
    const uint32_t run[] = {0x30A2, 0x30A3, 0x30A2};
    EXPECT_EQ(vfont_chars_advance(f, run, 3, 0), 300);
    EXPECT_FALSE(vfont_kana_cached(f, 0x30A2)); // only ruby measurement caches
    EXPECT_EQ(vfont_chars_advance(f, run, 3, VGLYPH_RUBY), 270);
    EXPECT_TRUE(vfont_kana_cached(f, 0x30A2));
    EXPECT_FALSE(vfont_kana_cached(f, 0x30A3));
    EXPECT_EQ(vfont_chars_advance(f, run, 3, VGLYPH_RUBY), 270);
    EXPECT_EQ(vfont_chars_advance(f, run, 0, VGLYPH_RUBY), 0);
    EXPECT_EQ(vfont_chars_advance(f, run, -1, VGLYPH_RUBY), 0);
}

TEST_F(VFont, TateChuYoko)
{
    Font *vrt2 = open_test("vtest-vrt2.ttf");     // hwid and twid (not for "3")
    Font *novrt2 = open_test("vtest-novrt2.ttf"); // hwid only
    ASSERT_TRUE(vrt2 && novrt2);
    EXPECT_EQ(vfont_tcy_width(vrt2, "1", 1, 0), 60);
    EXPECT_EQ(vfont_tcy_width(vrt2, "12", 2, 0), 100);
    // Wider runs are squeezed to the em: 33 + 33 + 50 (half-width "3"),
    // 3 x 50 and 4 x 50 pixels.
    EXPECT_EQ(vfont_tcy_width(vrt2, "123", 3, 0), 100);
    EXPECT_EQ(vfont_tcy_width(novrt2, "12", 2, 0), 100);
    EXPECT_EQ(vfont_tcy_width(novrt2, "123", 3, 0), 100);
    EXPECT_EQ(vfont_tcy_width(novrt2, "1231", 4, 0), 100);
    EXPECT_EQ(vfont_tcy_width(novrt2, "1", 0, 0), 0);

    struct Run {
        const char *text;
        int x1, x2; // ink columns from the run's left edge at 20
    };
    // Half-width forms (ink 5..45 of 50 pixels) squeezed by 2/3 and by 1/2;
    // a pair fits as it is.
    const Run runs[] = {{"123", 23, 116}, {"1231", 22, 117}, {"12", 25, 114}};
    for (const Run &run : runs) {
        SCOPED_TRACE(run.text);
        PixBufPtr pb(pixbuf_new(300, 200, 0));
        const int count = static_cast<int>(std::strlen(run.text));
        vfont_draw_tcy(novrt2, pb.get(), 20, 10, run.text, count, 0xffffff, 0);
        Ink ink = ink_of(pb.get());
        EXPECT_EQ(ink.x1, run.x1);
        EXPECT_EQ(ink.x2, run.x2);
        EXPECT_EQ(ink.y1, 10 + 18); // placed from the vertical origin, height kept
        EXPECT_EQ(ink.y2, 10 + 87);
        // Every character is drawn: as many separate strokes across a row.
        int strokes = 0;
        for (int x = 0; x < 300; x++) {
            const bool on = pixbuf_read_rgb(pb.get(), pixbuf_pixel_address(pb.get(), x, 50)) != 0;
            const bool before = x > 0 && pixbuf_read_rgb(pb.get(), pixbuf_pixel_address(pb.get(), x - 1, 50)) != 0;
            strokes += on && !before;
        }
        EXPECT_EQ(strokes, count);
    }
}

TEST_F(VFont, SyntheticBold)
{
    Font *regular = open_test("vtest-vrt2.ttf");
    Font *bold = open_test("vtest-vrt2.ttf");
    Font *other = open_test("vtest-novrt2.ttf");
    ASSERT_TRUE(regular && bold && other);
    EXPECT_TRUE(vfont_same_face(regular, bold));
    EXPECT_FALSE(vfont_same_face(regular, other));
    EXPECT_FALSE(vfont_same_face(regular, nullptr));
    // Drawn first without, then with emboldening: the cache must not hand
    // out the regular bitmap again.
    int advance = 0;
    const Ink plain = draw(bold, 0x30FC, 0, &advance);
    vfont_set_synthetic_bold(bold, true);
    int bold_advance = 0;
    const Ink heavy = draw(bold, 0x30FC, 0, &bold_advance);
    EXPECT_EQ(bold_advance, advance);
    // The 10-pixel bar grows by a 24th of the em (4.2 pixels, and a pixel
    // of antialiasing at each side), evenly.
    EXPECT_GE(heavy.width(), plain.width() + 4);
    EXPECT_LE(heavy.width(), plain.width() + 6);
    EXPECT_LE(std::abs((heavy.x1 + heavy.x2) - (plain.x1 + plain.x2)), 1);
    EXPECT_LE(std::abs((heavy.y1 + heavy.y2) - (plain.y1 + plain.y2)), 1);
    uint32_t cp = 0x30FC;
    EXPECT_EQ(vfont_chars_advance(bold, &cp, 1, 0), vfont_chars_advance(regular, &cp, 1, 0));
    vfont_set_synthetic_bold(bold, false);
    const Ink again = draw(bold, 0x30FC, 0);
    EXPECT_EQ(again.width(), plain.width());
}

TEST_F(VFont, InstalledFonts)
{
    struct Installed {
        const char *family;
        const char *file_part;
        bool vrt2;
        bool vorg;
    };
    const Installed fonts[] = {{"Noto Serif CJK JP", "NotoSerifCJK", true, true},
                               {"IPAexMincho", "ipaexm", false, false}};
    int tested = 0;
    for (const Installed &inst : fonts) {
        std::string path = installed_font(inst.family, inst.file_part);
        if (path.empty())
            continue;
        tested++;
        SCOPED_TRACE(inst.family);
        std::string text = std::string("family=") + inst.family + ";size=-48";
        Font *body = vfont_open(fs_, text.c_str(), false);
        fonts_.emplace_back(body);
        Font *ruby = vfont_open(fs_, text.c_str(), true);
        fonts_.emplace_back(ruby);
        ASSERT_TRUE(body && ruby);
        VerticalFontData *d = vfont_data(body);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->has_vrt2 != 0, inst.vrt2);
        EXPECT_EQ(d->vorg.present != 0, inst.vorg);
        EXPECT_TRUE(d->vert_map && d->hwid_map && d->nlck_map);
        EXPECT_FALSE(d->twid_map);
        EXPECT_FALSE(d->ruby_map);
        EXPECT_TRUE(vfont_data(ruby)->ruby_map);
        EXPECT_FALSE(vfont_data(ruby)->hwid_map);

        // The vertical long-vowel mark stands in its cell, taller than wide.
        Ink ink = draw(body, 0x30FC, 0);
        EXPECT_GT(ink.height(), 2 * ink.width());
        EXPECT_GE(ink.x1, 50);
        EXPECT_LT(ink.x2, 50 + 48);
        EXPECT_GE(ink.y1, 50);
        EXPECT_LT(ink.y2, 50 + 48);
        // The ideographic full stop of vertical text sits in the upper right
        // of its cell (horizontally it sits lower left).
        ink = draw(body, 0x3002, 0);
        ASSERT_GT(ink.count, 0);
        EXPECT_GT(ink.x1 + ink.x2, 2 * 50 + 48);
        EXPECT_LT(ink.y1 + ink.y2, 2 * 50 + 48);
        EXPECT_GE(ink.y1, 50);
        // Sideways: a character with a vrt2 form is not turned; neither font
        // has one for ASCII letters, which are turned ("I" lies down).
        VGlyph g;
        ASSERT_TRUE(vfont_load_char(body, 0x30FC, VGLYPH_SIDEWAYS, &g));
        EXPECT_EQ((g.flags & VGLYPH_SUBSTITUTED) != 0, inst.vrt2);
        ASSERT_TRUE(vfont_load_char(body, 'I', VGLYPH_SIDEWAYS, &g));
        EXPECT_FALSE(g.flags & VGLYPH_SUBSTITUTED);
        EXPECT_EQ(g.advance, font_char_width(body, 'I'));
        ink = draw(body, 'I', VGLYPH_SIDEWAYS);
        EXPECT_GT(ink.width(), 2 * ink.height());
        // Half-width digits pair up to one em; three are squeezed into it.
        EXPECT_EQ(vfont_tcy_width(body, "12", 2, 0), 48);
        EXPECT_EQ(vfont_tcy_width(body, "123", 3, 0), 48);
        // A hyphen-minus lies down as a short stroke along the column, a
        // little left of its middle as it sits below the middle of the em
        // box, whether the font has vrt2 or only vert (IPAex maps it to an
        // upright vertical form there).
        ink = draw(body, '-', VGLYPH_SIDEWAYS);
        ASSERT_GT(ink.count, 0);
        EXPECT_GT(ink.height(), 2 * ink.width());
        EXPECT_LT(ink.height(), 48);
        EXPECT_LE(std::abs(ink.x1 + ink.x2 + 1 - (2 * 50 + 48)), 48 / 3);
        // Dashes and rules fill their whole advance down the column, in a
        // vertical form or turned where the font has none.
        for (uint32_t dash : {0x2015u, 0x2014u, 0x2500u, 0x2501u}) {
            SCOPED_TRACE(dash);
            int advance = 0;
            ink = draw(body, dash, 0, &advance);
            ASSERT_GT(advance, 0);
            EXPECT_EQ(ink.y1, 50);
            EXPECT_EQ(ink.y2, 50 + advance - 1);
            EXPECT_LT(3 * ink.width(), 48);
            for (int y = ink.y1; y <= ink.y2; y++) {
                int row = 0;
                for (int x = ink.x1; x <= ink.x2; x++)
                    row += pixbuf_read_rgb(pb_.get(), pixbuf_pixel_address(pb_.get(), x, y)) != 0;
                EXPECT_GT(row, 0) << y;
            }
        }
        // Ruby kana of full width are cached.
        const uint32_t kana[] = {0x3042, 0x3044};
        EXPECT_EQ(vfont_chars_advance(ruby, kana, 2, VGLYPH_RUBY), 96);
        EXPECT_TRUE(vfont_kana_cached(ruby, 0x3042));
    }
    if (!tested)
        GTEST_SKIP() << "neither Noto Serif CJK JP nor IPAex Mincho is installed";
}

TEST_F(VFont, DefaultMainFontCoversJapanese)
{
    // The default style's main font names only a size. fontconfig's plain
    // "sans-serif" is often DejaVu Sans, which has no kanji.
    Font *f = vfont_open(fs_, "size=13", false);
    fonts_.emplace_back(f);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(FT_Get_Char_Index(f->face, 0x6F22), 0u) << f->face->family_name;
    int advance = 0;
    Ink ink = draw(f, 0x6F22, 0, &advance);
    EXPECT_EQ(advance, f->pixel_size);
    EXPECT_GT(ink.count, 20);
    EXPECT_GE(ink.x1, 50);
    EXPECT_LE(ink.x2, 50 + f->pixel_size); // a pixel of antialiasing may spill over
    EXPECT_GE(ink.y1, 50);
    EXPECT_LE(ink.y2, 50 + advance);
    // So is the fallback for a file that cannot be opened.
    Font *missing = vfont_open(fs_, "file=/nonexistent/font.ttf;size=13", false);
    fonts_.emplace_back(missing);
    ASSERT_NE(missing, nullptr);
    EXPECT_NE(FT_Get_Char_Index(missing->face, 0x6F22), 0u) << missing->face->family_name;
    // A family that is given is left alone.
    Font *named = vfont_open(fs_, "family=DejaVu Sans;size=13", false);
    fonts_.emplace_back(named);
    ASSERT_NE(named, nullptr);
    if (std::string(named->face->family_name) == "DejaVu Sans") {
        EXPECT_EQ(FT_Get_Char_Index(named->face, 0x6F22), 0u);
    }
}

TEST_F(VFont, EmphasisMarkFont)
{
    std::string path = std::string(YOMITE_STAGE_DIR) + "/share/yomite/kenten.otf";
    FontPtr f(font_open_file(fs_, path.c_str(), 0));
    ASSERT_TRUE(f) << path;
    font_set_size_text(f.get(), "family=Serif;size=-32");
    EXPECT_EQ(f->pixel_size, 32);
    const uint32_t marks[] = {0xFE45, 0xFE46, 0x25C9, 0x30FB, 0x25CB, 0x25B2, 0x25B3, 0x25CE, 0x00D7};
    for (uint32_t cp : marks) {
        SCOPED_TRACE(cp);
        EXPECT_NE(FT_Get_Char_Index(f->face, cp), 0u);
        PixBufPtr pb(pixbuf_new(64, 64, 0));
        EXPECT_EQ(pixbuf_draw_text_u32(f.get(), pb.get(), 16, 16, &cp, 1, 0xffffff), 16 + 32);
        Ink ink = ink_of(pb.get());
        // Each mark fills most of its em (at least 0.8 of it one way and half
        // the other): set at half the body size it is half a character.
        EXPECT_GE(std::max(ink.width(), ink.height()), 26);
        EXPECT_GE(std::min(ink.width(), ink.height()), 16);
        EXPECT_GE(ink.x1, 16);
        EXPECT_LT(ink.x2, 16 + 32);
        EXPECT_GE(ink.y1, 16);
        EXPECT_LT(ink.y2, 16 + 32);
    }
}

} // namespace

namespace {

// Reference drawing through the general path: each character loaded afresh
// and its glyph slot painted pixel by pixel through PIXBUF_GLYPH_OPS.
void draw_reference(Font *f, PixBuf *pb, int x, int y, const uint32_t *cps, int count, uint32_t colour, uint32_t flags)
{
    PixBufGlyphTarget target = pixbuf_glyph_target(pb, colour);
    for (int i = 0; i < count; i++) {
        VGlyph g;
        if (!vfont_load_char(f, cps[i], flags, &g))
            continue;
        int below = (g.flags & VGLYPH_BELOW) ? static_cast<int>(f->face->glyph->bitmap.rows) : 0;
        font_draw_glyph_bitmap(f, x + g.left, y + g.top + below, &PIXBUF_GLYPH_OPS, &target);
        y += g.advance;
    }
}

PixBufPtr grey_page()
{
    PixBufPtr pb(pixbuf_new(120, 400, 0));
    pixbuf_fill_box(pb.get(), 0, 0, 120, 400, 0xE8E0C8);
    return pb;
}

bool same_pixels(const PixBuf *a, const PixBuf *b)
{
    return std::memcmp(a->pixels, b->pixels, static_cast<size_t>(a->bytes_per_line) * a->height) == 0;
}

} // namespace

// Drawing from the glyph cache with row blending paints what the general path
// paints, in every rendering mode, on a second draw (from the cache), and
// after the size changes (the cache must not serve the old size).
TEST_F(VFont, CachedDrawingPaintsLikeTheGeneralPath)
{
    std::string path = installed_font("Noto Serif CJK JP", "NotoSerifCJK");
    if (path.empty())
        GTEST_SKIP() << "Noto Serif CJK JP is not installed";
    const uint32_t text[] = {0x543E, 0x8F29, 0x306F, 0x3001, 0x30FC, 'A', 0x3002, 0x7327};
    const int n = static_cast<int>(std::size(text));
    for (int rendering = 0; rendering <= 5; rendering++) {
        SCOPED_TRACE(rendering);
        const std::string extra = "size=-19;rendering=" + std::to_string(rendering);
        Font *f = open(path, extra.c_str());
        ASSERT_NE(f, nullptr);
        for (uint32_t flags : {0u, uint32_t(VGLYPH_SIDEWAYS), uint32_t(VGLYPH_BELOW)}) {
            PixBufPtr ref = grey_page();
            draw_reference(f, ref.get(), 30, 10, text, n, 0x202060, flags);
            for (int pass = 0; pass < 2; pass++) {
                PixBufPtr got = grey_page();
                vfont_draw_chars(f, got.get(), 30, 10, text, n, 0x202060, flags);
                EXPECT_TRUE(same_pixels(got.get(), ref.get())) << "flags " << flags << " pass " << pass;
            }
        }
        font_set_size_text(f, "size=-27");
        PixBufPtr ref = grey_page();
        draw_reference(f, ref.get(), 30, 10, text, n, 0x202060, 0);
        PixBufPtr got = grey_page();
        vfont_draw_chars(f, got.get(), 30, 10, text, n, 0x202060, 0);
        EXPECT_TRUE(same_pixels(got.get(), ref.get())) << "after resizing";
    }
}

namespace {

// The advance of each character as loading and rendering it gives.
void expect_measured_like_loaded(Font *f, const uint32_t *text, int n, uint32_t flags)
{
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < n; i++) {
            VGlyph g;
            const int loaded = vfont_load_char(f, text[i], flags, &g) ? g.advance : 0;
            EXPECT_EQ(vfont_char_advance(f, text[i], flags), loaded)
                << std::hex << text[i] << " flags " << flags << " pass " << pass;
        }
}

} // namespace

TEST_F(VFont, MeasuredAdvancesAreThoseOfLoadedGlyphs)
{
    // Latin, kana, punctuation, dashes, kanji and one beyond the BMP.
    std::vector<uint32_t> text = {0x543E, 0x8F29, 0x2014, 0x2015, 0x2500, 0x20B9F};
    for (uint32_t cp = 0x20; cp < 0x7F; cp += 3)
        text.push_back(cp);
    for (uint32_t cp = 0x3000; cp < 0x3100; cp += 5)
        text.push_back(cp);
    for (uint32_t cp = 0x4E00; cp < 0x9FA0; cp += 1999)
        text.push_back(cp);
    const int n = static_cast<int>(text.size());
    std::vector<Font *> fonts = {open_test("vtest-vrt2.ttf"), open_test("vtest-novrt2.ttf"),
                                 open_test("vtest-vrt2.ttf", "size=-100;rendering=1", true)};
    const std::string noto = installed_font("Noto Serif CJK JP", "NotoSerifCJK");
    // Every hinting mode, with and without the autohinter, in grey and LCD.
    for (int hinting = 0; !noto.empty() && hinting <= 3; hinting++)
        for (const char *rest : {"size=-19;rendering=1", "size=-13;rendering=2;autohint=1", "size=-27;rendering=4"})
            fonts.push_back(open(noto, ("hinting=" + std::to_string(hinting) + ";" + rest).c_str()));
    for (Font *f : fonts) {
        ASSERT_NE(f, nullptr);
        for (uint32_t flags : {0u, uint32_t(VGLYPH_SIDEWAYS), uint32_t(VGLYPH_RUBY), uint32_t(VGLYPH_NLC),
                               uint32_t(VGLYPH_SIDEWAYS | VGLYPH_BELOW)})
            expect_measured_like_loaded(f, text.data(), n, flags);
    }
}

TEST_F(VFont, AdvanceCacheFollowsTheSize)
{
    Font *f = open_test("vtest-novrt2.ttf");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vfont_char_advance(f, 'B', 0), 100);
    EXPECT_EQ(vfont_char_advance(f, 'B', VGLYPH_SIDEWAYS), 60);
    EXPECT_EQ(vfont_tcy_width(f, "12", 2, 0), 100);
    font_set_size_text(f, "size=-50;rendering=1");
    EXPECT_EQ(vfont_char_advance(f, 'B', 0), 50);
    EXPECT_EQ(vfont_char_advance(f, 'B', VGLYPH_SIDEWAYS), 30);
    EXPECT_EQ(vfont_tcy_width(f, "12", 2, 0), 50);
    // A character the font lacks measures as its missing glyph, each time.
    EXPECT_EQ(vfont_char_advance(f, 0xE000, 0), vfont_char_advance(f, 0xE000, 0));
}

namespace {

// A font's settings for one rendering case, given to both fonts compared.
struct RenderCase {
    const char *extra;
    bool slant;
    bool embolden;
    bool synthetic_bold;
};

void apply_case(Font *f, const RenderCase &c)
{
    if (c.slant) {
        f->matrix = FT_Matrix {0x10000, 0x3800, 0, 0x10000};
        f->draw_flags |= FONTDRAW_MATRIX;
    }
    if (c.embolden)
        f->draw_flags |= FONTDRAW_EMBOLDEN;
    vfont_set_synthetic_bold(f, c.synthetic_bold);
}

bool same_entry(const VCachedGlyph *a, const VCachedGlyph *b)
{
    if (!a || !b)
        return a == b;
    if (a->loaded != b->loaded)
        return false;
    if (!a->loaded)
        return true;
    const VGlyph &g = a->glyph, &h = b->glyph;
    const FT_Bitmap &x = a->bitmap, &y = b->bitmap;
    if (g.left != h.left || g.top != h.top || g.advance != h.advance || g.h_advance != h.h_advance ||
        g.flags != h.flags || g.glyph != h.glyph || x.rows != y.rows || x.width != y.width || x.pitch != y.pitch ||
        x.pixel_mode != y.pixel_mode || x.num_grays != y.num_grays)
        return false;
    const size_t bytes = static_cast<size_t>(x.pitch) * x.rows;
    return bytes == 0 || (x.buffer && y.buffer && std::memcmp(x.buffer, y.buffer, bytes) == 0);
}

} // namespace

// Glyphs noted while collecting misses and rendered together, by the font
// itself and by workers with faces of their own, are exactly those the font
// renders on a miss: in every hinting and rendering mode, slanted and
// emboldened, upright, sideways, ruby and line forms.
TEST_F(VFont, NotedGlyphsRenderAsTheFontDoes)
{
    std::string path = installed_font("Noto Serif CJK JP", "NotoSerifCJK");
    if (path.empty())
        path = test_font("vtest-vrt2.ttf");
    const uint32_t text[] = {0x543E, 0x8F29, 0x306F, 0x732B, 0x3067, 0x3042, 0x308B, 0x3001, 0x3002, 0x30FC,
                             0x2014, 0x300C, 0x300D, 'A',    'g',    '1',    0xFF08, 0xFF09, 0x6F22, 0x5B57};
    const uint32_t forms[] = {0u, uint32_t(VGLYPH_SIDEWAYS), uint32_t(VGLYPH_RUBY), uint32_t(VGLYPH_LINE)};
    const RenderCase cases[] = {
        {"size=-19;rendering=0;hinting=0", false, false, false},
        {"size=-19;rendering=1;hinting=1", false, false, false},
        {"size=-21;rendering=1;hinting=3;autohint=1", true, false, false},
        {"size=-19;rendering=2;hinting=1", false, true, false},
        {"size=-23;rendering=3;hinting=2", true, false, true},
        {"size=-19;rendering=4;hinting=0", false, false, true},
        {"size=-17;rendering=5;hinting=3;lcdfilter=2", true, true, false},
    };
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(c.extra);
        // A second font of the same face at another size, as ruby is.
        const std::string small = std::string(c.extra) + ";size=-11";
        Font *reference = open(path, c.extra);
        Font *small_reference = open(path, small.c_str(), true);
        ASSERT_TRUE(reference && small_reference);
        apply_case(reference, c);
        apply_case(small_reference, c);
        // Twice with workers, the second time with the faces they kept.
        for (int threads : {1, 2, 4, 4}) {
            SCOPED_TRACE(threads);
            Font *noted = open(path, c.extra);
            Font *second = open(path, small.c_str(), true);
            ASSERT_TRUE(noted && second);
            apply_case(noted, c);
            apply_case(second, c);
            Font *const fonts[] = {noted, nullptr, second, noted};
            for (Font *f : {noted, second})
                vfont_collect_misses(f, true);
            for (uint32_t flags : forms)
                for (uint32_t cp : text)
                    for (Font *f : {noted, second}) {
                        const VCachedGlyph *miss = vfont_cached_char(f, cp, flags);
                        ASSERT_NE(miss, nullptr);
                        EXPECT_FALSE(miss->loaded);
                    }
            EXPECT_EQ(vfont_cached_count(noted), 0u);
            vfont_render_noted_on(fonts, static_cast<int>(std::size(fonts)), threads);
            EXPECT_EQ(vfont_cached_count(noted), std::size(text) * std::size(forms));
            EXPECT_EQ(vfont_cached_count(second), std::size(text) * std::size(forms));
            // Collecting has ended: a new miss is rendered at once.
            const VCachedGlyph *fresh = vfont_cached_char(noted, 0x4E00, 0);
            ASSERT_NE(fresh, nullptr);
            EXPECT_TRUE(fresh->loaded);
            for (auto [got, want] : {std::pair {noted, reference}, std::pair {second, small_reference}})
                for (uint32_t flags : forms)
                    for (uint32_t cp : text) {
                        const VCachedGlyph *expected = vfont_cached_char(want, cp, flags);
                        EXPECT_TRUE(same_entry(vfont_cached_char(got, cp, flags), expected))
                            << std::hex << cp << " flags " << flags << " size " << want->pixel_size;
                    }
        }
    }
}

// Turning collecting off forgets what was noted; rendering the noted glyphs
// of fonts that noted nothing, or of no fonts, does nothing.
TEST_F(VFont, CollectingOffForgetsTheNotedGlyphs)
{
    Font *f = open_test("vtest-vrt2.ttf");
    ASSERT_NE(f, nullptr);
    vfont_collect_misses(f, true);
    const uint32_t cp = 0x30FC;
    ASSERT_NE(vfont_cached_char(f, cp, 0), nullptr);
    vfont_collect_misses(f, false);
    Font *const fonts[] = {f};
    vfont_render_noted(fonts, 1);
    EXPECT_EQ(vfont_cached_count(f), 0u);
    vfont_render_noted(nullptr, 0);
    const VCachedGlyph *drawn = vfont_cached_char(f, cp, 0);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(drawn->loaded);
    EXPECT_EQ(vfont_cached_count(f), 1u);
}
