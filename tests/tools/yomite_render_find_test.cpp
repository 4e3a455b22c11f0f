// yomite-render --find: the page of the first match, drawn with the match on
// a coloured box; a text that is not there fails with one line.
#include <fstream>
#include <iterator>
#include <string>

#include "reader/core/page_text.h"
#include "tests/tools/tool_run.h"
#include "toolkit/graphics/image.h"

namespace {

namespace fs = std::filesystem;

using namespace tool_test;

class RenderFind : public ToolTest {
protected:
    RenderFind() : ToolTest("yomite-render") { }
    void SetUp() override
    {
        ToolTest::SetUp();
        // Two pages of 15 lines; "金魚" only on the second.
        std::string text;
        for (int i = 0; i < 15; i++)
            text += "吾輩《わがはい》は猫である。\n";
        text += "池の金魚を見る。\n";
        book_ = write("book.txt", text);
    }

    // Pixels of the highlight colour in the image drawn with the arguments.
    int highlighted(const std::string &args, std::string *png_bytes)
    {
        const fs::path png = dir_ / "out.png";
        fs::remove(png);
        ToolRun r = run(args + " " + quoted(book_) + " " + quoted(png));
        EXPECT_EQ(r.status, 0) << args << ": " << r.err;
        Image *image = image_load_file(png.c_str(), 24, 0);
        if (!image)
            return -1;
        int n = 0;
        for (int32_t y = 0; y < image->height; y++)
            for (int32_t x = 0; x < image->width; x++) {
                const uint8_t *px = image->pixels + y * image->bytes_per_line + x * 3;
                n += (uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]) == HIGHLIGHT_RGB;
            }
        image_free(image);
        *png_bytes = readText(png);
        return n;
    }
    static std::string readText(const fs::path &p)
    {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    fs::path book_;
};

TEST_F(RenderFind, ThePageOfTheFirstMatchWithItsHighlight)
{
    std::string plain, found;
    EXPECT_EQ(highlighted("--page 2", &plain), 0);
    const int boxed = highlighted("--find 金魚", &found);
    EXPECT_GT(boxed, 0);
    EXPECT_NE(found, plain);
    // --page is overruled; the first match of 猫 is on page 1.
    std::string first;
    EXPECT_GT(highlighted("--page 2 --find 猫", &first), 0);
    EXPECT_NE(first, plain);
}

TEST_F(RenderFind, NothingToFindFailsWithOneLine)
{
    for (const char *args : {"--find 犬", "--find ''"}) {
        ToolRun r = run(std::string(args) + " " + quoted(book_) + " " + quoted(dir_ / "o.png"));
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "o.png"));
    }
}

} // namespace
