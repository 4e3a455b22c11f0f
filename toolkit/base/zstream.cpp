/*
 * Feeds a zlib stream from a C file through one heap buffer. zstream_new fixes the direction for
 * the object's whole life, and zstream_free relies on it to call the matching end function. The
 * file must be set before zstream_inflate_all runs, which counts inputLeft down with each read and
 * on success leaves the file position just after the input.
 */
#include "toolkit/base/zstream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "toolkit/base/result.h"

namespace {

constexpr int32_t DEFAULT_BUFFER_SIZE = 8192;

// Fills buf with up to n bytes from the file; the count read, 0 at the end
// or on an error.
size_t readChunk(FILE *file, uint8_t *buf, size_t n)
{
    if (!file)
        return 0;
    return std::fread(buf, 1, n, file);
}

} // namespace

ZStream *zstream_new(int32_t bufferSize, int level, int windowBits, int memLevel, int strategy)
{
    // Value-initialised, so file is null until zstream_set_file; reading before that ends as a
    // read error.
    std::unique_ptr<ZStream> z(new (std::nothrow) ZStream {});
    if (!z)
        return nullptr;
    z->bufferSize = bufferSize > 0 ? bufferSize : DEFAULT_BUFFER_SIZE;
    z->buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(z->bufferSize)]);
    if (!z->buffer)
        return nullptr;
    // Null allocator fields make zlib use its own allocator, and inflateInit needs next_in and
    // avail_in set.
    std::memset(&z->stream, 0, sizeof z->stream);
    int rc;
    if (level < 0) {
        z->inflating = true;
        rc = windowBits == 0 ? inflateInit(&z->stream) : inflateInit2(&z->stream, windowBits);
    } else {
        z->inflating = false;
        rc = memLevel < 1 ? deflateInit(&z->stream, level)
                          : deflateInit2(&z->stream, level, Z_DEFLATED, windowBits, memLevel, strategy);
    }
    if (rc != Z_OK)
        return nullptr;
    return z.release();
}

void zstream_free(ZStream *z)
{
    if (!z)
        return;
    if (z->inflating)
        inflateEnd(&z->stream);
    else
        deflateEnd(&z->stream);
    delete z;
}

void zstream_set_file(ZStream *z, FILE *file)
{
    if (z)
        z->file = file;
}

int zstream_inflate_all(ZStream *z, void *output, uint32_t outputSize, uint32_t inputSize)
{
    if (!z || !z->inflating)
        return RESULT_INCONSISTENT;
    const size_t chunk = static_cast<size_t>(z->bufferSize);
    z_stream &s = z->stream;
    z->inputLeft = inputSize;
    s.next_out = static_cast<Bytef *>(output);
    s.avail_out = outputSize;
    int rc;
    for (;;) {
        if (s.avail_in == 0 && z->inputLeft > 0) {
            // With a chunk of 8192 and 20000 input bytes the reads ask for 8192, 8192 and 3616.
            size_t want = std::min<size_t>(z->inputLeft, chunk);
            size_t got = readChunk(z->file, z->buffer.get(), want);
            if (got == 0)
                return RESULT_READ_ERROR;
            z->inputLeft -= static_cast<uint32_t>(got);
            s.next_in = z->buffer.get();
            s.avail_in = static_cast<uInt>(got);
        }
        // Z_OK means progress was made. With no input left or no room for output, zlib returns
        // Z_BUF_ERROR, which ends the loop.
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK)
            break;
    }
    if (rc != Z_STREAM_END)
        return RESULT_INCONSISTENT;
    // Bytes after the end of the stream inside the input are skipped.
    s.avail_in = 0;
    while (z->inputLeft > 0) {
        size_t want = std::min<size_t>(z->inputLeft, chunk);
        size_t got = readChunk(z->file, z->buffer.get(), want);
        if (got == 0)
            return RESULT_READ_ERROR;
        z->inputLeft -= static_cast<uint32_t>(got);
    }
    return RESULT_OK;
}
