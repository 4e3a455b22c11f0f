// Fonts opened by file and by match: rendering settings, sizes, metrics,
// SFNT tables, face listings, and text measuring and drawing.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "tests/graphics/font_test_support.h"
#include "toolkit/base/result.h"
#include "toolkit/graphics/font_pixbuf.h"
#include "toolkit/graphics/opentype_records.h"
#include "toolkit/graphics/theme_metrics.h"

namespace {

// FreeType stores the hinting target as a number shifted into bits 16 to 19 of the load flags, so
// LCD is 0x30000 and LCD_V is 0x40000. Masking with this lets the tests check the target apart
// from the single-bit flags.
constexpr int32_t TARGET_BITS = 0xF0000;

struct FontDeleter {
    // unique_ptr does not call its deleter for a null pointer, so a FontPtr that holds a failed
    // open never reaches font_free.
    void operator()(Font *f) const { font_free(f); }
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

// Opens exactly what the text describes. A missing file gives null here, whereas font_open_text
// falls back to a default face. The caller owns the result, and the description itself ends with
// this call.
Font *open_text(FontSystem *fs, const std::string &text)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), text.c_str());
    return font_open_info(fs, info.get());
}

class FontFace : public FontTest { };

TEST_F(FontFace, FileDefaultsAndOverrides)
{
    FontPtr f(font_open_file(fs_, test_font("vtest-vrt2.ttf").c_str(), 0));
    ASSERT_TRUE(f);
    // Fonts opened by file start with hinting off and LCD rendering. The autohint bit is the sole
    // base flag, and the overrides below fall back on it where a text does not mention a setting.
    EXPECT_EQ(f->load_flags, FT_LOAD_NO_HINTING);
    EXPECT_EQ(f->render_mode, FT_RENDER_MODE_LCD);
    EXPECT_EQ(f->draw_flags, 0);
    EXPECT_EQ(f->base_flags, RENDER_FLAG_AUTOHINT);

    FontInfoHolder holder;
    FontInfo &info = holder.info;
    // The text leaves embedded bitmaps unmentioned and the base flags lack that bit, so
    // FT_LOAD_NO_BITMAP appears. The normal target is zero, which leaves no other bit set.
    fontinfo_set_text(&info, "hinting=2");
    font_apply_render_options(f.get(), &info);
    EXPECT_EQ(f->load_flags, FT_LOAD_NO_BITMAP); // normal hinting, autohinter allowed
    EXPECT_EQ(f->render_mode, FT_RENDER_MODE_LCD);
    // Overrides start from the open-time settings every time.
    fontinfo_set_text(&info, "rendering=5;autohint=0;embeddedbitmap=1;hinting=3");
    font_apply_render_options(f.get(), &info);
    EXPECT_EQ(f->render_mode, FT_RENDER_MODE_LCD_V);
    EXPECT_EQ(f->draw_flags, FONTDRAW_BGR);
    // The target follows the render mode the font had on entry, not the one this call sets. The
    // mode was still LCD here, so strong hinting gives the LCD target although the call leaves
    // LCD_V behind. Applying the same text again therefore changes the target.
    EXPECT_EQ(f->load_flags & TARGET_BITS, FT_LOAD_TARGET_LCD);
    EXPECT_EQ(f->load_flags & ~TARGET_BITS, FT_LOAD_NO_AUTOHINT);
    font_apply_render_options(f.get(), &info); // now LCD_V is in force
    EXPECT_EQ(f->load_flags & TARGET_BITS, FT_LOAD_TARGET_LCD_V);
}

// One fontconfig property and the four font fields expected after a pattern holding just that
// property is applied. A row thus shows the effect of its property against the defaults for the
// rest.
struct PatternCase {
    const char *name;
    const char *object;
    int type; // 0 bool, 1 int
    int value;
    int32_t load_flags;
    FT_Render_Mode render_mode;
    uint8_t draw_flags;
    int32_t lcd_filter;
};

// GoogleTest finds this through the argument's namespace and prints the case name in messages.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const PatternCase &c, std::ostream *os) { *os << c.name; }

class PatternSettings : public FontTest, public ::testing::WithParamInterface<PatternCase> { };

TEST_P(PatternSettings, ConfigureFromPattern)
{
    const PatternCase &c = GetParam();
    FontPtr f(font_open_face(fs_, test_font("vtest-vrt2.ttf").c_str(), 0));
    ASSERT_TRUE(f);
    FcPatternPtr p(FcPatternCreate());
    // Fontconfig values are typed, and a bool stored as an integer gives a type mismatch when it
    // is read as a bool. The case therefore has to say which adder to use.
    if (c.type == 0)
        FcPatternAddBool(p.get(), c.object, c.value);
    else
        FcPatternAddInteger(p.get(), c.object, c.value);
    font_configure_from_pattern(f.get(), p.get());
    EXPECT_EQ(f->load_flags, c.load_flags);
    EXPECT_EQ(f->render_mode, c.render_mode);
    EXPECT_EQ(f->draw_flags, c.draw_flags);
    EXPECT_EQ(f->lcd_filter, c.lcd_filter);
}

// The load flags expected when the pattern does not mention hinting. Rows that turn off the
// autohinter or bitmaps add their bit to this target instead of replacing it.
constexpr int32_t LIGHT = FT_LOAD_TARGET_LIGHT;

// The Defaults row joins two literals into the property name "familyx", so the pattern holds
// nothing the settings are read from. HintStyle3 expects the LCD target while the render mode
// stays normal. A fontconfig filter of 3 becomes FreeType's 16, and the unknown value 9 falls back
// to 1. Row names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Elements, PatternSettings,
    ::testing::Values(
        PatternCase {"Defaults", FC_FAMILY "x", 1, 0, LIGHT, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"NoHinting", FC_HINTING, 0, 0, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"HintStyle0", FC_HINT_STYLE, 1, 0, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"HintStyle2", FC_HINT_STYLE, 1, 2, 0, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"HintStyle3", FC_HINT_STYLE, 1, 3, FT_LOAD_TARGET_LCD, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"NoAntialias", FC_ANTIALIAS, 0, 0, LIGHT, FT_RENDER_MODE_MONO, 0, 1},
        PatternCase {"RgbaBgr", FC_RGBA, 1, 2, LIGHT, FT_RENDER_MODE_LCD, FONTDRAW_BGR, 1},
        PatternCase {"RgbaVrgb", FC_RGBA, 1, 3, LIGHT, FT_RENDER_MODE_LCD_V, 0, 1},
        PatternCase {"LcdFilterLegacy", FC_LCD_FILTER, 1, 3, LIGHT, FT_RENDER_MODE_NORMAL, 0, 16},
        PatternCase {"LcdFilterOdd", FC_LCD_FILTER, 1, 9, LIGHT, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"NoAutohint", FC_AUTOHINT, 0, 0, LIGHT | FT_LOAD_NO_AUTOHINT, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"NoBitmaps", FC_EMBEDDED_BITMAP, 0, 0, LIGHT | FT_LOAD_NO_BITMAP, FT_RENDER_MODE_NORMAL, 0, 1},
        PatternCase {"Embolden", FC_EMBOLDEN, 0, 1, LIGHT, FT_RENDER_MODE_NORMAL, FONTDRAW_EMBOLDEN, 1}),
    [](const auto &info) { return info.param.name; });

TEST_F(FontFace, LcdVerticalPatternThenOverride)
{
    FontPtr f(font_open_face(fs_, test_font("vtest-vrt2.ttf").c_str(), 0));
    ASSERT_TRUE(f);
    FcPatternPtr p(FcPatternCreate());
    FcPatternAddInteger(p.get(), FC_HINT_STYLE, 3);
    FcPatternAddInteger(p.get(), FC_RGBA, 3);
    FcMatrix m {1.5, 0.25, 0, 1};
    // Fontconfig copies the matrix into the pattern, so the local may go out of scope while the
    // pattern lives on.
    FcPatternAddMatrix(p.get(), FC_MATRIX, &m);
    font_configure_from_pattern(f.get(), p.get());
    EXPECT_EQ(f->load_flags & TARGET_BITS, FT_LOAD_TARGET_LCD);
    EXPECT_EQ(f->render_mode, FT_RENDER_MODE_LCD_V);
    EXPECT_EQ(f->draw_flags, FONTDRAW_MATRIX);
    // The matrix is kept in 16.16 fixed point: 1.5 * 65536 is 98304 and 0.25 * 65536 is 16384.
    EXPECT_EQ(f->matrix.xx, 98304);
    EXPECT_EQ(f->matrix.xy, 16384);
    FontInfoHolder holder;
    FontInfo &info = holder.info;
    // The text does not mention hinting, so the strong hinting from the pattern stays. The target
    // is worked out again while LCD_V is still the mode, and then the mode drops to normal.
    fontinfo_set_text(&info, "rendering=1");
    font_apply_render_options(f.get(), &info);
    EXPECT_EQ(f->load_flags & TARGET_BITS, FT_LOAD_TARGET_LCD_V);
    EXPECT_EQ(f->render_mode, FT_RENDER_MODE_NORMAL);
}

TEST_F(FontFace, SizesAndMetrics)
{
    std::string file = "file=" + test_font("vtest-vrt2.ttf") + ";";
    // A negative size is a pixel count and a positive one is in points, so this font is 100 pixels
    // whatever the resolution.
    FontPtr px(open_text(fs_, file + "size=-100"));
    ASSERT_TRUE(px);
    EXPECT_EQ(px->pixel_size, 100);
    EXPECT_EQ(px->ascender, 88);
    EXPECT_EQ(px->height, 100); // the bottom of "g" at 88 + 12
    EXPECT_EQ(px->line_height, 100);
    // With 1000 units to the em, 100 pixels make one pixel ten units. The position of -125 units
    // is 12.5 pixels below the baseline and is kept as 12, and the 50-unit stem is 5 pixels thick.
    EXPECT_EQ(px->underline_position, 12); // FreeType centres the stem: -100 - 50 / 2
    EXPECT_EQ(px->underline_thickness, 5);
    EXPECT_EQ(px->dpi, 96u);

    FontPtr pt(open_text(fs_, file + "size=10.5"));
    ASSERT_TRUE(pt);
    EXPECT_EQ(pt->face->size->metrics.x_ppem, 14); // 672/64 points at 96 dpi
    // A resolution of zero counts as not given and 96 is used. With no size in the text either, 10
    // * 96 / 72 is 13.33, which becomes 13.
    FontPtr def(open_text(fs_, file + "dpi=0"));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->pixel_size, 13); // 10 points at 96 dpi
    // Resizing an open font takes the size and resolution from the text and ignores the family. A
    // text without a size leaves the font as it was, as the next call shows.
    font_set_size_text(def.get(), "size=-40;family=ignored");
    EXPECT_EQ(def->pixel_size, 40);
    font_set_size_text(def.get(), "family=no size");
    EXPECT_EQ(def->pixel_size, 40);
    // The resolution in the text counts here too: 72 * 48 / 72 is 48 pixels.
    font_set_size_text(def.get(), "size=72;dpi=48");
    EXPECT_EQ(def->pixel_size, 48);

    // The three getters accept a null font and answer 12, so callers can lay out text before a
    // font exists.
    EXPECT_EQ(font_get_height(nullptr), 12);
    EXPECT_EQ(font_get_line_height(nullptr), 12);
    EXPECT_EQ(font_get_pixel_size(nullptr), 12);
    EXPECT_EQ(open_text(fs_, "file=/nonexistent/font.ttf"), nullptr);
    // The fallback drops the file and takes the default face at the size.
    FontPtr fb(font_open_text(fs_, "file=/nonexistent/font.ttf;size=-20"));
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->pixel_size, 20);
}

// Points follow the interface scale; pixels and a described resolution
// stay as they are given.
TEST_F(FontFace, PointsOpenAtTheScaledResolution)
{
    const std::string file = "file=" + test_font("vtest-vrt2.ttf") + ";";
    // The scale is state shared by the whole process and is read when a font is opened. The fonts
    // keep the resolution they were opened with, so the checks can run after the scale is put
    // back.
    theme_set_scale(2);
    FontPtr pt(open_text(fs_, file + "size=10.5"));
    FontPtr px(open_text(fs_, file + "size=-100"));
    FontPtr described(open_text(fs_, file + "size=72;dpi=48"));
    // Put back before the first assertion, because a failed ASSERT returns at once and would leave
    // the doubled scale to later tests.
    theme_set_scale(1);
    ASSERT_TRUE(pt && px && described);
    EXPECT_EQ(pt->face->size->metrics.x_ppem, 28); // 10.5 points at 192 dpi
    EXPECT_EQ(pt->dpi, 192u);
    EXPECT_EQ(px->pixel_size, 100);
    EXPECT_EQ(described->pixel_size, 48);
}

TEST_F(FontFace, SfntTables)
{
    FontPtr f(font_open_file(fs_, test_font("vtest-vrt2.ttf").c_str(), 0));
    ASSERT_TRUE(f);
    std::vector<uint8_t> t;
    EXPECT_EQ(font_load_sfnt_table(f.get(), ot_tag("GSUB"), &t), RESULT_OK);
    // Guards the two indexed reads below, since an EXPECT would carry on into a short vector.
    ASSERT_GE(t.size(), 4u);
    // SFNT numbers are big-endian, so the first two bytes are joined by hand. They are the major
    // version of the GSUB table, which is 1.
    EXPECT_EQ(t[0] << 8 | t[1], 1);
    // The vector still holds the GSUB bytes at this point, so the check for emptiness proves that
    // a missing table clears the output instead of leaving old data in it.
    EXPECT_EQ(font_load_sfnt_table(f.get(), ot_tag("VORG"), &t), RESULT_NOT_FOUND);
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(font_load_sfnt_table(nullptr, ot_tag("GSUB"), &t), RESULT_UNSUPPORTED);
}

TEST_F(FontFace, FileFaces)
{
    std::vector<std::pair<int32_t, std::string>> faces;
    // Without captures the lambda converts to a plain function pointer, and the vector travels
    // through the user pointer. The name is copied into a string, so it need not stay valid after
    // the callback returns.
    auto collect = [](int32_t index, const char *name, void *user) {
        static_cast<std::vector<std::pair<int32_t, std::string>> *>(user)->emplace_back(index, name);
        return 0;
    };
    EXPECT_EQ(font_list_file_faces(fs_, test_font("vtest-vrt2.ttf").c_str(), collect, &faces), 1);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].second, "VTest Vrt2 Regular");
    // A file that cannot be opened gives -1, which keeps it apart from a count of faces.
    EXPECT_EQ(font_list_file_faces(fs_, "/nonexistent.ttc", collect, &faces), -1);
    std::string noto = installed_font("Noto Serif CJK JP", "NotoSerifCJK");
    // Skipping returns from the test, so the part that depends on an installed font comes after
    // the checks that can run anywhere.
    if (noto.empty())
        GTEST_SKIP() << "Noto Serif CJK JP is not installed";
    // The list still holds the face of the first file, which would make its size differ from the
    // new count.
    faces.clear();
    int n = font_list_file_faces(fs_, noto.c_str(), collect, &faces);
    EXPECT_GE(n, 2);
    EXPECT_EQ(static_cast<int>(faces.size()), n);
}

// Faces of one file share one mapping of it while any of them is open, in
// any font system; a
// file replaced at the same path is mapped afresh, and files that cannot be
// opened or mapped open no font.
TEST_F(FontFace, FacesShareTheirFile)
{
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/font-file-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/face.ttf";
    auto copy = [&](const char *name) {
        std::filesystem::copy_file(test_font(name), path, std::filesystem::copy_options::overwrite_existing);
    };
    copy("vtest-vrt2.ttf");
    FontPtr a(font_open_file(fs_, path.c_str(), 0));
    FontPtr b(font_open_file(fs_, path.c_str(), 0));
    ASSERT_TRUE(a && b);
    // The fonts share the file object but have separate FreeType faces, so the size and glyph slot
    // of one do not disturb the other.
    EXPECT_EQ(a->file, b->file);
    EXPECT_NE(a->face, b->face);
    EXPECT_STREQ(b->face->family_name, "VTest Vrt2");
    // Closing the first font must leave the mapping in place for b. The font opened next from
    // another system then has to find that same mapping, so sharing is not tied to one FontSystem.
    a.reset();
    FontSystem *other = font_system_new();
    ASSERT_NE(other, nullptr);
    FontPtr c(font_open_file(other, path.c_str(), 0));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->file, b->file);

    // Replaced while b and c still use the old file: a new font gets the new one.
    std::filesystem::remove(path);
    // The old path was removed first, so this creates a new file and the old one lives on under
    // the mapping. Copying over it in place would change the bytes that b and c still read.
    copy("vtest-novrt2.ttf");
    FontPtr d(font_open_file(fs_, path.c_str(), 0));
    ASSERT_TRUE(d);
    EXPECT_NE(d->file, b->file);
    EXPECT_STREQ(d->face->family_name, "VTest NoVrt2");
    EXPECT_STREQ(b->face->family_name, "VTest Vrt2");
    // The fonts go before the font system that c was opened from. They also go before the file is
    // cut to zero length, since resizing acts on the file itself and would pull the data from
    // under an open mapping.
    b.reset();
    c.reset();
    d.reset();
    font_system_free(other);

    std::filesystem::resize_file(path, 0);
    // The next three opens fail in different ways: an empty file opens but cannot be mapped, a
    // directory is not a font file, and the last path does not exist.
    EXPECT_EQ(font_open_file(fs_, path.c_str(), 0), nullptr);
    EXPECT_EQ(font_open_file(fs_, dir, 0), nullptr);
    EXPECT_EQ(font_open_file(fs_, (std::string(dir) + "/absent.ttf").c_str(), 0), nullptr);
    std::filesystem::remove_all(dir);
}

// Records what text drawing hands to the callbacks.
struct Recorder {
    // One counter per kind of pixel callback tells which render mode was used, and boxes keeps the
    // underline rectangles as x, y, width and height.
    int pixels = 0, alphas = 0, subpixels = 0;
    std::vector<std::array<int, 4>> boxes;
};

// The callbacks are matched by position: solid pixel, coverage, subpixel triple, box. Their
// parameter lists all differ, so a lambda in the wrong slot does not compile.
const GlyphDrawOps RECORDER_OPS = {
    [](int, int, void *u) { static_cast<Recorder *>(u)->pixels++; },
    [](int, int, int, void *u) { static_cast<Recorder *>(u)->alphas++; },
    [](int, int, int, int, int, void *u) { static_cast<Recorder *>(u)->subpixels++; },
    [](int x, int y, int w, int h, void *u) {
        static_cast<Recorder *>(u)->boxes.push_back({x, y, w, h});
    },
};

// Records every pixel handed out, as (x, y, r, g, b); pixel gives 255s and
// alpha its coverage in all three.
struct PixelLog {
    std::vector<std::array<int, 5>> px;
};

// Writing the three pixel kinds as the same five numbers lets one expected list serve mono, grey
// and LCD bitmaps. Boxes are left out of the log.
const GlyphDrawOps PIXEL_LOG_OPS = {
    [](int x, int y, void *u) {
        static_cast<PixelLog *>(u)->px.push_back({x, y, 255, 255, 255});
    },
    [](int x, int y, int c, void *u) {
        static_cast<PixelLog *>(u)->px.push_back({x, y, c, c, c});
    },
    [](int x, int y, int r, int g, int b, void *u) {
        static_cast<PixelLog *>(u)->px.push_back({x, y, r, g, b});
    },
    [](int, int, int, int, void *) {},
};

// rows, width and pitch have their FreeType meaning. For LCD the width counts subpixels, three to
// a pixel, and for vertical LCD the rows do. The pitch is the byte step between rows and may
// exceed the used width or be negative.
struct BitmapCase {
    const char *name;
    unsigned char mode;
    unsigned rows, width;
    int pitch;
    std::vector<unsigned char> bytes;
    uint8_t draw_flags;
    std::vector<std::array<int, 5>> expected; // relative to (10, 20)
};

void PrintTo(const BitmapCase &c, std::ostream *os) { *os << c.name; }

class BitmapDelivery : public FontTest, public ::testing::WithParamInterface<BitmapCase> { };

// The glyph slot's bitmap is swapped for a hand-made one and put back.
TEST_P(BitmapDelivery, PixelsInRowOrder)
{
    const BitmapCase &c = GetParam();
    FontPtr f(font_open_file(fs_, test_font("vtest-vrt2.ttf").c_str(), 0));
    ASSERT_TRUE(f);
    f->draw_flags = c.draw_flags;
    FT_Bitmap saved = f->face->glyph->bitmap;
    // The bitmap needs a writable buffer and the parameter is const, so the bytes are copied. The
    // copy must stay alive until drawing is done.
    std::vector<unsigned char> bytes = c.bytes;
    FT_Bitmap &bm = f->face->glyph->bitmap;
    bm.rows = c.rows;
    bm.width = c.width;
    bm.pitch = c.pitch;
    bm.buffer = bytes.data();
    bm.pixel_mode = c.mode;
    PixelLog log;
    font_draw_glyph_bitmap(f.get(), 10, 20, &PIXEL_LOG_OPS, &log);
    // Restored before any check. f is declared first and so destroyed last, after bytes is gone,
    // and its glyph slot must not point into that vector by then.
    f->face->glyph->bitmap = saved;
    std::vector<std::array<int, 5>> expected;
    for (auto e : c.expected)
        expected.push_back({e[0] + 10, e[1] + 20, e[2], e[3], e[4]});
    // Comparing whole vectors checks the order of the calls as well as their content.
    EXPECT_EQ(log.px, expected);
}

// Mono bits run from the high end, so 0x81 then 0x80 set pixels 0, 7 and 8. With pitch -1 the top
// row is the last in memory: 0x80 gives (0, 0) and 0x40 gives (1, 1). Zero coverage is not
// delivered, nor is the padding 9 in Gray. Seven LCD subpixels make two whole pixels: the second
// is all zero and the seventh byte is dropped. LcdVertical takes 1, 2, 3 from successive rows and
// drops the fourth.
INSTANTIATE_TEST_SUITE_P(
    Modes, BitmapDelivery,
    ::testing::Values(
        BitmapCase {"Mono",
                    FT_PIXEL_MODE_MONO,
                    2,
                    9,
                    2,
                    {0x81, 0x80, 0x40, 0x00},
                    0,
                    {{0, 0, 255, 255, 255}, {7, 0, 255, 255, 255}, {8, 0, 255, 255, 255}, {1, 1, 255, 255, 255}}},
        BitmapCase {"MonoUpwards",
                    FT_PIXEL_MODE_MONO,
                    2,
                    2,
                    -1,
                    {0x40, 0x80},
                    0,
                    {{0, 0, 255, 255, 255}, {1, 1, 255, 255, 255}}},
        BitmapCase {"Gray", FT_PIXEL_MODE_GRAY, 1, 3, 4, {0, 7, 255, 9}, 0, {{1, 0, 7, 7, 7}, {2, 0, 255, 255, 255}}},
        BitmapCase {"LcdPartialTriple", FT_PIXEL_MODE_LCD, 1, 7, 8, {1, 2, 3, 0, 0, 0, 9, 9}, 0, {{0, 0, 1, 2, 3}}},
        BitmapCase {
            "LcdBgr", FT_PIXEL_MODE_LCD, 1, 6, 6, {1, 2, 3, 4, 5, 6}, FONTDRAW_BGR, {{0, 0, 3, 2, 1}, {1, 0, 6, 5, 4}}},
        BitmapCase {"LcdVertical", FT_PIXEL_MODE_LCD_V, 4, 1, 1, {1, 2, 3, 4}, 0, {{0, 0, 1, 2, 3}}},
        BitmapCase {"TwoBitGrayIgnored", FT_PIXEL_MODE_GRAY2, 1, 4, 1, {0xff}, 0, {}}),
    [](const auto &info) { return info.param.name; });

TEST_F(FontFace, AcceleratorText)
{
    FontPtr f(open_text(fs_, "file=" + test_font("vtest-vrt2.ttf") + ";size=-100"));
    ASSERT_TRUE(f);
    const int a = font_char_width(f.get(), 'A');
    const int amp = font_char_width(f.get(), '&'); // .notdef
    EXPECT_EQ(a, 60);
    EXPECT_EQ(amp, 50);
    // A length of -1 reads up to the terminator, while a length of 1 stops after the first
    // character. The plain functions treat the ampersand as an ordinary character.
    EXPECT_EQ(font_text_width(f.get(), "A&A", -1), 2 * a + amp);
    EXPECT_EQ(font_text_width(f.get(), "A&A", 1), a);
    // The literal is split because a hex escape takes as many hex digits as follow, and the letter
    // A is one. Joined up, it would no longer be the single byte 0xff.
    EXPECT_EQ(font_text_width(f.get(),
                              "A\xff"
                              "A",
                              -1),
              a); // malformed: ends the text
    EXPECT_EQ(font_text_width(f.get(),
                              "A\xef\xbb\xbf"
                              "A",
                              -1),
              2 * a); // U+FEFF skipped
    // A doubled ampersand is drawn as one, giving 50 + 60. A single one marks the next character
    // and takes no width, giving 120, and one at the end of the text is dropped, giving 60.
    EXPECT_EQ(font_text_width_accel(f.get(), "&&A", -1), amp + a);
    EXPECT_EQ(font_text_width_accel(f.get(), "&AA", -1), 2 * a);
    EXPECT_EQ(font_text_width_accel(f.get(), "A&", -1), a);
    const uint32_t u32[] = {'A', 'B', 0, 'A'};
    // With -1 the array is read up to its zero element, so the last A is not counted: 60 for A and
    // 60 for B.
    EXPECT_EQ(font_text_width_u32(f.get(), u32, -1), 2 * a);
    EXPECT_EQ(font_text_width_u32(f.get(), u32, 1), a);
    EXPECT_EQ(font_text_width(nullptr, "A", -1), 0);

    Recorder rec;
    // Drawing returns the pen position after the text, here 10 + 50 + 60. A literal ampersand must
    // not produce an underline, so no box is expected.
    EXPECT_EQ(font_draw_text_accel(f.get(), 10, 0, "&&A", -1, &RECORDER_OPS, &rec), 10 + amp + a);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_GT(rec.subpixels, 0); // file defaults render LCD
    EXPECT_EQ(font_draw_text_accel(f.get(), 10, 0, "B&AB", -1, &RECORDER_OPS, &rec), 10 + 3 * a);
    ASSERT_EQ(rec.boxes.size(), 1u);
    // The underline starts after the B at 70 and is as wide as the advance of A. Its top is the
    // ascender plus the underline position, 88 + 12, and it is 5 pixels high.
    EXPECT_EQ(rec.boxes[0], (std::array<int, 4> {10 + a, 88 + 12, a, 5}));
}

TEST_F(FontFace, DrawIntoPixBuf)
{
    // Grey rendering replaces the LCD default, whose filter can spread ink sideways past the
    // outline and upset the exact edges checked below.
    FontPtr f(open_text(fs_, "file=" + test_font("vtest-vrt2.ttf") + ";size=-100;rendering=1"));
    ASSERT_TRUE(f);
    PixBuf *pb = pixbuf_new(200, 120, 0);
    ASSERT_NE(pb, nullptr);
    // "B" is the rectangle x 100..300, y 0..700 of a 1000-unit em.
    EXPECT_EQ(pixbuf_draw_text(f.get(), pb, 20, 0, "B", -1, 0xffffff), 80);
    // At ten units to the pixel the rectangle spans 10 to 30 from the pen at 20, so its columns
    // are 30 to 49. It rises 70 pixels from the baseline at 88, so its rows are 18 to 87. The ink
    // bounds include their last pixel.
    Ink ink = ink_of(pb);
    EXPECT_EQ(ink.x1, 30);
    EXPECT_EQ(ink.x2, 49);
    EXPECT_EQ(ink.y1, 18);
    EXPECT_EQ(ink.y2, 87);
    clear_pixbuf(pb);
    pixbuf_draw_text_accel(f.get(), pb, 20, 0, "&B", -1, 0xffffff);
    ink = ink_of(pb);
    EXPECT_EQ(ink.x1, 20); // the underline spans the advance
    // Rows 100 to 104 hold the 5-pixel underline, so it and not the glyph sets the lower bound.
    EXPECT_EQ(ink.y2, 88 + 12 + 5 - 1);
    pixbuf_free(pb);
}

} // namespace
