/*
 * Checks the style record through its whole life: default values, character sets and replacement
 * pairs parsed from text, range clamping, page size, the answer of styleApply, and saving to and
 * loading from styles.conf. Tests that need a file use a fixture with a temporary directory, write
 * raw text or call stylesWriteAll, then load by name with styleLoad. Whole styles are compared by
 * walking the table of styleFields, so a field added there joins those comparisons by itself. The
 * expected key list and the exact file text are spelled out by hand and have to follow such a
 * change.
 */
#include "reader/core/style.h"

#include "toolkit/base/alloc.h"
#include "toolkit/base/ini_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh directory, so a styles.conf left by one test can't be read by another.
class StylesFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal. dir_ keeps a copy because the array ends with this
        // function.
        char tmpl[] = "/tmp/yomite-style-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    // This also runs after a failed ASSERT, which merely returns from the test body, so the
    // directory goes away with whatever was written into it.
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next styleLoad opens the file. Opening for output truncates, so a second call replaces the
    // earlier text.
    void write(const std::string &text) const { std::ofstream(dir_ + "/styles.conf", std::ios::binary) << text; }
    // Returns the bytes unconverted for exact comparison. If the file can't be opened, the result
    // is an empty string and not an error.
    std::string read() const
    {
        std::ifstream in(dir_ + "/styles.conf", std::ios::binary);
        std::ostringstream os;
        os << in.rdbuf();
        return os.str();
    }
    // styles.conf with one style group "0" holding the given lines.
    void writeOne(const std::string &lines) const { write("[styles]\nver=1\nnum=1\n[0]\nname=s\n" + lines); }

    // Has no trailing slash; write and read add "/styles.conf" themselves.
    std::string dir_;
};

// Drops the state of the set, so a test that must tell NONE from DEFAULT uses chars() instead.
std::vector<uint32_t> cps(const char *utf8)
{
    StyleSet set;
    styleSetFromText(&set, utf8);
    return set.chars;
}

StyleSet chars(const char *utf8)
{
    StyleSet set;
    styleSetFromText(&set, utf8);
    return set;
}

// An explicitly empty set. The state has to be set by hand because a fresh StyleSet is in the
// DEFAULT state, which stands for the built-in characters.
StyleSet none()
{
    StyleSet set;
    set.state = StyleSet::NONE;
    return set;
}

// Pointers to opened resources, such as fontMain and bkgndImage, are not among the table's keys,
// so styles can count as equal here while holding different ones.
void expectEqual(const Style &a, const Style &b)
{
    for (const StyleField &f : styleFields())
        EXPECT_EQ(styleFieldDifference(&a, &b, f), 0u) << f.key;
}

// A value of the field other than the default one.
void changeField(Style *s, const StyleField &f)
{
    // Numbers move one step up unless the default is already the maximum, then one step down, so
    // the value stays in range and is not clamped back. For chars, 32 becomes 33.
    switch (f.kind) {
    case STYLE_FIELD_DECIMAL:
    case STYLE_FIELD_HEX: styleSetFieldNumber(s, f, f.def < f.max ? f.def + 1 : f.def - 1); break;
    // This reaches the name as well: "s" becomes "sx", and a test that loads the style afterwards
    // has to ask for the new name.
    case STYLE_FIELD_TEXT: styleFieldText(s, f) += "x"; break;
    // Two given characters differ both from the DEFAULT state most sets start in and from the NONE
    // state of replace, for which they form one complete pair.
    case STYLE_FIELD_SET:
    case STYLE_FIELD_LIST: styleFieldSet(s, f) = chars("«»"); break;
    }
}

TEST(Style, NewStyleDefaults)
{
    Style s;
    // Values other than the defaults are put in first, so the checks below also prove that
    // styleInitDefault resets a style that was already in use.
    s.chars = 5;
    s.nohead = none();
    styleInitDefault(&s, "mine");
    EXPECT_EQ(s.name, "mine");
    EXPECT_EQ(s.chars, 32);
    EXPECT_EQ(s.lines, 15);
    EXPECT_EQ(s.linespace, 80);
    EXPECT_EQ(s.pagespace, 30);
    EXPECT_EQ(s.flags, 6u);
    EXPECT_EQ(s.pages, 1);
    EXPECT_EQ(s.dakuten, 4);
    EXPECT_EQ(s.mgbottom, 30);
    // The ruby and info colours of a new style differ from the ones styleLoad fills in when a file
    // lacks those keys (0x400000 and 0x007200).
    EXPECT_EQ(s.colruby, 0x300909u);
    EXPECT_EQ(s.colinfo, 0x244D26u);
    EXPECT_EQ(s.colbkgnd, 0xFAF2E3u);
    EXPECT_EQ(s.fontmain, "family=serif;size=14");
    EXPECT_EQ(s.fontruby, "family=serif;size=7");
    EXPECT_EQ(s.fontbold, "family=serif;size=14");
    EXPECT_TRUE(s.fit);
    EXPECT_EQ(s.fontinfo, "size=9");
    EXPECT_TRUE(s.bkgndfile.empty());
    for (StyleSetKind k : {STYLE_NOHEAD, STYLE_NOBOTTOM, STYLE_HANGING_SET, STYLE_NOSEP})
        EXPECT_EQ(styleSetOf(&s, k)->state, StyleSet::DEFAULT);
    // Replacements have no built-in set, so they start at NONE while the four sets above start at
    // DEFAULT.
    EXPECT_EQ(s.replace.state, StyleSet::NONE);
    // Initialising sets the font descriptions but opens no font and loads no image.
    EXPECT_EQ(s.fontMain, nullptr);
    EXPECT_EQ(s.bkgndImage, nullptr);
}

TEST(Style, SetsFromTextAndEffectiveSets)
{
    EXPECT_EQ(chars(nullptr).state, StyleSet::NONE);
    EXPECT_EQ(chars("").state, StyleSet::NONE);
    // The marker text is recognised as a whole and is not taken as a set of its own characters.
    EXPECT_EQ(chars(STYLE_SET_DEFAULT_TEXT).state, StyleSet::DEFAULT);
    EXPECT_EQ(cps("a、"), (std::vector<uint32_t> {'a', 0x3001}));
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // b would become part of \xbf. The next literal is split before its c for the same reason.
    EXPECT_EQ(cps("a\xef\xbb\xbf"
                  "b"),
              (std::vector<uint32_t> {'a', 'b'})); // U+FEFF left out
    EXPECT_EQ(cps("ab\xff"
                  "c"),
              (std::vector<uint32_t> {'a', 'b'})); // ends at invalid bytes
    // Once the U+FEFF is left out no character remains, and the state is then NONE, not a given
    // set with nothing in it.
    EXPECT_EQ(chars("\xef\xbb\xbf").state, StyleSet::NONE);

    struct {
        StyleSetKind kind;
        int length;
        uint32_t first;
    } const builtins[] = {{STYLE_NOHEAD, 87, 0xFF09},
                          {STYLE_NOBOTTOM, 17, 0xFF3B},
                          {STYLE_HANGING_SET, 4, 0x3001},
                          {STYLE_NOSEP, 4, 0x2026}};
    Style s;
    for (const auto &b : builtins) {
        // Starts at a value no set can have, so a call that fails to store the length is noticed.
        int length = -1;
        // The array belongs to the caller, who frees it with mem_free. A terminating zero follows
        // the characters and is not counted in the length.
        uint32_t *set = styleGetSet(&s, b.kind, &length);
        ASSERT_TRUE(set);
        EXPECT_EQ(length, b.length);
        EXPECT_EQ(set[0], b.first);
        EXPECT_EQ(set[length], 0u);
        mem_free(set);
        // The text form of a built-in set has to decode to as many characters as the array form
        // holds.
        EXPECT_EQ(cps(styleDefaultSetText(b.kind)).size(), size_t(b.length));
    }
    s.nohead = none();
    int length = -1;
    // A set at NONE gives a null pointer with length 0, so callers have to take null as "no
    // characters" and not as a failure.
    EXPECT_EQ(styleGetSet(&s, STYLE_NOHEAD, &length), nullptr);
    EXPECT_EQ(length, 0);
    // A given set replaces the built-in one instead of adding to it: the length is 1, not 4 or 5.
    s.nosep = chars("…");
    uint32_t *set = styleGetSet(&s, STYLE_NOSEP, &length);
    ASSERT_TRUE(set);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(set[0], 0x2026u);
    mem_free(set);
}

// The pairs are listed in the order styleReplacePairs has to return them, not in the order of the
// text. The name becomes part of the test name, so it may hold only letters, digits and
// underscores.
struct ReplaceCase {
    const char *name;
    const char *text;
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
};

class StyleReplace : public ::testing::TestWithParam<ReplaceCase> { };

TEST_P(StyleReplace, Pairs)
{
    Style s;
    styleSetFromText(&s.replace, GetParam().text);
    int count = -1;
    StyleReplacePair *pairs = styleReplacePairs(&s, &count);
    std::vector<std::pair<uint32_t, uint32_t>> got;
    for (int i = 0; i < count; i++)
        got.emplace_back(pairs[i].from, pairs[i].to);
    mem_free(pairs);
    EXPECT_EQ(got, GetParam().pairs);
    EXPECT_EQ(pairs == nullptr, GetParam().pairs.empty());
}

// Characters are taken two by two with spaces skipped, then sorted by the one to replace. "a b c"
// gives a to b and drops c; "zyba" gives z to y and b to a, and b sorts first. In "xaxb" both
// pairs start from x, and the later one is placed in front, so a search from the front meets x to
// b first.
INSTANTIATE_TEST_SUITE_P(Cases, StyleReplace,
                         ::testing::Values(ReplaceCase {"None", "", {}},
                                           ReplaceCase {"TrailingCharDropped", "a b c", {{'a', 'b'}}},
                                           ReplaceCase {"OnlyOne", "a", {}},
                                           ReplaceCase {"HelpExample", "≪《 ≫》", {{0x226A, 0x300A}, {0x226B, 0x300B}}},
                                           ReplaceCase {"SortedByFrom", "zyba", {{'b', 'a'}, {'z', 'y'}}},
                                           ReplaceCase {"LaterEqualFromGoesFirst", "xaxb", {{'x', 'b'}, {'x', 'a'}}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Style, CopyIsDeepAndKeepsOwnResources)
{
    Style a;
    styleInitDefault(&a, "a");
    a.nohead = chars("」");
    a.nobottom = none();
    a.replace = chars("ab");
    a.fontmain = "IPAexMincho:size=16";
    Style b;
    styleCopy(&b, &a);
    expectEqual(a, b);
    // Written after the copy was made: if the two styles shared their character storage, the x
    // would show up in b.
    a.nohead.chars[0] = 'x';
    EXPECT_EQ(b.nohead.chars[0], 0x300Du);
    EXPECT_EQ(b.fontMain, nullptr);
}

// One range rule for every place that sets a value: numbers clamp or fall
// back to their default, font descriptions clamp their pixel size.
TEST(Style, FieldClamp)
{
    const struct {
        const char *key;
        int64_t value, expected;
    } cases[] = {
        {"chars", 0, 1},    {"chars", 5000, 200}, {"chars", 40, 40},
        {"pages", 3, 1},    {"dakuten", -1, 4},   {"fontmain", 16384, 512},
        {"fontmain", 0, 4}, {"fontruby", 13, 13}, {"fontinfo", INT32_MIN, 4},
    };
    // The table shows two rules. Sizes and font pixels go to the nearest limit (chars 5000 to 200,
    // fontmain 0 to 4), while pages and dakuten go back to their default, so pages 3 becomes 1 and
    // not 2. Text fields that describe fonts take part with their pixel size.
    for (const auto &c : cases) {
        const StyleField *f = styleFieldOf(c.key);
        ASSERT_TRUE(f) << c.key;
        EXPECT_EQ(styleFieldClamp(*f, c.value), c.expected) << c.key << " " << c.value;
    }
    // An unknown key and a null key both give null, which callers have to check before using the
    // field.
    EXPECT_EQ(styleFieldOf("nosuchkey"), nullptr);
    EXPECT_EQ(styleFieldOf(nullptr), nullptr);
}

TEST(Style, PageSize)
{
    // Not passed through styleInitDefault: the sizes below rely on the member defaults of a plain
    // Style, which are 15 lines, 32 characters, a line space of 80 and margins of 30.
    Style s;
    int w = 0, h = 0;
    stylePageSize(&s, &w, &h); // no font: 12 pixels
    // pitch 12 + trunc(0.8 * 12 + 0.5) = 22
    EXPECT_EQ(w, 30 + 30 + 15 * 22);
    EXPECT_EQ(h, 12 * 32 + 30 + 30);
    stylePageSizeFor(&s, 13, &w, &h); // pitch 13 + trunc(10.9) = 23
    EXPECT_EQ(w, 60 + 15 * 23);
    EXPECT_EQ(h, 13 * 32 + 60);
    // Two pages double the lines and add the page space of 30 once between them: 30 + 60 + 30 * 23
    // = 780.
    s.pages = 2;
    s.charspace = -2;
    stylePageSizeFor(&s, 13, &w, &h);
    EXPECT_EQ(w, 30 + 60 + 15 * 2 * 23);
    // The character space lies between characters, so 32 of them have 31 gaps. 13 * 32 - 2 * 31 =
    // 354, which is the same as 11 * 32 + 2, and the margins bring it to 414.
    EXPECT_EQ(h, 11 * 32 + 2 + 60);
    // Nothing gives an empty or negative area, or one too large to allocate.
    s.chars = 200;
    s.lines = 200;
    s.linespace = 1000;
    stylePageSizeFor(&s, 100000, &w, &h);
    EXPECT_EQ(w, STYLE_MAX_PAGE_AREA);
    EXPECT_EQ(h, STYLE_MAX_PAGE_AREA);
    // 200 characters of 10 pixels with 199 gaps of -200 come to 2000 - 39800 = -37800, and without
    // margins nothing makes up for it. The height is raised to 1.
    s.charspace = -200;
    s.mgtop = s.mgbottom = 0;
    stylePageSizeFor(&s, 10, &w, &h);
    EXPECT_EQ(h, 1);
}

// The result is what styleApply asks of its caller: 0 for nothing, 1 for a redraw, 2 for a new
// layout.
struct ApplyCase {
    const char *name;
    std::function<void(Style &)> change;
    int result;
};

class StyleApplyResult : public ::testing::TestWithParam<ApplyCase> { };

TEST_P(StyleApplyResult, MatchesTheChange)
{
    Style current, edited;
    styleInitDefault(&current, "s");
    // Both sets hold given characters beforehand, so the cases below can change them to NONE, to
    // DEFAULT, to other characters or to an equal set.
    current.nobottom = chars("「");
    current.replace = chars("ab");
    styleCopy(&edited, &current);
    GetParam().change(edited);
    // The edited values have to arrive in the current style whatever the result is; a new name,
    // for example, is taken over although the answer is 0.
    EXPECT_EQ(styleApply(&current, &edited, nullptr), GetParam().result);
    expectEqual(current, edited);
}

// SameSetContent assigns a newly built but equal set and expects 0, so sets are compared by
// content. FontAndColour mixes a change worth 2 with one worth 1, and the larger answer wins.
// Flags are judged bit by bit: the tile bit asks for 1, the hanging bit for 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleApplyResult,
    ::testing::Values(ApplyCase {"Nothing", [](Style &) {}, 0},
                      ApplyCase {"NameOnly", [](Style &s) { s.name = "t"; }, 0},
                      ApplyCase {"SameSetContent", [](Style &s) { s.nobottom = chars("「"); }, 0},
                      ApplyCase {"Background", [](Style &s) { s.colbkgnd = 0xFFFFFF; }, 1},
                      ApplyCase {"TextColour", [](Style &s) { s.coltext = 0x111111; }, 1},
                      ApplyCase {"RubyColour", [](Style &s) { s.colruby = 1; }, 1},
                      ApplyCase {"InfoColour", [](Style &s) { s.colinfo = 1; }, 1},
                      ApplyCase {"CharSpace", [](Style &s) { s.charspace = 2; }, 2},
                      ApplyCase {"LineSpace", [](Style &s) { s.linespace = 50; }, 2},
                      ApplyCase {"PageSpace", [](Style &s) { s.pagespace = 0; }, 1},
                      ApplyCase {"TileFlag", [](Style &s) { s.flags ^= STYLE_TILE_BACKGROUND; }, 1},
                      ApplyCase {"LinesFlag", [](Style &s) { s.flags ^= STYLE_STRAIGHT_LINES; }, 1},
                      ApplyCase {"PrintFormsFlag", [](Style &s) { s.flags ^= STYLE_PRINT_FORMS; }, 1},
                      ApplyCase {"Dakuten", [](Style &s) { s.dakuten = 0; }, 1},
                      ApplyCase {"Compression", [](Style &s) { s.compress = false; }, 2},
                      ApplyCase {"Justification", [](Style &s) { s.justify = false; }, 2},
                      ApplyCase {"Margin", [](Style &s) { s.mgbottom = 0; }, 1},
                      ApplyCase {"BackgroundFile", [](Style &s) { s.bkgndfile = "/nonexistent.png"; }, 1},
                      ApplyCase {"Pages", [](Style &s) { s.pages = 2; }, 2},
                      ApplyCase {"Chars", [](Style &s) { s.chars = 40; }, 2},
                      ApplyCase {"Lines", [](Style &s) { s.lines = 10; }, 2},
                      ApplyCase {"HangingFlag", [](Style &s) { s.flags ^= STYLE_HANGING; }, 2},
                      ApplyCase {"IllustrationFlag", [](Style &s) { s.flags ^= STYLE_ILLUSTRATIONS; }, 2},
                      ApplyCase {"SetToNone", [](Style &s) { s.nohead = none(); }, 2},
                      ApplyCase {"SetToDefault", [](Style &s) { s.nobottom = StyleSet {}; }, 2},
                      ApplyCase {"SetContent", [](Style &s) { s.nobottom = chars("『"); }, 2},
                      ApplyCase {"Replace", [](Style &s) { s.replace = none(); }, 2},
                      ApplyCase {"Font", [](Style &s) { s.fontinfo = "size=10"; }, 2},
                      ApplyCase {"FontAndColour", [](Style &s) { s.fontruby = "size=8", s.coltext = 5; }, 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StylesFile, WrittenStylesReadBackEqual)
{
    Style a, b, c;
    styleInitDefault(&a, "default"); // sets at the default marker, no replacements
    styleInitDefault(&b, "夜");      // every key changed, sets none
    b.pages = 2;
    b.chars = 40;
    b.lines = 12;
    b.charspace = -3;
    b.linespace = 120;
    b.pagespace = 44;
    b.flags = STYLE_TILE_BACKGROUND | STYLE_STRAIGHT_LINES | STYLE_PRINT_FORMS;
    b.dakuten = 0;
    b.mgleft = 1;
    b.mgright = 2;
    b.mgtop = 3;
    b.mgbottom = 4;
    b.coltext = 0xEEEEEE;
    b.colruby = 0xABCDEF;
    b.colinfo = 0x000001;
    b.colbkgnd = 0x102030;
    b.fontmain = "IPAexMincho:size=15";
    b.fontruby = "IPAexMincho:size=7.5";
    b.fontbold = "IPAexMincho:size=15:weight=bold";
    b.fontinfo = "sans-serif:size=9";
    b.bkgndfile = "/home/u/紙.png";
    b.nohead = b.nobottom = b.hanging = b.nosep = none();
    styleInitDefault(&c, "given"); // sets given
    c.nohead = chars("」』");
    c.nobottom = chars("「");
    c.hanging = chars("、。");
    c.nosep = chars("…");
    c.replace = chars("≪《 ≫》");
    const Style *all[] = {&a, &b, &c};
    // All three go into one file, so each load below also has to find the right group by its name.
    ASSERT_TRUE(stylesWriteAll(dir_.c_str(), all, 3));

    for (const Style *want : all) {
        Style got;
        ASSERT_TRUE(styleLoad(&got, dir_.c_str(), want->name.c_str())) << want->name;
        expectEqual(got, *want);
    }
    std::string text = read();
    // Pins key order and number format: colours are lower-case hex without a prefix. Sets at
    // DEFAULT, here nohead to nosep and dashes, are not written at all, while replace appears
    // because it is at NONE.
    EXPECT_EQ(text.substr(0, text.find("[1]")),
              "[styles]\nver=1\nnum=3\n[0]\nname=default\npages=1\nchars=32\nlines=15\ncharspace=0\n"
              "linespace=80\npagespace=30\nflags=6\ndakuten=4\nmgleft=30\nmgright=30\nmgtop=30\nmgbottom=30\n"
              "coltext=0\ncolruby=300909\ncolinfo=244d26\ncolbkgnd=faf2e3\nfontmain=family=serif;size=14\n"
              "fontruby=family=serif;size=7\nfontbold=family=serif;size=14\nfontinfo=size=9\nbkgndfile=\nreplace=\n"
              "compress=1\njustify=1\nfit=1\nboldheadings=1\ntcydigits=2\nlargeheadings=1\nfontgothic=\n");
    // A set at NONE is written as a key with nothing after the equals sign. Leaving the key out
    // would bring the built-in set back on loading.
    EXPECT_NE(text.find("bkgndfile=/home/u/紙.png\nnohead=\nnobottom=\nhanging=\nnosep=\nreplace=\n"),
              std::string::npos);
}

// Each field of the table on its own is copied, seen by styleApply as the
// change it is, written and read back.
TEST_F(StylesFile, EveryFieldIsCopiedComparedWrittenAndRead)
{
    std::vector<std::string> keys;
    for (const StyleField &f : styleFields()) {
        SCOPED_TRACE(f.key);
        keys.push_back(f.key);
        Style base, changed;
        styleInitDefault(&base, "s");
        styleInitDefault(&changed, "s");
        changeField(&changed, f);
        // The difference is a mask of changed bits, and a field such as flags can have some bits
        // that need a new layout and others that need a redraw. The expected answer is therefore
        // worked out from the table, with relayout tested first because it outweighs redraw.
        const uint32_t difference = styleFieldDifference(&base, &changed, f);
        EXPECT_NE(difference, 0u);
        const int expected = (difference & f.relayout) ? 2 : (difference & f.redraw) ? 1 : 0;
        Style current;
        styleCopy(&current, &base);
        EXPECT_EQ(styleApply(&current, &changed, nullptr), expected);
        expectEqual(current, changed);

        const Style *one[] = {&changed};
        // Each pass replaces the whole file with this one style, so nothing of the previous field
        // remains.
        ASSERT_TRUE(stylesWriteAll(dir_.c_str(), one, 1));
        Style got;
        // Looked up by the changed name, since one pass of the loop alters the name itself.
        ASSERT_TRUE(styleLoad(&got, dir_.c_str(), changed.name.c_str()));
        expectEqual(got, changed);
    }
    // Fixes the order of the table as well as its content. A new field has to be entered here at
    // its own position.
    EXPECT_EQ(keys,
              (std::vector<std::string> {
                  "name",      "pages",   "chars",        "lines",     "charspace", "linespace",     "pagespace",
                  "flags",     "dakuten", "mgleft",       "mgright",   "mgtop",     "mgbottom",      "coltext",
                  "colruby",   "colinfo", "colbkgnd",     "fontmain",  "fontruby",  "fontbold",      "fontinfo",
                  "bkgndfile", "nohead",  "nobottom",     "hanging",   "nosep",     "replace",       "compress",
                  "justify",   "fit",     "boldheadings", "tcydigits", "dashes",    "largeheadings", "fontgothic"}));
}

TEST_F(StylesFile, MissingKeysGetDefaultsWithTheTwoColourExceptions)
{
    writeOne("");
    Style s;
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    Style expected;
    styleInitDefault(&expected, "s");
    // For absent keys the loader uses these two colours in place of those styleInitDefault gives;
    // all other fields agree with a new style.
    expected.colruby = 0x400000;
    expected.colinfo = 0x007200;
    expectEqual(s, expected);
}

TEST_F(StylesFile, LineAdjustmentKeys)
{
    // A style saved before the keys existed has both adjustments on.
    writeOne("chars=20\n");
    Style s;
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_EQ(s.chars, 20);
    EXPECT_TRUE(s.compress);
    EXPECT_TRUE(s.justify);
    writeOne("compress=0\njustify=0\n");
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_FALSE(s.compress);
    EXPECT_FALSE(s.justify);
    // s still has justify off from the load before, so finding it on shows that styleLoad resets
    // missing keys and does not keep what the style held.
    writeOne("compress=0\n");
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_FALSE(s.compress);
    EXPECT_TRUE(s.justify);
}

TEST_F(StylesFile, FitKey)
{
    // A style saved before the key existed fills the window.
    writeOne("chars=20\n");
    Style s;
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_TRUE(s.fit);
    writeOne("fit=0\n");
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_FALSE(s.fit);
    // A number other than 0 and 1 still reads as on.
    writeOne("fit=7\n");
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_TRUE(s.fit);
}

TEST_F(StylesFile, SetKeys)
{
    writeOne("nohead=\nnobottom=「\n");
    Style s;
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_EQ(s.nohead.state, StyleSet::NONE); // every character may begin a line
    EXPECT_EQ(s.nobottom.chars, std::vector<uint32_t> {0x300C});
    EXPECT_EQ(s.hanging.state, StyleSet::DEFAULT);
    // Unlike the other sets, a missing replace key means NONE, as there is no built-in replacement
    // to return to.
    EXPECT_EQ(s.replace.state, StyleSet::NONE);
    writeOne("nobottom=「\n"); // key removed: the built-in set again
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_EQ(s.nohead.state, StyleSet::DEFAULT);
}

struct NoStyleCase {
    const char *name;
    const char *file; // null: no file
    const char *wanted;
};

// Takes WithParamInterface and not TestWithParam, because StylesFile already derives from
// ::testing::Test and a second copy of that base would be ambiguous.
class StylesNotFound : public StylesFile, public ::testing::WithParamInterface<NoStyleCase> { };

TEST_P(StylesNotFound, GiveTheDefaultStyle)
{
    if (GetParam().file)
        write(GetParam().file);
    Style s;
    // Leftover values show that a failed load overwrites the whole style and leaves no mixture
    // behind.
    s.chars = 7;
    s.fontmain = "x";
    // False means the wanted style was not found, yet the style is filled in and usable. It
    // carries the name "default", not the name asked for.
    EXPECT_FALSE(styleLoad(&s, dir_.c_str(), GetParam().wanted));
    Style expected;
    styleInitDefault(&expected, "default");
    expectEqual(s, expected);
}

// Groups are searched from 0 up to num - 1, and the search stops at the first missing one. With
// num=3 and groups 0 and 2, group 2 is never reached; with num=2147483647 and one group, the
// search ends after that group and does not count on to the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StylesNotFound,
    ::testing::Values(NoStyleCase {"NoFile", nullptr, "s"},
                      NoStyleCase {"Version2", "[styles]\nver=2\nnum=1\n[0]\nname=s\nchars=20\n", "s"},
                      NoStyleCase {"NoVersion", "[styles]\nnum=1\n[0]\nname=s\n", "s"},
                      NoStyleCase {"NameComparedExactly", "[styles]\nver=1\nnum=1\n[0]\nname=s\n", "S"},
                      NoStyleCase {"GroupPastNum", "[styles]\nver=1\nnum=1\n[0]\nname=a\n[1]\nname=s\n", "s"},
                      NoStyleCase {"NegativeNum", "[styles]\nver=1\nnum=-3\n[0]\nname=s\n", "s"},
                      NoStyleCase {"GapEndsSearch", "[styles]\nver=1\nnum=3\n[0]\nname=a\n[2]\nname=s\n", "s"},
                      NoStyleCase {"HugeNumFewGroups", "[styles]\nver=1\nnum=2147483647\n[0]\nname=a\n", "s"},
                      NoStyleCase {"Garbage",
                                   "\x7f"
                                   "ELF\x01\x01\0\0\0[\xff]\n=\n",
                                   "s"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StylesFile, OpenReadCounts)
{
    // Group and key names match in either case, whereas style names are compared exactly. A
    // missing or negative num, or a version other than 1, counts as no styles.
    struct {
        const char *file;
        int count;
    } const cases[] = {{"[styles]\nver=1\nnum=4\n", 4},
                       {"[STYLES]\nVER=1\nNUM=2\n", 2},
                       {"[styles]\nver=1\n", 0},
                       {"[styles]\nver=1\nnum=-1\n", 0},
                       {"[styles]\nver=2\nnum=4\n", 0}};
    for (const auto &c : cases) {
        write(c.file);
        int count = -1;
        IniReader *ini = stylesOpenRead(dir_.c_str(), &count);
        EXPECT_EQ(count, c.count) << c.file;
        ini_free(ini);
    }
}

// The function picks the member to check and returns it as int, so numbers and colours fit in one
// table.
struct ClampCase {
    const char *line;
    std::function<int(const Style &)> field;
    int expected;
};

class StylesBadValues : public StylesFile, public ::testing::WithParamInterface<ClampCase> { };

TEST_P(StylesBadValues, AreKeptUsable)
{
    writeOne(std::string(GetParam().line) + "\n");
    Style s;
    ASSERT_TRUE(styleLoad(&s, dir_.c_str(), "s"));
    EXPECT_EQ(GetParam().field(s), GetParam().expected) << GetParam().line;
    // Whatever the file said, the loaded values have to give a page with a positive width and
    // height.
    int w = 0, h = 0;
    stylePageSize(&s, &w, &h);
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

// 99999999999 is beyond 32 bits and still ends at the limit of 200 instead of wrapping. Text
// without digits counts as 0, so lines=abc is raised to the minimum of 1 and does not become the
// default 15. Hex reading stops at the first other character: 12xyz gives 0x12. Cases are named by
// index because the lines hold characters a test name may not contain.
INSTANTIATE_TEST_SUITE_P(
    Cases, StylesBadValues,
    ::testing::Values(ClampCase {"chars=0", [](const Style &s) { return s.chars; }, 1},
                      ClampCase {"chars=-5", [](const Style &s) { return s.chars; }, 1},
                      ClampCase {"chars=99999999999", [](const Style &s) { return s.chars; }, 200},
                      ClampCase {"lines=0", [](const Style &s) { return s.lines; }, 1},
                      ClampCase {"lines=100000", [](const Style &s) { return s.lines; }, 200},
                      ClampCase {"lines=abc", [](const Style &s) { return s.lines; }, 1},
                      ClampCase {"linespace=-500", [](const Style &s) { return s.linespace; }, 0},
                      ClampCase {"charspace=-9999", [](const Style &s) { return s.charspace; }, -200},
                      ClampCase {"pagespace=-1", [](const Style &s) { return s.pagespace; }, 0},
                      ClampCase {"mgleft=-30", [](const Style &s) { return s.mgleft; }, 0},
                      ClampCase {"mgbottom=5000000", [](const Style &s) { return s.mgbottom; }, 1000},
                      ClampCase {"pages=0", [](const Style &s) { return s.pages; }, 1},
                      ClampCase {"pages=258", [](const Style &s) { return s.pages; }, 1},
                      ClampCase {"dakuten=9", [](const Style &s) { return s.dakuten; }, 4},
                      ClampCase {"dakuten=-1", [](const Style &s) { return s.dakuten; }, 4},
                      ClampCase {"coltext=zz", [](const Style &s) { return int(s.coltext); }, 0},
                      ClampCase {"colbkgnd=12xyz", [](const Style &s) { return int(s.colbkgnd); }, 0x12}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST_F(StylesFile, SelectFallsBackToDefault)
{
    writeOne("chars=20\n");
    Style s;
    styleSelect(&s, dir_.c_str(), "s", nullptr);
    EXPECT_EQ(s.chars, 20);
    // The argument points into the style being overwritten, so styleSelect has to finish with the
    // name, or copy it, before it resets the style.
    styleSelect(&s, dir_.c_str(), s.name.c_str(), nullptr); // the name of the style itself
    EXPECT_EQ(s.name, "s");
    // The file is still there and readable; a name it does not hold is enough to give the default
    // style.
    styleSelect(&s, dir_.c_str(), "gone", nullptr);
    EXPECT_EQ(s.name, "default");
    EXPECT_EQ(s.chars, 32);
}

TEST_F(StylesFile, FailedWriteKeepsTheOldStyles)
{
    writeOne("chars=20\n");
    std::string before = read();
    // The directory vanished: nothing can be written, and nothing is lost.
    std::string missing = dir_ + "/missing";
    Style a;
    styleInitDefault(&a, "a");
    const Style *all[] = {&a};
    EXPECT_FALSE(stylesWriteAll(missing.c_str(), all, 1));
    // Opening for writing reports failure with null, where stylesWriteAll returns false.
    EXPECT_EQ(stylesOpenWrite(missing.c_str(), 1), nullptr);
    EXPECT_EQ(read(), before);
}

} // namespace
