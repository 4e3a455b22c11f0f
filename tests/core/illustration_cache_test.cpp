// Decoded illustrations: each is decoded once while its file stays the same,
// and the cache stays within its bounds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "reader/core/illustration_cache.h"
#include "tests/core/core_test_util.h"
#include "toolkit/graphics/image.h"
#include "toolkit/graphics/png_write.h"

namespace {

class IllustrationCache : public ::testing::Test {
protected:
    void SetUp() override { illustrationCacheClear(); }
    void TearDown() override { illustrationCacheClear(); }

    // A w x h picture written as PNG; its path.
    std::string writePng(const std::string &name, int w, int h)
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 3), 0x80);
        Image image {pixels.data(), w, h, 3, w * 3};
        const std::string path = dir_.file(name);
        EXPECT_EQ(image_write_png(&image, path.c_str()), 0);
        return path;
    }
    // Loads path through the cache, counting the decodes.
    SharedImage get(const std::string &path, const std::string &member = {})
    {
        return illustrationCacheGet(illustrationSourceOf(path, member), [&]() -> Image * {
            decodes_++;
            return image_load_file(path.c_str(), 24, 0);
        });
    }

    coretest::TempDir dir_;
    int decodes_ = 0;
};

TEST_F(IllustrationCache, DecodedOnceWhileTheFileStaysTheSame)
{
    const std::string path = writePng("a.png", 20, 10);
    SharedImage first = get(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 20);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(get(path), first);
    EXPECT_EQ(decodes_, 1);
    // Another member of the same archive is another picture.
    get(path, "img/a.png");
    EXPECT_EQ(decodes_, 2);
    // A changed file is decoded again.
    writePng("a.png", 30, 10);
    SharedImage changed = get(path);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->width, 30);
    EXPECT_EQ(decodes_, 3);
    EXPECT_EQ(first->width, 20); // still whole while held
}

TEST_F(IllustrationCache, FailuresAreKeptToo)
{
    const std::string path = dir_.write("broken.png", "not a picture");
    EXPECT_EQ(get(path), nullptr);
    EXPECT_EQ(get(path), nullptr);
    EXPECT_EQ(decodes_, 1);
    // A file that cannot be looked at is not kept under any name.
    EXPECT_EQ(get(dir_.file("missing.png")), nullptr);
    EXPECT_EQ(get(dir_.file("missing.png")), nullptr);
    EXPECT_EQ(decodes_, 3);
}

TEST_F(IllustrationCache, BoundedInCountAndBytes)
{
    for (size_t i = 0; i < ILLUSTRATION_CACHE_ENTRIES + 4; i++)
        get(writePng("p" + std::to_string(i) + ".png", 4, 4));
    EXPECT_EQ(illustrationCacheCount(), ILLUSTRATION_CACHE_ENTRIES);
    // A picture larger than the whole budget is still kept alone, so the
    // page showing it does not decode it at every draw.
    const int side = 6000; // 6000 x 6000 x 3 bytes: over 96 MiB
    const IllustrationSource big = illustrationSourceOf(dir_.write("big.png", "x"), {});
    auto decodeBig = [&]() -> Image * {
        decodes_++;
        // Zero pages are not touched: the test does not use the memory.
        auto *pixels = static_cast<uint8_t *>(std::calloc(size_t(side) * side, 3));
        return pixels ? new Image {pixels, side, side, 3, side * 3} : nullptr;
    };
    decodes_ = 0;
    ASSERT_NE(illustrationCacheGet(big, decodeBig), nullptr);
    illustrationCacheGet(big, decodeBig);
    EXPECT_EQ(decodes_, 1);
    EXPECT_EQ(illustrationCacheCount(), 1u);
    EXPECT_GE(illustrationCacheBytes(), size_t(side) * side * 3);
}

} // namespace
