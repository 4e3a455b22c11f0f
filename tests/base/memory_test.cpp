/*
 * Exercises heap helpers that accept null, a growable byte buffer and a weighted colour mix. The
 * buffer tests follow one life cycle: initialise, append until it must grow, copy out or clear,
 * then free, with the used and allocated sizes checked between steps.
 */
#include "toolkit/base/alloc.h"
#include "toolkit/base/blend.h"
#include "toolkit/base/buf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Alloc, NullCases)
{
    mem_free(nullptr);
    mem_zero(nullptr, 10);
    EXPECT_EQ(mem_strdup(nullptr), nullptr);
    EXPECT_EQ(mem_strndup(nullptr, 3), nullptr);
    EXPECT_EQ(mem_dup(nullptr, 4), nullptr);
    EXPECT_EQ(mem_strlen(nullptr), 0u);
    EXPECT_EQ(mem_strdup_upper(nullptr), nullptr);
}

// A negative length copies the whole string. Pointers from mem_alloc_aligned go back through plain
// mem_free, and alignments of 0 and 4 still give at least 8.
TEST(Alloc, CopiesAndAlignment)
{
    char *a = mem_strndup("abcdef", 3);
    EXPECT_STREQ(a, "abc");
    mem_free(a);
    a = mem_strndup("abcdef", -1);
    EXPECT_STREQ(a, "abcdef");
    mem_free(a);
    a = mem_strdup_upper("aBz-9");
    EXPECT_STREQ(a, "ABZ-9");
    mem_free(a);
    for (int align : {-1, 0, 4, 16, 64}) {
        void *p = mem_alloc_aligned(100, align);
        ASSERT_NE(p, nullptr);
        if (align >= 0) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (align < 9 ? 8 : align), 0u);
        }
        mem_free(p);
    }
}

// The return value is the number of bytes copied: with room for 4, "hello" gives 3. A size of 1
// leaves just the terminator, and a size of 0 writes nothing.
TEST(Alloc, CopyBounded)
{
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    EXPECT_EQ(mem_strlcpy(dst, "hello", 1), 0);
    EXPECT_EQ(dst[0], 0);
    EXPECT_EQ(mem_strlcpy(dst, "hello", 4), 3);
    EXPECT_STREQ(dst, "hel");
    EXPECT_EQ(mem_strlcpy(dst, "hi", 8), 2);
    EXPECT_STREQ(dst, "hi");
    dst[0] = 'q';
    EXPECT_EQ(mem_strlcpy(dst, "hi", 0), 0);
    EXPECT_EQ(dst[0], 'q');
}

TEST(Buf, GrowthRule)
{
    // The buffer is full at 4096 when the second append arrives. One more step gives 8192, enough
    // for 1 or 4096 bytes; 10000 bytes need more, so the block becomes exactly 4096 + 10000 =
    // 14096.
    struct Case {
        int64_t append;
        uint64_t allocated;
    } cases[] = {{1, 8192}, {10000, 14096}, {4096, 8192}};
    std::vector<uint8_t> bytes(10000, 7);
    for (const Case &c : cases) {
        Buf b {};
        ASSERT_TRUE(buf_init(&b, 4096, 4096));
        ASSERT_TRUE(buf_append(&b, bytes.data(), 4096));
        EXPECT_EQ(b.allocated, 4096u);
        ASSERT_TRUE(buf_append(&b, bytes.data(), c.append));
        EXPECT_EQ(b.allocated, c.allocated) << c.append;
        EXPECT_EQ(b.used, 4096u + c.append);
        buf_free(&b);
        EXPECT_EQ(b.data, nullptr);
        EXPECT_EQ(b.allocated, 0u);
    }
}

TEST(Buf, AppendVariants)
{
    Buf b {};
    EXPECT_FALSE(buf_append(&b, "x", 1)); // never initialised
    EXPECT_TRUE(buf_append(&b, nullptr, 5));
    EXPECT_TRUE(buf_append(&b, "x", 0));
    // Starting with 2 bytes makes the three-byte append grow the block, so the returned address is
    // compared with b.data as it stands after the call.
    ASSERT_TRUE(buf_init(&b, 2, 1));
    EXPECT_EQ(buf_append_pos(&b, "x", 0), b.data);
    auto *at = static_cast<uint8_t *>(buf_append_pos(&b, "abc", 3));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, b.data);
    EXPECT_TRUE(buf_append_byte(&b, 'd'));
    EXPECT_TRUE(buf_append_zeros(&b, 2));
    EXPECT_EQ(b.used, 6u);
    EXPECT_EQ(std::memcmp(b.data, "abcd\0\0", 6), 0);
    EXPECT_TRUE(buf_shrink(&b));
    EXPECT_EQ(b.allocated, 6u);
    uint8_t *copy = buf_copy_out(&b);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, "abcd", 4), 0);
    mem_free(copy);
    // Clearing drops the contents but keeps the 6 allocated bytes.
    buf_clear(&b);
    EXPECT_EQ(buf_copy_out(&b), nullptr);
    EXPECT_EQ(b.allocated, 6u);
    buf_free(&b);
    buf_free(&b);
}

// The weight counts 256ths of the first colour. The shift rounds down: 32640 >> 8 is 127, while
// -32640 >> 8 is -128, so 255 - 128 gives 127 as well.
TEST(Blend, Weights)
{
    EXPECT_EQ(blend(0xFF8000, 0x0080FF, 0), 0x0080FFu);
    EXPECT_EQ(blend(0xFF8000, 0x0080FF, 256), 0xFF8000u);
    EXPECT_EQ(blend(0xFF0000, 0x000000, 128), 0x7F0000u);
    EXPECT_EQ(blend(0x000000, 0x0000FF, 128), 0x00007Fu); // 255 + (-32640 >> 8)
}
