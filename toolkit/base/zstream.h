// ZStream: zlib's stream interface over an open C file, fed or drained in
// fixed-size chunks. The reader inflates zip members straight from the
// archive into a memory block of known size with it.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>

struct ZStream {
    z_stream stream;
    FILE *file; // not owned
    std::unique_ptr<uint8_t[]> buffer;
    int32_t bufferSize;
    bool inflating;
    uint32_t inputLeft; // compressed bytes still to read from file
};

// A negative level makes an inflater (window bits 0: zlib's default
// initialisation, otherwise passed on, -15 for raw deflate); a level >= 0 a
// deflater (memory level < 1: default initialisation at that level, otherwise
// full initialisation with the given window bits, memory level and strategy).
// A buffer size <= 0 means 8,192. Returns nullptr on failure.
ZStream *zstream_new(int32_t bufferSize, int level, int windowBits, int memLevel, int strategy);
// Ends the zlib stream of the right kind and frees everything; nullptr is fine.
void zstream_free(ZStream *z);
void zstream_set_file(ZStream *z, FILE *file);
// Inflates at most inputSize compressed bytes read from the file into the
// outputSize bytes at output, then reads and discards what is left of the
// input. 0 on success (stream.total_out tells how much was produced), 4 on a
// read failure, 12 on a data error (corrupt data, or the output block full
// before the stream ends).
int zstream_inflate_all(ZStream *z, void *output, uint32_t outputSize, uint32_t inputSize);
