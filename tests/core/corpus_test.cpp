// Real books: every one detects as Shift-JIS, parses, keeps the plain lines of
// its source, and yields the same converted text from every other encoding
// and from a zip archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "tests/core/core_test_util.h"
#include "tests/core/zip_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace fs = std::filesystem;
using coretest::convert;

// Full paths of the .txt files, sorted because directory iteration has no fixed order, so that
// runs go through the books alike.
std::vector<std::string> books()
{
    std::vector<std::string> list;
    // With an error code, a corpus directory that can't be opened yields an end iterator instead
    // of an exception: the loop doesn't run and the list stays empty, which makes the tests skip.
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(coretest::corpusDir(), ec))
        if (e.path().extension() == ".txt")
            list.push_back(e.path().string());
    std::sort(list.begin(), list.end());
    return list;
}

// A macro and not a function, since GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would run on.
#define SKIP_WITHOUT_CORPUS(list)                                                                                      \
    if ((list).empty())                                                                                                \
    GTEST_SKIP() << "no books in " << coretest::corpusDir() << " (corpus absent)"

// The ConvText stream of a file, or a note of the failure.
std::string streamOfFile(const std::string &path, int encoding, int *used, bool *fromZip)
{
    // On failure the outputs keep the caller's values. Callers therefore preset them to values the
    // checks reject, so a failed load can't pass for a right answer.
    LoadedDocument doc;
    LoadResult rc = loadDocument(path.c_str(), encoding, &doc);
    if (rc != LOAD_OK)
        return "load failed: " + std::to_string(rc);
    *used = doc.encoding;
    *fromZip = doc.fromZip;
    return std::string(reinterpret_cast<const char *>(doc.text.data.get()), doc.text.size);
}

// Source lines split at CR LF, CR or LF; a final empty piece is no line.
std::vector<std::string> sourceLines(const std::string &utf8)
{
    // "a\r\n\r\nb" gives "a", "", "b": blank lines count, so indexes match the line numbers in the
    // dump. "a\n" gives one line, and empty text gives none.
    std::vector<std::string> lines;
    std::string cur;
    for (size_t i = 0; i < utf8.size(); i++) {
        char c = utf8[i];
        if (c == '\r' || c == '\n') {
            // CR LF is taken as one break; otherwise each such line would add an empty one and
            // shift all later indexes.
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                i++;
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        lines.push_back(cur);
    return lines;
}

// Line number -> text of its T records, and whether it had other records.
struct DumpLine {
    std::string text;
    bool other = false;
};

std::map<int, DumpLine> dumpLines(const std::string &dump)
{
    std::map<int, DumpLine> lines;
    std::istringstream in(dump);
    std::string rec;
    int cur = -1;
    while (std::getline(in, rec)) {
        if (rec.rfind("L ", 0) == 0) {
            cur = std::stoi(rec.substr(2));
            // The bare lookup creates the entry, so a line without any T record still counts
            // towards the size compared with the source.
            lines[cur];
        } else if (rec.rfind("T ", 0) == 0) {
            // A line may have several T records; their texts are joined in order.
            lines[cur].text += rec.substr(2);
        } else if (rec != "E" && rec != "Z") {
            lines[cur].other = true;
        }
    }
    return lines;
}

TEST(Corpus, DetectsParsesAndKeepsPlainLines)
{
    const auto list = books();
    SKIP_WITHOUT_CORPUS(list);
    for (const std::string &path : list) {
        SCOPED_TRACE(path);
        const std::string raw = coretest::readFile(path);
        EXPECT_EQ(detectEncoding(reinterpret_cast<const uint8_t *>(raw.data()), raw.size()), ENCODING_SHIFT_JIS);
        int used = -1;
        bool zip = true;
        const std::string dump = coretest::dumpOf(streamOfFile(path, ENCODING_AUTO, &used, &zip));
        // Ensures that dumpLines has a current line before the first text record, so nothing lands
        // under its starting key -1.
        ASSERT_EQ(dump.rfind("L 0\n", 0), 0u) << dump.substr(0, 40);
        EXPECT_EQ(used, ENCODING_SHIFT_JIS);
        EXPECT_FALSE(zip);
        const auto src = sourceLines(convert(raw, "CP932", "UTF-8"));
        const auto got = dumpLines(dump);
        // Must hold before the loop below, where indexes pair the two sides; one line lost or
        // added would make every later comparison misleading.
        ASSERT_EQ(got.size(), src.size());
        for (size_t i = 0; i < src.size(); i++) {
            const std::string &s = src[i];
            // A line with any of these marks may be converted into other records or altered text,
            // so only lines without them must come through unchanged.
            bool notation = s.find("｜") != std::string::npos || s.find("《") != std::string::npos ||
                            s.find("［") != std::string::npos || s.find("※") != std::string::npos ||
                            s.find("〔") != std::string::npos;
            if (notation)
                continue;
            const DumpLine &d = got.at(static_cast<int>(i));
            EXPECT_FALSE(d.other) << "line " << i;
            EXPECT_EQ(d.text, s) << "line " << i;
        }
    }
}

TEST(Corpus, EveryEncodingAndZipGiveTheSameText)
{
    const auto list = books();
    SKIP_WITHOUT_CORPUS(list);
    coretest::TempDir dir;
    for (const std::string &path : list) {
        SCOPED_TRACE(path);
        const std::string raw = coretest::readFile(path);
        int used = -1;
        bool zip = false;
        // The book as it stands on disk is the yardstick for all variants.
        const std::string want = streamOfFile(path, ENCODING_AUTO, &used, &zip);
        const std::string utf8 = convert(raw, "CP932", "UTF-8");
        struct Variant {
            const char *name;
            std::string bytes;
            int encoding;
            bool zip;
        };
        // The encoding here is the one expected to be detected, not one passed to the loader; for
        // an archive it is that of the member inside.
        std::vector<Variant> variants = {
            {"UTF-8", utf8, ENCODING_UTF8, false},
            {"UTF-8 BOM", "\xEF\xBB\xBF" + utf8, ENCODING_UTF8, false},
            {"UTF-16LE BOM", "\xFF\xFE" + convert(utf8, "UTF-8", "UTF-16LE"), ENCODING_UTF16LE, false},
            {"UTF-16BE BOM", "\xFE\xFF" + convert(utf8, "UTF-8", "UTF-16BE"), ENCODING_UTF16BE, false},
            {"zip deflated", coretest::zipArchive({{.name = "book.txt", .data = raw}}), ENCODING_SHIFT_JIS, true},
            {"zip stored UTF-8", coretest::zipArchive({{.name = "book.txt", .data = utf8, .method = 0}}), ENCODING_UTF8,
             true},
        };
        // EUC-JP lacks some characters that CP932 has, so this variant joins only when the book
        // can be re-encoded.
        std::string euc;
        if (coretest::reencode(utf8, "UTF-8", "EUC-JP", &euc))
            variants.push_back({"EUC-JP", euc, ENCODING_EUC_JP, false});
        for (const Variant &v : variants) {
            // Each variant gets the same name without an extension, so only the bytes can tell the
            // loader what it is.
            std::string file = dir.write("variant", v.bytes);
            int vUsed = -1;
            // Starts as the opposite of what is expected, so the check below fails if the load
            // never sets it.
            bool vZip = !v.zip;
            // Compared as bytes; the dump only shows where they differ.
            const std::string got = streamOfFile(file, ENCODING_AUTO, &vUsed, &vZip);
            if (got != want)
                ADD_FAILURE() << v.name << " differs:\n" << coretest::dumpOf(got).substr(0, 2000);
            EXPECT_EQ(vUsed, v.encoding) << v.name;
            EXPECT_EQ(vZip, v.zip) << v.name;
        }
    }
}

} // namespace
