#include "reader/core/document_load.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "reader/core/encoding.h"
#include "reader/core/source_bytes.h"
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

// Opens a plain file to be read a piece at a time. Empty files and files of
// 2 GiB or more are refused.
LoadReason openPlainFile(const char *path, FilePieces *file)
{
    FileOpenFailure why = FILE_OPEN_OK;
    switch (file_pieces_open(file, path, &why)) {
    case RESULT_OK: return LOAD_REASON_NONE;
    case RESULT_CANNOT_OPEN: return reasonOfOpenFailure(why);
    case RESULT_EMPTY: return LOAD_REASON_EMPTY;
    case RESULT_TOO_LARGE: return LOAD_REASON_TOO_LARGE;
    case RESULT_NO_MEMORY: return LOAD_REASON_NO_MEMORY;
    default: return LOAD_REASON_READ_ERROR;
    }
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

// The human line number (from 1) of byte offset at: line ends before it,
// a CR followed by an LF counting once. The source is read a piece at a
// time; a byte that cannot be read counts as no line end.
int64_t lineOfOffset(const SourceBytes &src, size_t at, int encoding)
{
    const bool wide = encoding == ENCODING_UTF16LE || encoding == ENCODING_UTF16BE;
    const size_t step = wide ? 2 : 1;
    const size_t low = encoding == ENCODING_UTF16BE ? 1 : 0;
    constexpr size_t SPAN = 64 * 1024; // even: UTF-16 units stay whole
    constexpr size_t OVERLAP = 4;      // the bytes of the next unit
    std::vector<uint8_t> piece(SPAN + OVERLAP);
    int64_t line = 1;
    bool afterCr = false; // the unit before was a CR
    for (size_t base = 0; base < at; base += SPAN) {
        const size_t n = std::min(SPAN + OVERLAP, src.size() - std::min(src.size(), base));
        if (!src.read(base, piece.data(), n))
            break;
        auto byteAt = [&](size_t i) { return i >= base && i - base < n ? piece[i - base] : uint8_t {0xFF}; };
        const size_t end = std::min(at, base + SPAN);
        for (size_t i = base + (wide ? low : 0); i < end; i += step) {
            const uint8_t b = byteAt(i);
            if (afterCr && b != '\n')
                line++;
            afterCr = false;
            const bool high0 = !wide || byteAt(i + 1 - 2 * low) == 0;
            if (!high0)
                continue;
            if (b == '\n')
                line++;
            else if (b == '\r')
                afterCr = true;
        }
    }
    return afterCr ? line + 1 : line;
}

// Converts the source to code points a block at a time and hands each block
// to sink (block, kept, filled, last, stop), which returns the code points
// it used; the rest starts the next block. The source is read a window at a
// time, so only the window is held. With replace, what cannot be converted
// becomes U+FFFD and is counted in *bad; without, it fails the conversion,
// as a source that cannot be read does (src.failed() tells them apart).
template <typename Sink>
bool convertBlocks(const SourceBytes &src, int encoding, bool replace, InvalidBytes *bad, Sink &&sink)
{
    std::unique_ptr<void, ConvClose> cd(openToCodePoints(encodingConversionName(encoding)));
    if (!cd)
        return false;
    constexpr size_t BLOCK = DocumentParser::PIECE / 4; // code points
    constexpr size_t WINDOW = 256 * 1024;               // source bytes
    // Refilled below this: more than the longest sequence of any encoding,
    // so a sequence is never judged on a cut-off part of it.
    constexpr size_t LOW = 16;
    std::unique_ptr<uint32_t[]> block(new uint32_t[BLOCK]);
    std::unique_ptr<char[]> window(new char[WINDOW]);
    const size_t size = src.size();
    size_t windowAt = 0; // source offset of window[0]
    const char *in = window.get();
    size_t inLeft = 0;
    auto offsetOf = [&](const char *p) { return windowAt + static_cast<size_t>(p - window.get()); };
    auto allRead = [&] { return offsetOf(in) + inLeft == size; };
    auto refill = [&] {
        std::memmove(window.get(), in, inLeft);
        windowAt = offsetOf(in);
        in = window.get();
        const size_t more = std::min(WINDOW - inLeft, size - windowAt - inLeft);
        if (!src.read(windowAt + inLeft, reinterpret_cast<uint8_t *>(window.get()) + inLeft, more))
            return false;
        inLeft += more;
        return true;
    };
    size_t kept = 0; // code points the sink left for the next block
    for (;;) {
        if (inLeft < LOW && !allRead() && !refill())
            return false;
        const bool flush = allRead();
        char *out = reinterpret_cast<char *>(block.get() + kept);
        size_t outLeft = (BLOCK - kept) * 4;
        int r = conv_convert_step(cd.get(), &in, &inLeft, &out, &outLeft, flush);
        if (r == 0 && !flush)
            r = 1; // the rest of a sequence is in the next window
        if (r < 0) {
            if (!replace)
                return false;
            if (inLeft < LOW && !allRead() && !refill())
                return false;
            if (outLeft >= 4) {
                const auto *at = reinterpret_cast<const uint8_t *>(in);
                if (bad->count++ == 0)
                    bad->firstLine = lineOfOffset(src, offsetOf(in), encoding);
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
                        bad->firstLine = lineOfOffset(src, offsetOf(in), encoding);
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

LoadResult convertAndParse(const SourceBytes &src, int encoding, ConvTextBlock *text, bool replace, InvalidBytes *bad,
                           std::vector<UnknownAnnotation> *unknown)
{
    const size_t size = src.size();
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
            src, encoding, replace, bad, [&](uint32_t *block, size_t kept, size_t filled, bool last, bool *stop) {
                const size_t used = parser.feedCodePoints(block, filled, last);
                // The parser checks what it reads; what follows the end of
                // the text is checked here.
                *stop = parser.notUnicode() || (parser.ended() && outsideUnicode(block + kept, filled - kept));
                return used;
            });
        if (!converted)
            return src.failed() ? LOAD_READ_FAILED : LOAD_CONVERT_FAILED;
    }
    return parser.finish(text) ? LOAD_OK : LOAD_READ_FAILED;
}

// The sequences of the bytes that do not convert in the encoding.
int64_t countInvalid(const SourceBytes &src, int encoding)
{
    InvalidBytes bad;
    const bool converted = convertBlocks(src, encoding, true, &bad,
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

LoadResult convertWithFallback(const SourceBytes &src, int *encoding, ConvTextBlock *text, InvalidBytes *bad,
                               std::vector<UnknownAnnotation> *unknown)
{
    uint8_t head[ENCODING_DETECT_BYTES];
    const size_t headSize = std::min(src.size(), sizeof head);
    if (!src.read(0, head, headSize))
        return LOAD_READ_FAILED;
    const int detected = detectEncoding(head, headSize);
    LoadResult result = convertAndParse(src, detected, text, false, bad, unknown);
    if (result != LOAD_CONVERT_FAILED) {
        *encoding = detected;
        return result;
    }
    for (int candidate : FALLBACK_ORDER) {
        if (candidate == detected)
            continue;
        result = convertAndParse(src, candidate, text, false, bad, unknown);
        if (result != LOAD_CONVERT_FAILED) {
            *encoding = candidate;
            return result;
        }
    }
    // No encoding holds every byte: the one that loses fewest opens, its
    // bad bytes as U+FFFD. UTF-16 only when the text is marked as such.
    const bool wide = detected == ENCODING_UTF16LE || detected == ENCODING_UTF16BE;
    int best = wide && !hasUtf16Mark(head, headSize) ? -1 : detected;
    int64_t fewest = best >= 0 ? countInvalid(src, best) : INT64_MAX;
    for (int candidate : FALLBACK_ORDER) {
        if (candidate == best)
            continue;
        const int64_t n = countInvalid(src, candidate);
        if (n < fewest) {
            fewest = n;
            best = candidate;
        }
    }
    if (best < 0)
        return LOAD_CONVERT_FAILED;
    *bad = InvalidBytes();
    result = convertAndParse(src, best, text, true, bad, unknown);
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
    // A zip member is taken out whole; a plain file is read a piece at a
    // time as it is converted, so its bytes never sit beside the text.
    MemBlock raw;
    size_t rawSize = 0;
    FilePieces file;
    const bool zip = startsAsZip(path);
    if (zip) {
        ZipFailure failure = ZIP_OK;
        if (!readZipMember(path, nullptr, &raw, &rawSize, &failure))
            why = reasonOfZipFailure(failure);
    } else {
        why = openPlainFile(path, &file);
    }
    if (why != LOAD_REASON_NONE)
        return LOAD_READ_FAILED;
    const SourceBytes src = zip ? SourceBytes(raw.get(), rawSize) : SourceBytes(&file);
    ConvTextBlock text;
    InvalidBytes bad;
    const LoadResult result = encoding < 0 ? convertWithFallback(src, &encoding, &text, &bad, unknown)
                                           : convertAndParse(src, encoding, &text, false, &bad, unknown);
    if (src.failed())
        why = LOAD_REASON_READ_ERROR;
    else if (result == LOAD_CONVERT_FAILED)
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
