// Helpers shared by the reader core tests: text in other encodings, files in a
// scratch directory, parsing to the dump form.
#pragma once

#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "reader/core/conv_text_dump.h"
#include "reader/core/parser.h"
#include "toolkit/base/alloc.h"

namespace coretest {

// Converts bytes between two iconv encodings; false when iconv refuses them.
inline bool reencode(const std::string &in, const char *from, const char *to, std::string *out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string buf(in.size() * 4 + 16, '\0');
    char *ip = const_cast<char *>(in.data());
    size_t il = in.size();
    char *op = buf.data();
    size_t ol = buf.size();
    bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) &&
              iconv(cd, nullptr, nullptr, &op, &ol) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!ok)
        return false;
    buf.resize(buf.size() - ol);
    *out = std::move(buf);
    return true;
}

inline std::string convert(const std::string &in, const char *from, const char *to)
{
    std::string out;
    if (!reencode(in, from, to, &out))
        out = "<iconv failed>";
    return out;
}

inline std::string utf16be(const std::string &utf8) { return convert(utf8, "UTF-8", "UTF-16BE"); }

inline MemBlock blockOf(const std::string &bytes)
{
    MemBlock b(static_cast<uint8_t *>(mem_alloc(bytes.size() ? bytes.size() : 1)));
    if (!bytes.empty())
        std::memcpy(b.get(), bytes.data(), bytes.size());
    return b;
}

// Parses UTF-16BE bytes and returns the stream; empty on a parse failure.
inline std::string parseRaw(const std::string &utf16)
{
    ConvTextBlock out;
    if (!parseDocument(blockOf(utf16), utf16.size(), &out))
        return {};
    return std::string(reinterpret_cast<const char *>(out.data.get()), out.size);
}

inline std::string dumpOf(const std::string &stream)
{
    return convTextDump(reinterpret_cast<const uint8_t *>(stream.data()), stream.size());
}

// The dump of a UTF-8 source after conversion to UTF-16BE and parsing.
inline std::string parseToDump(const std::string &utf8) { return dumpOf(parseRaw(utf16be(utf8))); }

inline std::string readFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch directory removed with its files at the end of the scope.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "yomite-core-XXXXXX").string();
        if (mkdtemp(tmpl.data()))
            path_ = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::string write(const std::string &name, const std::string &bytes) const
    {
        writeFile(file(name), bytes);
        return file(name);
    }

private:
    std::string path_;
};

// The real books: ../shared/corpus beside the source tree (a git worktree one
// level deeper also finds ../../shared/corpus); YOMITE_CORPUS_DIR overrides.
inline std::string corpusDir()
{
    if (const char *env = std::getenv("YOMITE_CORPUS_DIR"); env && *env)
        return env;
    const std::string beside = std::string(YOMITE_SOURCE_DIR) + "/../shared/corpus";
    const std::string above = std::string(YOMITE_SOURCE_DIR) + "/../../shared/corpus";
    std::error_code ec;
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(above, ec))
        return above;
    return beside;
}

} // namespace coretest
