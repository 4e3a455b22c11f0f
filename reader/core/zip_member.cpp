#include "reader/core/zip_member.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/base/file.h"
#include "toolkit/base/mem_reader.h"
#include "toolkit/base/zstream.h"

namespace {

constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034b50;
constexpr size_t HEADER_SIZE = 30; // the fixed part of a local file header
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
        uint8_t raw[HEADER_SIZE];
        LocalHeader h;
        if (!walk.read(raw, HEADER_SIZE) || !parseHeader(raw, &h))
            return false;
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
