#include "reader/core/zip_member.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/base/binary.h"
#include "toolkit/base/file.h"
#include "toolkit/base/mem_reader.h"
#include "toolkit/base/zstream.h"

namespace {

constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr uint32_t CENTRAL_HEADER_SIGNATURE = 0x02014b50;
constexpr uint32_t DIRECTORY_END_SIGNATURE = 0x06054b50;
constexpr uint32_t DESCRIPTOR_SIGNATURE = 0x08074b50;
constexpr size_t HEADER_SIZE = 30;         // the fixed part of a local file header
constexpr size_t CENTRAL_HEADER_SIZE = 46; // ... of a central directory entry
constexpr size_t DIRECTORY_END_SIZE = 22;  // the end record without its comment
constexpr uint16_t FLAG_ENCRYPTED = 0x01;
constexpr uint16_t FLAG_DATA_DESCRIPTOR = 0x08;
constexpr int32_t INFLATE_BUFFER = 8192;
// Deflate cannot expand a byte of input into more than about 1,032 bytes;
// a member claiming more cannot fill its block, so it is refused up front.
constexpr uint64_t DEFLATE_MAX_RATIO = 1040;

struct FileClose {
    void operator()(FILE *f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, FileClose>;

struct ZStreamFree {
    void operator()(ZStream *z) const { zstream_free(z); }
};

// The fields of a local file header that the walk uses.
struct LocalHeader {
    uint16_t flags;
    uint16_t method;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
    uint16_t nameLength;
    uint16_t extraLength;
};

// Takes apart the fixed part of a local file header (signature included);
// false when it is not one.
bool parseHeader(const uint8_t (&raw)[HEADER_SIZE], LocalHeader *h)
{
    MemReader r(raw, sizeof raw);
    if (r.u32_le() != LOCAL_HEADER_SIGNATURE)
        return false;
    r.skip(2); // version needed to extract
    h->flags = r.u16_le();
    h->method = r.u16_le();
    r.skip(8); // modification time and date, CRC-32 (not verified)
    h->compressedSize = r.u32_le();
    h->uncompressedSize = r.u32_le();
    h->nameLength = r.u16_le();
    h->extraLength = r.u16_le();
    return r.ok();
}

bool endsWithTxt(const std::string &name)
{
    if (name.size() < 4)
        return false;
    const char *e = name.data() + name.size() - 4;
    return e[0] == '.' && (e[1] | 0x20) == 't' && (e[2] | 0x20) == 'x' && (e[3] | 0x20) == 't';
}

// A position in the archive file, kept inside its size. The archive is
// walked in the file rather than read into memory: only the headers and the
// chosen member's data are read, so taking one illustration out of a large
// archive does not read all of it.
class ArchiveWalk {
public:
    explicit ArchiveWalk(FILE *f) : f_(f)
    {
        if (std::fseek(f, 0, SEEK_END) == 0) {
            long end = std::ftell(f);
            if (end > 0)
                size_ = static_cast<uint64_t>(end);
        }
        std::rewind(f);
    }
    uint64_t size() const { return size_; }
    uint64_t pos() const { return pos_; }
    uint64_t remaining() const { return pos_ <= size_ ? size_ - pos_ : 0; }
    bool read(void *dst, size_t n)
    {
        if (n > remaining() || std::fread(dst, 1, n, f_) != n)
            return false;
        pos_ += n;
        return true;
    }
    bool skip(uint64_t n)
    {
        if (n > remaining())
            return false;
        if (n > 0 && std::fseek(f_, static_cast<long>(pos_ + n), SEEK_SET) != 0)
            return false;
        pos_ += n;
        return true;
    }
    // Reads n bytes at offset at and comes back to where the walk was.
    bool readAt(uint64_t at, void *dst, size_t n)
    {
        if (at > size_ || n > size_ - at || std::fseek(f_, static_cast<long>(at), SEEK_SET) != 0)
            return false;
        const bool read = std::fread(dst, 1, n, f_) == n;
        return std::fseek(f_, static_cast<long>(pos_), SEEK_SET) == 0 && read;
    }
    // The file has been read up to here by someone else (the inflater).
    void advance(uint64_t n) { pos_ += n; }

private:
    FILE *f_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

// The sizes the central directory gives a member, found by the offset of
// its local header: streaming writers know them only after the data, and
// put them in a data descriptor there and in the directory at the end.
struct DirectorySizes {
    uint64_t localOffset;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
};

// The end record lies in the last 22 bytes plus at most a 65,535-byte
// comment; the last signature found there whose directory fits is taken.
std::vector<DirectorySizes> readCentralDirectory(ArchiveWalk &walk)
{
    const uint64_t tail = std::min<uint64_t>(walk.size(), DIRECTORY_END_SIZE + 0xFFFF);
    std::vector<uint8_t> end(static_cast<size_t>(tail));
    if (tail < DIRECTORY_END_SIZE || !walk.readAt(walk.size() - tail, end.data(), end.size()))
        return {};
    const uint64_t tailStart = walk.size() - tail;
    for (size_t at = end.size() - DIRECTORY_END_SIZE + 1; at-- > 0;) {
        MemReader r(end.data() + at, DIRECTORY_END_SIZE);
        if (r.u32_le() != DIRECTORY_END_SIGNATURE)
            continue;
        r.skip(6); // disk numbers, entries on this disk
        const uint16_t count = r.u16_le();
        const uint32_t directorySize = r.u32_le();
        const uint32_t directoryOffset = r.u32_le();
        if (uint64_t(directoryOffset) + directorySize > tailStart + at)
            continue;
        std::vector<uint8_t> directory(directorySize);
        if (!walk.readAt(directoryOffset, directory.data(), directory.size()))
            return {};
        std::vector<DirectorySizes> entries;
        MemReader d(directory.data(), directory.size());
        for (uint16_t i = 0; i < count && d.has(CENTRAL_HEADER_SIZE); i++) {
            if (d.u32_le() != CENTRAL_HEADER_SIGNATURE)
                break;
            d.skip(16); // versions, flags, method, time, date, CRC-32
            DirectorySizes e;
            e.compressedSize = d.u32_le();
            e.uncompressedSize = d.u32_le();
            const uint16_t nameLength = d.u16_le();
            const uint16_t extraLength = d.u16_le();
            const uint16_t commentLength = d.u16_le();
            d.skip(8); // disk, attributes
            e.localOffset = d.u32_le();
            if (!d.skip(uint64_t(nameLength) + extraLength + commentLength))
                break;
            entries.push_back(e);
        }
        return entries;
    }
    return {};
}

// The walk through the archive with the central directory read once, when a
// member first needs it.
struct MemberSizes {
    ArchiveWalk &walk;
    bool directoryRead = false;
    std::vector<DirectorySizes> directory;

    // Gives a header written with a data descriptor the sizes of its central
    // directory entry; false when there is none.
    bool complete(uint64_t localOffset, LocalHeader *h)
    {
        if (!directoryRead) {
            directory = readCentralDirectory(walk);
            directoryRead = true;
        }
        for (const DirectorySizes &e : directory) {
            if (e.localOffset == localOffset) {
                h->compressedSize = e.compressedSize;
                h->uncompressedSize = e.uncompressedSize;
                return true;
            }
        }
        return false;
    }
};

// Steps over the data descriptor after a member's data: CRC-32 and the two
// sizes, with or without the signature before them.
bool skipDescriptor(ArchiveWalk &walk)
{
    uint8_t first[4];
    if (!walk.read(first, sizeof first))
        return false;
    return walk.skip(read_u32_le(first) == DESCRIPTOR_SIGNATURE ? 12 : 8);
}

// Refuses before allocating or inflating what a member cannot be: bigger
// than its limit, bigger than its data can inflate to, or (text) compressed
// beyond what text compresses to.
ZipFailure checkSizes(ArchiveWalk &walk, const LocalHeader &h, bool text)
{
    const uint64_t usize = h.uncompressedSize;
    const uint64_t csize = h.compressedSize;
    if (usize > (text ? ZIP_TEXT_LIMIT : ZIP_ILLUSTRATION_LIMIT))
        return ZIP_TOO_LARGE;
    if (text && h.method == 8 && usize > csize * ZIP_TEXT_MAX_RATIO + ZIP_TEXT_RATIO_ALLOWANCE)
        return ZIP_TOO_LARGE;
    if (csize > walk.remaining() || (h.method == 0 && usize > walk.remaining()))
        return ZIP_CORRUPT; // truncated archive
    if (h.method == 8 && usize > csize * DEFLATE_MAX_RATIO + 64)
        return ZIP_CORRUPT;
    return ZIP_OK;
}

ZipFailure readMemberData(FILE *f, ArchiveWalk &walk, const LocalHeader &h, bool text, MemBlock *data, size_t *size)
{
    if (ZipFailure refused = checkSizes(walk, h, text))
        return refused;
    const uint64_t usize = h.uncompressedSize;
    MemBlock block(static_cast<uint8_t *>(mem_alloc(static_cast<size_t>(usize))));
    if (!block)
        return ZIP_NO_MEMORY;
    if (h.method == 0) {
        if (!walk.read(block.get(), static_cast<size_t>(usize)))
            return ZIP_CORRUPT;
    } else {
        std::unique_ptr<ZStream, ZStreamFree> z(zstream_new(INFLATE_BUFFER, -1, -15, 0, 0));
        if (!z)
            return ZIP_NO_MEMORY;
        zstream_set_file(z.get(), f);
        if (zstream_inflate_all(z.get(), block.get(), h.uncompressedSize, h.compressedSize) != 0)
            return ZIP_CORRUPT;
        // A stream that ends before filling the block does not match its header.
        if (z->stream.total_out != usize)
            return ZIP_CORRUPT;
        walk.advance(h.compressedSize);
    }
    *data = std::move(block);
    *size = static_cast<size_t>(usize);
    return ZIP_OK;
}

// Walks the local headers to the first qualifying member and reads it.
ZipFailure findAndRead(FILE *f, const char *memberName, MemBlock *data, size_t *size)
{
    ArchiveWalk walk(f);
    MemberSizes sizes {walk, false, {}};
    ZipFailure passedOver = ZIP_NO_MEMBER; // why a wanted member was passed over
    std::string name;
    for (;;) {
        const uint64_t headerOffset = walk.pos();
        uint8_t raw[HEADER_SIZE];
        LocalHeader h;
        if (!walk.read(raw, HEADER_SIZE) || !parseHeader(raw, &h))
            return passedOver;
        name.assign(h.nameLength, '\0');
        if (h.nameLength == 0 || !walk.read(name.data(), h.nameLength)) {
            name.clear();
            if (!walk.skip(h.nameLength))
                return passedOver;
        }
        if (!walk.skip(h.extraLength))
            return passedOver;
        // Streaming writers leave the sizes zero when a descriptor follows.
        const bool descriptor = h.flags & FLAG_DATA_DESCRIPTOR;
        if (descriptor && (h.compressedSize == 0 || h.uncompressedSize == 0) && !sizes.complete(headerOffset, &h))
            return passedOver; // where the data ends is known nowhere
        const bool wanted = memberName ? name == memberName : endsWithTxt(name);
        const bool readable = !(h.flags & FLAG_ENCRYPTED) && (h.method == 0 || h.method == 8);
        if (wanted && readable && h.compressedSize != 0 && h.uncompressedSize != 0)
            return readMemberData(f, walk, h, memberName == nullptr, data, size);
        if (wanted && passedOver == ZIP_NO_MEMBER && (h.flags & FLAG_ENCRYPTED))
            passedOver = ZIP_ENCRYPTED;
        else if (wanted && passedOver == ZIP_NO_MEMBER && !readable)
            passedOver = ZIP_UNSUPPORTED_COMPRESSION;
        if (!walk.skip(h.compressedSize) || (descriptor && !skipDescriptor(walk)))
            return passedOver;
    }
}

} // namespace

bool readZipMember(const char *archivePath, const char *memberName, MemBlock *data, size_t *size, ZipFailure *why)
{
    ZipFailure ignored;
    ZipFailure &failure = why ? *why : ignored;
    failure = ZIP_CANNOT_OPEN;
    if (!archivePath)
        return false;
    FileHandle f(file_open(archivePath, "rb"));
    if (!f)
        return false;
    failure = findAndRead(f.get(), memberName, data, size);
    return failure == ZIP_OK;
}
