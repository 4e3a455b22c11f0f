// Text search over converted text: what is searched (ruby bases, emphasis,
// not ruby text), what matches (folded Latin letters and digits, characters
// above U+FFFF), where matches may run (over commands, not over line ends),
// and the text of a span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/core/conv_text.h"
#include "reader/core/text_search.h"
#include "tests/core/layout_fixture.h"

namespace {

// The texts of all matches, found by stepping forward from each match.
std::vector<std::string> allMatches(const std::vector<uint8_t> &doc, const std::string &query)
{
    std::vector<std::string> out;
    TextQuery q;
    // A query with no usable character gives an empty list, the same result as a query that is not
    // found.
    if (!textQueryInit(&q, query.data(), query.size()))
        return out;
    TextSpan span;
    size_t from = 0;
    // The cap of 100 ends the loop if a search ever gave the same span again; the cases expect
    // three matches at most.
    while (out.size() < 100 && textFindNext(doc.data(), doc.size(), q, from, &span)) {
        out.push_back(textOfSpan(doc.data(), doc.size(), span));
        // Stepping from the start of the match, not from its end, is what finds overlaps: "ああ" in
        // "あああ" matches at the first and at the second character. The offset may fall inside a
        // two-byte character, so textFindNext has to take it as a lower bound for the start of a
        // match, not as a place to decode from.
        from = span.start + 1;
    }
    return out;
}

// Matches are listed as the document spells them, not as the query does, so a folded match shows
// its own form: "abc" finds "ＡＢＣ".
struct SearchCase {
    const char *name;
    std::vector<uint8_t> doc;
    std::string query;
    std::vector<std::string> found;
};

// GoogleTest picks this up when it prints a parameter; without it a failed case would show as raw
// bytes.
void PrintTo(const SearchCase &c, std::ostream *os) { *os << c.name; }

class TextSearchCases : public testing::TestWithParam<SearchCase> { };

TEST_P(TextSearchCases, FindsTheListedMatches)
{
    EXPECT_EQ(allMatches(GetParam().doc, GetParam().query), GetParam().found);
}

const SearchCase SEARCH_CASES[] = {
    {"PlainText", ConvWriter().para(0, U"ねこがねこをよぶ").finish(), "ねこ", {"ねこ", "ねこ"}},
    {"FullWidthLatinMatchesAscii", ConvWriter().para(0, U"ＡＢＣとabcとAbc").finish(), "abc", {"ＡＢＣ", "abc", "Abc"}},
    {"AsciiQueryMatchesFullWidthDigits",
     ConvWriter().para(0, U"第１２章と第12章").finish(),
     "第12",
     {"第１２", "第12"}},
    {"FullWidthQueryMatchesAscii", ConvWriter().para(0, U"Tokyo").finish(), "ＴＯＫＹＯ", {"Tokyo"}},
    {"KanaKeepsItsCase", ConvWriter().para(0, U"アあ").finish(), "あ", {"あ"}},
    {"RubyTextIsLeftOut",
     ConvWriter().line(0).text(U"その").ruby(U"漢字", U"かんじ").text(U"は").end().finish(),
     "かんじ",
     {}},
    {"RubyBaseIsSearched",
     ConvWriter().line(0).text(U"その").ruby(U"漢字", U"かんじ").text(U"は").end().finish(),
     "の漢字は",
     {"の漢字は"}},
    {"EmphasisAndSideLinesAreSearched",
     ConvWriter()
         .line(0)
         .text(U"とても")
         .cmd(CMD_EMPHASIS, 1)
         .text(U"大事")
         .cmd(CMD_EMPHASIS_END)
         .cmd(CMD_SIDE_LINE, 1)
         .text(U"な")
         .cmd(CMD_SIDE_LINE_END)
         .text(U"話")
         .end()
         .finish(),
     "大事な話",
     {"大事な話"}},
    {"AMatchDoesNotRunOverALineEnd", ConvWriter().para(0, U"あいう").para(1, U"えお").finish(), "うえ", {}},
    {"ALineWithoutEndFlowsOn",
     ConvWriter().line(0).text(U"あい").cmd(CMD_INDENT_BLOCK, 2).line(1).text(U"うえ").end().finish(),
     "いう",
     {"いう"}},
    {"CharactersAboveTheBmp", ConvWriter().para(0, U"𠮷野家と𠮷田").finish(), "𠮷", {"𠮷", "𠮷"}},
    {"OverlappingMatches", ConvWriter().para(0, U"あああ").finish(), "ああ", {"ああ", "ああ"}},
    {"AFallbackAfterAPartialMatch", ConvWriter().para(0, U"ababac").finish(), "abac", {"abac"}},
    {"InvalidQueryBytesAreLeftOut", ConvWriter().para(0, U"あい").finish(), "\xff\xfeあい", {"あい"}},
};

// GoogleTest builds test names from these, so each must be unique and made of plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Search, TextSearchCases, testing::ValuesIn(SEARCH_CASES),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TextSearch, AnEmptyQueryFindsNothing)
{
    TextQuery q;
    EXPECT_FALSE(textQueryInit(&q, "", 0));
    // A lone 0xFF byte is not UTF-8 and is dropped, which leaves nothing to search for.
    EXPECT_FALSE(textQueryInit(&q, "\xff", 1));
    // A null pointer is refused even with a length, before a byte is read.
    EXPECT_FALSE(textQueryInit(&q, nullptr, 3));
    const std::vector<uint8_t> doc = ConvWriter().para(0, U"あ").finish();
    TextSpan span;
    // The query comes from a failed init. An empty pattern would match at every offset, so both
    // directions must refuse it.
    EXPECT_FALSE(textFindNext(doc.data(), doc.size(), q, 0, &span));
    EXPECT_FALSE(textFindPrevious(doc.data(), doc.size(), q, doc.size(), &span));
}

TEST(TextSearch, ALongQueryIsFoundAndALongerOneIsNot)
{
    std::u32string body(10000, U'あ');
    body[9999] = U'い';
    const std::vector<uint8_t> doc = ConvWriter().para(0, U"う" + body).finish();
    std::string query;
    for (size_t i = 0; i < 9999; i++)
        query += "あ";
    query += "い";
    TextQuery q;
    ASSERT_TRUE(textQueryInit(&q, query.data(), query.size()));
    ASSERT_EQ(q.chars.size(), 10000u);
    TextSpan span;
    ASSERT_TRUE(textFindNext(doc.data(), doc.size(), q, 0, &span));
    // Each of these characters takes two bytes and no command lies between them, so the span is
    // 20,000 bytes long.
    EXPECT_EQ(span.end - span.start, 2u * 10000);
    // This query has 10,002 characters and the document 10,001: everything matches up to the last
    // one, where the text runs out.
    const std::string longer = "う" + query + "え";
    ASSERT_TRUE(textQueryInit(&q, longer.data(), longer.size()));
    EXPECT_FALSE(textFindNext(doc.data(), doc.size(), q, 0, &span));
}

TEST(TextSearch, NextAndPreviousStepFromAnOffset)
{
    const std::vector<uint8_t> doc = ConvWriter().para(0, U"猫と猫").para(1, U"犬と猫").finish();
    TextQuery q;
    ASSERT_TRUE(textQueryInit(&q, "猫", 3));
    std::vector<TextSpan> all;
    TextSpan span;
    for (size_t from = 0; textFindNext(doc.data(), doc.size(), q, from, &span); from = span.start + 1)
        all.push_back(span);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(textFindPrevious(doc.data(), doc.size(), q, doc.size(), &span));
    EXPECT_EQ(span, all[2]);
    // The search back takes only matches that start before the offset, so the start of one match
    // leads to the one before it.
    EXPECT_TRUE(textFindPrevious(doc.data(), doc.size(), q, all[2].start, &span));
    EXPECT_EQ(span, all[1]);
    EXPECT_FALSE(textFindPrevious(doc.data(), doc.size(), q, all[0].start, &span));
    EXPECT_FALSE(textFindNext(doc.data(), doc.size(), q, all[2].start + 1, &span));
}

TEST(TextSearch, TheTextOfASpanLeavesRubyOutAndBreaksAtLineEnds)
{
    const std::vector<uint8_t> doc =
        ConvWriter().line(0).text(U"その").ruby(U"漢字", U"かんじ").end().para(1, U"𠮷田です").finish();
    TextSpan all {0, doc.size()};
    EXPECT_EQ(textOfSpan(doc.data(), doc.size(), all), "その漢字\n𠮷田です");
    EXPECT_EQ(textOfSpan(doc.data(), doc.size(), TextSpan {}), "");
    // A span that ends after a line end takes no break at its end.
    const std::vector<uint8_t> two = ConvWriter().para(0, U"あ").para(1, U"い").para(2, U"").finish();
    // The span runs over the end of "い" and an empty paragraph, yet only the break between the two
    // texts remains.
    EXPECT_EQ(textOfSpan(two.data(), two.size(), TextSpan {0, two.size()}), "あ\nい");
}

TEST(TextSearch, ACutOffStreamEndsTheScan)
{
    std::vector<uint8_t> doc = ConvWriter().para(0, U"あいう").finish();
    doc.resize(doc.size() - 4); // inside the characters
    TextQuery q;
    ASSERT_TRUE(textQueryInit(&q, "あ", 3));
    TextSpan span;
    // The query is the first of the three characters, but a run that is cut short is not searched
    // in part.
    EXPECT_FALSE(textFindNext(doc.data(), doc.size(), q, 0, &span));
    EXPECT_FALSE(textFindNext(nullptr, 0, q, 0, &span));
}

} // namespace
