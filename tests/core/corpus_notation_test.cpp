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
