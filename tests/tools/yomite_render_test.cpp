// yomite-render: a page drawn to PNG, the page count and headings, and one
// line on standard error with status 1 for each kind of failure.
#include <fstream>
#include <string>

#include "tests/tools/tool_run.h"
#include "toolkit/graphics/image.h"

namespace {

namespace fs = std::filesystem;

using namespace tool_test;
using RenderRun = ToolRun;

class RenderTool : public ToolTest {
protected:
    RenderTool() : ToolTest("yomite-render") { }
    void SetUp() override
    {
        ToolTest::SetUp();
        // Two pages of 15 lines: the second source line starts page 2.
        std::string text = "［＃大見出し］第一章［＃大見出し終わり］\n";
        for (int i = 0; i < 14; i++)
            text += "吾輩《わがはい》は猫である。\n";
        text += "［＃中見出し］一［＃中見出し終わり］\n";
        book_ = write("book.txt", text);
        styles_ = write("my.conf", "[styles]\nver=1\nnum=1\n[0]\nname=wide\npages=2\nchars=20\nlines=10\n");
    }
    static std::string q(const fs::path &p) { return quoted(p); }

    fs::path book_, styles_;
};

TEST_F(RenderTool, InfoGivesPagesAndHeadings)
{
    RenderRun r = run("--info " + q(book_));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "pages 2\n1 1 第一章\n2 2 一\n");
}

// A fontconfig configuration that finds no font at all, or only a Latin one:
// no page count comes from a layout without glyphs, and the message names
// what to install.
TEST_F(RenderTool, NoJapaneseFontFails)
{
    const fs::path latin = "/usr/share/fonts/truetype/dejavu";
    const struct {
        const char *name;
        std::string fontDir;
    } cases[] = {{"no fonts", (dir_ / "no-fonts").string()}, {"Latin only", latin.string()}};
    for (const auto &c : cases) {
        if (c.fontDir == latin.string() && !fs::exists(latin / "DejaVuSans.ttf")) {
            ADD_FAILURE() << "the Latin-only case needs fonts-dejavu-core";
            continue;
        }
        const fs::path conf =
            write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + c.fontDir + "</dir><cachedir>" +
                                    (dir_ / "fc-cache").string() + "</cachedir></fontconfig>\n");
        for (const std::string mode : {"--info ", ""}) {
            RenderRun r =
                run(mode + q(book_) + (mode.empty() ? " " + q(dir_ / "page.png") : ""), "FONTCONFIG_FILE=" + q(conf));
            EXPECT_EQ(r.status, 1) << c.name << " " << mode;
            EXPECT_EQ(r.out, "") << c.name << " " << mode;
            EXPECT_NE(r.err.find("no font with Japanese characters"), std::string::npos) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find("fonts-noto-cjk"), std::string::npos) << c.name << ": " << r.err;
        }
    }
}

TEST_F(RenderTool, ColumnsAreOneJsonObjectALine)
{
    RenderRun r = run("--columns " + q(book_));
    ASSERT_EQ(r.status, 0) << r.err;
    // The heading in the larger size, then 13 lines of ruby on page 0 (the
    // heading's wider column leaves no room for a 14th); the last line of
    // ruby and the last heading on page 1.
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first, "{\"page\":0,\"col\":0,\"line\":0,\"wrap\":false,\"length\":608,\"end\":72,\"hang\":false,"
                     "\"cells\":[[0,24,\"第\"],[24,24,\"一\"],[48,24,\"章\"]],\"ruby\":[]}");
    size_t lines = 0, rubies = 0;
    for (size_t at = 0; (at = r.out.find('\n', at)) != std::string::npos; at++)
        lines++;
    for (size_t at = 0; (at = r.out.find("\"わがはい\"]", at)) != std::string::npos; at++)
        rubies++;
    EXPECT_EQ(lines, 16u);
    EXPECT_EQ(rubies, 14u);
    EXPECT_NE(r.out.find("[[13,0,1,\"わがはい\"]]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"page\":1,\"col\":0,\"line\":14,"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"page\":1,\"col\":1,\"line\":15,"), std::string::npos) << r.out;
}

TEST_F(RenderTool, DrawsPagesAndSpreads)
{
    struct Case {
        std::string args;
        int width, height;
    } cases[] = {
        {"--page 2", 0, 0},
        {"--spread", 0, 0},
        {"--styles " + q(styles_) + " --style wide", 0, 0},
    };
    int singleWidth = 0;
    for (Case &c : cases) {
        const fs::path png = dir_ / "out.png";
        fs::remove(png);
        RenderRun r = run(c.args + " " + q(book_) + " " + q(png));
        ASSERT_EQ(r.status, 0) << c.args << ": " << r.err;
        Image *image = image_load_file(png.c_str(), 24, 0);
        ASSERT_NE(image, nullptr) << c.args;
        c.width = image->width;
        c.height = image->height;
        // Something besides the background is drawn.
        const uint8_t *p = image->pixels;
        bool inked = false;
        for (int32_t y = 0; y < image->height && !inked; y++)
            for (int32_t x = 0; x < image->width && !inked; x++) {
                const uint8_t *px = p + y * image->bytes_per_line + x * 3;
                inked = px[0] < 0x80 && px[1] < 0x80 && px[2] < 0x80;
            }
        EXPECT_TRUE(inked) << c.args;
        image_free(image);
        if (!singleWidth)
            singleWidth = c.width;
    }
    // A spread is two pages and the space between them wider.
    EXPECT_GT(cases[1].width, 2 * singleWidth - 60);
    EXPECT_EQ(cases[1].height, cases[0].height);
    // The named style: 20 characters, so lower than the default 32.
    EXPECT_LT(cases[2].height, cases[0].height);
}

TEST_F(RenderTool, FailuresAreOneLineWithStatusOne)
{
    write("bad.txt", std::string("\xff\xfe\xff", 3));
    struct Case {
        std::string args;
        std::string message;
    } cases[] = {
        {q(dir_ / "missing.txt") + " " + q(dir_ / "o.png"), "ファイルの読み込みに失敗"},
        {"--encoding UTF-8 " + q(dir_ / "bad.txt") + " " + q(dir_ / "o.png"), "文字コードの変換に失敗"},
        {"--page 3 " + q(book_) + " " + q(dir_ / "o.png"), "out of range"},
        {"--page 0 " + q(book_) + " " + q(dir_ / "o.png"), "out of range"},
        {q(book_) + " " + q(dir_ / "no-such-dir" / "o.png"), "cannot write"},
        {"--encoding KOI8 " + q(book_) + " " + q(dir_ / "o.png"), "unknown encoding"},
    };
    for (const Case &c : cases) {
        RenderRun r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "o.png"));
}

} // namespace
