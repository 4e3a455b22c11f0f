// Real books and their notation: every annotation the parser leaves aside
// is listed with the line it stands on, and the header legend (｜, ［＃］)
// stays in the text as written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "reader/core/conv_text_dump.h"
#include "reader/core/document_load.h"
#include "tests/core/core_test_util.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> books()
{
    std::vector<std::string> list;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(coretest::corpusDir(), ec))
        if (e.path().extension() == ".txt")
            list.push_back(e.path().filename().string());
    std::sort(list.begin(), list.end());
    if (list.empty())
        list.push_back(""); // one case that skips
    return list;
}

// Source lines of UTF-8 text split at CR LF, CR or LF.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                i++;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// Words of the annotations that change the page.
const char *const LAYOUT_WORDS[] = {
    "大きな文字", "小さな文字", "斜体",     "イタリック", "ゴシック", "太字",         "見出し", "字下げ",
    "字上げ",     "地付き",     "字詰め",   "罫囲み",     "割り注",   "キャプション", "傍点",   "傍線",
    "縦中横",     "横組み",     "改ページ", "改丁",       "改見開き", "小書き",       "小文字", "大文字",
    "中文字",     "下線",       "鎖線",     "破線",       "波線",     "左右中央",
};

// For ［＃「target」…］: whether the text before the annotation on its line
// ends with the target, so that the annotation could apply.
bool targetEndsTextBefore(const std::string &line, const std::string &note)
{
    const std::string open = "［＃「";
    if (note.rfind(open, 0) != 0)
        return false;
    const size_t close = note.find("」", open.size());
    if (close == std::string::npos)
        return false;
    const std::string target = note.substr(open.size(), close - open.size());
    const std::string before = line.substr(0, line.find(note));
    return before.size() >= target.size() && before.compare(before.size() - target.size(), target.size(), target) == 0;
}

class CorpusNotation : public ::testing::TestWithParam<std::string> { };

TEST_P(CorpusNotation, UnknownAnnotationsAreListedWhereTheyStandAndTheLegendStays)
{
    if (GetParam().empty())
        GTEST_SKIP() << "no books in " << coretest::corpusDir() << " (corpus absent)";
    const std::string path = coretest::corpusDir() + "/" + GetParam();
    LoadedDocument doc;
    std::vector<UnknownAnnotation> unknown;
    ASSERT_EQ(loadDocument(path.c_str(), -1, &doc, nullptr, &unknown), LOAD_OK);
    EXPECT_EQ(doc.invalid.count, 0);
    const std::vector<std::string> lines = linesOf(coretest::convert(coretest::readFile(path), "CP932", "UTF-8"));
    for (const UnknownAnnotation &u : unknown) {
        ASSERT_LT(static_cast<size_t>(u.line), lines.size()) << u.text;
        EXPECT_NE(lines[static_cast<size_t>(u.line)].find(u.text), std::string::npos) << u.line << " " << u.text;
        // Editorial notes are understood as notes.
        EXPECT_EQ(u.text.find("底本では"), std::string::npos) << u.text;
        EXPECT_EQ(u.text.find("はママ］"), std::string::npos) << u.text;
        // What is listed changes nothing on the page: no annotation of a
        // layout form, unless it names a target that is not the text before
        // it (a slip of the source that cannot be placed).
        const std::string &line = lines[static_cast<size_t>(u.line)];
        for (const char *word : LAYOUT_WORDS)
            if (u.text.find(word) != std::string::npos) {
                EXPECT_FALSE(targetEndsTextBefore(line, u.text)) << u.line << " " << u.text;
                EXPECT_EQ(u.text.rfind("［＃「", 0), 0u) << u.line << " " << u.text;
            }
    }
    // The legend at the head of the book: 「｜：ルビの付く文字列の始まりを特定する記号」.
    const std::string dump = convTextDump(doc.text.data.get(), doc.text.size);
    for (const char *legend : {"｜：", "［＃］："}) {
        const bool inSource =
            std::any_of(lines.begin(), lines.end(), [&](const std::string &l) { return l.rfind(legend, 0) == 0; });
        if (inSource) {
            EXPECT_NE(dump.find(std::string("T ") + legend), std::string::npos) << legend;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusNotation, ::testing::ValuesIn(books()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string n = info.param.empty() ? "absent" : info.param;
                             for (char &c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

} // namespace
