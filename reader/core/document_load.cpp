#include "reader/core/document_load.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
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

// Length of the invalid sequence at b (left bytes remain): a lead byte with
// a trail byte of its encoding's range is one bad character, so it gives
// one U+FFFD; anything else is one byte. UTF-16 goes by units.
size_t invalidSequenceLength(int encoding, const uint8_t *b, size_t left)
{
    if (encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE)
        return std::min<size_t>(2, left);
    if (left < 2)
        return left;
    const uint8_t lead = b[0], trail = b[1];
    switch (encoding) {
    case ENCODING_SHIFT_JIS:
        if (((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) &&
            ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)))
            return 2;
        return 1;
    case ENCODING_EUC_JP: return lead >= 0xA1 && trail >= 0xA1 && trail != 0xFF ? 2 : 1;
    default: break;
    }
    // UTF-8: the lead byte and the continuation bytes after it.
    size_t n = 1;
    while (n < left && n < 4 && (b[n] & 0xC0) == 0x80)
        n++;
    return n;
}

// The human line number (from 1) of byte offset at.
int64_t lineOfOffset(const uint8_t *bytes, size_t at, int encoding)
{
    const bool wide = encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE;
    const size_t low = encoding == ENCODING_UTF16BE ? 1 : 0;
    int64_t line = 1;
    for (size_t i = wide ? low : 0; i < at; i += wide ? 2 : 1) {
        const bool high0 = !wide || bytes[i + 1 - 2 * low] == 0;
        if (!high0)
            continue;
        if (bytes[i] == '\n')
            line++;
        else if (bytes[i] == '\r' && !(i + (wide ? 2 : 1) < at && bytes[i + (wide ? 2 : 1)] == '\n'))
            line++;
    }
    return line;
}

// Converts the bytes to code points a block at a time and hands each block
// to sink (block, filled, last), which returns the code points it used; the
// rest starts the next block. With replace, what cannot be converted
// becomes U+FFFD and is counted in *bad; without, it fails the conversion.
template <typename Sink>
bool convertBlocks(const uint8_t *bytes, size_t size, int encoding, bool replace, InvalidBytes *bad, Sink &&sink)
{
    std::unique_ptr<void, ConvClose> cd(openToCodePoints(encodingConversionName(encoding)));
    if (!cd)
        return false;
    constexpr size_t BLOCK = DocumentParser::PIECE / 4; // code points
    std::unique_ptr<uint32_t[]> block(new uint32_t[BLOCK]);
    const char *in = reinterpret_cast<const char *>(bytes);
    size_t inLeft = size;
    size_t kept = 0; // code points the sink left for the next block
    for (;;) {
        char *out = reinterpret_cast<char *>(block.get() + kept);
        size_t outLeft = (BLOCK - kept) * 4;
        int r = conv_convert_step(cd.get(), &in, &inLeft, &out, &outLeft, true);
        if (r < 0) {
            if (!replace)
                return false;
            if (outLeft >= 4) {
                const auto *at = reinterpret_cast<const uint8_t *>(in);
                if (bad->count++ == 0)
                    bad->firstLine = lineOfOffset(bytes, static_cast<size_t>(at - bytes), encoding);
                const size_t skip = std::max<size_t>(1, invalidSequenceLength(encoding, at, inLeft));
                in += skip;
                inLeft -= skip;
                conv_reset(cd.get());
                const uint32_t replacement = 0xFFFD;
                std::memcpy(out, &replacement, 4);
                outLeft -= 4;
            }
            r = 1; // go on after the block is used
        }
        const size_t filled = BLOCK - outLeft / 4;
        if (replace) {
            // What UTF-16 cannot hold becomes U+FFFD as well.
            for (size_t i = kept; i < filled; i++) {
                if (block[i] > 0x10FFFF || block[i] - 0xD800 < 0x800) {
                    block[i] = 0xFFFD;
                    if (bad->count++ == 0)
                        bad->firstLine = lineOfOffset(
                            bytes, static_cast<size_t>(in - reinterpret_cast<const char *>(bytes)), encoding);
                }
            }
        }
        bool stop = false;
        const size_t used = sink(block.get(), kept, filled, r == 0, &stop);
        if (stop)
            return false;
        if (r == 0)
            break;
        kept = filled - used;
        std::memmove(block.get(), block.get() + used, kept * 4);
    }
    return true;
}

LoadResult convertAndParse(const uint8_t *bytes, size_t size, int encoding, ConvTextBlock *text, bool replace,
                           InvalidBytes *bad, std::vector<UnknownAnnotation> *unknown)
{
    DocumentParser parser;
    if (unknown)
        unknown->clear(); // of an earlier attempt
    // The UTF-16 text is about as long as the source in the Japanese
    // encodings: the source size serves as the output estimate.
    if (!parser.begin(size))
        return LOAD_READ_FAILED;
    parser.collectUnknown(unknown);
    if (size > 0) {
        const bool converted = convertBlocks(
            bytes, size, encoding, replace, bad,
            [&](uint32_t *block, size_t kept, size_t filled, bool last, bool *stop) {
                const size_t used = parser.feedCodePoints(block, filled, last);
                // The parser checks what it reads; what follows the end of
                // the text is checked here.
                *stop = parser.notUnicode() || (parser.ended() && outsideUnicode(block + kept, filled - kept));
                return used;
            });
        if (!converted)
            return LOAD_CONVERT_FAILED;
    }
    return parser.finish(text) ? LOAD_OK : LOAD_READ_FAILED;
}

// The sequences of the bytes that do not convert in the encoding.
int64_t countInvalid(const uint8_t *bytes, size_t size, int encoding)
{
    InvalidBytes bad;
    const bool converted = convertBlocks(bytes, size, encoding, true, &bad,
                                         [](uint32_t *, size_t, size_t filled, bool, bool *) { return filled; });
    return converted ? bad.count : INT64_MAX;
}

// Detection looks only at the start of a text, so a book whose first
// kilobyte is ASCII passes as UTF-8 however it goes on. When the detected
// encoding fails, the byte encodings are tried in the order detection
// prefers them. UTF-16 is not guessed again: nearly any even number of bytes
// converts as UTF-16, so a text that fits no byte encoding would open as
// noise instead of failing.
constexpr int FALLBACK_ORDER[] = {ENCODING_UTF8, ENCODING_EUC_JP, ENCODING_SHIFT_JIS};

bool hasUtf16Mark(const uint8_t *b, size_t size)
{
    return size >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE));
}

LoadResult convertWithFallback(const uint8_t *bytes, size_t size, int *encoding, ConvTextBlock *text, InvalidBytes *bad,
                               std::vector<UnknownAnnotation> *unknown)
{
    const int detected = detectEncoding(bytes, size);
    LoadResult result = convertAndParse(bytes, size, detected, text, false, bad, unknown);
    if (result != LOAD_CONVERT_FAILED) {
        *encoding = detected;
        return result;
    }
    for (int candidate : FALLBACK_ORDER) {
        if (candidate == detected)
            continue;
        result = convertAndParse(bytes, size, candidate, text, false, bad, unknown);
        if (result != LOAD_CONVERT_FAILED) {
            *encoding = candidate;
            return result;
        }
    }
    // No encoding holds every byte: the one that loses fewest opens, its
    // bad bytes as U+FFFD. UTF-16 only when the text is marked as such.
    const bool wide = detected == ENCODING_UTF16LE || detected == ENCODING_UTF16BE;
    int best = wide && !hasUtf16Mark(bytes, size) ? -1 : detected;
    int64_t fewest = best >= 0 ? countInvalid(bytes, size, best) : INT64_MAX;
    for (int candidate : FALLBACK_ORDER) {
        if (candidate == best)
            continue;
        const int64_t n = countInvalid(bytes, size, candidate);
        if (n < fewest) {
            fewest = n;
            best = candidate;
        }
    }
    if (best < 0)
        return LOAD_CONVERT_FAILED;
    *bad = InvalidBytes();
    result = convertAndParse(bytes, size, best, text, true, bad, unknown);
    if (result != LOAD_CONVERT_FAILED)
        *encoding = best;
    return result;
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

LoadResult loadDocument(const char *path, int encoding, LoadedDocument *out, LoadReason *reason,
                        std::vector<UnknownAnnotation> *unknown)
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
    InvalidBytes bad;
    const LoadResult result = encoding < 0 ? convertWithFallback(raw.get(), rawSize, &encoding, &text, &bad, unknown)
                                           : convertAndParse(raw.get(), rawSize, encoding, &text, false, &bad, unknown);
    if (result == LOAD_CONVERT_FAILED)
        why = encoding < 0 ? LOAD_REASON_NO_ENCODING_FITS : LOAD_REASON_NOT_IN_ENCODING;
    else if (result != LOAD_OK)
        why = LOAD_REASON_NO_MEMORY;
    if (result != LOAD_OK)
        return result;
    if (bad.count > 0)
        std::fprintf(
            stderr, "yomite: %s: %lld byte sequences not valid in %s shown as U+FFFD, the first on line %lld\n", path,
            static_cast<long long>(bad.count), encodingDisplayName(encoding), static_cast<long long>(bad.firstLine));
    out->text = std::move(text);
    out->encoding = encoding;
    out->fromZip = zip;
    out->invalid = bad;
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
