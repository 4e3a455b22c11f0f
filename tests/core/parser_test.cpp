// Annotation parser: source lines in, dump form of the ConvText stream out.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/core_test_util.h"
#include "toolkit/base/unicode.h"

using coretest::parseToDump;

namespace {

struct ParseCase {
    const char *name;
    const char *source; // UTF-8
    const char *dump;   // without the final "Z"
};

// gtest finds this overload by argument-dependent lookup and prints the case name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }

// Carries no state. Each INSTANTIATE_TEST_SUITE_P below runs the one TEST_P body over its own
// table, so a new case needs just a new row.
class ParseTable : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ParseTable, ProducesRecords)
{
    const ParseCase &c = GetParam();
    // The end record Z is added here, so a row must leave it out or the comparison fails. An empty
    // source therefore has an empty dump and yields Z alone.
    EXPECT_EQ(parseToDump(c.source), std::string(c.dump) + "Z\n") << c.source;
}

// gtest accepts only letters, digits and underscores here, and names must be unique within one
// instantiation. Yokogumi may stand in several tables because the prefix (General, Block, Target)
// tells the tests apart.
std::string caseName(const ::testing::TestParamInfo<ParseCase> &info) { return info.param.name; }

// Where a ruby finds its base. Without ｜ the base is the unbroken run of one character class just
// before 《: かな漢字《かんじ》 takes 漢字 and leaves かな as text, and 々 and ヶ count as kanji. Kana is no such
// class, so ひらがな《かな》 loses its reading unless ｜ marks the start. The walk back also stops at an
// earlier ruby and at a command that follows text, but passes over commands lying directly between
// the base and 《.
const ParseCase RUBY_CASES[] = {
    {"ExplicitBase", "｜東京《とうきょう》", "L 0\nR 東京\tとうきょう\nE\n"},
    {"KanjiBase", "東京《とうきょう》", "L 0\nR 東京\tとうきょう\nE\n"},
    {"KanjiBaseAfterKana", "かな漢字《かんじ》だ", "L 0\nT かな\nR 漢字\tかんじ\nT だ\nE\n"},
    {"KanjiSetMarks", "人々《ひとびと》一ヶ月《いっかげつ》", "L 0\nR 人々\tひとびと\nR 一ヶ月\tいっかげつ\nE\n"},
    {"ExtensionBKanji", "𠮟《しか》る", "L 0\nR 𠮟\tしか\nT る\nE\n"},
    {"NoBaseDropsRuby", "ひらがな《かな》", "L 0\nT ひらがな\nE\n"},
    {"AsciiBase", "ABC《エービーシー》", "L 0\nR ABC\tエービーシー\nE\n"},
    {"AsciiBaseAfterSpace", "x ABC《エービーシー》", "L 0\nT x \nR ABC\tエービーシー\nE\n"},
    {"AsciiClassStopsAtKanji", "漢A《エー》", "L 0\nT 漢\nR A\tエー\nE\n"},
    {"KanjiClassStopsAtAscii", "A漢《かん》", "L 0\nT A\nR 漢\tかん\nE\n"},
    {"ExplicitBaseMidLine", "前｜ひらがな《かな》後", "L 0\nT 前\nR ひらがな\tかな\nT 後\nE\n"},
    {"ExplicitBaseAtStartCoversAll", "｜あい《ア》", "L 0\nR あい\tア\nE\n"},
    {"BarWithoutBase", "あ｜《るび》", "L 0\nT あ\nE\n"},
    {"SecondRubyFindsBaseWithRuby", "東京《とう》《きょう》", "L 0\nR 東京\tとう\nE\n"},
    {"WalkStopsAtEarlierRuby", "東《ひがし》京《きょう》", "L 0\nR 東\tひがし\nR 京\tきょう\nE\n"},
    {"EmptyBracketsStay", "東《》", "L 0\nT 東《》\nE\n"},
    {"UnclosedStays", "東《とう", "L 0\nT 東《とう\nE\n"},
    {"UnclosedClearsMarker", "｜あ《い", "L 0\nT ｜あ《い\nE\n"},
    // The legend at the head of most books: ｜ without a ruby after it stays.
    {"BarWithoutRubyStays", "｜：ルビの付く文字列の始まりを特定する記号",
     "L 0\nT ｜：ルビの付く文字列の始まりを特定する記号\nE\n"},
    {"SecondBarTakesRuby", "｜あ｜い《ア》", "L 0\nT ｜あ\nR い\tア\nE\n"},
    // A command ends the run the base is taken from: the ruby is not given
    // again to the characters before it.
    {"BaseStopsAtCommand", "漢［＃太字］字《かんじ》", "L 0\nT 漢\nC 16\nR 字\tかんじ\nE\n"},
    {"BaseStopsAtTargetEnd", "上野［＃「上野」に丸傍点］翁《おう》", "L 0\nC 22 4 255\nT 上野\nC 23\nR 翁\tおう\nE\n"},
    {"BaseStopsAtAlignment", "日付［＃地から４字上げ］建部《たてべ》", "L 0\nT 日付\nC 13 5 255\nR 建部\tたてべ\nE\n"},
    {"BaseBeforeTrailingCommands", "東京［＃「東京」に傍点］《とうきょう》",
     "L 0\nC 22 1 255\nR 東京\tとうきょう\nC 23\nE\n"},
    {"RubyInsideTargetCommand", "｜瀕［＃「瀕」は太字］《ひん》", "L 0\nC 16\nR 瀕\tひん\nC 17\nE\n"},
};
// ValuesIn copies the rows, but their members are pointers, so the strings must outlive the tests;
// string literals do.
INSTANTIATE_TEST_SUITE_P(Ruby, ParseTable, ::testing::ValuesIn(RUBY_CASES), caseName);

// Inline forms. Numbers count in full-width digits and are capped at 99 (１２３ gives 99); with an
// ASCII digit or a kanji numeral the whole annotation vanishes. The argument of command 13 is the
// raise plus one: 地付き gives 1 and ２字上げ gives 3. The different emphasis marks share one end code,
// 23, as the side lines share 25. An unknown annotation disappears, while the empty ［＃］ stays as
// text.
const ParseCase GENERAL_CASES[] = {
    {"IndentFullWidth", "［＃３字下げ］本", "L 0\nC 8 3 255\nT 本\nE\n"},
    {"IndentTwoDigits", "［＃１２字下げ］本", "L 0\nC 8 12 255\nT 本\nE\n"},
    {"IndentCappedAt99", "［＃１２３字下げ］本", "L 0\nC 8 99 255\nT 本\nE\n"},
    {"IndentAsciiDigitVanishes", "［＃3字下げ］本", "L 0\nT 本\nE\n"},
    {"IndentKanjiNumeralVanishes", "［＃三字下げ］本", "L 0\nT 本\nE\n"},
    {"IndentWithoutNumber", "［＃字下げ］本", "L 0\nC 8 255 255\nT 本\nE\n"},
    {"Tatechuyoko", "［＃縦中横］12［＃縦中横終わり］", "L 0\nC 18\nT 12\nC 19\nE\n"},
    {"Yokogumi", "［＃横組み］a［＃横組み終わり］", "L 0\nC 20\nT a\nC 21\nE\n"},
    {"Bold", "［＃太字］a［＃太字終わり］", "L 0\nC 16\nT a\nC 17\nE\n"},
    {"BottomFlush", "［＃地付き］a", "L 0\nC 13 1 255\nT a\nE\n"},
    {"BottomRaised", "［＃地から２字上げ］a", "L 0\nC 13 3 255\nT a\nE\n"},
    {"BottomRaisedWithoutNumber", "［＃地から字上げ］a", "L 0\nC 13 1 255\nT a\nE\n"},
    {"HeadingLarge", "［＃大見出し］a［＃大見出し終わり］", "L 0\nC 6 1 255\nT a\nC 7\nE\n"},
    {"HeadingMedium", "［＃中見出し］a［＃中見出し終わり］", "L 0\nC 6 2 255\nT a\nC 7\nE\n"},
    {"HeadingSmall", "［＃小見出し］a［＃小見出し終わり］", "L 0\nC 6 3 255\nT a\nC 7\nE\n"},
    {"EmphasisKinds",
     "［＃傍点］［＃白ゴマ傍点］［＃丸傍点］［＃白丸傍点］［＃黒三角傍点］［＃白三角傍点］［＃二重丸傍点］［＃蛇の目傍"
     "点］［＃ばつ傍点］",
     "L 0\nC 22 1 255\nC 22 2 255\nC 22 4 255\nC 22 5 255\nC 22 6 255\nC 22 7 255\nC 22 8 255\nC 22 3 255\nC 22 9 "
     "255\nE\n"},
    {"EmphasisEnds",
     "［＃傍点終わり］［＃白ゴマ傍点終わり］［＃丸傍点終わり］［＃白丸傍点終わり］［＃黒三角傍点終わり］［＃白三角傍点"
     "終わり］［＃二重丸傍点終わり］［＃蛇の目傍点終わり］［＃ばつ傍点終わり］",
     "L 0\nC 23\nC 23\nC 23\nC 23\nC 23\nC 23\nC 23\nC 23\nC 23\nE\n"},
    {"SideLineKinds", "［＃傍線］［＃二重傍線］［＃鎖線］［＃破線］［＃波線］",
     "L 0\nC 24 1 255\nC 24 2 255\nC 24 3 255\nC 24 4 255\nC 24 5 255\nE\n"},
    {"SideLineEnds", "［＃傍線終わり］［＃二重傍線終わり］［＃鎖線終わり］［＃破線終わり］［＃波線終わり］",
     "L 0\nC 25\nC 25\nC 25\nC 25\nC 25\nE\n"},
    {"CentrePageIsStandalone", "［＃ページの左右中央］", "L 0\nC 5\n"},
    {"UnknownVanishes", "あ［＃ここに注記］い", "L 0\nT あい\nE\n"},
    {"EmptyAnnotationStays", "あ［＃］い", "L 0\nT あ［＃］い\nE\n"},
    {"LegendStaysLiteral", "［＃］：入力者注　主に外字の説明や、傍点の位置の指定",
     "L 0\nT ［＃］：入力者注　主に外字の説明や、傍点の位置の指定\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(General, ParseTable, ::testing::ValuesIn(GENERAL_CASES), caseName);

// A line that holds just a page break gets no E, so the break does not also leave an empty line
// behind. Anything after it on the line brings the E back: text, a literal ｜, even an annotation
// that itself vanishes. A compound split at 、 is all or nothing: one unknown or empty part drops
// the whole, page break included.
const ParseCase PAGE_CASES[] = {
    {"PageBreakAlone", "［＃改ページ］", "L 0\nC 3\n"},
    {"PageBreakAndCentre", "［＃改ページ、ページの左右中央］", "L 0\nC 3\nC 5\n"},
    {"BottomAndSpace", "［＃地付き、地より２字アキ］あ", "L 0\nC 13 1 255\nC 13 3 255\nT あ\nE\n"},
    {"CompoundWithUnknownPartVanishes", "［＃改ページ、何か］あ", "L 0\nT あ\nE\n"},
    {"CompoundWithEmptyPartVanishes", "［＃改ページ、］あ", "L 0\nT あ\nE\n"},
    {"PageBreakAfterText", "本文［＃改ページ］", "L 0\nT 本文\nC 3\n"},
    {"PageBreakThenText", "［＃改ページ］本文", "L 0\nC 3\nT 本文\nE\n"},
    {"PageBreakFlowsIntoNextLine", "［＃改ページ］\nあ", "L 0\nC 3\nL 1\nT あ\nE\n"},
    {"Leaf", "［＃改丁］", "L 0\nC 2\n"},
    {"PageKanji", "［＃改頁］", "L 0\nC 3\n"},
    {"Spread", "［＃改見開き］", "L 0\nC 4\n"},
    {"UnknownAfterKai", "［＃改行］", "L 0\nE\n"},
    {"UnmatchedAnnotationClearsFlag", "［＃改ページ］［＃何か］", "L 0\nC 3\nE\n"},
    {"LiteralBarClearsFlag", "［＃改ページ］｜", "L 0\nC 3\nT ｜\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(Page, ParseTable, ::testing::ValuesIn(PAGE_CASES), caseName);

// Block forms, opened by ここから and closed by ここで. Alone on a line they leave no E, like a page
// break; an unknown one vanishes and the E stays. Indent and bottom alignment have block codes of
// their own (9 against 8 inline, 14 against 13), while bold, headings and yokogumi reuse the
// inline codes. A hanging indent carries both numbers: ２字下げ with 折り返して３字下げ gives C 11 2 3. The
// raise is again stored plus one, ３ as 4.
const ParseCase BLOCK_CASES[] = {
    {"Yokogumi", "［＃ここから横組み］", "L 0\nC 20\n"},
    {"Indent", "［＃ここから２字下げ］", "L 0\nC 9 2 255\n"},
    {"IndentAsciiVanishes", "［＃ここから2字下げ］", "L 0\nE\n"},
    {"HangingIndent", "［＃ここから２字下げ、折り返して３字下げ］", "L 0\nC 11 2 3\n"},
    {"ContinuationIndent", "［＃ここから改行天付き、折り返して１字下げ］", "L 0\nC 12 1 255\n"},
    {"Bottom", "［＃ここから地付き］", "L 0\nC 14 1 255\n"},
    {"BottomRaised", "［＃ここから地から３字上げ］", "L 0\nC 14 4 255\n"},
    {"Bold", "［＃ここから太字］", "L 0\nC 16\n"},
    {"HeadingLarge", "［＃ここから大見出し］", "L 0\nC 6 1 255\n"},
    {"HeadingMedium", "［＃ここから中見出し］", "L 0\nC 6 2 255\n"},
    {"HeadingSmall", "［＃ここから小見出し］", "L 0\nC 6 3 255\n"},
    {"EndYokogumi", "［＃ここで横組み終わり］", "L 0\nC 21\n"},
    {"EndIndent", "［＃ここで字下げ終わり］", "L 0\nC 10\n"},
    {"EndBottom", "［＃ここで地付き終わり］", "L 0\nC 15\n"},
    {"EndRaise", "［＃ここで字上げ終わり］", "L 0\nC 15\n"},
    {"EndBold", "［＃ここで太字終わり］", "L 0\nC 17\n"},
    {"EndHeadings", "［＃ここで大見出し終わり］［＃ここで中見出し終わり］［＃ここで小見出し終わり］",
     "L 0\nC 7\nC 7\nC 7\n"},
    {"TextAfterBlockKeepsLineEnd", "［＃ここから２字下げ］あ", "L 0\nC 9 2 255\nT あ\nE\n"},
    {"UnknownBlockVanishes", "［＃ここから何か］", "L 0\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(Block, ParseTable, ::testing::ValuesIn(BLOCK_CASES), caseName);

// An annotation that quotes its target comes after the text it acts on, so the start command has
// to go in before characters already read. The quoted text must match the end of the line so far,
// otherwise the annotation vanishes: 我輩吾輩 with target 吾輩 is split into 我輩, C 22 4, 吾輩, C 23.
// Commands inside the stretch are skipped in the comparison, and a ruby group is matched by its
// base.
const ParseCase TARGET_CASES[] = {
    {"EmphasisOnTarget", "吾輩［＃「吾輩」に傍点］", "L 0\nC 22 1 255\nT 吾輩\nC 23\nE\n"},
    {"TargetNotAtEndVanishes", "吾輩は猫［＃「吾輩」に傍点］", "L 0\nT 吾輩は猫\nE\n"},
    {"TargetPartOfRun", "我輩吾輩［＃「吾輩」に丸傍点］だ", "L 0\nT 我輩\nC 22 4 255\nT 吾輩\nC 23\nT だ\nE\n"},
    {"TargetOverCommand", "吾［＃太字］輩［＃「吾輩」に傍線］", "L 0\nC 24 1 255\nT 吾\nC 16\nT 輩\nC 25\nE\n"},
    {"TargetWithRuby", "東京《とうきょう》［＃「東京」は太字］", "L 0\nC 16\nR 東京\tとうきょう\nC 17\nE\n"},
    {"TargetLongerThanLine", "京［＃「東京」は太字］", "L 0\nT 京\nE\n"},
    {"EmptyTargetVanishes", "あ［＃「」は太字］", "L 0\nT あ\nE\n"},
    {"Tatechuyoko", "12［＃「12」は縦中横］", "L 0\nC 18\nT 12\nC 19\nE\n"},
    {"Yokogumi", "ab［＃「ab」は横組み］", "L 0\nC 20\nT ab\nC 21\nE\n"},
    {"Headings", "一［＃「一」は大見出し］二［＃「二」は中見出し］三［＃「三」は小見出し］",
     "L 0\nC 6 1 255\nT 一\nC 7\nC 6 2 255\nT 二\nC 7\nC 6 3 255\nT 三\nC 7\nE\n"},
    {"EmphasisKinds",
     "a［＃「a」に白ゴマ傍点］b［＃「b」に白丸傍点］c［＃「c」に黒三角傍点］d［＃「d」に白三角傍点］e［＃「e」に二重丸"
     "傍点］f［＃「f」に蛇の目傍点］g［＃「g」にばつ傍点］",
     "L 0\nC 22 2 255\nT a\nC 23\nC 22 5 255\nT b\nC 23\nC 22 6 255\nT c\nC 23\nC 22 7 255\nT d\nC 23\n"
     "C 22 8 255\nT e\nC 23\nC 22 3 255\nT f\nC 23\nC 22 9 255\nT g\nC 23\nE\n"},
    {"SideLineKinds", "a［＃「a」に二重傍線］b［＃「b」に鎖線］c［＃「c」に破線］d［＃「d」に波線］",
     "L 0\nC 24 2 255\nT a\nC 25\nC 24 3 255\nT b\nC 25\nC 24 4 255\nT c\nC 25\nC 24 5 255\nT d\nC 25\nE\n"},
    {"UnknownSuffixVanishes", "あ［＃「あ」は不明］", "L 0\nT あ\nE\n"},
    {"UnclosedQuoteVanishes", "あ［＃「あは太字］", "L 0\nT あ\nE\n"},
    // Annotations inside a target: left out of the comparison, external
    // characters compared as the character they give.
    {"NoteInsideTarget",
     "一月十四［＃「四」に「マヽ」の注記］日［＃「一月十四［＃「四」に「マヽ」の注記］日」に二重傍線］　晴。",
     "L 0\nC 24 2 255\nT 一月十\nR 四\tマヽ\nT 日\nC 25\nT 　晴。\nE\n"},
    {"ExternalInsideTarget",
     "之※［＃「火＋玄」、第3水準1-87-39］［＃「※［＃「火＋玄」、第3水準1-87-39］」に白丸傍点］毘",
     "L 0\nT 之\nC 22 5 255\nT 炫\nC 23\nT 毘\nE\n"},
    {"UnknownExternalInsideTarget", "れ※［＃小書き平仮名ん、87-16］ぞ［＃「れ※［＃小書き平仮名ん、87-16］ぞ」に傍線］",
     "L 0\nC 24 1 255\nT れ〓ぞ\nC 25\nE\n"},
    {"CommandsInsideTarget", "おぼう［＃「う」に白丸傍点］［＃「おぼう［＃「う」に白丸傍点］」に傍線］",
     "L 0\nC 24 1 255\nT おぼ\nC 22 5 255\nT う\nC 23\nC 25\nE\n"},
    {"NestedUnknownVanishesWhole", "四月廿日［＃「四月廿日［＃「四月廿日」に二重傍線］」はママ］　曇。",
     "L 0\nT 四月廿日　曇。\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(Target, ParseTable, ::testing::ValuesIn(TARGET_CASES), caseName);

// Sizes, notes, kaeriten, accents, sides and frames. For emphasis and side lines the side is added
// to the kind: 16 for the left and 32 for both, so a wavy line (5) on the left is 21 and a plain
// line (1) on both sides is 33. A 注記 note becomes ruby, but a reading already there wins. 〔 〕 are
// removed only when closed and when an accent was converted inside; 〔注〕 keeps them. The parser
// adds no end command for a size left open at the end of the line or text.
const ParseCase NEW_FORM_CASES[] = {
    {"RunInHeading", "序［＃「序」は同行中見出し］本文", "L 0\nC 6 2 255\nT 序\nC 7\nT 本文\nE\n"},
    {"WindowHeading", "［＃窓中見出し］一［＃窓中見出し終わり］", "L 0\nC 6 2 255\nT 一\nC 7\nE\n"},
    {"SmallerSteps", "［＃２段階小さな文字］注［＃小さな文字終わり］", "L 0\nC 100 2 255\nT 注\nC 101\nE\n"},
    {"SmallerTarget", "注記［＃「注記」は１段階小さな文字］", "L 0\nC 100 1 255\nT 注記\nC 101\nE\n"},
    {"SmallerBlock", "［＃ここから１段階小さな文字］\nあ\n［＃ここで小さな文字終わり］",
     "L 0\nC 100 1 255\nL 1\nT あ\nE\nL 2\nC 101\n"},
    {"Subscript", "H2［＃「2」は下付き小文字］O", "L 0\nT H\nC 100 1 255\nT 2\nC 101\nT O\nE\n"},
    {"NoteBeside", "戦［＃「戦」に「ママ」の注記］", "L 0\nR 戦\tママ\nE\n"},
    {"NoteBesideKeepsRuby", "東京《とうきょう》［＃「東京」に「ママ」の注記］", "L 0\nR 東京\tとうきょう\nE\n"},
    {"EmptyNoteVanishes", "戦［＃「戦」に「」の注記］", "L 0\nT 戦\nE\n"},
    {"QuotesInsideTarget", "「序」前後［＃「「序」前後」は中見出し］", "L 0\nC 6 2 255\nT 「序」前後\nC 7\nE\n"},
    // Unbalanced and nested forms keep their text.
    {"SmallNeverClosed", "［＃１段階小さな文字］あ\nい", "L 0\nC 100 1 255\nT あ\nE\nL 1\nT い\nE\n"},
    {"NoteOnMissingTarget", "あ［＃「い」に「ママ」の注記］", "L 0\nT あ\nE\n"},
    {"Kaeriten", "不［＃レ］見", "L 0\nT 不\nC 102\nT レ\nC 103\nT 見\nE\n"},
    {"KaeritenPair", "読［＃一レ］", "L 0\nT 読\nC 102\nT 一レ\nC 103\nE\n"},
    {"Okurigana", "学［＃（ビテ）］", "L 0\nT 学\nC 104\nT ビテ\nC 105\nE\n"},
    {"KaeritenFirstInBook", "［＃二］", "L 0\nC 102\nT 二\nC 103\nE\n"},
    {"NotAKaeriten", "あ［＃レ点］", "L 0\nT あ\nE\n"},
    {"LineChars", "［＃ここから２０字詰め］", "L 0\nC 106 20 255\n"},
    {"LineCharsEnd", "［＃ここで字詰め終わり］", "L 0\nC 107\n"},
    {"LineCharsZero", "［＃ここから０字詰め］", "L 0\nC 106 0 255\n"},
    {"BlockCompound", "［＃ここから２字下げ、２０字詰め、ページの左右中央に］", "L 0\nC 9 2 255\nC 106 20 255\nC 5\n"},
    {"Accents", "〔Cafe' a` la cre`me, nai:ve, garc,on, Stras&e〕",
     "L 0\nT Café à la crème, naïve, garçon, Straße\nE\n"},
    {"ApostropheAfterConsonantStays", "〔l'e'te' d'ici〕", "L 0\nT l'été d'ici\nE\n"},
    {"AccentLigatures", "〔ae& oe& o/ !@ ?@ a_〕", "L 0\nT æ œ ø ¡ ¿ ā\nE\n"},
    {"BracketsWithoutAccentsStay", "〔注〕と〔abc〕", "L 0\nT 〔注〕と〔abc〕\nE\n"},
    {"AccentAtLineEndUnclosed", "〔e'\nx", "L 0\nT 〔e'\nE\nL 1\nT x\nE\n"},
    {"AccentMarkAtEnd", "〔e'a〕〔'〕", "L 0\nT éa〔'〕\nE\n"},
    {"LeftEmphasis", "［＃左に傍点］あ［＃左に傍点終わり］", "L 0\nC 22 17 255\nT あ\nC 23\nE\n"},
    {"LeftTargetLine", "線［＃「線」の左に波線］", "L 0\nC 24 21 255\nT 線\nC 25\nE\n"},
    {"BothSides", "線［＃「線」の両側に傍線］", "L 0\nC 24 33 255\nT 線\nC 25\nE\n"},
    {"Underline", "線［＃「線」に下線］", "L 0\nC 24 17 255\nT 線\nC 25\nE\n"},
    {"LegendDotsStay", "　［＃…］：返り点", "L 0\nT 　［＃…］：返り点\nE\n"},
    {"IndentEndWithoutKokode", "［＃字下げ終わり］", "L 0\nC 10\n"},
    {"FrameTarget", "囲［＃「囲」は罫囲み］", "L 0\nC 108\nT 囲\nC 109\nE\n"},
    {"FrameBlock", "［＃ここから罫囲み］\nあ\n［＃ここで罫囲み終わり］", "L 0\nC 108\nL 1\nT あ\nE\nL 2\nC 109\n"},
    {"Warichu", "本［＃割り注］注の文［＃割り注終わり］", "L 0\nT 本\nC 116\nT 注の文\nC 117\nE\n"},
    {"WarichuBlock", "［＃ここから割り注］\n注\n［＃ここで割り注終わり］", "L 0\nC 116\nL 1\nT 注\nE\nL 2\nC 117\n"},
    {"LargerSteps", "［＃１段階大きな文字］大［＃大きな文字終わり］", "L 0\nC 110 1 255\nT 大\nC 111\nE\n"},
    {"LargerTarget", "題［＃「題」は２段階大きな文字］", "L 0\nC 110 2 255\nT 題\nC 111\nE\n"},
    {"LargerBlock", "［＃ここから１段階大きな文字］\nあ\n［＃ここで大きな文字終わり］",
     "L 0\nC 110 1 255\nL 1\nT あ\nE\nL 2\nC 111\n"},
    {"LargeAndMediumLetters", "［＃大文字］大［＃大文字終わり］中［＃「中」は中文字］",
     "L 0\nC 110 2 255\nT 大\nC 111\nC 110 1 255\nT 中\nC 111\nE\n"},
    {"LargeAndBold", "［＃大文字、太字］大", "L 0\nC 110 2 255\nC 16\nT 大\nE\n"},
    {"Gothic", "ゴ［＃「ゴ」はゴシック体］［＃ゴシック体］シ［＃ゴシック体終わり］",
     "L 0\nC 112\nT ゴ\nC 113\nC 112\nT シ\nC 113\nE\n"},
    {"Italic", "sic［＃「sic」は斜体］［＃ここからイタリック体］", "L 0\nC 114\nT sic\nC 115\nC 114\n"},
    {"Caption", "図の説明［＃「図の説明」はキャプション］", "L 0\nC 118\nT 図の説明\nC 119\nE\n"},
    {"CaptionBlock", "［＃ここからキャプション］\n説明\n［＃ここでキャプション終わり］",
     "L 0\nC 118\nL 1\nT 説明\nE\nL 2\nC 119\n"},
    {"LargerNeverClosed", "［＃２段階大きな文字］あ\nい", "L 0\nC 110 2 255\nT あ\nE\nL 1\nT い\nE\n"},
    {"LargerEndAlone", "あ［＃大きな文字終わり］［＃斜体終わり］", "L 0\nT あ\nC 111\nC 115\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(NewForms, ParseTable, ::testing::ValuesIn(NEW_FORM_CASES), caseName);

// ※ with an annotation stands for one character, given by plane-row-cell or by U+ and hex digits.
// The reference is looked for after a 、 outside the quotes, so 「ア、イ」 does not split. If it cannot
// be read or is out of range (plane 3, row 97, U+110000, a lower-case u), the result is 〓, so the
// place of the character is kept. A character that was found can be the base of a following ruby;
// 〓 cannot, and the reading after it is dropped.
const ParseCase EXTERNAL_CASES[] = {
    {"Plane1Level3", "※［＃「てへん＋劣」、第3水準1-84-77］", "L 0\nT 挘\nE\n"},
    {"Plane2Level4", "※［＃「口＋丁」、第4水準2-1-3］", "L 0\nT 丏\nE\n"},
    {"Plane2AboveBmp", "※［＃「口＋世」、第4水準2-94-86］", "L 0\nT 𪚲\nE\n"},
    {"PlainReference", "（例）※［＃感嘆符二つ、1-8-75］", "L 0\nT （例）‼\nE\n"},
    {"CombiningPairTakesFirst", "※［＃半濁点付き平仮名か、1-4-87］", "L 0\nT か\nE\n"},
    {"Unicode", "※［＃「さんずい＋寺」、U+6E03、123-4］", "L 0\nT 渃\nE\n"},
    {"UnicodeLowerHex", "※［＃「口＋七」、U+20b9f］", "L 0\nT 𠮟\nE\n"},
    {"CommaInsideQuotes", "※［＃「ア、イ」、1-8-75］", "L 0\nT ‼\nE\n"},
    {"DescriptionOnlyIsGeta", "あ※［＃説明のみ］い", "L 0\nT あ〓い\nE\n"},
    {"UnknownIsGeta", "※［＃「不明な外字」］", "L 0\nT 〓\nE\n"},
    {"EmptyStays", "※［＃］", "L 0\nT ※［＃］\nE\n"},
    {"NothingAfterComma", "※［＃字、］", "L 0\nT 〓\nE\n"},
    {"PlaneThreeIsGeta", "※［＃字、3-1-1］", "L 0\nT 〓\nE\n"},
    {"RowTooLargeIsGeta", "※［＃字、1-97-1］", "L 0\nT 〓\nE\n"},
    {"TwoNumbersIsGeta", "※［＃字、1-84］", "L 0\nT 〓\nE\n"},
    {"NoLevelMarkIsGeta", "※［＃字、第3水1-84-77］", "L 0\nT 〓\nE\n"},
    {"LowerCaseUIsGeta", "※［＃字、u+6E03］", "L 0\nT 〓\nE\n"},
    {"UnicodeTooLargeIsGeta", "※［＃字、U+110000］", "L 0\nT 〓\nE\n"},
    {"UnicodeWithoutDigitsIsGeta", "※［＃字、U+］", "L 0\nT 〓\nE\n"},
    {"UnclosedStays", "※［＃字、1-8-75", "L 0\nT ※［＃字、1-8-75\nE\n"},
    {"MarkAloneStays", "※印", "L 0\nT ※印\nE\n"},
    {"ExternalTakesRuby", "※［＃「てへん＋劣」、第3水準1-84-77］《もじる》", "L 0\nR 挘\tもじる\nE\n"},
    {"ClearsNoLineEnd", "［＃改ページ］※［＃説明］", "L 0\nC 3\nT 〓\nE\n"},
    {"NestedExternalIsOneGeta", "に※［＃「姉」の正字、「女＋※［＃第3水準1-85-57］のつくり」、80-6］《あね》と",
     "L 0\nT に〓と\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(External, ParseTable, ::testing::ValuesIn(EXTERNAL_CASES), caseName);

// A picture needs （, a name that is not empty, and 入る at the end; without one of these the
// annotation vanishes and the line keeps its E. The name stops at 、 or ）, so a size after it is
// left out. With no ） it runs to the end of the annotation and takes 入る with it. A picture alone
// on its line has no E, like a page break.
const ParseCase ILLUSTRATION_CASES[] = {
    {"WithSize", "［＃挿絵（fig1.png、横100×縦200）入る］", "L 0\nI fig1.png\n"},
    {"NameOnly", "［＃写真（写真01.jpg）入る］", "L 0\nI 写真01.jpg\n"},
    {"TextAfterKeepsLineEnd", "［＃図（a.png）入る］あ", "L 0\nI a.png\nT あ\nE\n"},
    {"EmptyNameVanishes", "［＃図（）入る］", "L 0\nE\n"},
    {"NoParenVanishes", "［＃図入る］", "L 0\nE\n"},
    {"NotEndingInHairuVanishes", "［＃図（a.png）］", "L 0\nE\n"},
    {"UnclosedParenRunsToEnd", "［＃図（a.png入る］", "L 0\nI a.png入る\n"},
};
INSTANTIATE_TEST_SUITE_P(Illustration, ParseTable, ::testing::ValuesIn(ILLUSTRATION_CASES), caseName);

// Brackets that do not pair up. An unclosed annotation stays as text. Balanced nesting is removed
// as a whole, but if the inner ］ is the only one, it closes the outer annotation: ［＃改ページ［＃x］い
// leaves just い, without a page break. Inside 《》 an annotation is plain reading text.
const ParseCase MALFORMED_CASES[] = {
    {"BracketWithoutHash", "［あ］", "L 0\nT ［あ］\nE\n"},
    {"AnnotationUnclosed", "あ［＃改ページ", "L 0\nT あ［＃改ページ\nE\n"},
    {"CloseWithoutOpen", "あ］》」", "L 0\nT あ］》」\nE\n"},
    {"NestedAnnotationVanishesWhole", "［＃太字［＃x］］", "L 0\nE\n"},
    {"UnbalancedNestingEndsAtFirstClose", "［＃改ページ［＃x］い", "L 0\nT い\nE\n"},
    {"AnnotationInsideRuby", "漢《かん［＃太字］》", "L 0\nR 漢\tかん［＃太字］\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(Malformed, ParseTable, ::testing::ValuesIn(MALFORMED_CASES), caseName);

// LF, CR and CR LF each end one line, so CR CR gives an empty line between. A line end at the very
// end of the text starts no further line. A byte order mark is skipped wherever it stands, and a
// line holding nothing else still counts as an empty line. A ｜ is forgotten at the end of its
// line.
const ParseCase LINE_CASES[] = {
    {"Empty", "", ""},
    {"OneCharacter", "あ", "L 0\nT あ\nE\n"},
    {"TrailingLineEndIsNotALine", "あ\n", "L 0\nT あ\nE\n"},
    {"EmptyLines", "\n\n", "L 0\nE\nL 1\nE\n"},
    {"LfCrCrLf", "a\nb\rc\r\nd", "L 0\nT a\nE\nL 1\nT b\nE\nL 2\nT c\nE\nL 3\nT d\nE\n"},
    {"CrCrIsTwoLines", "a\r\rb", "L 0\nT a\nE\nL 1\nE\nL 2\nT b\nE\n"},
    {"BomSkipped", "\xEF\xBB\xBFあ\xEF\xBB\xBFい", "L 0\nT あい\nE\n"},
    {"BomOnlyLine", "\xEF\xBB\xBF\nあ", "L 0\nE\nL 1\nT あ\nE\n"},
    {"AboveBmp", "𠮟る", "L 0\nT 𠮟る\nE\n"},
    {"MarkerEndsWithLine", "｜あ\nい《ア》", "L 0\nT ｜あ\nE\nL 1\nT い\nE\n"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ParseTable, ::testing::ValuesIn(LINE_CASES), caseName);

// Raw UTF-16BE input that UTF-8 cannot carry.
struct RawCase {
    const char *name;
    // A std::string built with an explicit byte count, because the input holds NUL bytes at which
    // a plain C string would end.
    std::string utf16;
    // Unlike ParseCase::dump, this includes the final Z.
    const char *dump;
};

TEST(ParseRaw, NulAndSurrogates)
{
    using std::string;
    // A NUL after characters ends the line and reading goes on; a NUL at the start of a line ends
    // the whole text. D842 DF9F joins to U+20B9F: 0x10000 + 0x42 * 0x400 + 0x39F. Half a pair
    // alone becomes U+FFFD and the character after it is still read. A last odd byte is dropped.
    const RawCase cases[] = {
        {"NulEndsLine", string("\0a\0\0\0b", 6), "L 0\nT a\nE\nL 1\nT b\nE\nZ\n"},
        {"NulAtLineStartEndsText", string("\0a\0\n\0\0\0b", 8), "L 0\nT a\nE\nZ\n"},
        {"NulFirstEndsText", string("\0\0\0a", 4), "Z\n"},
        {"SurrogatePair", string("\xD8\x42\xDF\x9F", 4), "L 0\nT 𠮟\nE\nZ\n"},
        {"LoneHighBeforeLineEnd", string("\xD8\x42\0\n\0a", 6), "L 0\nT \xEF\xBF\xBD\nE\nL 1\nT a\nE\nZ\n"},
        {"LoneHighAtEnd", string("\0a\xD8\x42", 4), "L 0\nT a\xEF\xBF\xBD\nE\nZ\n"},
        {"LoneLow", string("\xDC\x00\0a", 4),
         "L 0\nT \xEF\xBF\xBD"
         "a\nE\nZ\n"},
        {"OddByteCountDropsLastByte", string("\0a\0", 3), "L 0\nT a\nE\nZ\n"},
    };
    // The bytes go straight to parseRaw, since parseToDump takes UTF-8. The loop uses EXPECT, so
    // one failing row does not hide the others.
    for (const RawCase &c : cases)
        EXPECT_EQ(coretest::dumpOf(coretest::parseRaw(c.utf16)), c.dump) << c.name;
}

TEST(ParseRaw, LongLineOfAnnotationsAndRuby)
{
    // A line with many annotations and ruby groups keeps them all in order.
    std::string src, want = "L 0\n";
    // Each ruby finds just its own 漢, because the command before it ends the walk back.
    for (int i = 0; i < 2000; i++) {
        src += "漢《かん》［＃太字］";
        want += "R 漢\tかん\nC 16\n";
    }
    // An inline ［＃太字］ at the end of the line does not suppress the E, unlike the block form
    // ［＃ここから太字］ alone on a line.
    EXPECT_EQ(parseToDump(src), want + "E\nZ\n");
}

TEST(ParseRaw, LinesOfUnclosedBracketsStayText)
{
    // Unclosed ［＃ and 《 on one line, alone and after closed ones: every
    // character stays, the closed annotations still act.
    struct Case {
        // The unit is repeated to make the unclosed part; closedBefore is a well-formed start of
        // the line and closedDump the records it must give.
        std::string unit, closedBefore, closedDump;
    } cases[] = {
        {"［＃あ", "", ""},
        {"漢《あ", "", ""},
        {"［＃", "［＃太字］", "C 16\n"},
        {"《", "東京《とうきょう》", "R 東京\tとうきょう\n"},
    };
    for (const Case &c : cases) {
        std::string src = c.closedBefore, text;
        for (int i = 0; i < 3000; i++)
            text += c.unit;
        src += text;
        // The whole unclosed tail must come out as one T line. For ［＃あ that is 3000 times 3
        // characters, 9000 in all.
        EXPECT_EQ(parseToDump(src), "L 0\n" + c.closedDump + "T " + text + "\nE\nZ\n") << c.unit;
    }
}

} // namespace

// Text fed in pieces, cut at every place (inside CR LF, between the halves of
// a surrogate pair, inside notation, after an odd byte), parses to the same
// stream as the whole text.
TEST(ParserPieces, EveryCutGivesTheSameStream)
{
    std::string text = coretest::utf16be("一\r\n｜二《に》\r三\n𠀋𠀋［＃「三」に傍点］\r\n");
    // The next unit is 終, not a low surrogate, so this half stays unpaired. A cut right after it
    // leaves the parser unable to tell until more bytes come.
    text += std::string("\xD8\x40", 2); // an unpaired high surrogate before the last line
    text += coretest::utf16be("終\r");
    text += "\x30"; // a final odd byte
    const std::string whole = coretest::parseRaw(text);
    // If the reference were empty, a parser that gave nothing for every cut would pass the
    // comparisons below.
    ASSERT_FALSE(whole.empty());
    // Both ends count: cut 0 begins with an empty piece, and cut equal to the size leaves the
    // second call just the held-back bytes and the final flag.
    for (size_t cut = 0; cut <= text.size(); cut++) {
        // A new parser for every cut, so nothing carries over from the previous round.
        DocumentParser parser;
        ASSERT_TRUE(parser.begin(text.size()));
        const auto *p = reinterpret_cast<const uint8_t *>(text.data());
        const size_t used = parser.feed(p, cut, false);
        // feed returns the bytes it used, and the caller must pass the rest again. At most 3 may
        // remain: a high surrogate (2 bytes) and the first byte of the next unit. As the values
        // are unsigned, a count above cut would wrap round and fail here too.
        ASSERT_LE(cut - used, 3u) << cut;
        // The second piece starts at used, not at cut, or the held-back bytes would be lost. The
        // true flag says no more text follows, so a pending half pair or odd byte has to be
        // settled now.
        parser.feed(p + used, text.size() - used, true);
        ConvTextBlock out;
        ASSERT_TRUE(parser.finish(&out));
        // Compared by length as raw bytes, not as dumps, so a difference that the dump form would
        // not show is caught as well.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(out.data.get()), out.size), whole) << "cut " << cut;
    }
}

// Code points fed directly: the same stream as the UTF-16 text; a surrogate
// or a value above U+10FFFF marks the text as not Unicode.
TEST(ParserPieces, CodePoints)
{
    const std::u32string text = U"一\r\n｜二《に》\r𠀋［＃「𠀋」に傍点］\r";
    // The reference stream takes the other way in: the code points are encoded as UTF-8, turned
    // into UTF-16BE and parsed by parseRaw.
    std::string utf8;
    for (char32_t c : text) {
        char b[4];
        int n = utf8_encode(static_cast<uint32_t>(c), b, 4);
        utf8.append(b, static_cast<size_t>(n));
    }
    const std::string whole = coretest::parseRaw(coretest::utf16be(utf8));
    for (size_t cut = 0; cut <= text.size(); cut++) {
        const auto *p = reinterpret_cast<const uint32_t *>(text.data());
        DocumentParser parser;
        // The size passed to begin need not be the exact length: the text has 20 code points, and
        // the same 64 serves the three-element arrays below.
        ASSERT_TRUE(parser.begin(64));
        const size_t used = parser.feedCodePoints(p, cut, false);
        // At most one code point may be held back, against three bytes in UTF-16, since there are
        // no pairs or odd bytes to wait for.
        ASSERT_LE(cut - used, 1u);
        parser.feedCodePoints(p + used, text.size() - used, true);
        // 𠀋 lies above U+FFFF, so this also checks that valid code points outside the first plane
        // do not set the flag.
        EXPECT_FALSE(parser.notUnicode());
        ConvTextBlock out;
        ASSERT_TRUE(parser.finish(&out));
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(out.data.get()), out.size), whole) << "cut " << cut;
    }
    // The first and last surrogate, the first value past U+10FFFF and the largest 32-bit value, so
    // both edges of the surrogate range and the upper limit are covered.
    for (uint32_t bad : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        // The bad value stands between a valid character and a line end, so the flag must still be
        // set after valid input has followed it.
        const uint32_t cps[] = {0x4E00, bad, '\n'};
        DocumentParser parser;
        ASSERT_TRUE(parser.begin(64));
        parser.feedCodePoints(cps, 3, true);
        EXPECT_TRUE(parser.notUnicode()) << std::hex << bad;
    }
}
