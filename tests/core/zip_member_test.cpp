// Zip members: which member is taken, and every way an archive can fail.
#include <gtest/gtest.h>

// The cases name only the fields of an entry that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "reader/core/zip_member.h"
#include "tests/core/core_test_util.h"
#include "tests/core/zip_fixture.h"

namespace {

using coretest::zipArchive;
using coretest::ZipEntry;

// The CR LF pairs show that members are returned byte for byte, with no line end conversion.
const std::string BOOK = "吾輩は猫である。\r\n名前はまだ無い。\r\n";
const std::string README = "read me first";

// A failure left at ZIP_OK in a case that should fail means that the reason is not checked, only
// that the call fails.
struct ZipCase {
    const char *name;
    std::vector<ZipEntry> entries;
    const char *member;                  // nullptr: the first text member
    std::optional<std::string> expected; // nullopt: failure
    ZipFailure failure = ZIP_OK;         // with a failure: why
};

std::vector<ZipCase> zipCases()
{
    std::string big(100000, 'x');
    // Every seventh byte changes, so the data deflates well but stays under the ratio at which a
    // text is refused; several cases expect it to be read in full.
    for (size_t i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>('a' + i % 26);
    // Bit 0 of the flags marks a member as encrypted. The data is in fact plain, so the reader
    // must decide by the flag alone.
    ZipEntry encrypted {.name = "book.txt", .data = BOOK, .flags = 1};
    // Bit 3 says that the sizes follow the data. The local header then holds zeros, and the
    // fixture puts the true sizes into the descriptor and the central directory.
    ZipEntry descriptor {.name = "book.txt", .data = BOOK, .flags = 8, .compressedSize = 0, .uncompressedSize = 0};
    // Stored data has no end mark of its own as a deflate stream has, so its length can come only
    // from the sizes kept elsewhere.
    ZipEntry storedDescriptor = descriptor;
    storedDescriptor.method = 0;
    // 8 MiB of one byte deflates to a few kilobytes: no text does that.
    const std::string bomb(8u << 20, 'a');
    // Without a name the first text member that can be read is taken. Encrypted members and
    // unknown methods are passed over, and their reason is reported when nothing else is left. A
    // damaged text member ends the walk instead: in FailedMemberEndsWalk the good b.txt is not
    // tried. The same 8 MiB of one byte is refused as b.txt but accepted as fig.bmp, because the
    // ratio limit holds for texts only. The huge sizes are only claims in the headers; the
    // archives themselves stay small.
    return {
        {"Stored", {{.name = "book.txt", .data = BOOK, .method = 0}}, nullptr, BOOK},
        {"Deflated", {{.name = "book.txt", .data = big}}, nullptr, big},
        {"ExtensionCaseIgnored", {{.name = "BOOK.TxT", .data = BOOK}}, nullptr, BOOK},
        {"ReadmeBeforeBook",
         {{.name = "README.TXT", .data = README}, {.name = "book.txt", .data = BOOK}},
         nullptr,
         README},
        {"SkipsOtherMembers",
         {{.name = "fig.png", .data = big}, {.name = "dir/", .data = ""}, {.name = "a/book.txt", .data = BOOK}},
         nullptr,
         BOOK},
        {"ExtraFieldSkipped", {{.name = "book.txt", .data = BOOK, .extra = std::string(9, 'e')}}, nullptr, BOOK},
        {"EncryptedPassedOver", {encrypted, {.name = "plain.txt", .data = README}}, nullptr, README},
        {"OnlyMemberEncrypted", {encrypted}, nullptr, std::nullopt, ZIP_ENCRYPTED},
        // Sizes after the data are taken from the central directory, and the
        // walk goes on past the descriptor.
        {"DataDescriptor", {descriptor, {.name = "b.txt", .data = README}}, nullptr, BOOK},
        {"StoredDataDescriptor", {storedDescriptor}, nullptr, BOOK},
        {"WalksPastDescriptors",
         {{.name = "fig.png", .data = big, .flags = 8, .compressedSize = 0, .uncompressedSize = 0}, descriptor},
         nullptr,
         BOOK},
        {"DescriptorWithSizesInHeader", {{.name = "fig.png", .data = big, .flags = 8}, descriptor}, nullptr, BOOK},
        {"TextBomb", {{.name = "b.txt", .data = bomb}}, nullptr, std::nullopt, ZIP_TOO_LARGE},
        {"IllustrationMayCompressWell", {{.name = "fig.bmp", .data = bomb}}, "fig.bmp", bomb},
        {"TextOver256MiB",
         {{.name = "b.txt", .data = BOOK, .method = 0, .compressedSize = 300u << 20, .uncompressedSize = 300u << 20}},
         nullptr,
         std::nullopt,
         ZIP_TOO_LARGE},
        {"IllustrationOver64MiB",
         {{.name = "f.png", .data = BOOK, .method = 0, .compressedSize = 65u << 20, .uncompressedSize = 65u << 20}},
         "f.png",
         std::nullopt,
         ZIP_TOO_LARGE},
        {"UnknownMethodPassedOver",
         {{.name = "a.txt", .data = BOOK, .method = 12}, {.name = "b.txt", .data = README, .method = 0}},
         nullptr,
         README},
        {"NoTextMember", {{.name = "fig.png", .data = BOOK}}, nullptr, std::nullopt, ZIP_NO_MEMBER},
        {"OnlyMemberLzma",
         {{.name = "a.txt", .data = BOOK, .method = 14}},
         nullptr,
         std::nullopt,
         ZIP_UNSUPPORTED_COMPRESSION},
        {"NamedMember", {{.name = "book.txt", .data = BOOK}, {.name = "fig.png", .data = big}}, "fig.png", big},
        {"NamedMemberExactCase", {{.name = "fig.png", .data = big}}, "FIG.PNG", std::nullopt},
        {"TrailingBytesInsideCompressedSize", {{.name = "b.txt", .data = BOOK, .trailing = "junk"}}, nullptr, BOOK},
        {"CorruptDeflate", {{.name = "b.txt", .data = big, .corrupt = true}}, nullptr, std::nullopt, ZIP_CORRUPT},
        {"DataLongerThanHeader", {{.name = "b.txt", .data = big, .uncompressedSize = 1000}}, nullptr, std::nullopt},
        {"DataShorterThanHeader", {{.name = "b.txt", .data = BOOK, .uncompressedSize = 5000}}, nullptr, std::nullopt},
        {"StoredLongerThanArchive",
         {{.name = "b.txt", .data = BOOK, .method = 0, .uncompressedSize = 1u << 20}},
         nullptr,
         std::nullopt},
        {"CompressedSizePastEnd", {{.name = "b.txt", .data = BOOK, .compressedSize = 1u << 30}}, nullptr, std::nullopt},
        {"FailedMemberEndsWalk",
         {{.name = "a.txt", .data = big, .corrupt = true}, {.name = "b.txt", .data = BOOK}},
         nullptr,
         std::nullopt},
        // Sizes above the limits are refused before anything is allocated.
        {"Claims2GiB",
         {{.name = "b.txt", .data = BOOK, .uncompressedSize = 0x80000000u}},
         nullptr,
         std::nullopt,
         ZIP_TOO_LARGE},
        {"Claims4GiB",
         {{.name = "b.txt", .data = BOOK, .uncompressedSize = 0xFFFFFFFFu}},
         nullptr,
         std::nullopt,
         ZIP_TOO_LARGE},
        {"StoredClaims2GiB",
         {{.name = "b.txt", .data = BOOK, .method = 0, .compressedSize = 0x80000000u, .uncompressedSize = 0x80000000u}},
         nullptr,
         std::nullopt},
        {"NoMembers", {}, nullptr, std::nullopt, ZIP_NO_MEMBER},
    };
}

TEST(ReadZipMember, Cases)
{
    coretest::TempDir dir;
    for (const ZipCase &c : zipCases()) {
        // Each case writes over the same file, so no archive outlives its turn.
        std::string path = dir.write("a.zip", zipArchive(c.entries));
        MemBlock data;
        // An arbitrary value that must survive a failed call: the size is set only on success.
        size_t size = 12345;
        // No case expects this reason, so a failure that forgets to set one is noticed.
        ZipFailure why = ZIP_CANNOT_OPEN;
        bool ok = readZipMember(path.c_str(), c.member, &data, &size, &why);
        if (c.expected) {
            // A fatal check, since the next line reads through the block, which is null after a
            // failure.
            ASSERT_TRUE(ok) << c.name;
            // The length is given explicitly because the block is raw bytes and need not end in a
            // zero.
            EXPECT_EQ(std::string(reinterpret_cast<const char *>(data.get()), size), *c.expected) << c.name;
        } else {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(data, nullptr) << c.name;
            EXPECT_EQ(size, 12345u) << c.name;
            if (c.failure != ZIP_OK) {
                EXPECT_EQ(why, c.failure) << c.name;
            }
        }
    }
}

TEST(ReadZipMember, TruncatedArchives)
{
    // Every cut of a one-member archive fails; none reads past the end.
    coretest::TempDir dir;
    std::string full = zipArchive({{.name = "book.txt", .data = BOOK + BOOK + BOOK}});
    // Cuts stop short of the central directory, because from there on the member itself is whole.
    // The local header takes 30 bytes and the name 8, so cuts below 30 split the fixed header,
    // those from 30 to 37 the name, and later ones the data. Cut 0 is an empty file.
    const size_t headerAndData = coretest::zipDirectoryOffset(full);
    for (size_t cut = 0; cut < headerAndData; cut++) {
        std::string path = dir.write("cut.zip", full.substr(0, cut));
        MemBlock data;
        size_t size = 0;
        // The reason is left out here; that argument is optional.
        EXPECT_FALSE(readZipMember(path.c_str(), nullptr, &data, &size)) << "cut at " << cut;
    }
}

TEST(ReadZipMember, MissingArchive)
{
    MemBlock data;
    size_t size = 0;
    // Starts as success, so the check below proves that the call has set it.
    ZipFailure why = ZIP_OK;
    EXPECT_FALSE(readZipMember("/nonexistent/a.zip", nullptr, &data, &size, &why));
    EXPECT_EQ(why, ZIP_CANNOT_OPEN);
    // A null path fails in the same way as a missing file.
    EXPECT_FALSE(readZipMember(nullptr, nullptr, &data, &size));
}

} // namespace
