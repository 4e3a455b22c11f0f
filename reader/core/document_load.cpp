#include "reader/core/document_load.h"

#include <bit>
#include <cstring>
#include <memory>

#include "reader/core/encoding.h"
#include "reader/core/zip_member.h"
#include "toolkit/base/charset.h"
#include "toolkit/base/file.h"
#include "toolkit/base/result.h"
#include "toolkit/base/tr_builtin.h"
#include "toolkit/base/tr_table.h"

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

LoadReason reasonOfOpenFailure(FileOpenFailure why)
{
    switch (why) {
    case FILE_OPEN_NOT_FOUND: return LOAD_REASON_NOT_FOUND;
    case FILE_OPEN_DENIED: return LOAD_REASON_DENIED;
    case FILE_OPEN_DIRECTORY: return LOAD_REASON_DIRECTORY;
    case FILE_OPEN_NOT_REGULAR: return LOAD_REASON_NOT_REGULAR;
    default: return LOAD_REASON_READ_ERROR;
    }
}

LoadReason reasonOfZipFailure(ZipFailure why)
{
    switch (why) {
    case ZIP_ENCRYPTED: return LOAD_REASON_ENCRYPTED;
    case ZIP_UNSUPPORTED_COMPRESSION: return LOAD_REASON_UNSUPPORTED_COMPRESSION;
    case ZIP_TOO_LARGE: return LOAD_REASON_TOO_LARGE;
    case ZIP_NO_MEMORY: return LOAD_REASON_NO_MEMORY;
    case ZIP_CANNOT_OPEN: return LOAD_REASON_READ_ERROR;
    default: return LOAD_REASON_NO_TEXT_MEMBER;
    }
}

// Empty files and files of 2 GiB or more are refused by file_read_all.
LoadReason readWholeFile(const char *path, MemBlock *data, size_t *size)
{
    uint8_t *block = nullptr;
    int64_t n = 0;
    FileOpenFailure why = FILE_OPEN_OK;
    switch (file_read_all(path, 0, &block, &n, &why)) {
    case RESULT_OK: break;
    case RESULT_CANNOT_OPEN: return reasonOfOpenFailure(why);
    case RESULT_EMPTY: return LOAD_REASON_EMPTY;
    case RESULT_TOO_LARGE: return LOAD_REASON_TOO_LARGE;
    case RESULT_NO_MEMORY: return LOAD_REASON_NO_MEMORY;
    default: return LOAD_REASON_READ_ERROR;
    }
    data->reset(block);
    *size = static_cast<size_t>(n);
    return LOAD_REASON_NONE;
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
LoadResult convertAndParse(const uint8_t *bytes, size_t size, int encoding, ConvTextBlock *text)
{
    DocumentParser parser;
    // The UTF-16 text is about as long as the source in the Japanese
    // encodings: the source size serves as the output estimate.
    if (!parser.begin(size))
        return LOAD_READ_FAILED;
    if (size > 0) {
        std::unique_ptr<void, ConvClose> cd(openToCodePoints(encodingConversionName(encoding)));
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

// Detection looks only at the start of a text, so a book whose first
// kilobyte is ASCII passes as UTF-8 however it goes on. When the detected
// encoding fails, the byte encodings are tried in the order detection
// prefers them. UTF-16 is not guessed again: nearly any even number of bytes
// converts as UTF-16, so a text that fits no byte encoding would open as
// noise instead of failing.
constexpr int FALLBACK_ORDER[] = {ENCODING_UTF8, ENCODING_EUC_JP, ENCODING_SHIFT_JIS};

LoadResult convertWithFallback(const uint8_t *bytes, size_t size, int *encoding, ConvTextBlock *text)
{
    const int detected = detectEncoding(bytes, size);
    LoadResult result = convertAndParse(bytes, size, detected, text);
    if (result != LOAD_CONVERT_FAILED) {
        *encoding = detected;
        return result;
    }
    for (int candidate : FALLBACK_ORDER) {
        if (candidate == detected)
            continue;
        result = convertAndParse(bytes, size, candidate, text);
        if (result != LOAD_CONVERT_FAILED) {
            *encoding = candidate;
            return result;
        }
    }
    return LOAD_CONVERT_FAILED;
}

// The built-in Japanese texts, looked up where the translation files get
// them from.
const char *builtinText(int id)
{
    static TrTable *const table = tr_table_wrap(TR_BUILTIN_DATA, TR_BUILTIN_DATA_SIZE);
    const char *text = tr_table_group_text(table, 0, id);
    return text ? text : "";
}

} // namespace

LoadResult loadDocument(const char *path, int encoding, LoadedDocument *out, LoadReason *reason)
{
    LoadReason ignored;
    LoadReason &why = reason ? *reason : ignored;
    why = LOAD_REASON_NONE;
    if (!path) {
        why = LOAD_REASON_NOT_FOUND;
        return LOAD_READ_FAILED;
    }
    if (encoding >= ENCODING_COUNT) {
        why = LOAD_REASON_NOT_IN_ENCODING;
        return LOAD_CONVERT_FAILED;
    }
    MemBlock raw;
    size_t rawSize = 0;
    const bool zip = startsAsZip(path);
    if (zip) {
        ZipFailure failure = ZIP_OK;
        if (!readZipMember(path, nullptr, &raw, &rawSize, &failure))
            why = reasonOfZipFailure(failure);
    } else {
        why = readWholeFile(path, &raw, &rawSize);
    }
    if (why != LOAD_REASON_NONE)
        return LOAD_READ_FAILED;
    ConvTextBlock text;
    const LoadResult result = encoding < 0 ? convertWithFallback(raw.get(), rawSize, &encoding, &text)
                                           : convertAndParse(raw.get(), rawSize, encoding, &text);
    if (result == LOAD_CONVERT_FAILED)
        why = encoding < 0 ? LOAD_REASON_NO_ENCODING_FITS : LOAD_REASON_NOT_IN_ENCODING;
    else if (result != LOAD_OK)
        why = LOAD_REASON_NO_MEMORY;
    if (result != LOAD_OK)
        return result;
    out->text = std::move(text);
    out->encoding = encoding;
    out->fromZip = zip;
    return LOAD_OK;
}

const char *loadFailureText(LoadResult result)
{
    return result == LOAD_READ_FAILED || result == LOAD_CONVERT_FAILED ? builtinText(result) : "";
}

const char *loadReasonText(LoadReason reason) { return reason != LOAD_REASON_NONE ? builtinText(reason) : ""; }

std::string loadFailureMessage(const char *path, LoadResult result, LoadReason reason)
{
    std::string msg;
    if (path) {
        const char *slash = std::strrchr(path, '/');
        msg = slash ? slash + 1 : path;
    }
    msg += "\n\n";
    msg += loadFailureText(result);
    if (reason != LOAD_REASON_NONE) {
        msg += '\n';
        msg += loadReasonText(reason);
    }
    return msg;
}
