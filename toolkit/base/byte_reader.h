// ByteReader: reads alike from a file or from a memory block, with a byte
// order for multi-byte values (2 = big-endian, anything else little-endian).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

struct ByteReader {
    struct Closer {
        void operator()(FILE *f) const { std::fclose(f); }
    };
    FILE *file;                          // the stream read, or null for memory
    std::unique_ptr<FILE, Closer> owned; // set when the reader opened the file
    const uint8_t *start;                // memory block
    const uint8_t *cursor;
    uint64_t remaining;
    int order;
    long file_start; // stream position when the reader was made
};

// Opens path in binary mode; the reader owns the stream. Null on failure.
ByteReader *byte_reader_open_file(const char *path);
// A reader over size bytes of data, which the caller keeps.
ByteReader *byte_reader_open_memory(const void *data, uint64_t size);
// A reader over a stream the caller keeps; remembers its position (0 when
// unknown).
ByteReader *byte_reader_wrap_file(FILE *f);
void byte_reader_set_order(ByteReader *r, int order);
// Reads up to n bytes; returns how many were read.
int64_t byte_reader_read(ByteReader *r, void *buf, int64_t n);
// 0 when exactly n bytes were read, 1 otherwise.
int byte_reader_read_exact(ByteReader *r, void *buf, int64_t n);
// Skips n bytes (nothing for n <= 0): an owned file seeks forward, a wrapped
// stream or a memory block reads and discards, failing (1) when the data ends.
int byte_reader_skip(ByteReader *r, int64_t n);
// Reads 4 bytes, swapped from big-endian when the order is 2; 0 or 1.
int byte_reader_read_u32(ByteReader *r, uint32_t *value);
// Closes an owned file and frees the reader; null is allowed.
void byte_reader_free(ByteReader *r);
