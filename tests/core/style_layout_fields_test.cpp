// The style table's change rows checked against the layout itself: a field
// marked as needing only a redraw must leave the laid-out pages exactly as
// they were, and the spacing the layout reads must ask for a new layout.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "reader/core/layout_document.h"
#include "reader/core/page_columns.h"
#include "reader/core/style.h"
#include "tests/core/layout_fixture.h"

namespace {

// Page-break command of the converted text.
constexpr uint8_t PAGE = 3;

// A book that touches what the layout decides: wrapped Japanese text with
// punctuation, voiced marks and a ruby, sideways Latin, a page break and a
// centred page.
std::vector<uint8_t> sampleBook()
{
    return ConvWriter()
        .para(0, U"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。")
        .line(1)
        .text(U"何でも")
        .ruby(U"薄暗", U"うすぐら")
        .text(U"いじめじめした所でニャーニャー泣いていた事だけは記憶している。")
        .end()
        .para(2, U"The quick brown fox jumps over the lazy dog, again and again.")
        .line(3)
        .cmd(PAGE)
        .end()
        .line(4)
        .cmd(5)
        .text(U"がぎぐげご「ぱぴぷぺぽ」")
        .end()
        .finish();
}

// The style's values with fixed glyph metrics in place of its fonts.
void initContext(LayoutContext &ctx, const Style &style)
{
    initLayoutContextFromStyle(ctx, &style, nullptr, fixedGlyphOps());
    LayoutFonts fonts;
    fonts.fsMain = fonts.fsBold = FS;
    fonts.fsRuby = fonts.fsEmphasis = FS / 2;
    initLayoutContext(ctx, ctx.style, fonts, fixedGlyphOps());
}

// Everything the layout decided, as text: the page records and every column
// with its cells and rubies.
std::string laidOut(const Style &style, const std::vector<uint8_t> &doc)
{
    PageList list;
    LayoutContext ctx;
    initContext(ctx, style);
    setLayoutText(ctx, doc.data(), doc.size(), list.widthCache);
    layoutDocumentWith(&list, ctx, LayoutProgress());
    std::ostringstream out;
    for (const Page &p : list.pages)
        out << "P" << p.index << " line " << p.line << " skip " << p.skip << " shift " << p.shift << " flags "
            << p.flags << "\n";
    layoutColumns(
        ctx, list,
        [](void *user, const PageColumn &c) {
            auto &o = *static_cast<std::ostringstream *>(user);
            o << "C" << c.page << "/" << c.col << " line " << c.line << " wrap " << c.wrap << " length " << c.length
              << " end " << c.end << " hang " << c.hang << ":";
            for (const ColumnCell &cell : c.cells)
                o << " " << cell.y << "+" << cell.advance << cell.text;
            for (const ColumnRuby &r : c.rubies)
                o << " R" << r.id << " " << r.first << "-" << r.last << r.text;
            o << "\n";
        },
        &out);
    return out.str();
}

void smallStyle(Style *s)
{
    styleInitDefault(s, "s");
    s->chars = 12;
    s->lines = 4;
    s->linespace = 100;
}

// A value of a number field other than its default, inside its range.
int64_t otherValue(const StyleField &f)
{
    if (f.def + 1 <= f.max)
        return f.def + 1;
    return f.def - 1;
}

TEST(StyleLayoutFields, RedrawOnlyChangesLeaveTheLayoutAlone)
{
    const std::vector<uint8_t> doc = sampleBook();
    Style base;
    smallStyle(&base);
    base.pages = 2;
    const std::string before = laidOut(base, doc);
    ASSERT_NE(before.find("C1/"), std::string::npos) << "the sample fills more than one page";
    int checked = 0;
    for (const StyleField &f : styleFields()) {
        SCOPED_TRACE(f.key);
        const bool number = f.kind == STYLE_FIELD_DECIMAL || f.kind == STYLE_FIELD_HEX;
        // The bits of the field that a redraw alone answers.
        const uint32_t drawingBits = f.relayout == STYLE_ANY_CHANGE ? 0 : ~f.relayout;
        if (!drawingBits || (!number && f.kind != STYLE_FIELD_TEXT))
            continue;
        Style changed;
        styleCopy(&changed, &base);
        if (f.kind == STYLE_FIELD_TEXT) {
            styleFieldText(&changed, f) += "/elsewhere.png";
        } else if (f.relayout == 0) {
            styleSetFieldNumber(&changed, f, otherValue(f));
        } else {
            // A field of flag bits: every bit the layout does not read, flipped.
            styleSetFieldNumber(&changed, f, styleFieldNumber(&base, f) ^ (drawingBits & f.redraw));
        }
        ASSERT_NE(styleFieldDifference(&base, &changed, f), 0u);
        Style current;
        styleCopy(&current, &base);
        EXPECT_LE(styleApply(&current, &changed, nullptr), 1);
        EXPECT_EQ(laidOut(changed, doc), before);
        checked++;
    }
    EXPECT_GT(checked, 0);
}

struct SpacingCase {
    const char *name;
    std::vector<uint8_t> doc;
    void (*change)(Style *s);
};

class StyleLayoutSpacing : public ::testing::TestWithParam<SpacingCase> { };

// A change of the spacing gives other pages, and styleApply asks for them.
TEST_P(StyleLayoutSpacing, ChangesTheLayoutAndAsksForANewOne)
{
    Style base, changed;
    smallStyle(&base);
    styleCopy(&changed, &base);
    GetParam().change(&changed);
    EXPECT_NE(laidOut(changed, GetParam().doc), laidOut(base, GetParam().doc));
    EXPECT_EQ(styleApply(&base, &changed, nullptr), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StyleLayoutSpacing,
    ::testing::Values(
        SpacingCase {"CharSpace", ConvWriter().para(0, std::u32string(60, U'a')).finish(),
                     [](Style *s) { s->charspace = 5; }},
        SpacingCase {"LineSpace", ConvWriter().line(0).cmd(5).text(U"あ").end().finish(),
                     [](Style *s) { s->linespace = 50; }},
        // Three digits go across the column instead of sideways.
        SpacingCase {"TcyDigits", ConvWriter().para(0, U"あ123い").finish(), [](Style *s) { s->tcydigits = 3; }},
        // A reading no longer reaches beside the dashes around its base.
        SpacingCase {"Dashes", ConvWriter().line(0).text(U"―").ruby(U"字", U"じじじ").text(U"―").end().finish(),
                     [](Style *s) { s->dashes.state = StyleSet::NONE; }}),
    [](const auto &info) { return std::string(info.param.name); });

int pageCount(const Style &style, const std::vector<uint8_t> &doc)
{
    PageList list;
    LayoutContext ctx;
    initContext(ctx, style);
    setLayoutText(ctx, doc.data(), doc.size(), list.widthCache);
    layoutDocumentWith(&list, ctx, LayoutProgress());
    return int(list.pages.size());
}

// Sideways Latin on a small page: the space between characters makes the
// columns hold fewer letters, so the same text takes another page.
TEST(StyleLayoutSpacing, CharSpaceMovesSidewaysLatinOntoAnotherPage)
{
    const std::vector<uint8_t> doc = ConvWriter().para(0, std::u32string(240, U'a')).finish();
    Style s;
    smallStyle(&s);
    s.charspace = 0;
    EXPECT_EQ(pageCount(s, doc), 3);
    s.charspace = 5;
    EXPECT_EQ(pageCount(s, doc), 4);
}

// A centred page moves by half the room its lines leave, which follows the
// line pitch.
TEST(StyleLayoutSpacing, CentredShiftFollowsLineSpace)
{
    const std::vector<uint8_t> doc = ConvWriter().line(0).cmd(5).text(U"あ").end().finish();
    Style s;
    smallStyle(&s);
    PageList list;
    LayoutContext ctx;
    for (const auto &[linespace, shift] : {std::pair {100, 30}, std::pair {50, 22}}) {
        s.linespace = linespace;
        initContext(ctx, s);
        list = PageList();
        setLayoutText(ctx, doc.data(), doc.size(), list.widthCache);
        layoutDocumentWith(&list, ctx, LayoutProgress());
        ASSERT_EQ(list.pages.size(), 1u);
        EXPECT_EQ(list.pages[0].shift, shift) << "linespace " << linespace;
    }
}

} // namespace
