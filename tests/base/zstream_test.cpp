// ZStream: raw inflation from a file into a block of known size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "tests/base/deflate_fixture.h"
#include "toolkit/base/result.h"
#include "toolkit/base/zstream.h"

namespace {

using deflate_fixture::deflateData;

struct FileClose {
    void operator()(FILE *f) const { std::fclose(f); }
};

// A temporary file holding bytes, positioned at its start.
std::unique_ptr<FILE, FileClose> fileWith(const std::string &bytes)
{
    // tmpfile gives an unnamed file that goes away when FileClose closes it, so the cases leave
    // nothing on disk.
    std::unique_ptr<FILE, FileClose> f(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    // Besides going back to byte 0, this is the repositioning the C library requires between
    // writing a stream and reading it.
    std::rewind(f.get());
    return f;
}

struct ZFree {
    void operator()(ZStream *z) const { zstream_free(z); }
};

// The literal is 7 characters of 3 UTF-8 bytes, hence the 21. XOR with i / 1000 (0 to 39) changes
// the repeated pattern every 1000 bytes.
std::string sample()
{
    std::string s;
    for (int i = 0; i < 40000; i++)
        s += static_cast<char>("吾輩は猫である"[i % 21] ^ (i / 1000));
    return s;
}

struct InflateCase {
    const char *name;
    std::string file;   // what the file holds
    uint32_t inputSize; // compressed bytes to read
    uint32_t outputSize;
    int expected;
};

TEST(ZStreamInflate, Results)
{
    const std::string data = sample();
    // Negative window bits make zlib emit bare deflate data, without header or checksum, which
    // matches the -15 given to zstream_new below.
    const std::string raw = deflateData(data, -15);
    const uint32_t n = static_cast<uint32_t>(raw.size());
    const uint32_t out = static_cast<uint32_t>(data.size());
    std::string corrupt = raw;
    // The low three bits of the first byte hold the final-block flag and the block type. With 0xFF
    // the type is 3, which deflate reserves, so decoding fails at once.
    corrupt[0] = static_cast<char>(0xFF);
    // Half the data gives two different results: asking for n / 2 bytes of a whole file is
    // inconsistent, while asking for n bytes of a halved file is a read error.
    const InflateCase cases[] = {
        {"Whole", raw, n, out, RESULT_OK},
        {"TrailingBytesSkipped", raw + "trailing bytes", n + 14, out, RESULT_OK},
        {"OutputTooSmall", raw, n, out - 1, RESULT_INCONSISTENT},
        {"Corrupt", corrupt, n, out, RESULT_INCONSISTENT},
        {"InputCutShort", raw, n / 2, out, RESULT_INCONSISTENT},
        {"FileShorterThanInput", raw.substr(0, n / 2), n, out, RESULT_READ_ERROR},
        {"TrailingBytesMissing", raw, n + 100, out, RESULT_READ_ERROR},
    };
    for (const InflateCase &c : cases) {
        auto f = fileWith(c.file);
        // Level -1 selects inflating, and a buffer size of 0 falls back to the 8192 checked below.
        // z is declared after f, so it is freed while its file is still open.
        std::unique_ptr<ZStream, ZFree> z(zstream_new(0, -1, -15, 0, 0));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->bufferSize, 8192);
        zstream_set_file(z.get(), f.get());
        std::string got(c.outputSize, '\0');
        EXPECT_EQ(zstream_inflate_all(z.get(), got.data(), c.outputSize, c.inputSize), c.expected) << c.name;
        if (c.expected == RESULT_OK) {
            EXPECT_EQ(got, data) << c.name;
            // The file must end up just past the requested input even when the deflate data
            // stopped earlier: with the trailing text, 14 bytes further on.
            EXPECT_EQ(std::ftell(f.get()), static_cast<long>(c.inputSize)) << c.name;
        }
    }
}

TEST(ZStreamInflate, SmallBufferAndZlibHeader)
{
    // A zlib-wrapped stream through the default initialisation, 7 bytes a read.
    const std::string data = sample();
    const std::string wrapped = deflateData(data, 15);
    auto f = fileWith(wrapped);
    std::unique_ptr<ZStream, ZFree> z(zstream_new(7, -1, 0, 0, 0));
    ASSERT_NE(z, nullptr);
    zstream_set_file(z.get(), f.get());
    std::string got(data.size(), '\0');
    EXPECT_EQ(zstream_inflate_all(z.get(), got.data(), static_cast<uint32_t>(got.size()),
                                  static_cast<uint32_t>(wrapped.size())),
              RESULT_OK);
    EXPECT_EQ(got, data);
}

TEST(ZStreamCreate, KindsAndRelease)
{
    ZStream *inflater = zstream_new(100, -1, -15, 0, 0);
    ASSERT_NE(inflater, nullptr);
    EXPECT_TRUE(inflater->inflating);
    EXPECT_EQ(inflater->bufferSize, 100);
    ZStream *deflater = zstream_new(-5, 6, 0, 0, 0);
    ASSERT_NE(deflater, nullptr);
    EXPECT_FALSE(deflater->inflating);
    ZStream *full = zstream_new(0, 9, -15, 8, Z_DEFAULT_STRATEGY);
    EXPECT_NE(full, nullptr);
    EXPECT_EQ(zstream_new(0, 6, 3, 8, 0), nullptr); // invalid window bits
    EXPECT_EQ(zstream_new(0, -1, 99, 0, 0), nullptr);
    char out[4];
    // The exact error code is left open; what matters is that a deflater does not report success.
    EXPECT_NE(zstream_inflate_all(deflater, out, 4, 0), RESULT_OK); // not an inflater
    zstream_free(inflater);
    zstream_free(deflater);
    zstream_free(full);
    zstream_free(nullptr);
}

} // namespace
