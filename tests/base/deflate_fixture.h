// Compressed data made with zlib itself, for the tests of the readers that
// inflate it.
#pragma once

#include <zlib.h>

#include <string>

namespace deflate_fixture {

// data deflated at level; window bits as for deflateInit2 (−15 for raw
// deflate as in zip members, 15 for a zlib-wrapped stream).
inline std::string deflateData(const std::string &data, int windowBits, int level = 6)
{
    z_stream s {};
    deflateInit2(&s, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, data.size()) + 16, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

} // namespace deflate_fixture
