// Zip archives built in the tests: local headers written by hand, data
// deflated with zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/base/deflate_fixture.h"

namespace coretest {

struct ZipEntry {
    std::string name;
    std::string data;
    uint16_t method = 8; // 0 stored, 8 deflated, others as given
    uint16_t flags = 0;
    std::string extra;
    // Header values that differ from the data (0 with flag bit 3: descriptor).
    std::optional<uint32_t> compressedSize;
    std::optional<uint32_t> uncompressedSize;
    std::string trailing; // bytes after the compressed data, counted in its size
    bool corrupt = false; // damages the deflate stream
};

inline std::string rawDeflate(const std::string &data) { return deflate_fixture::deflateData(data, -15, 1); }

inline void putLe(std::string &s, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string zipArchive(const std::vector<ZipEntry> &entries)
{
    std::string zip;
    std::string directory;
    for (const ZipEntry &e : entries) {
        std::string body = e.method == 8 ? rawDeflate(e.data) : e.data;
        if (e.corrupt && body.size() > 2) {
            body[0] = static_cast<char>(0xFF); // reserved block type 3
            body[1] = static_cast<char>(0xFF);
        }
        body += e.trailing;
        const uint32_t offset = static_cast<uint32_t>(zip.size());
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef *>(e.data.data()), static_cast<uInt>(e.data.size())));
        const uint32_t csize = static_cast<uint32_t>(body.size());
        const uint32_t usize = static_cast<uint32_t>(e.data.size());
        putLe(zip, 0x04034b50, 4);
        putLe(zip, 20, 2);
        putLe(zip, e.flags, 2);
        putLe(zip, e.method, 2);
        putLe(zip, 0, 4); // time, date
        putLe(zip, crc, 4);
        putLe(zip, e.compressedSize.value_or(csize), 4);
        putLe(zip, e.uncompressedSize.value_or(usize), 4);
        putLe(zip, static_cast<uint32_t>(e.name.size()), 2);
        putLe(zip, static_cast<uint32_t>(e.extra.size()), 2);
        zip += e.name + e.extra + body;
        if (e.flags & 8) { // data descriptor after the data
            putLe(zip, 0x08074b50, 4);
            putLe(zip, crc, 4);
            putLe(zip, csize, 4);
            putLe(zip, usize, 4);
        }
        // The central directory holds the true sizes, as a writer knows them
        // by the end.
        putLe(directory, 0x02014b50, 4);
        putLe(directory, 20, 2);
        putLe(directory, 20, 2);
        putLe(directory, e.flags, 2);
        putLe(directory, e.method, 2);
        putLe(directory, 0, 4);
        putLe(directory, crc, 4);
        putLe(directory, e.flags & 8 ? csize : e.compressedSize.value_or(csize), 4);
        putLe(directory, e.flags & 8 ? usize : e.uncompressedSize.value_or(usize), 4);
        putLe(directory, static_cast<uint32_t>(e.name.size()), 2);
        putLe(directory, 0, 2); // extra
        putLe(directory, 0, 2); // comment
        putLe(directory, 0, 4); // disk, internal attributes
        putLe(directory, 0, 4); // external attributes
        putLe(directory, offset, 4);
        directory += e.name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(zip.size());
    zip += directory;
    putLe(zip, 0x06054b50, 4);
    putLe(zip, 0, 4); // disk numbers
    putLe(zip, static_cast<uint32_t>(entries.size()), 2);
    putLe(zip, static_cast<uint32_t>(entries.size()), 2);
    putLe(zip, static_cast<uint32_t>(directory.size()), 4);
    putLe(zip, directoryOffset, 4);
    putLe(zip, 0, 2); // comment
    return zip;
}

// Where the central directory of a zipArchive starts: the local headers and
// data lie before it.
inline size_t zipDirectoryOffset(const std::string &zip)
{
    const size_t end = zip.size() - 22;
    return static_cast<uint8_t>(zip[end + 16]) | static_cast<uint8_t>(zip[end + 17]) << 8 |
           static_cast<uint8_t>(zip[end + 18]) << 16 | static_cast<size_t>(static_cast<uint8_t>(zip[end + 19])) << 24;
}

} // namespace coretest
