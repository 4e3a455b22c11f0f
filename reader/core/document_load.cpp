#include "reader/core/document_load.h"

#include <bit>
#include <cstring>
#include <memory>

#include "reader/core/encoding.h"
#include "reader/core/zip_member.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"

namespace {

constexpr uint32_t ZIP_SIGNATURE = 0x04034b50;

bool startsAsZip(const char *path)
{
    uint8_t b[4];
    if (file_read_head(path, b, 4) != RESULT_OK)
        return false;
    uint32_t v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return v == ZIP_SIGNATURE;
}

// Empty files and files of 2 GiB or more are refused by file_read_all.
bool readWholeFile(const char *path, MemBlock *data, size_t *size)
{
    uint8_t *block = nullptr;
    int64_t n = 0;
    if (file_read_all(path, 0, &block, &n) != RESULT_OK || !block)
        return false;
    data->reset(block);
    *size = static_cast<size_t>(n);
    return true;
}

struct ConvClose {
    void operator()(void *cd) const { conv_close(cd); }
};

// Native 32-bit code points from iconv: the C library's wide characters when
// they are ISO 10646 code points (a single conversion step in glibc), else
// UTF-32 in the host's byte order.
ConvDesc openToCodePoints(const char *from)
{
#if defined(__STDC_ISO_10646__)
    if constexpr (sizeof(wchar_t) == 4) {
        if (ConvDesc cd = conv_open(from, "WCHAR_T"))
            return cd;
    }
#endif
    return conv_open(from, std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE");
}

// True when a block holds a surrogate or a value above U+10FFFF: no
// conversion to UTF-16 passes them, so neither does this one.
bool outsideUnicode(const uint32_t *cps, size_t n)
{
    uint32_t bad = 0;
    for (size_t i = 0; i < n; i++)
        bad |= (cps[i] > 0x10FFFF) | (cps[i] - 0xD800 < 0x800);
    return bad != 0;
}

// Converts the bytes to code points a block at a time and parses each block
// as it comes, so that the whole converted text is never held in memory.
LoadResult convertAndParse(const uint8_t *bytes, size_t size, int *encoding, ConvTextBlock *text)
{
    if (*encoding >= ENCODING_COUNT)
        return LOAD_CONVERT_FAILED;
    if (*encoding < 0)
        *encoding = detectEncoding(bytes, size);
    DocumentParser parser;
    // The UTF-16 text is about as long as the source in the Japanese
    // encodings: the source size serves as the output estimate.
    if (!parser.begin(size))
        return LOAD_READ_FAILED;
    if (size > 0) {
        std::unique_ptr<void, ConvClose> cd(openToCodePoints(encodingConversionName(*encoding)));
        if (!cd)
            return LOAD_CONVERT_FAILED;
        constexpr size_t BLOCK = DocumentParser::PIECE / 4; // code points
        std::unique_ptr<uint32_t[]> block(new uint32_t[BLOCK]);
        const char *in = reinterpret_cast<const char *>(bytes);
        size_t inLeft = size;
        size_t kept = 0; // code points the parser left for the next block
        for (;;) {
            char *out = reinterpret_cast<char *>(block.get() + kept);
            size_t outLeft = (BLOCK - kept) * 4;
            const int r = conv_convert_step(cd.get(), &in, &inLeft, &out, &outLeft, true);
            if (r < 0)
                return LOAD_CONVERT_FAILED;
            const size_t filled = BLOCK - outLeft / 4;
            const size_t used = parser.feedCodePoints(block.get(), filled, r == 0);
            // The parser checks what it reads; what follows the end of the
            // text is checked here.
            if (parser.notUnicode() || (parser.ended() && outsideUnicode(block.get() + kept, filled - kept)))
                return LOAD_CONVERT_FAILED;
            if (r == 0)
                break;
            kept = filled - used;
            std::memmove(block.get(), block.get() + used, kept * 4);
        }
    }
    return parser.finish(text) ? LOAD_OK : LOAD_READ_FAILED;
}

} // namespace

LoadResult loadDocument(const char *path, int encoding, LoadedDocument *out)
{
    if (!path)
        return LOAD_READ_FAILED;
    MemBlock raw;
    size_t rawSize = 0;
    const bool zip = startsAsZip(path);
    if (zip ? !readZipMember(path, nullptr, &raw, &rawSize) : !readWholeFile(path, &raw, &rawSize))
        return LOAD_READ_FAILED;
    ConvTextBlock text;
    const LoadResult result = convertAndParse(raw.get(), rawSize, &encoding, &text);
    if (result != LOAD_OK)
        return result;
    out->text = std::move(text);
    out->encoding = encoding;
    out->fromZip = zip;
    return LOAD_OK;
}

const char *loadFailureText(LoadResult result)
{
    switch (result) {
    case LOAD_READ_FAILED: return "ファイルの読み込みに失敗";
    case LOAD_CONVERT_FAILED: return "文字コードの変換に失敗";
    default: return "";
    }
}

std::string loadFailureMessage(const char *path, LoadResult result)
{
    std::string msg;
    if (path) {
        const char *slash = std::strrchr(path, '/');
        msg = slash ? slash + 1 : path;
    }
    msg += "\n\n";
    msg += loadFailureText(result);
    return msg;
}
