// yomite-dump: the record lines of a document, the encoding argument, and the
// failure messages with exit status 1.
#include <string>

#include "tests/tools/tool_run.h"

namespace {

using namespace tool_test;

// The name given to ToolTest picks the program under the stage folder's bin and also starts the
// temporary folder's name.
class DumpTool : public ToolTest {
protected:
    DumpTool() : ToolTest("yomite-dump") { }
};

TEST_F(DumpTool, PrintsEveryRecordKind)
{
    // The third line starts with a character outside the BMP, four bytes in UTF-8, which must
    // match between the text and the annotation quoting it.
    const std::string src = "吾輩《わがはい》は猫\n"
                            "［＃ここから２字下げ、折り返して３字下げ］\n"
                            "𠮟る［＃「𠮟る」は太字］\n"
                            "［＃挿絵（fig.png）入る］\n"
                            "［＃改ページ］\n";
    ToolRun r = run(quoted(write("a.txt", src)));
    EXPECT_EQ(r.status, 0) << r.err;
    // L counts source lines from 0. The bold annotation follows its text in the source, yet its
    // records enclose that text: C 16 before, C 17 after. The full-width ２ and ３ of the indent
    // come out as plain numbers in C 11 2 3.
    EXPECT_EQ(r.out, "encoding UTF-8\n"
                     "L 0\nR 吾輩\tわがはい\nT は猫\nE\n"
                     "L 1\nC 11 2 3\n"
                     "L 2\nC 16\nT 𠮟る\nC 17\nE\n"
                     "L 3\nI fig.png\n"
                     "L 4\nC 3\n"
                     "Z\n");
}

TEST_F(DumpTool, UnknownListsAnnotationsNotUnderstood)
{
    // Understood forms and editorial notes are not listed; the others are,
    // with their source line from 1, nested ones whole.
    const std::string src = "吾輩［＃「吾輩」に傍点］［＃何かの指定］\n"
                            "猫［＃「猫」は底本では「ねこ」］\n"
                            "［＃本文終わり］\n"
                            "あ［＃「あ」は謎の書式］［＃不明、［＃入れ子］］\n"
                            "［＃］は注記ではない\n";
    ToolRun r = run("--unknown " + quoted(write("u.txt", src)));
    EXPECT_EQ(r.status, 0) << r.err;
    // Two annotations on one source line give two output lines with the same number. The inner
    // closing bracket of the nested one must not end the outer one.
    EXPECT_EQ(r.out, "1\t［＃何かの指定］\n"
                     "4\t［＃「あ」は謎の書式］\n"
                     "4\t［＃不明、［＃入れ子］］\n");
    // Without a document the status is 2, distinct from the 1 of a document that can't be read or
    // converted.
    EXPECT_EQ(run("--unknown").status, 2);
}

TEST_F(DumpTool, EncodingArgument)
{
    // "日本" in Shift-JIS; asked for as Shift-JIS it converts, as UTF-16BE too
    // (as other characters), as UTF-8 it fails.
    const fs::path p = write("sjis.txt", "\x93\xFA\x96\x7B");
    ToolRun sjis = run(quoted(p) + " Shift-JIS");
    EXPECT_EQ(sjis.status, 0);
    EXPECT_EQ(sjis.out, "encoding Shift-JIS\nL 0\nT 日本\nE\nZ\n");
    ToolRun autoRun = run(quoted(p) + " auto");
    // Each run overwrites the same stdout file, but ToolRun holds the text itself, so the first
    // result can still be compared.
    EXPECT_EQ(autoRun.out, sjis.out);
    // The four bytes pair up as 0x93FA and 0x967B, neither a surrogate, so they are valid
    // UTF-16BE.
    ToolRun be = run(quoted(p) + " UTF-16BE");
    EXPECT_EQ(be.status, 0);
    EXPECT_EQ(be.out.rfind("encoding UTF-16BE\n", 0), 0u);
    ToolRun bad = run(quoted(p) + " UTF-8");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    // The message starts with the bare file name, without its folder, so it doesn't depend on the
    // temporary path.
    EXPECT_EQ(bad.err, "sjis.txt\n\n文字コードの変換に失敗\n");
    EXPECT_EQ(run(quoted(p) + " latin1").status, 2);
}

TEST_F(DumpTool, ReadFailure)
{
    ToolRun r = run(quoted(dir_ / "missing.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "missing.txt\n\nファイルの読み込みに失敗\n");
    // An existing file of zero bytes is reported just like a missing one.
    ToolRun empty = run(quoted(write("empty.txt", "")));
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err, "empty.txt\n\nファイルの読み込みに失敗\n");
}

TEST_F(DumpTool, RealBook)
{
    // The shared folder may sit beside the source tree or one level further up; both places are
    // tried.
    fs::path corpus = fs::path(YOMITE_SOURCE_DIR) / ".." / "shared" / "corpus";
    if (!fs::is_directory(corpus))
        corpus = fs::path(YOMITE_SOURCE_DIR) / ".." / ".." / "shared" / "corpus";
    const fs::path book = corpus / "000020-46404_ruby_29010.txt";
    if (!fs::exists(book))
        GTEST_SKIP() << "corpus absent: " << book;
    ToolRun r = run(quoted(book));
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 matches only at the start, making this a prefix test. On failure just
    // the first 80 bytes are shown, not the whole book.
    EXPECT_EQ(r.out.rfind("encoding Shift-JIS\nL 0\nT 氷れる花嫁\nE\n", 0), 0u) << r.out.substr(0, 80);
    EXPECT_NE(r.out.find("\nR 可愛\tかわい\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nC 12 1 255\n"), std::string::npos);
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "Z\n");
}

} // namespace
