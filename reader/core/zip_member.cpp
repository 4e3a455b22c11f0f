#include "reader/core/zip_member.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/base/file.h"
#include "toolkit/base/zstream.h"

namespace {

constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr size_t HEADER_REST = 26; // header bytes after the signature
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

uint16_t le16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The fields of a local file header that the walk uses.
struct LocalHeader {
    uint16_t flags;
    uint16_t method;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
    uint16_t nameLength;
    uint16_t extraLength;
};

LocalHeader parseHeader(const uint8_t (&h)[HEADER_REST])
{
    LocalHeader l;
    l.flags = le16(h + 2);
    l.method = le16(h + 4);
    l.compressedSize = le32(h + 14);
    l.uncompressedSize = le32(h + 18);
    l.nameLength = le16(h + 22);
    l.extraLength = le16(h + 24);
    return l;
}

bool endsWithTxt(const std::string &name)
{
    if (name.size() < 4)
        return false;
    const char *e = name.data() + name.size() - 4;
    return e[0] == '.' && (e[1] | 0x20) == 't' && (e[2] | 0x20) == 'x' && (e[3] | 0x20) == 't';
}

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
    // The file has been read up to here by someone else (the inflater).
    void advance(uint64_t n) { pos_ += n; }

private:
    FILE *f_;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

bool readMemberData(FILE *f, ArchiveWalk &walk, const LocalHeader &h, MemBlock *data, size_t *size)
{
    const uint64_t usize = h.uncompressedSize;
    if (usize >= ZIP_MEMBER_LIMIT)
        return false;
    if (h.compressedSize > walk.remaining())
        return false; // truncated archive
    if (h.method == 0 && usize > walk.remaining())
        return false;
    if (h.method == 8 && usize > uint64_t(h.compressedSize) * DEFLATE_MAX_RATIO + 64)
        return false;
    MemBlock block(static_cast<uint8_t *>(mem_alloc(static_cast<size_t>(usize))));
    if (!block)
        return false;
    if (h.method == 0) {
        if (!walk.read(block.get(), static_cast<size_t>(usize)))
            return false;
    } else {
        std::unique_ptr<ZStream, ZStreamFree> z(zstream_new(INFLATE_BUFFER, -1, -15, 0, 0));
        if (!z)
            return false;
        zstream_set_file(z.get(), f);
        if (zstream_inflate_all(z.get(), block.get(), h.uncompressedSize, h.compressedSize) != 0)
            return false;
        // A stream that ends before filling the block does not match its header.
        if (z->stream.total_out != usize)
            return false;
        walk.advance(h.compressedSize);
    }
    *data = std::move(block);
    *size = static_cast<size_t>(usize);
    return true;
}

} // namespace

bool readZipMember(const char *archivePath, const char *memberName, MemBlock *data, size_t *size)
{
    if (!archivePath)
        return false;
    FileHandle f(file_open(archivePath, "rb"));
    if (!f)
        return false;
    ArchiveWalk walk(f.get());
    std::string name;
    for (;;) {
        uint8_t sig[4];
        if (!walk.read(sig, 4) || le32(sig) != LOCAL_HEADER_SIGNATURE)
            return false;
        uint8_t raw[HEADER_REST];
        if (!walk.read(raw, HEADER_REST))
            return false;
        const LocalHeader h = parseHeader(raw);
        name.assign(h.nameLength, '\0');
        if (h.nameLength == 0 || !walk.read(name.data(), h.nameLength)) {
            name.clear();
            if (!walk.skip(h.nameLength))
                return false;
        }
        if (!walk.skip(h.extraLength))
            return false;
        bool qualifies = !(h.flags & 1) && (h.method == 0 || h.method == 8) && h.compressedSize != 0 &&
                         h.uncompressedSize != 0 && (memberName ? name == memberName : endsWithTxt(name));
        if (qualifies)
            return readMemberData(f.get(), walk, h, data, size);
        if (!walk.skip(h.compressedSize))
            return false;
    }
}
