#include "reader/core/document_load.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "reader/core/encoding.h"
#include "reader/core/zip_member.h"

namespace {

constexpr uint32_t ZIP_SIGNATURE = 0x04034b50;

struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<FILE, FileClose>;

bool startsAsZip(const char* path) {
    FileHandle f(std::fopen(path, "rb"));
    if (!f) return false;
    uint8_t b[4];
    if (std::fread(b, 1, 4, f.get()) != 4) return false;
    uint32_t v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return v == ZIP_SIGNATURE;
}

bool readWholeFile(const char* path, MemBlock* data, size_t* size) {
    FileHandle f(std::fopen(path, "rb"));
    if (!f) return false;
    struct stat st;
    if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size <= 0 || static_cast<uint64_t>(st.st_size) >= DOCUMENT_SIZE_LIMIT) return false;
    const size_t n = static_cast<size_t>(st.st_size);
    MemBlock block(static_cast<uint8_t*>(mem_alloc(n)));
    if (!block) return false;
    size_t got = 0;
    while (got < n) {
        size_t r = std::fread(block.get() + got, 1, n - got, f.get());
        if (r == 0) return false;
        got += r;
    }
    *data = std::move(block);
    *size = n;
    return true;
}

} // namespace

LoadResult loadDocument(const char* path, int encoding, LoadedDocument* out) {
    if (!path) return LOAD_READ_FAILED;
    MemBlock raw;
    size_t rawSize = 0;
    const bool zip = startsAsZip(path);
    if (zip ? !readZipMember(path, nullptr, &raw, &rawSize) : !readWholeFile(path, &raw, &rawSize))
        return LOAD_READ_FAILED;
    ConvertedText conv = detectAndConvert(raw.get(), rawSize, encoding);
    raw.reset();
    if (conv.encoding < 0) return LOAD_CONVERT_FAILED;
    ConvTextBlock text;
    if (!parseDocument(std::move(conv.data), conv.size, &text)) return LOAD_READ_FAILED;
    out->text = std::move(text);
    out->encoding = conv.encoding;
    out->fromZip = zip;
    return LOAD_OK;
}

const char* loadFailureText(LoadResult result) {
    switch (result) {
    case LOAD_READ_FAILED: return "ファイルの読み込みに失敗";
    case LOAD_CONVERT_FAILED: return "文字コードの変換に失敗";
    default: return "";
    }
}

std::string loadFailureMessage(const char* path, LoadResult result) {
    std::string msg;
    if (path) {
        const char* slash = std::strrchr(path, '/');
        msg = slash ? slash + 1 : path;
    }
    msg += "\n\n";
    msg += loadFailureText(result);
    return msg;
}
