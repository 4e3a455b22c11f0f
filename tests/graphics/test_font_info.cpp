// Font description texts: reading, writing back and the display text, and
// the fontconfig pattern a description is matched with.
#include <gtest/gtest.h>

#include "tests/graphics/font_test_support.h"

namespace {

// mask is the set of keys the text is expected to mark as given, written is the text produced from
// the parsed description, and display is the form shown to a user.
struct TextCase {
    const char *text;
    uint32_t mask;
    const char *written;
    const char *display;
};

// The cases have no names of their own, so the description text identifies a failing one.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.text; }

class DescriptionText : public ::testing::TestWithParam<TextCase> { };

TEST_P(DescriptionText, ReadsWritesAndDisplays)
{
    const TextCase &c = GetParam();
    FontInfoHolder info;
    fontinfo_set_text(info.get(), c.text);
    // The mask records that a key was present, not that its value was usable: "file=;size=x" sets
    // both bits although the file is empty and the size reads as 0.
    EXPECT_EQ(info->mask, c.mask);
    StrHolder out;
    fontinfo_get_text(info.get(), out.get());
    EXPECT_STREQ(out->c_str(), c.written);
    // The same string receives both results, so this call must replace the written text and not
    // append to it.
    fontinfo_get_display_text(info.get(), out.get());
    EXPECT_STREQ(out->c_str(), c.display);
}

constexpr uint32_t FAM = FONTINFO_FAMILY, STY = FONTINFO_STYLE, SIZ = FONTINFO_SIZE, FIL = FONTINFO_FILE,
                   REN = FONTINFO_RENDER;

// Keys ignore case, the first of two equal keys wins, and output follows a fixed order. Sizes keep
// one decimal: 10.04 is written as 10.0 and 10.96 as 11.0, while an exact 10.0 becomes 10. The
// display text drops a zero decimal. Weight and slant accept C prefixes, so 0x10 is 16 and 010 is
// 8. Any nonzero embeddedbitmap is stored as 1, and a size of nan becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, DescriptionText,
    ::testing::Values(
        TextCase {"family=Serif;style=Regular;size=12;", FAM | STY | SIZ, "family=Serif;style=Regular;size=12;",
                  "Serif, 12pt"},
        TextCase {"family=A\\;B;size=9", FAM | SIZ, "family=A;B;size=9;", "A;B, 9pt"},
        TextCase {"file=/x/a\\;b.ttf", FIL, "file=/x/a\\;b.ttf;index=0;", "a;b.ttf"},
        TextCase {"file=/x/a\\\\;index=1;size=-16", FIL | SIZ, "file=/x/a\\\\;index=1;size=-16;", "a\\, 16px"},
        TextCase {"file=/fonts/a.ttc;index=1;size=-16;", FIL | SIZ, "file=/fonts/a.ttc;index=1;size=-16;",
                  "a.ttc, 16px"},
        TextCase {"SIZE=12;Family=X", FAM | SIZ, "family=X;size=12;", "X, 12pt"},
        TextCase {"size=12;size=14", SIZ, "size=12;", "(default), 12pt"},
        TextCase {"index=2;size=10.04", SIZ, "size=10.0;", "(default), 10pt"},
        TextCase {"size=10.0", SIZ, "size=10;", "(default), 10pt"},
        TextCase {"size=10.5", SIZ, "size=10.5;", "(default), 10.5pt"},
        TextCase {"size=10.96", SIZ, "size=11.0;", "(default), 11pt"},
        TextCase {"file=;size=x", FIL | SIZ, "size=0;", ", 0pt"},
        TextCase {";;family=;weight=0x10;slant=010;dpi=72;other=1;=;",
                  FAM | FONTINFO_WEIGHT | FONTINFO_SLANT | FONTINFO_DPI, "weight=16;slant=8;dpi=72;", "(default)"},
        TextCase {"embeddedbitmap=5;hinting=2;autohint=0;rendering=3;lcdfilter=1", REN,
                  "hinting=2;rendering=3;lcdfilter=1;autohint=0;embeddedbitmap=1;", "(default)"},
        TextCase {"size=nan;family", FAM | SIZ, "size=0;", "(default), 0pt"}, TextCase {"", 0, "", "(default)"}));

TEST(FontInfo, IndexNeedsFileAndNullText)
{
    FontInfoHolder info;
    // An index means something just within a file, so without one it is dropped and stays 0.
    fontinfo_set_text(info.get(), "index=2;family=F");
    EXPECT_EQ(info->index, 0);
    // A null text acts like an empty one. The family from the call above must be gone, because
    // setting a text replaces the whole description.
    fontinfo_set_text(info.get(), nullptr);
    EXPECT_EQ(info->mask, 0u);
    EXPECT_TRUE(str_is_empty(&info->family));
}

TEST(FontInfo, CopyFaceAndEmbeddedBitmapDefault)
{
    FontInfoHolder dst_holder, src_holder;
    FontInfo &dst = dst_holder.info;
    FontInfo &src = src_holder.info;
    fontinfo_set_text(&dst, "family=Old;style=Bold;size=14;weight=200;dpi=72;hinting=1");
    fontinfo_set_text(&src, "family=New;style=Light;size=9;slant=100");
    // The face is family and style here. The target keeps its own size, resolution and hinting but
    // loses its weight of 200, and the slant of the source is not taken over.
    fontinfo_copy_face(&dst, &src);
    StrHolder out;
    fontinfo_get_text(&dst, out.get());
    EXPECT_STREQ(out->c_str(), "family=New;style=Light;size=14;dpi=72;hinting=1;");
    // With a file in the source, the file and index become the face. The family and style that the
    // target had are removed, and the family in this text does not come through.
    fontinfo_set_text(&src, "file=/a.ttc;index=3;family=Ignored");
    fontinfo_copy_face(&dst, &src);
    fontinfo_get_text(&dst, out.get());
    EXPECT_STREQ(out->c_str(), "file=/a.ttc;index=3;size=14;dpi=72;hinting=1;");

    // The default is filled in because the target has not stated a choice. The call further down
    // finds an explicit 1 and must leave it alone.
    fontinfo_default_embedded_bitmap(&dst, false);
    fontinfo_get_text(&dst, out.get());
    EXPECT_STREQ(out->c_str(), "file=/a.ttc;index=3;size=14;dpi=72;hinting=1;embeddedbitmap=0;");

    // A full copy owns its texts.
    FontInfoHolder copy;
    fontinfo_copy(copy.get(), &dst);
    // This resets the original and drops its file text, so the copy can still show the path just
    // because it holds its own string.
    fontinfo_set_text(&dst, "embeddedbitmap=1");
    fontinfo_default_embedded_bitmap(&dst, false);
    EXPECT_TRUE(dst.render_flags & RENDER_FLAG_EMBEDDEDBITMAP);
    EXPECT_STREQ(copy->file.c_str(), "/a.ttc");
}

class FontMatch : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no match is tried without a
    // loaded fontconfig configuration.
    void SetUp() override { ASSERT_TRUE(FcInit()); }
};

// The search pattern is not visible after matching, so the cases check what
// the match result carries over from it.
TEST_F(FontMatch, DefaultFamilyAndFile)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "size=13");
    FcPatternPtr p(font_match(info.get()));
    ASSERT_TRUE(p);
    const char *path = nullptr;
    // Starts at -1 so that the check for a non-negative index proves the call stored one.
    int index = -1;
    ASSERT_TRUE(font_pattern_get_file(p.get(), &path, &index));
    EXPECT_GE(index, 0);
    double size = 0;
    ASSERT_EQ(FcPatternGetDouble(p.get(), FC_SIZE, 0, &size), FcResultMatch);
    EXPECT_EQ(size, 13.0);
    EXPECT_FALSE(font_pattern_get_file(nullptr, &path, &index));
}

TEST_F(FontMatch, JapaneseLanguageForFamilylessDescriptions)
{
    FontInfoHolder info;
    fontinfo_set_text(info.get(), "size=13");
    FcPatternPtr p(font_match_lang(info.get(), "ja"));
    ASSERT_TRUE(p);
    // Fontconfig hands out a pointer that belongs to the pattern, so it is not destroyed here and
    // is valid while p lives.
    FcLangSet *langs = nullptr;
    ASSERT_EQ(FcPatternGetLangSet(p.get(), FC_LANG, 0, &langs), FcResultMatch);
    // The answer may be an exact match or the same language with another territory. Both count, so
    // the check excludes just the different-language result.
    EXPECT_NE(FcLangSetHasLang(langs, reinterpret_cast<const FcChar8 *>("ja")), FcLangDifferentLang);
}

TEST_F(FontMatch, Listings)
{
    std::vector<std::string> families;
    int n = font_list_families(
        [](const char *name, void *user) {
            static_cast<std::vector<std::string> *>(user)->push_back(name);
            return 0;
        },
        &families);
    ASSERT_EQ(n, static_cast<int>(families.size()));
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // adjacent_find compares neighbours, so it finds every duplicate because the list is sorted.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    // A nonzero return from the callback stops the listing with -1. With no families installed the
    // callback never runs, and the result is 0.
    EXPECT_EQ(font_list_families([](const char *, void *) { return 1; }, nullptr), n ? -1 : 0);

    struct Style {
        std::string name;
        int weight, slant;
    };
    std::vector<Style> styles;
    int r = font_list_styles(
        "Noto Serif CJK JP",
        [](const char *s, int w, int sl, void *user) {
            static_cast<std::vector<Style> *>(user)->push_back({s, w, sl});
            return 0;
        },
        &styles);
    // An empty listing is taken to mean that the family is absent, so this comes before the result
    // is checked.
    if (styles.empty())
        GTEST_SKIP() << "Noto Serif CJK JP is not installed";
    EXPECT_EQ(r, 0); // Bold has weight 200
    // Styles are ordered by slant and then by weight, so an upright bold of weight 200 comes
    // before a slanted style of weight 80. Equal pairs are allowed.
    for (size_t i = 1; i < styles.size(); i++)
        EXPECT_TRUE(styles[i - 1].slant < styles[i].slant ||
                    (styles[i - 1].slant == styles[i].slant && styles[i - 1].weight <= styles[i].weight));
}

} // namespace
