#include "reader/core/document_load.h"

#include <cstring>

#include "reader/core/encoding.h"
#include "reader/core/zip_member.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"

namespace {

constexpr uint32_t ZIP_SIGNATURE = 0x04034b50;

bool startsAsZip(const char* path) {
    uint8_t b[4];
    if (file_read_head(path, b, 4) != RESULT_OK) return false;
    uint32_t v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return v == ZIP_SIGNATURE;
}

// Empty files and files of 2 GiB or more are refused by file_read_all.
bool readWholeFile(const char* path, MemBlock* data, size_t* size) {
    uint8_t* block = nullptr;
    int64_t n = 0;
    if (file_read_all(path, 0, &block, &n) != RESULT_OK || !block) return false;
    data->reset(block);
    *size = static_cast<size_t>(n);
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
