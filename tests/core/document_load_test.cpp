// Reading a document: plain files and zip archives, read failures against
// conversion failures, and the message texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "reader/core/document_load.h"
#include "reader/core/encoding.h"
#include "tests/base/fifo_fixture.h"
#include "tests/core/core_test_util.h"
#include "tests/core/zip_fixture.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using coretest::convert;

const std::string TEXT = "吾輩《わがはい》は猫である。\r\n［＃改ページ］\r\n";
const std::string TEXT_DUMP = "L 0\nR 吾輩\tわがはい\nT は猫である。\nE\nL 1\nC 3\nZ\n";

struct LoadCase {
    const char *name;
    std::string bytes; // file contents; "<dir>" makes a directory
    int encoding;
    LoadResult result;
    int encodingUsed;
    bool fromZip;
    LoadReason reason = LOAD_REASON_NONE;
};

TEST(LoadDocument, Cases)
{
    const std::string sjis = convert(TEXT, "UTF-8", "CP932");
    const LoadCase cases[] = {
        {"ShiftJis", sjis, ENCODING_AUTO, LOAD_OK, ENCODING_SHIFT_JIS, false},
        {"GivenEncoding", sjis, ENCODING_SHIFT_JIS, LOAD_OK, ENCODING_SHIFT_JIS, false},
        {"Utf16BeWithBom", "\xFE\xFF" + convert(TEXT, "UTF-8", "UTF-16BE"), ENCODING_AUTO, LOAD_OK, ENCODING_UTF16BE,
         false},
        {"ZipDeflated", coretest::zipArchive({{.name = "book.txt", .data = sjis}}), ENCODING_AUTO, LOAD_OK,
         ENCODING_SHIFT_JIS, true},
        {"ZipStoredUtf8", coretest::zipArchive({{.name = "book.txt", .data = TEXT, .method = 0}}), ENCODING_AUTO,
         LOAD_OK, ENCODING_UTF8, true},
        {"WrongEncodingGiven", sjis, ENCODING_UTF8, LOAD_CONVERT_FAILED, -1, false, LOAD_REASON_NOT_IN_ENCODING},
        // What UTF-16 cannot hold, a cut-off sequence, and bad bytes after
        // a U+0000 that ends the text all fail the conversion.
        {"SurrogateInUtf8", TEXT + "\xED\xA0\x80", ENCODING_UTF8, LOAD_CONVERT_FAILED, -1, false,
         LOAD_REASON_NOT_IN_ENCODING},
        {"AboveUnicodeInUtf8", TEXT + "\xF4\x90\x80\x80", ENCODING_UTF8, LOAD_CONVERT_FAILED, -1, false,
         LOAD_REASON_NOT_IN_ENCODING},
        {"CutOffAtTheEnd", sjis + "\x82", ENCODING_SHIFT_JIS, LOAD_CONVERT_FAILED, -1, false,
         LOAD_REASON_NOT_IN_ENCODING},
        {"BadBytesAfterTheEnd", TEXT + std::string(1, '\0') + "\xFF", ENCODING_UTF8, LOAD_CONVERT_FAILED, -1, false,
         LOAD_REASON_NOT_IN_ENCODING},
        {"Empty", "", ENCODING_AUTO, LOAD_READ_FAILED, -1, false, LOAD_REASON_EMPTY},
        {"Directory", "<dir>", ENCODING_AUTO, LOAD_READ_FAILED, -1, false, LOAD_REASON_DIRECTORY},
        {"ZipWithoutText", coretest::zipArchive({{.name = "a.png", .data = sjis}}), ENCODING_AUTO, LOAD_READ_FAILED, -1,
         false, LOAD_REASON_NO_TEXT_MEMBER},
        {"ZipEncrypted", coretest::zipArchive({{.name = "book.txt", .data = sjis, .flags = 1}}), ENCODING_AUTO,
         LOAD_READ_FAILED, -1, false, LOAD_REASON_ENCRYPTED},
        {"ZipLzma", coretest::zipArchive({{.name = "book.txt", .data = sjis, .method = 14}}), ENCODING_AUTO,
         LOAD_READ_FAILED, -1, false, LOAD_REASON_UNSUPPORTED_COMPRESSION},
        {"ZipBomb", coretest::zipArchive({{.name = "book.txt", .data = std::string(8u << 20, ' ')}}), ENCODING_AUTO,
         LOAD_READ_FAILED, -1, false, LOAD_REASON_TOO_LARGE},
        {"ZipDataDescriptor",
         coretest::zipArchive(
             {{.name = "book.txt", .data = sjis, .flags = 8, .compressedSize = 0, .uncompressedSize = 0}}),
         ENCODING_AUTO, LOAD_OK, ENCODING_SHIFT_JIS, true},
        {"ZipSignatureOnly", "PK\x03\x04", ENCODING_AUTO, LOAD_READ_FAILED, -1, false, LOAD_REASON_NO_TEXT_MEMBER},
        {"ShortFileIsNotZip", "PK\x03", ENCODING_AUTO, LOAD_OK, ENCODING_UTF8, false},
    };
    coretest::TempDir dir;
    int n = 0;
    for (const LoadCase &c : cases) {
        std::string path = dir.file("doc" + std::to_string(n++));
        if (c.bytes == "<dir>")
            std::filesystem::create_directory(path);
        else
            coretest::writeFile(path, c.bytes);
        LoadedDocument doc;
        doc.encoding = 77;
        LoadReason reason = LOAD_REASON_TOO_LARGE;
        EXPECT_EQ(loadDocument(path.c_str(), c.encoding, &doc, &reason), c.result) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
        if (c.result == LOAD_OK) {
            EXPECT_EQ(doc.encoding, c.encodingUsed) << c.name;
            EXPECT_EQ(doc.fromZip, c.fromZip) << c.name;
            if (c.bytes != "PK\x03") {
                EXPECT_EQ(convTextDump(doc.text.data.get(), doc.text.size), TEXT_DUMP) << c.name;
            }
        } else {
            EXPECT_EQ(doc.encoding, 77) << c.name; // untouched
            EXPECT_EQ(doc.text.data, nullptr) << c.name;
        }
    }
    LoadedDocument doc;
    LoadReason reason = LOAD_REASON_NONE;
    EXPECT_EQ(loadDocument((dir.file("missing.txt")).c_str(), ENCODING_AUTO, &doc, &reason), LOAD_READ_FAILED);
    EXPECT_EQ(reason, LOAD_REASON_NOT_FOUND);
    EXPECT_EQ(loadDocument(nullptr, ENCODING_AUTO, &doc), LOAD_READ_FAILED);
}

// A book that no encoding holds whole opens in the encoding that loses
// fewest bytes, each bad sequence as one U+FFFD, with one warning that
// names the first bad line. A given encoding is kept to and fails.
TEST(LoadDocument, InvalidBytesBecomeReplacementCharacters)
{
    const std::string sjisLine = convert("吾輩は猫である。名前はまだ無い。\r\n", "UTF-8", "CP932");
    std::string longSjis;
    for (int i = 0; i < 6; i++)
        longSjis += sjisLine;
    const struct {
        const char *name;
        std::string bytes;
        int encodingUsed;
        const char *dumpHas;
        int64_t count, firstLine;
        size_t lines;
    } cases[] = {
        {"OneInvalidByte", "\xFF", ENCODING_UTF8, "L 0\nT \xEF\xBF\xBD\nE\nZ\n", 1, 1, 1},
        // EUC-JP takes FF FF and FE 80 as one bad pair each: fewest.
        {"OnlyInvalidBytes", "\xFF\xFF\xC0\xFE\x80", ENCODING_EUC_JP, "T \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3, 1,
         1},
        {"ShiftJisBadPairOnLine7", longSjis + convert("前", "UTF-8", "CP932") + "\x81\x20" + sjisLine,
         ENCODING_SHIFT_JIS, "L 6\nT 前\xEF\xBF\xBD 吾輩", 1, 7, 7},
        {"Utf8BadByteOnLine2", "一行目\n二\xFF行目\n", ENCODING_UTF8, "L 1\nT 二\xEF\xBF\xBD行目\nE\n", 1, 2, 2},
        {"CutOffAtTheEnd", longSjis + "\x82", ENCODING_SHIFT_JIS, "L 6\nT \xEF\xBF\xBD\nE\nZ\n", 1, 7, 7},
    };
    coretest::TempDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.file(c.name);
        coretest::writeFile(path, c.bytes);
        LoadedDocument doc;
        ::testing::internal::CaptureStderr();
        const LoadResult result = loadDocument(path.c_str(), ENCODING_AUTO, &doc);
        const std::string warning = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(result, LOAD_OK) << c.name;
        EXPECT_EQ(doc.encoding, c.encodingUsed) << c.name;
        EXPECT_EQ(doc.invalid.count, c.count) << c.name;
        EXPECT_EQ(doc.invalid.firstLine, c.firstLine) << c.name;
        const std::string dump = convTextDump(doc.text.data.get(), doc.text.size);
        EXPECT_NE(dump.find(c.dumpHas), std::string::npos) << c.name << "\n" << dump;
        EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << c.name;
        EXPECT_NE(warning.find("line " + std::to_string(c.firstLine)), std::string::npos) << warning;
        // Every source line is there.
        size_t lines = dump.rfind("L ", 0) == 0 ? 1 : 0;
        for (size_t at = dump.find("\nL "); at != std::string::npos; at = dump.find("\nL ", at + 1))
            lines++;
        EXPECT_EQ(lines, c.lines) << c.name;
        ASSERT_EQ(loadDocument(path.c_str(), c.encodingUsed, &doc), LOAD_CONVERT_FAILED) << c.name;
    }
    // A valid book gives no warning.
    const std::string path = dir.file("valid");
    coretest::writeFile(path, longSjis);
    LoadedDocument doc;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(doc.invalid.count, 0);
}

// A FIFO named as the book fails at once as "not a regular file", whether
// or not anyone writes to it.
TEST(LoadDocument, FifoIsNotRead)
{
    coretest::TempDir dir;
    fifotest::Fifo fifo(dir.file("book.txt"));
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(fifotest::returnsWithoutWriter(fifo, [&] {
        LoadedDocument doc;
        LoadReason reason = LOAD_REASON_NONE;
        EXPECT_EQ(loadDocument(fifo.c_str(), ENCODING_AUTO, &doc, &reason), LOAD_READ_FAILED);
        EXPECT_EQ(reason, LOAD_REASON_NOT_REGULAR);
    }));
}

// Detection looks at the first kilobyte only. A book that starts with more
// ASCII than that is taken as UTF-8; when the Japanese text further on does
// not convert, the other byte encodings are tried and the book opens.
TEST(LoadDocument, AsciiHeadedBooksOpenInTheirEncoding)
{
    const std::string head = std::string(1500, 'a') + "\r\n";
    const struct {
        const char *name;
        std::string bytes;
        int encodingUsed;
    } cases[] = {
        {"ShiftJis", convert(head + TEXT, "UTF-8", "CP932"), ENCODING_SHIFT_JIS},
        {"EucJp", convert(head + TEXT, "UTF-8", "EUC-JP"), ENCODING_EUC_JP},
    };
    coretest::TempDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.file(c.name);
        coretest::writeFile(path, c.bytes);
        LoadedDocument doc;
        ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK) << c.name;
        EXPECT_EQ(doc.encoding, c.encodingUsed) << c.name;
        EXPECT_NE(convTextDump(doc.text.data.get(), doc.text.size).find("R 吾輩\tわがはい"), std::string::npos)
            << c.name;
        // The encoding the user chose is kept to: no second guess.
        EXPECT_EQ(loadDocument(path.c_str(), ENCODING_UTF8, &doc), LOAD_CONVERT_FAILED) << c.name;
    }
}

// A long text is converted and parsed a block at a time; lines end at and
// across the block ends (CR LF, lone CR, characters outside the BMP), and
// the result equals parsing the whole UTF-16 text at once.
TEST(LoadDocument, LongTextGivesTheSameStreamAsOneParse)
{
    // Blocks hold 16,384 code points: lone CRs cover the end of the first,
    // CR LF pairs that of the second (which starts one earlier, at the CR
    // held back).
    auto repeat = [](const char *s, int n) {
        std::string r;
        for (int i = 0; i < n; i++)
            r += s;
        return r;
    };
    std::string text = repeat("一", 16370) + repeat("\r", 30) + repeat("二", 16346) + repeat("\r\n", 20);
    for (int i = 0; i < 20000; i++)
        text += i % 7 == 3 ? "𠀋《る》\r" : "一\r\n";
    text += "｜漢字《かんじ》［＃「漢字」に傍点］";
    coretest::TempDir dir;
    const std::string path = dir.file("long.txt");
    coretest::writeFile(path, text);
    LoadedDocument doc;
    ASSERT_EQ(loadDocument(path.c_str(), ENCODING_UTF8, &doc), LOAD_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(doc.text.data.get()), doc.text.size),
              coretest::parseRaw(coretest::utf16be(text)));
}

// A plain file is read a window of 256 KiB at a time while it converts.
// Characters that straddle the window ends, in every encoding, read as if
// the file were whole, and a bad byte far into the book is found on its own
// line, also when it is a lead byte cut off by a window end.
TEST(LoadDocument, BooksLongerThanTheReadWindowConvertAsOne)
{
    // Characters outside the BMP have no Shift-JIS or EUC-JP form.
    auto bookOf = [](const char *rare) {
        std::string text = "a"; // odd: two-byte characters straddle the window ends
        for (int i = 0; i < 24000; i++)
            text += i % 5 == 2 ? std::string(rare) + "《る》\r\n" : "吾輩は猫である。\r\n";
        return text;
    };
    const std::string wide = bookOf("𠀋"), narrow = bookOf("漢");
    const struct {
        const char *name;
        const char *iconvName;
        int encoding;
    } encodings[] = {
        {"Utf8", "UTF-8", ENCODING_UTF8},
        {"ShiftJis", "CP932", ENCODING_SHIFT_JIS},
        {"EucJp", "EUC-JP", ENCODING_EUC_JP},
        {"Utf16Le", "UTF-16LE", ENCODING_UTF16LE},
    };
    coretest::TempDir dir;
    for (const auto &e : encodings) {
        const std::string &plain = e.encoding == ENCODING_SHIFT_JIS || e.encoding == ENCODING_EUC_JP ? narrow : wide;
        const std::string bytes = convert(plain, "UTF-8", e.iconvName);
        ASSERT_GT(bytes.size(), size_t {256 * 1024 + 1}) << e.name;
        const std::string path = dir.file(e.name);
        coretest::writeFile(path, bytes);
        LoadedDocument doc;
        ASSERT_EQ(loadDocument(path.c_str(), e.encoding, &doc), LOAD_OK) << e.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(doc.text.data.get()), doc.text.size),
                  coretest::parseRaw(coretest::utf16be(plain)))
            << e.name;
    }
    const std::string line = "吾輩は猫である。\n"; // 25 bytes of UTF-8
    std::string book;
    for (int i = 0; i < 12000; i++)
        book += line;
    const struct {
        const char *name;
        size_t at;
        const char *bad;
        int64_t firstLine;
    } faults[] = {
        {"FarIn", 25 * 11000 + 3, "\xFF", 11001},
        // A three-byte lead as the last byte of the first window, its next
        // byte no continuation.
        {"CutLeadAtTheWindowEnd", 256 * 1024 - 1,
         "\xE3"
         "A",
         256 * 1024 / 25 + 1},
    };
    for (const auto &f : faults) {
        std::string bytes = book;
        bytes.replace(f.at, std::strlen(f.bad), f.bad);
        const std::string path = dir.file(f.name);
        coretest::writeFile(path, bytes);
        LoadedDocument doc;
        ::testing::internal::CaptureStderr();
        ASSERT_EQ(loadDocument(path.c_str(), ENCODING_AUTO, &doc), LOAD_OK) << f.name;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(doc.encoding, ENCODING_UTF8) << f.name;
        EXPECT_GE(doc.invalid.count, 1) << f.name;
        EXPECT_EQ(doc.invalid.firstLine, f.firstLine) << f.name;
    }
}

TEST(LoadDocument, Messages)
{
    EXPECT_EQ(loadFailureMessage("/books/a/猫.txt", LOAD_READ_FAILED), "猫.txt\n\nファイルの読み込みに失敗");
    EXPECT_EQ(loadFailureMessage("plain.txt", LOAD_CONVERT_FAILED), "plain.txt\n\n文字コードの変換に失敗");
    EXPECT_STREQ(loadFailureText(LOAD_OK), "");
    EXPECT_EQ(loadFailureMessage("/books/a/猫.txt", LOAD_READ_FAILED, LOAD_REASON_NOT_FOUND),
              "猫.txt\n\nファイルの読み込みに失敗\nファイルが見つかりません");
    EXPECT_EQ(loadFailureMessage("s.txt", LOAD_CONVERT_FAILED, LOAD_REASON_NOT_IN_ENCODING),
              "s.txt\n\n文字コードの変換に失敗\n指定の文字コードでは読めません");
    // Every reason has its text in the built-in table.
    for (int r = LOAD_REASON_NOT_FOUND; r <= LOAD_REASON_NO_ENCODING_FITS; r++)
        EXPECT_STRNE(loadReasonText(LoadReason(r)), "") << r;
    EXPECT_STREQ(loadReasonText(LOAD_REASON_NONE), "");
}

} // namespace
